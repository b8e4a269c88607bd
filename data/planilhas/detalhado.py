"""The detailed family's template workbook ("Detalhado.bwb"): year I month
by month, years II to V year by year.

Projection sheets share one column layout:
  A      line label
  B..M   months 1 to 12 of year I            (columns 2 to 13)
  N      "Ano I": total of year I             (column 14)
  O..R   years II to V                        (columns 15 to 18)
  S      "Total": years I to V within the planning period (column 19)
Rows 1-2 are title rows, row 3 the topic's title, row 5 the column headings.

"EntradaDados" keeps a series as months in columns 2 to 13 and years II to
V in columns 14 to 17, so projection column c reads data-entry column c
(months) or c - 1 (years).  No formula of this workbook lives in a cell of
"EntradaDados" or "ED - Emprestimos": those belong to the screens and the
loan schedule, and the planning period clears some of them.
"""

from pasta import Pasta, ref, col_letra, ender, MOEDA, PERCENT
import comum
from comum import (Estilo, ED, PAR, PERIODO, ProjecaoBase, parametros,
                   esconde_colunas, cabecalho_topico)

MESES = list(range(2, 14))       # B..M
ANOS = list(range(15, 19))       # O..R: years II to V
N, S = 14, 19
PERIODOS = MESES + ANOS
EMP = "ED - Emprestimos"
NPROD = 10

DRE = "Projeção dos Resultados"
FC = "Projeção Fluxo de Caixa"
INV = "Investimentos"
FIN = "FINANCIAMENTO"
REC = "Receitas"
CPR = "Custos de Produção"
DESP = "Despesas"
EQP = "Equipe"
IMP = "Impostos & Taxas"
CEN = ("Cenário A", "Cenário B")

DESPESAS_PADRAO = ["Manutenção & Conservação", "Seguros",
                   "Água, Luz e Telefone", "Aluguéis, Condomínios e IPTU",
                   "Marketing & Publicidade", "Internet",
                   "Material de Escritório", "Treinamentos e Viagens"]

CENARIO_ITENS = ["Receitas de vendas", "Impostos sobre vendas",
                 "Custos variáveis", "Despesas gerais", "Pessoal",
                 "Depreciação", "Receitas não operacionais",
                 "Despesas financeiras", "Impostos sobre o lucro",
                 "Investimentos"]


def prod_sheet(p):
    return f"ProdServ_{p}"


def ed_col(c):
    """Data-entry column of projection column c (months and years)."""
    return c if c <= 13 else c - 1


def ano_de(c):
    """Year (1..5) of projection column c."""
    return 1 if c <= N else c - 13


def total_periodo(r):
    """Years I to V within the planning period."""
    return comum.total_periodo(r, N, ANOS)


def ultimo_periodo(r):
    """The value of the last year within the planning period (balances)."""
    return comum.ultimo_periodo(r, N, ANOS)


class Projecao(ProjecaoBase):
    """A projection sheet in the month/year layout."""

    ultima = S

    def __init__(self, pasta, est, nome, titulo, subtitulo="Valores em R$"):
        super().__init__(pasta, est, nome, titulo, subtitulo)
        self.sh.largura(1, 44)
        for c in range(2, 20):
            self.sh.largura(c, 11)
        self.sh.largura(N, 12)
        self.sh.largura(S, 12)
        self.cabecalhos = []
        self.cabecalho(5)
        self.sh.congela_linhas = 5
        self.sh.congela_colunas = 1

    def cabecalho(self, r, rotulo=""):
        sh, est = self.sh, self.est
        sh.valor(r, 1, rotulo, est.cab_esq)
        for k, c in enumerate(MESES, 1):
            sh.valor(r, c, f"Mês {k}", est.cab)
        sh.valor(r, N, "Ano I", est.cab)
        for c, t in zip(ANOS, ["Ano II", "Ano III", "Ano IV", "Ano V"]):
            sh.valor(r, c, t, est.cab)
        sh.valor(r, S, "Total", est.cab)
        self.cabecalhos.append(r)

    def linha(self, r, rotulo, fn, modo="soma", estilo=None, rot=None,
              fn_ano1=None):
        """fn(c) gives the formula of period column c.
        modo "soma": N sums the months, S sums the years in the period;
        modo "saldo": N is month 12, S the last year in the period;
        modo "taxa": N is fn(N) (a rate or price), S empty;
        modo "todas": fn gives every column, N and S included."""
        sh, est = self.sh, self.est
        estilo = estilo or est.moeda
        self.rotulo(r, rotulo, rot)
        if modo == "todas":
            for c in range(2, S + 1):
                sh.formula(r, c, fn(c), estilo)
            return
        for c in PERIODOS:
            sh.formula(r, c, fn(c), estilo)
        if modo == "soma":
            sh.formula(r, N, fn_ano1(N) if fn_ano1 else f"SUM(B{r}:M{r})",
                       estilo)
            sh.formula(r, S, total_periodo(r), estilo)
        elif modo == "saldo":
            sh.formula(r, N, f"M{r}", estilo)
            sh.formula(r, S, ultimo_periodo(r), estilo)
        elif modo == "taxa":
            sh.formula(r, N, fn(N), estilo)
        else:
            raise ValueError(modo)

    def fim(self, ultima, orientacao="landscape", meses=(5, None)):
        """Closes the sheet: a yearly summary of rows meses[0]..meses[1]
        (default: 5 to `ultima`) below everything else, for printing, and
        the print set-up over both."""
        m1, m2 = meses[0], meses[1] or ultima
        base = max([ultima] + self.sh.linhas_ocultas) + 3
        fim, cabecalhos = self.resumo_anual(m1, m2, base)
        self.meses = (m1, m2)
        self.resumo = (base, fim)
        # the title rows repeat, and the headings of the table a page
        # continues: the month headings, or those of the yearly summary
        self.sh.pagina(orientacao, f"A1:S{fim}", "1:4",
                       cabecalhos=self.cabecalhos + cabecalhos)

    def resumo_anual(self, r1, r2, base):
        """Rows r1..r2 again, year by year in columns B..G (year I, years
        II-V within the planning period, total), from row `base` on, each
        row of the summary the same distance (fim - r2) below its monthly
        row; a heading row of the months becomes a yearly heading, the
        first one "Resumo anual" (a summary of rows that start with no
        heading gets one of its own at `base`).  Hidden on screen; the print
        copy shows it and hides the monthly rows when it prints without
        months.  Returns the last row and the summary's heading rows."""
        sh, est = self.sh, self.est
        cabecalhos = []

        def cabecalho(r, rotulo):
            sh.valor(r, 1, rotulo, est.cab_esq)
            for c, t in zip(range(2, 8), ["Ano I", "Ano II", "Ano III",
                                          "Ano IV", "Ano V", "Total"]):
                sh.valor(r, c, t, est.cab)
            cabecalhos.append(r)

        if r1 not in self.cabecalhos:
            cabecalho(base, "Resumo anual")
            base += 1
        fontes = [N] + ANOS + [S]
        for r in range(r1, r2 + 1):
            rr = base + (r - r1)
            if r in self.cabecalhos:
                rot = sh.celulas.get(f"A{r}", {}).get("v", "")
                cabecalho(rr, "Resumo anual" if r == r1 else rot)
                continue
            rot = sh.celulas.get(f"A{r}")
            item = rot is not None and "f" in rot
            if rot is not None:
                if item:
                    sh.formula(rr, 1, f"A{r}", rot.get("s"))
                else:
                    sh.valor(rr, 1, rot.get("v", ""), rot.get("s"))
            for k, sc in enumerate(fontes):
                orig = sh.celulas.get(f"{col_letra(sc)}{r}")
                if orig is None:
                    continue
                if "f" not in orig:
                    sh.estilo(rr, 2 + k, orig.get("s"))
                    continue
                f = f"{col_letra(sc)}{r}"
                if 1 <= k <= 4:
                    f = f'IF({PERIODO}>={k},{f},"")'
                sh.formula(rr, 2 + k, f, orig.get("s"))
        fim = base + (r2 - r1)
        inicio = base if r1 in self.cabecalhos else base - 1
        sh.linhas_ocultas = sorted(set(sh.linhas_ocultas) |
                                   set(range(inicio, fim + 1)))
        return fim, cabecalhos

    def controles(self, h_linhas=None):
        """Rows of "Esconde Colunas" for this sheet: years II-V in O..R with
        the year I heading in row H; the monthly rows (M1-M2) hide when
        printing without months and the yearly summary (R1-R2, F = 1) shows
        when printing.  B = 6 is the summary's year V column (F): printed by
        planning period, the summary's total (G) moves left onto the first
        year beyond the period, so that no empty year column is left, and
        printed without months, columns I..R (B + 3 to Y2) hide."""
        m1, m2 = self.meses
        r1, r2 = self.resumo
        return [(self.nome, m1, m2, 15, 18, r1, r2, 6, h, 1)
                for h in (h_linhas or self.cabecalhos[:1])]


def ed(linha, coluna, abs_=False):
    return ref(ED, linha, coluna, abs_, abs_)


def ed_serie(linha):
    """Formula builder: the data-entry series of a row, by period column."""
    return lambda c: ref(ED, linha, ed_col(c))


def defasagem(orig, r, t0, t30, t60, t90):
    """Cash of period column c for a series in row r of sheet `orig` paid or
    received in cash (t0), at 30, 60 and 90 days (fractions).  Months shift
    by one to three columns; a later year gets its own amount plus what was
    still open at the end of the year before minus what stays open at its
    end (for years II-V the months are taken as equal)."""
    def serie(col):
        return ref(orig, r, col)

    def aberto_ano1():
        return (f"({serie(13)}*({t30}+{t60}+{t90})+{serie(12)}*({t60}+{t90})"
                f"+{serie(11)}*{t90})")

    def aberto_ano(c):
        return f"({serie(c)}/12*({t30}+2*{t60}+3*{t90}))"

    def fn(c):
        if c <= 13:
            partes = [f"{serie(c)}*{t0}"]
            for d, t in ((1, t30), (2, t60), (3, t90)):
                if c - d >= 2:
                    partes.append(f"{serie(c - d)}*{t}")
            return "+".join(partes)
        ant = aberto_ano1() if c == 15 else aberto_ano(c - 1)
        return f"{serie(c)}+{ant}-{aberto_ano(c)}"
    return fn


def aberto(orig, r, t30, t60, t90):
    """Open balance (receivable or payable) at the end of each period."""
    def serie(col):
        return ref(orig, r, col)

    def fn(c):
        if c <= 13:
            partes = [f"{serie(c)}*({t30}+{t60}+{t90})"]
            if c - 1 >= 2:
                partes.append(f"{serie(c - 1)}*({t60}+{t90})")
            if c - 2 >= 2:
                partes.append(f"{serie(c - 2)}*{t90}")
            return "+".join(partes)
        return f"{serie(c)}/12*({t30}+2*{t60}+3*{t90})"
    return fn


# ---------------------------------------------------------------- sheets

def produto(pasta, est, p):
    """ProdServ_p: price, quantity, unit costs and margin of product p."""
    nome = prod_sheet(p)
    pr = Projecao(pasta, est, nome, f"Produto/Serviço {p}")
    sh = pr.sh
    lp = 238 + p                       # product row of "EntradaDados"
    sh.formula(4, 1, f'"Produto/Serviço: "&{ed(lp, 1)}&IF({ed(lp, 2)}="",""," ("&{ed(lp, 2)}&")")',
               est.subtitulo)
    # the column headings of row 5 serve the period block below
    pr.secao(7, "Insumos e custos por unidade vendida")
    sh.valor(8, 1, "Tipo (P fabricação, C revenda, S serviço)", est.rotulo)
    sh.formula(8, 2, f'{ed(lp, 3)}&""', est.texto)
    sh.valor(9, 1, "Comissões sobre vendas (%)", est.rotulo)
    sh.formula(9, 2, ed(lp, 4), est.pct)
    sh.valor(10, 1, "Crédito de impostos sobre compras (%)", est.rotulo)
    sh.formula(10, 2, ed(lp, 6), est.pct)
    # a product bought for resale costs its purchase: the screen keeps the
    # markup over the purchase price, so purchase = price / (1 + markup)
    sh.valor(11, 1, "Margem de Lucro Bruta - revenda (%)", est.rotulo)
    sh.formula(11, 2, f'IF(AND(B8="C",{ed(lp, 5)}>0),{ed(lp, 5)},0)', est.pct)
    sh.valor(12, 1, "Insumo", est.cab_esq)
    sh.valor(12, 2, "Custo/unid.", est.cab)
    # inputs 1..10 of product p at rows 12p+244 .. 12p+253 of EntradaDados;
    # sheet rows 13..22 (rows 15-22 are the eight typed inputs)
    for i in range(1, 11):
        er = 12 * p + 243 + i
        sh.formula(12 + i, 1, f'{ed(er, 1)}&""', est.rotulo)
        sh.formula(12 + i, 2, ed(er, 2), est.moeda_unit)
    sh.valor(23, 1, "Custo unitário dos insumos", est.rotulo)
    sh.formula(23, 2, "SUM(B13:B22)", est.moeda_unit)
    sh.valor(24, 1, "Compra unitária para revenda (ano I)", est.rotulo)
    sh.formula(24, 2, "IF($B$11>0,N28/(1+$B$11),0)", est.moeda)
    sh.valor(25, 1, "Custo variável unitário (ano I)", est.tot_rot)
    sh.formula(25, 2, "B23+B24", est.tot)

    pr.cabecalho(27, "Projeção do produto/serviço")
    # sale price: year I price in the months and in "Ano I"
    pr.linha(28, "Preço de venda",
             lambda c: ed(lp, 9 if c <= N else c - 5), "taxa")
    pr.linha(29, "Quantidade vendida", ed_serie(190 + p), estilo=est.inteiro)
    pr.linha(30, "Receita bruta", ed_serie(179 + p))
    # sales tax rate of the year (rows 164..173, columns 2..6 = years I..V)
    pr.linha(31, "Impostos sobre vendas",
             lambda c: f"{col_letra(c)}30*{ed(163 + p, 1 + ano_de(c))}")
    pr.linha(32, "Custo dos insumos", lambda c: "{0}38+{0}52".format(col_letra(c)))
    pr.linha(33, "Comissões sobre vendas", lambda c: f"{col_letra(c)}30*$B$9")
    pr.linha(34, "Créditos de impostos sobre compras",
             lambda c: f"{col_letra(c)}32*$B$10")
    pr.linha(35, "Margem de contribuição",
             lambda c: "{0}30-{0}31-{0}32-{0}33+{0}34".format(col_letra(c)),
             "todas", est.tot, est.tot_rot)
    pr.linha(36, "Margem de contribuição (% da receita)",
             lambda c: "IF({0}30>0,{0}35/{0}30,0)".format(col_letra(c)),
             "todas", est.pct)
    S_ = col_letra(S)
    sh.formula(36, S, f"IF({S_}30>0,{S_}35/{S_}30,0)", est.pct)

    # the purchase of a resale product with a markup: the price of the
    # period less the markup, times the quantity (0 for other products)
    pr.secao(37, "Mercadorias para revenda")
    pr.linha(38, "Compra das mercadorias para revenda",
             lambda c: "IF($B$11>0,{0}29*{0}28/(1+$B$11),0)".format(col_letra(c)))

    pr.cabecalho(41, "Custo dos insumos por período")
    for i in range(1, 11):
        r = 41 + i                     # rows 42..51, inputs 1..10
        pr.linha(r, (f"A{12 + i}&\"\"",),
                 lambda c, i=i: f"{col_letra(c)}29*$B${12 + i}")
    pr.soma_bloco(52, "Total dos insumos", 42, 51)
    pr.fim(52, meses=(27, 52))
    return pr


def receitas(pasta, est):
    pr = Projecao(pasta, est, REC, "Receitas")
    pr.secao(6, "Quantidades vendidas")
    for p in range(1, NPROD + 1):
        pr.linha(6 + p, (f'{ed(238 + p, 1)}&""',), ed_serie(190 + p),
                 estilo=est.inteiro)
    pr.secao(17, "Receita bruta por produto/serviço")
    for p in range(1, NPROD + 1):
        pr.ref_linha(17 + p, (f'{ed(238 + p, 1)}&""',), prod_sheet(p), 30)
    pr.soma_bloco(28, "Receita operacional bruta", 18, 27)
    pr.linha(29, "Receitas não operacionais", ed_serie(201))
    pr.soma_linhas(30, "Receita total", [("+", 28), ("+", 29)],
                   est.destaque, est.destaque_rot)
    pr.secao(33, "Recebimento das vendas")
    for p in range(1, NPROD + 1):
        t = [ed(202 + p, k, True) for k in (2, 3, 4, 5)]
        pr.linha(33 + p, (f'{ed(238 + p, 1)}&""',),
                 defasagem(REC, 17 + p, *t))
    pr.soma_bloco(44, "Total recebido das vendas", 34, 43)
    for p in range(1, NPROD + 1):
        t = [ed(202 + p, k, True) for k in (3, 4, 5)]
        pr.linha(44 + p, (f'"A receber - "&{ed(238 + p, 1)}',),
                 aberto(REC, 17 + p, *t), "saldo")
    pr.linha(55, "Contas a receber ao final do período",
             lambda c: f"SUM({col_letra(c)}45:{col_letra(c)}54)", "saldo",
             est.tot, est.tot_rot)
    pr.fim(55)
    return pr


def custos_producao(pasta, est):
    pr = Projecao(pasta, est, CPR, "Custos de Produção")
    pr.secao(9, "Custo dos insumos (custo variável)")
    for p in range(1, NPROD + 1):
        pr.ref_linha(9 + p, (f'{ed(238 + p, 1)}&""',), prod_sheet(p), 32)
    pr.soma_bloco(20, "Total dos insumos", 10, 19)
    for p in range(1, NPROD + 1):
        pr.ref_linha(20 + p, (f'"Comissões - "&{ed(238 + p, 1)}',),
                     prod_sheet(p), 33)
    pr.soma_bloco(31, "Total de comissões sobre vendas", 21, 30)
    pr.soma_linhas(32, "Total de custos variáveis", [("+", 20), ("+", 31)],
                   est.destaque, est.destaque_rot)
    pr.secao(40, "Créditos de impostos sobre compras")
    for p in range(1, NPROD + 1):
        pr.ref_linha(40 + p, (f'{ed(238 + p, 1)}&""',), prod_sheet(p), 34)
    pr.soma_bloco(51, "Total de créditos sobre compras", 41, 50)
    # purchases of inputs paid in cash, at 30, 60 and 90 days (row 252)
    t = [ed(252, k, True) for k in (1, 2, 3, 4)]
    for p in range(1, NPROD + 1):
        pr.linha(51 + p, (f'"Pagamento das compras - "&{ed(238 + p, 1)}',),
                 defasagem(CPR, 9 + p, *t))
    pr.soma_bloco(62, "Total pago pelas compras", 52, 61)
    pr.fim(62)
    return pr


def despesas(pasta, est):
    pr = Projecao(pasta, est, DESP, "Despesas")
    pr.secao(6, "Custos fixos e despesas administrativas")
    for i in range(1, 19):            # items at EntradaDados rows 88..105
        pr.linha(6 + i, (f'{ed(87 + i, 1)}&""',), ed_serie(87 + i))
    pr.soma_bloco(25, "Total de despesas", 7, 24)
    pr.secao(29, "Créditos tributários sobre despesas")
    for i in range(1, 19):            # rows 30..47; credit rate in column 18
        pr.linha(29 + i, (f'{ed(87 + i, 1)}&""',),
                 lambda c, i=i: f"{col_letra(c)}{6 + i}*{ed(87 + i, 18, True)}")
    pr.soma_bloco(48, "Total de créditos", 30, 47)
    pr.soma_linhas(50, "Despesas líquidas de créditos", [("+", 25), ("-", 48)],
                   est.destaque, est.destaque_rot)
    pr.fim(50)
    return pr


def equipe(pasta, est):
    pr = Projecao(pasta, est, EQP, "Equipe")
    encargos = ed(132, 2, True)
    pr.secao(6, "Equipe própria")
    for r in range(1, 21):            # roles at rows 112..131
        pr.linha(6 + r, (f'{ed(111 + r, 1)}&""',), ed_serie(111 + r))
    pr.soma_bloco(27, "Total de salários", 7, 26)
    pr.linha(28, "Encargos sociais",
             lambda c: f"{col_letra(c)}27*{encargos}", "todas")
    pr.linha(29, "Despesas com alimentação", ed_serie(133))
    pr.linha(30, "Despesas com transporte", ed_serie(134))
    pr.soma_linhas(31, "Total da equipe própria",
                   [("+", 27), ("+", 28), ("+", 29), ("+", 30)])
    for k in range(1, 6):             # contractors at rows 140..144
        pr.linha(31 + k, (f'IF({ed(139 + k, 1)}="","","Terceiros - "&'
                          f'{ed(139 + k, 1)})',), ed_serie(139 + k))
    pr.soma_bloco(37, "Total de terceiros (prestadores de serviço)", 32, 36)
    pr.secao(38, "Remuneração dos sócios (distribuição de lucros)")
    for k in range(1, 6):             # partners at rows 150..154
        pr.linha(38 + k, (f'{ed(149 + k, 1)}&""',), ed_serie(149 + k))
    pr.soma_bloco(44, "Total distribuído aos sócios", 39, 43)
    pr.soma_linhas(45, "Total de gastos com pessoal (equipe e terceiros)",
                   [("+", 31), ("+", 37)], est.destaque, est.destaque_rot)

    pr.cabecalho(49, "Custo por cargo, contrato ou sócio")
    pr.secao(50, "Equipe própria com encargos sociais")
    for r in range(1, 21):            # rows 51..70
        pr.linha(50 + r, (f"A{6 + r}",),
                 lambda c, r=r: f"{col_letra(c)}{6 + r}*(1+{encargos})",
                 "todas")
    pr.soma_bloco(71, "Total com encargos", 51, 70)
    pr.secao(75, "Terceiros")
    for k in range(1, 6):             # rows 76..80
        pr.ref_linha(75 + k, (f"A{31 + k}",), EQP, 31 + k)
    pr.secao(82, "Sócios")
    for k in range(1, 6):             # rows 83..87
        pr.ref_linha(82 + k, (f"A{38 + k}",), EQP, 38 + k)
    pr.fim(87)
    return pr


def impostos(pasta, est):
    pr = Projecao(pasta, est, IMP, "Impostos & Taxas")
    pr.secao(6, "Impostos sobre vendas")
    for p in range(1, NPROD + 1):
        pr.ref_linha(6 + p, (f'{ed(238 + p, 1)}&""',), prod_sheet(p), 31)
    pr.soma_bloco(17, "Total de impostos sobre vendas", 7, 16)
    pr.secao(19, "Impostos sobre o lucro")
    pr.ref_linha(20, "Lucro antes dos impostos", DRE, 26)
    pr.linha(21, "Alíquota média sobre o lucro",
             lambda c: ed(162, 1 + ano_de(c)), "taxa", est.pct)
    imposto_lucro(pr, 22, 20, lambda c: f"{col_letra(c)}21", 23, 24, 25)
    pr.secao(26, "Alíquotas sobre vendas")
    for p in range(1, NPROD + 1):
        pr.linha(26 + p, (f'{ed(238 + p, 1)}&""',),
                 lambda c, p=p: ed(163 + p, 1 + ano_de(c)), "taxa", est.pct)
    pr.fim(36)
    return pr


def imposto_lucro(pr, r_imp, r_lair, aliquota, r_ini, r_comp, r_fim,
                  fator=None):
    """Profit tax in row r_imp on the profit before tax of row r_lair, with
    the loss carry-forward in rows r_ini (losses of earlier years still open
    at the start of the year), r_comp (the part offset against the year's
    profit, at most 30 % of it) and r_fim (losses open at the end).  The
    year is the period of assessment: year I's months accrue the tax on the
    result accumulated since month 1, so a month after a loss gives back
    tax accrued before it and the months add up to the year's tax.
    aliquota(c) is the rate of period column c; fator, a multiplier of the
    tax (the scenarios' item)."""
    sh, est, L = pr.sh, pr.est, col_letra
    vezes = f"*{fator}" if fator else ""

    def acumulado(c):
        return f"MAX(0,SUM($B{r_lair}:{L(c)}{r_lair}))*{aliquota(c)}"

    def ano(c):
        """Formulas of year column c (N or O..R)."""
        anterior = None if c == N else f"{L(N if c == 15 else c - 1)}{r_fim}"
        return comum.imposto_lucro(f"{L(c)}{r_lair}", aliquota(c),
                                   f"{L(c)}{r_ini}", f"{L(c)}{r_comp}",
                                   f"{L(c)}{r_fim}", anterior)

    def imposto(c):
        if c > 13:
            return f"{ano(c)[0]}{vezes}"
        if c == 2:
            return f"{acumulado(2)}{vezes}"
        return f"({acumulado(c)}-{acumulado(c - 1)}){vezes}"
    estilo = est.moeda if fator else est.tot
    pr.linha(r_imp, "(-) Impostos sobre o lucro" if fator else
             "Impostos sobre o lucro", imposto,
             rot=None if fator else est.tot_rot, estilo=estilo)
    # year I as a whole, like the later years (the months add up to it)
    sh.formula(r_imp, N, f"{ano(N)[0]}{vezes}", estilo)
    rotulos = {r_ini: "Prejuízos fiscais de anos anteriores a compensar",
               r_comp: "(-) Compensação de prejuízos (até 30% do lucro)",
               r_fim: "Prejuízos fiscais a compensar no fim do ano"}
    # the losses are a matter of whole years: the month columns stay empty
    for k, r in enumerate((r_ini, r_comp, r_fim), 1):
        pr.rotulo(r, rotulos[r])
        for c in [N] + ANOS:
            sh.formula(r, c, ano(c)[k], est.moeda)
    sh.formula(r_comp, S, total_periodo(r_comp), est.moeda)
    sh.formula(r_fim, S, ultimo_periodo(r_fim), est.moeda)


# Investments: item columns, then two period blocks side by side.
INV_ITENS = [("Descrição", 34), ("Data", 10), ("Qtde.", 7),
             ("Valor Unitário", 12), ("Valor Total", 13),
             ("Depreciação (% a.a.)", 11), ("Crédito Imposto (%)", 11),
             ("Mês", 5)]
AQ0 = 10        # acquisitions: J..U months, V year I, W..Z years, AA total
DP0 = 29        # depreciation: AC..AN months, AO year I, AP..AS, AT total


def inv_colunas(base):
    """Period columns of a block starting at `base` (month 1)."""
    meses = list(range(base, base + 12))
    ano1 = base + 12
    anos = list(range(base + 13, base + 17))
    return meses, ano1, anos, base + 17


def investimentos(pasta, est):
    sh = pasta.planilha(INV)
    cabecalho_topico(sh, est, "Investimentos")
    inicio = ref(PAR, 4, 2, True, True)
    # headings of up to two lines
    sh.altura(6, 24)
    for i, (t, w) in enumerate(INV_ITENS, 1):
        sh.valor(6, i, t, est.cab_quebra)
        sh.largura(i, w)
    for base, titulo in ((AQ0, "Aquisições"), (DP0, "Depreciação")):
        meses, a1, anos, tot = inv_colunas(base)
        # the group's heading spans all its columns, so that it heads the
        # years when the months are hidden and each page of a group split
        # across pages
        sh.valor(5, base, titulo, est.cab_grupo)
        for c in range(base + 1, tot + 1):
            sh.estilo(5, c, est.cab_grupo)
        for k, c in enumerate(meses, 1):
            sh.valor(6, c, f"Mês {k}", est.cab_quebra)
            sh.largura(c, 10)
        sh.valor(6, a1, "Ano I", est.cab_quebra)
        for c, t in zip(anos, ["Ano II", "Ano III", "Ano IV", "Ano V"]):
            sh.valor(6, c, t, est.cab_quebra)
        sh.valor(6, tot, "Total", est.cab_quebra)
        for c in [a1] + anos + [tot]:
            sh.largura(c, 11)
    sh.largura(AQ0 - 1, 2)
    sh.largura(DP0 - 1, 2)

    def item(r, er):
        sh.formula(r, 1, f'{ed(er, 2)}&""', est.texto)
        sh.formula(r, 2, f'IF({ed(er, 1)}="","",{ed(er, 1)})', est.data)
        sh.formula(r, 3, ed(er, 3), est.inteiro)
        sh.formula(r, 4, ed(er, 4), est.moeda)
        sh.formula(r, 5, f"C{r}*D{r}", est.moeda)
        sh.formula(r, 6, ed(er, 6), est.pct)
        sh.formula(r, 7, ed(er, 5), est.pct)
        # month of the plan in which the item is bought: 1 when undated or
        # bought before the plan starts
        d = ed(er, 1)
        sh.formula(r, 8, f'IF({d}="",1,MAX(1,(YEAR({d})-YEAR({inicio}))*12'
                         f'+MONTH({d})-MONTH({inicio})+1))', est.inteiro)
        meses, a1, anos, tot = inv_colunas(AQ0)
        for k, c in enumerate(meses, 1):
            sh.formula(r, c, f"IF($H{r}={k},$E{r},0)", est.moeda)
        sh.formula(r, a1, f"SUM({col_letra(meses[0])}{r}:"
                          f"{col_letra(meses[-1])}{r})", est.moeda)
        for y, c in enumerate(anos, 2):
            sh.formula(r, c, f"IF(AND($H{r}>{12 * (y - 1)},$H{r}<={12 * y}),"
                             f"$E{r},0)", est.moeda)
        sh.formula(r, tot, "+".join(
            [f"{col_letra(a1)}{r}"] +
            [f"IF({PERIODO}>={k},{col_letra(c)}{r},0)"
             for k, c in enumerate(anos, 1)]), est.moeda)
        # straight-line depreciation from the month of purchase of the cost
        # net of the tax credit recovered on it, base = value*(1-credit), at
        # base*rate/12 a month and never more than the base in total: the
        # share of the base written off up to month m is
        # MIN(1, rate/12*MAX(0, m-H+1)), and a period's depreciation is the
        # base times the growth of that share over the period
        def parte(m):
            return f"MIN(1,$F{r}/12*MAX(0,{m}-$H{r}+1))"

        def periodo(m0, m1):
            return f"$E{r}*(1-$G{r})*({parte(m1)}-{parte(m0)})"
        meses, a1, anos, tot = inv_colunas(DP0)
        for k, c in enumerate(meses, 1):
            sh.formula(r, c, periodo(k - 1, k), est.moeda)
        sh.formula(r, a1, f"SUM({col_letra(meses[0])}{r}:"
                          f"{col_letra(meses[-1])}{r})", est.moeda)
        for y, c in enumerate(anos, 2):
            sh.formula(r, c, periodo(12 * (y - 1), 12 * y), est.moeda)
        sh.formula(r, tot, "+".join(
            [f"{col_letra(a1)}{r}"] +
            [f"IF({PERIODO}>={k},{col_letra(c)}{r},0)"
             for k, c in enumerate(anos, 1)]), est.moeda)

    def total(r, r1, r2, rotulo, destaque=False):
        rs, s = (est.destaque_rot, est.destaque) if destaque else \
            (est.tot_rot, est.tot)
        sh.valor(r, 1, rotulo, rs)
        for c in list(range(2, 5)) + [6, 7, 8]:
            sh.estilo(r, c, rs)
        cols = [5] + list(range(AQ0, AQ0 + 18)) + list(range(DP0, DP0 + 18))
        for c in cols:
            L = col_letra(c)
            sh.formula(r, c, f"SUM({L}{r1}:{L}{r2})", s)

    def secao(r, texto):
        # the band spans each table, not the spacer columns between them
        sh.valor(r, 1, texto, est.secao)
        for c in range(2, DP0 + 18):
            if c not in (AQ0 - 1, DP0 - 1):
                sh.estilo(r, c, est.secao)

    secao(7, "Investimentos iniciais")
    for k in range(1, 51):             # rows 8..57 <- EntradaDados 3..52
        item(7 + k, 2 + k)
    total(58, 8, 57, "Total dos investimentos iniciais")
    secao(61, "Ampliações e melhorias")
    for k in range(1, 31):             # rows 62..91 <- EntradaDados 55..84
        item(61 + k, 54 + k)
    total(92, 62, 91, "Total das ampliações")
    # totals by period used by the other sheets (same columns as above)
    sh.valor(93, 1, "Total investido", est.destaque_rot)
    sh.valor(94, 1, "Depreciação total", est.destaque_rot)
    sh.valor(95, 1, "Créditos de impostos sobre investimentos",
             est.destaque_rot)
    for j in range(18):
        a = col_letra(AQ0 + j)
        d = col_letra(DP0 + j)
        sh.formula(93, AQ0 + j, f"{a}58+{a}92", est.destaque)
        sh.formula(94, AQ0 + j, f"{d}58+{d}92", est.destaque)
        # credit recovered in the period of purchase
        sh.formula(95, AQ0 + j,
                   f"SUMPRODUCT({a}8:{a}57,$G$8:$G$57)"
                   f"+SUMPRODUCT({a}62:{a}91,$G$62:$G$91)", est.destaque)
    sh.congela_linhas = 6
    sh.congela_colunas = 1
    sh.pagina("landscape", f"A1:{col_letra(DP0 + 17)}95", "1:6", 2, 0)
    linhas = [
        (INV, 0, 0, AQ0 + 13, AQ0 + 16, 0, 0, AQ0 + 14, 6, 0),
        (INV, 0, 0, DP0 + 13, DP0 + 16, 0, 0, DP0 + 14, 6, 0),
        (INV, 0, 0, 0, AQ0 + 11, 0, 0, AQ0 - 3, 0, 0),
        (INV, 0, 0, 0, DP0 + 11, 0, 0, DP0 - 3, 0, 0),
    ]
    return sh, linhas


def inv_periodo(r, c):
    """Row r of "Investimentos" (93, 94, 95) in projection column c."""
    return ref(INV, r, AQ0 + c - 2)


def financiamento(pasta, est):
    """Loans as columns: loan k in column k+3 (D..H), total in I."""
    sh = pasta.planilha(FIN)
    cabecalho_topico(sh, est, "Financiamento")
    sh.largura(1, 40)
    sh.largura(2, 2)
    sh.largura(3, 2)
    for c in range(4, 10):
        sh.largura(c, 15)
    sh.valor(5, 1, "", est.cab_esq)
    for k in range(1, 6):
        sh.valor(5, k + 3, f"Empréstimo {k}", est.cab)
    sh.valor(5, 9, "Total", est.cab)
    dados = [
        (6, "Descrição", lambda er: f'{ed(er, 1)}&""', est.texto),
        (7, "Valor", lambda er: ed(er, 2), est.moeda),
        (8, "Data de entrada", lambda er: ed(er, 3), est.data),
        (9, "Carência (meses)", lambda er: ed(er, 5), est.inteiro),
        (10, "Amortização (meses)", lambda er: ed(er, 4), est.inteiro),
        (12, "Sistema de amortização",
         lambda er: f'IF({ed(er, 6)}=1,"PRICE",IF({ed(er, 6)}=2,"SAC",'
                    f'"Sem juros"))', est.texto),
        (13, "Juros (% a.m.)", lambda er: ed(er, 7), est.taxa),
        (14, "Correção monetária (% a.m.)", lambda er: ed(er, 9), est.taxa),
        # what the interest and the correction do in the grace period:
        # paid, or added to the balance; as the schedule reads the flags,
        # any number but 0 is paid
        (15, "Juros pagos na carência",
         lambda er: f'IF({ed(er, 8)}<>0,"Sim","Não")', est.texto),
        (16, "Correção paga na carência",
         lambda er: f'IF({ed(er, 10)}<>0,"Sim","Não")', est.texto),
    ]
    for r, rot, fn, s in dados:
        sh.valor(r, 1, rot, est.rotulo)
        for k in range(1, 6):
            sh.formula(r, k + 3, fn(227 + k), s)
    sh.valor(11, 1, "Prazo total (meses)", est.rotulo)
    for k in range(1, 6):
        L = col_letra(k + 3)
        sh.formula(11, k + 3, f"{L}9+{L}10", est.inteiro)
    sh.formula(7, 9, "SUM(D7:H7)", est.tot)
    # yearly summary per loan from the schedule of "ED - Emprestimos"
    blocos = [(18, "Liberação dos recursos", 15, "soma"),
              (26, "Juros pagos", 9, "soma"),
              (34, "Amortização", 3, "soma"),
              (42, "Saldo devedor ao final", 21, "saldo"),
              (50, "Juros e correção incorridos", 27, "soma")]
    for r0, titulo, base, modo in blocos:
        sh.valor(r0, 1, titulo, est.secao)
        for c in range(4, 10):
            sh.estilo(r0, c, est.secao)
        rots = ["Antes do início do plano", "Ano I", "Ano II", "Ano III",
                "Ano IV", "Ano V"]
        for j, rot in enumerate(rots):
            r = r0 + 1 + j
            sh.valor(r, 1, rot, est.rotulo)
            for k in range(1, 6):
                er = base + k                 # row of loan k in the series
                if j == 0:
                    f = ref(EMP, er, 2)
                elif j == 1:
                    f = (ref(EMP, er, 14) if modo == "saldo" else
                         f"SUM({ref(EMP, er, 3)}:{col_letra(14)}{er})")
                else:
                    f = ref(EMP, er, 13 + j)
                sh.formula(r, k + 3, f, est.moeda)
            sh.formula(r, 9, f"SUM(D{r}:H{r})", est.tot)
    sh.pagina("portrait", "A1:I56", "1:5", 1, 0)
    return sh


def emprestimos_serie(primeira):
    """Sum over the five loans of a series of "ED - Emprestimos" whose loan 1
    is in row `primeira`; what fell before the plan's start joins month 1."""
    def fn(c):
        col = c + 1 if c <= 13 else c
        L = col_letra(col)
        f = f"SUM('{EMP}'!{L}{primeira}:{L}{primeira + 4})"
        if c == 2:
            f += f"+SUM('{EMP}'!B{primeira}:B{primeira + 4})"
        return f
    return fn


def emprestimos_saldo(primeira):
    def fn(c):
        col = c + 1 if c <= 13 else c
        L = col_letra(col)
        return f"SUM('{EMP}'!{L}{primeira}:{L}{primeira + 4})"
    return fn


def resultados(pasta, est):
    pr = Projecao(pasta, est, DRE, "Projeção dos Resultados")
    L = col_letra
    pr.ref_linha(6, "Receita operacional bruta", REC, 28, est.tot,
                 est.tot_rot)
    pr.ref_linha(7, "(-) Impostos sobre vendas", IMP, 17)
    pr.soma_linhas(8, "Receita operacional líquida", [("+", 6), ("-", 7)])
    pr.ref_linha(9, "Custo dos insumos", CPR, 20)
    pr.ref_linha(10, "Comissões sobre vendas", CPR, 31)
    pr.ref_linha(11, "(+) Créditos de impostos sobre compras", CPR, 51)
    pr.soma_linhas(12, "(-) Custos variáveis", [("+", 9), ("+", 10),
                                                 ("-", 11)])
    pr.soma_linhas(13, "Margem de contribuição", [("+", 8), ("-", 12)],
                   est.destaque, est.destaque_rot)
    pr.linha(14, "Margem de contribuição (% da receita bruta)",
             lambda c: "IF({0}6>0,{0}13/{0}6,0)".format(L(c)), "todas",
             est.pct)
    pr.ref_linha(16, "Despesas gerais", DESP, 25)
    pr.ref_linha(17, "(-) Créditos tributários sobre despesas", DESP, 48)
    pr.ref_linha(18, "Pessoal (equipe própria e terceiros)", EQP, 45)
    pr.linha(19, "Depreciação", lambda c: inv_periodo(94, c), "todas")
    pr.soma_linhas(20, "(-) Custos fixos", [("+", 16), ("-", 17), ("+", 18),
                                             ("+", 19)])
    pr.soma_linhas(21, "Lucro operacional", [("+", 13), ("-", 20)],
                   est.destaque, est.destaque_rot)
    pr.ref_linha(23, "Receitas não operacionais", REC, 29)
    pr.ref_linha(24, "(-) Despesas financeiras (juros e correção)",
                 FC, 49)
    pr.soma_linhas(25, "Resultado financeiro e não operacional",
                   [("+", 23), ("-", 24)])
    pr.soma_linhas(26, "Lucro antes dos impostos", [("+", 21), ("+", 25)],
                   est.destaque, est.destaque_rot)
    pr.ref_linha(27, "(-) Impostos sobre o lucro", IMP, 22)
    pr.soma_linhas(28, "Lucro líquido", [("+", 26), ("-", 27)],
                   est.destaque, est.destaque_rot)
    pr.linha(29, "Margem líquida (% da receita bruta)",
             lambda c: "IF({0}6>0,{0}28/{0}6,0)".format(L(c)), "todas",
             est.pct)
    pr.secao(31, "Indicadores")
    # break-even: the revenue whose contribution margin pays the fixed costs
    # without a positive margin there is no break-even point, and without
    # an investment no return on it: "n/d" (not available)
    pr.linha(32, "Ponto de equilíbrio (receita bruta)",
             lambda c: "IF({0}14>0,{0}20/{0}14,{1})".format(L(c), comum.ND),
             "todas", est.ind)
    pr.linha(33, "Rentabilidade (lucro líquido / investimento total)",
             lambda c: "IF('{1}'!$B$34>0,{0}28/'{1}'!$B$34,{2})".format(
                 L(c), FC, comum.ND),
             "todas", est.ind_pct)
    pr.fim(33)
    return pr


def fluxo_caixa(pasta, est):
    pr = Projecao(pasta, est, FC, "Projeção Fluxo de Caixa")
    sh = pr.sh
    L = col_letra
    # opening balance: the previous period's closing balance
    def abertura(c):
        if c == 2:
            return "0"
        if c <= 13:
            return f"{L(c - 1)}28"
        if c == N:
            return "B6"
        if c == 15:
            return "N28"
        if c == S:
            return "B6"
        return f"{L(c - 1)}28"
    pr.linha(6, "Saldo inicial", abertura, "todas", est.tot, est.tot_rot)
    pr.secao(7, "Entradas")
    pr.ref_linha(8, "Recebimento das vendas", REC, 44)
    pr.ref_linha(9, "Receitas não operacionais", REC, 29)
    pr.ref_linha(10, "Liberação de empréstimos", FC, 44)
    pr.linha(11, "Créditos de impostos sobre investimentos",
             lambda c: inv_periodo(95, c), "todas")
    # partners' capital, the company's cash, donations and other sources
    # enter in month 1
    pr.linha(12, "Capital próprio, doações e outras fontes",
             lambda c: f"SUM({ed(220, 3, True)}:$C$223)"
             if c == 2 else "0")
    pr.soma_bloco(13, "Total de entradas", 8, 12)
    pr.secao(14, "Saídas")
    pr.ref_linha(15, "Impostos sobre vendas", IMP, 17)
    pr.linha(16, "Compras de insumos (líquidas de créditos)",
             lambda c: f"{ref(CPR, 62, c)}-{ref(CPR, 51, c)}", "todas")
    pr.ref_linha(17, "Comissões sobre vendas", CPR, 31)
    pr.ref_linha(18, "Despesas gerais (líquidas de créditos)", DESP, 50)
    pr.ref_linha(19, "Pessoal (equipe própria e terceiros)", EQP, 45)
    pr.ref_linha(20, "Impostos sobre o lucro", IMP, 22)
    pr.ref_linha(21, "Juros de empréstimos", FC, 42)
    pr.ref_linha(22, "Amortização de empréstimos", FC, 43)
    pr.linha(23, "Investimentos", lambda c: inv_periodo(93, c), "todas")
    pr.ref_linha(24, "Distribuição de lucros aos sócios", EQP, 44)
    pr.soma_bloco(25, "Total de saídas", 15, 24)
    pr.soma_linhas(27, "Saldo do período", [("+", 13), ("-", 25)])

    def fecho(c):
        return f"{L(c)}6+{L(c)}27"
    pr.linha(28, "Saldo final de caixa", fecho, "todas", est.destaque,
             est.destaque_rot)
    # the total column closes with the last year of the planning period
    sh.formula(28, S, ultimo_periodo(28), est.destaque)
    pr.ref_linha(30, "Saldo devedor de empréstimos", FC, 45)
    pr.linha(31, "Capital de giro reservado",
             lambda c: ed(218, 3, True), "todas")

    pr.secao(33, "Indicadores de retorno do investimento")
    # the indicators are no periods: a page that goes on with them repeats
    # their own title, not the periods' headings
    pr.cabecalhos.append(33)
    rot = [(34, "Investimento total (inicial + capital de giro)",
            f"{ref(INV, 58, AQ0 + 17)}+{ed(218, 3, True)}", est.tot),
           (35, "Taxa mínima de atratividade (a.a.)", ed(219, 3, True),
            est.pct),
           (36, "Valor presente líquido (VPL) à taxa mínima",
            "NPV(B35,C47:G47)+B47", est.tot),
           # no rate when no flow turns positive or the rate does not
           # converge
           (37, "Taxa interna de retorno (TIR a.a.)",
            f"IF(AND(B47<0,MAX(C47:G47)>0),IFERROR(IRR(B47:G47,0.1),{comum.ND}),"
            f"{comum.ND})", est.ind_tot_pct),
           (38, "Payback (anos)",
            comum.payback("B34", [f"{c}47" for c in "CDEFG"],
                          [f"{c}48" for c in "CDEFG"]),
            est.tot),
           (39, "Ponto de equilíbrio - Ano I (receita bruta)",
            f"'{DRE}'!N32", est.ind_tot),
           (40, "Rentabilidade - Ano I",
            f"IF(B34>0,'{DRE}'!N28/B34,{comum.ND})", est.ind_tot_pct)]
    for r, t, f, s in rot:
        sh.valor(r, 1, t, est.rotulo)
        sh.formula(r, 2, f, s)

    # rows 42 to 53 stay hidden: helper series
    pr.linha(42, "Juros pagos (todos os empréstimos)",
             emprestimos_serie(10))
    pr.linha(43, "Amortização (todos os empréstimos)", emprestimos_serie(4))
    pr.linha(44, "Liberações (todos os empréstimos)", emprestimos_serie(16))
    pr.linha(45, "Saldo devedor (todos os empréstimos)",
             emprestimos_saldo(22), "saldo")
    # the financial expense of the results: interest and correction of the
    # period whether paid or added to the balance
    pr.linha(49, "Juros e correção incorridos (todos os empréstimos)",
             emprestimos_serie(28))
    sh.valor(46, 1, "Fluxo anual do projeto (ano 0 a ano V)", est.rotulo)
    sh.valor(47, 1, "Fluxo: lucro líquido + depreciação - ampliações",
             est.rotulo)
    sh.formula(47, 2, "-B34", est.moeda)
    anos = [N] + ANOS
    for y, c in enumerate(anos, 1):
        col = 2 + y                                 # C..G: years I..V
        fluxo = (f"'{DRE}'!{L(c)}28+'{DRE}'!{L(c)}19-"
                 f"{ref(INV, 92, AQ0 + c - 2)}")
        if y == 1:
            sh.formula(47, col, fluxo, est.moeda)
        else:
            sh.formula(47, col, f"IF({PERIODO}>={y - 1},{fluxo},0)",
                       est.moeda)
    sh.valor(48, 1, "Fluxo acumulado", est.rotulo)
    sh.formula(48, 3, "C47", est.moeda)
    for col in range(4, 8):
        sh.formula(48, col, f"{L(col - 1)}48+{L(col)}47", est.moeda)
    sh.linhas_ocultas = list(range(42, 54))
    pr.fim(40, meses=(5, 31))
    return pr


def cenario(pasta, est, idx):
    nome = CEN[idx]
    pr = Projecao(pasta, est, nome, nome)
    sh = pr.sh
    L = col_letra

    def m(i):
        """Multiplier of item i of this scenario (rows 378..387)."""
        return ed(377 + i, 2 + idx, True)

    def d(r, c):
        return ref(DRE, r, c)

    pr.linha(6, "Receita operacional bruta",
             lambda c: f"{d(6, c)}*{m(1)}", "todas", est.tot, est.tot_rot)
    pr.linha(7, "(-) Impostos sobre vendas",
             lambda c: f"{d(7, c)}*{m(1)}*{m(2)}", "todas")
    pr.soma_linhas(8, "Receita operacional líquida", [("+", 6), ("-", 7)])
    # variable costs follow the volume of sales; the cost factor applies to
    # the inputs and goods (net of the credits on their purchase), not to
    # the commissions, which follow the revenue alone (as in the simplified
    # family)
    pr.linha(9, "(-) Custos variáveis",
             lambda c: f"(({d(9, c)}-{d(11, c)})*{m(3)}+{d(10, c)})*{m(1)}",
             "todas")
    pr.soma_linhas(10, "Margem de contribuição", [("+", 8), ("-", 9)],
                   est.destaque, est.destaque_rot)
    pr.linha(11, "Margem de contribuição (% da receita bruta)",
             lambda c: "IF({0}6>0,{0}10/{0}6,0)".format(L(c)), "todas",
             est.pct)
    pr.linha(12, "Despesas gerais (líquidas de créditos)",
             lambda c: f"({d(16, c)}-{d(17, c)})*{m(4)}", "todas")
    pr.linha(13, "Pessoal", lambda c: f"{d(18, c)}*{m(5)}", "todas")
    pr.linha(14, "Depreciação", lambda c: f"{d(19, c)}*{m(6)}", "todas")
    pr.soma_linhas(15, "(-) Custos fixos", [("+", 12), ("+", 13), ("+", 14)])
    pr.soma_linhas(16, "Lucro operacional", [("+", 10), ("-", 15)],
                   est.destaque, est.destaque_rot)
    pr.linha(17, "Receitas não operacionais",
             lambda c: f"{d(23, c)}*{m(7)}", "todas")
    pr.linha(18, "(-) Despesas financeiras",
             lambda c: f"{d(24, c)}*{m(8)}", "todas")
    pr.soma_linhas(19, "Lucro antes dos impostos",
                   [("+", 16), ("+", 17), ("-", 18)])
    # the tax rule of the projection on the scenario's profit (rows 42-44
    # hidden: the loss carry-forward)
    imposto_lucro(pr, 20, 19, lambda c: ref(IMP, 21, c), 42, 43, 44, m(9))
    sh.linhas_ocultas = [42, 43, 44]
    pr.soma_linhas(21, "Lucro líquido", [("+", 19), ("-", 20)],
                   est.destaque, est.destaque_rot)
    pr.linha(22, "Margem líquida (% da receita bruta)",
             lambda c: "IF({0}6>0,{0}21/{0}6,0)".format(L(c)), "todas",
             est.pct)
    pr.secao(24, "Comparação com a projeção original")
    # the comparison and the variations are no periods: a page that goes
    # on with them repeats their own title
    pr.cabecalhos.append(24)
    sh.valor(25, 1, "Investimento total", est.rotulo)
    sh.formula(25, 2, f"'{FC}'!B34*{m(10)}", est.tot)
    sh.valor(26, 1, "Rentabilidade - Ano I", est.rotulo)
    sh.formula(26, 2, f"IF(B25>0,N21/B25,{comum.ND})", est.ind_tot_pct)
    sh.valor(27, 1, "Lucro líquido - Ano I na projeção original", est.rotulo)
    sh.formula(27, 2, f"'{DRE}'!N28", est.tot)
    sh.valor(28, 1, "Diferença do lucro líquido - Ano I", est.rotulo)
    sh.formula(28, 2, "N21-B27", est.tot)
    pr.secao(30, "Variações do cenário")
    pr.cabecalhos.append(30)
    for i in range(1, 11):
        sh.formula(30 + i, 1, f'{ed(377 + i, 1)}&""', est.rotulo)
        sh.formula(30 + i, 2, f"{m(i)}-1", est.variacao)
    sh.valor(41, 1, comum.NOTA_CENARIO.format(
        "A dos custos variáveis não alcança as comissões, que seguem só as "
        "vendas."), est.nota)
    sh.altura(41, comum.NOTA_CENARIO_ALTURA)
    pr.fim(41, meses=(5, 22))
    return pr


# --------------------------------------------------------- data entry

def entrada_dados(pasta, est):
    """The store of the data-entry screens, with the template's defaults.
    Only labels and default values: the screens own these cells."""
    sh = pasta.planilha(ED)
    sh.protegida = False
    sh.largura(1, 30)
    v = sh.valor
    v(1, 1, "Entrada de dados", est.titulo)
    # the store's version: its periods say whether they follow the one
    # before them (src/model/PeriodosSeguidos.h)
    v(1, 20, 2, est.ent_num)
    v(2, 1, "Investimentos iniciais (linhas 3 a 52)", est.ent_rot)
    v(54, 1, "Ampliações (linhas 55 a 84)", est.ent_rot)
    v(87, 1, "Custos fixos (linhas 88 a 105)", est.ent_rot)
    for i, nome in enumerate(DESPESAS_PADRAO):
        v(88 + i, 1, nome, est.ent_texto)
    v(107, 1, "F", est.ent_texto)                      # fixed costs' mode
    v(111, 1, "Equipe própria (linhas 112 a 131)", est.ent_rot)
    v(132, 2, 0, est.ent_pct)                          # social charges
    v(135, 1, "F", est.ent_texto)                      # food and transport mode
    v(136, 1, "F", est.ent_texto)                      # staff mode
    v(139, 1, "Terceiros (linhas 140 a 144)", est.ent_rot)
    v(146, 1, "F", est.ent_texto)                      # contractors' mode
    v(149, 1, "Sócios (linhas 150 a 154)", est.ent_rot)
    for r in range(150, 155):                          # partners' quantity
        v(r, 18, 1, est.ent_num)
    v(156, 1, "F", est.ent_texto)                      # partners' mode
    v(161, 1, "Impostos (linhas 162 a 173)", est.ent_rot)
    v(175, 1, "F", est.ent_texto)                      # taxes' mode
    v(179, 1, "Receitas (linhas 180 a 214)", est.ent_rot)
    for p in range(1, NPROD + 1):                      # receipt terms
        for k, t in zip((2, 3, 4, 5), (1, 0, 0, 0)):
            v(202 + p, k, t, est.ent_pct)
    v(214, 1, "F", est.ent_texto)                      # revenues' mode
    v(217, 1, "Estrutura de capital (linhas 218 a 232)", est.ent_rot)
    for r in range(218, 224):
        v(r, 3, 0, est.ent_num)
    v(225, 3, 0, est.ent_num)                          # loans in use
    # Loans not in use. No entry date: the screen and the loan schedules
    # take the plan's start for it, whatever year the plan starts in.
    for k in range(1, 6):
        r = 227 + k
        for c, val in zip(range(1, 11), (f"Empréstimo {k}", 0, None, 24, 6,
                                         1, 0, 1, 0, 1)):
            if val is None:
                sh.estilo(r, c, est.ent_data)
            else:
                v(r, c, val, est.ent_texto)
    v(237, 1, "Produtos (linhas 239 a 248) e insumos (256 a 373)",
      est.ent_rot)
    for p in range(1, NPROD + 1):
        r = 238 + p
        v(r, 7, "Q", est.ent_texto)
        v(r, 8, "0", est.ent_texto)
        v(12 * p + 244, 1, "Fretes", est.ent_texto)
        v(12 * p + 245, 1, "Embalagens", est.ent_texto)
    for k, t in zip((1, 2, 3, 4), (1, 0, 0, 0)):       # purchase terms
        v(252, k, t, est.ent_pct)
    v(376, 1, "Cenários (linhas 378 a 387)", est.ent_rot)
    for i, nome in enumerate(CENARIO_ITENS, 1):
        v(377 + i, 1, nome, est.ent_texto)
        v(377 + i, 2, 1, est.ent_num)
        v(377 + i, 3, 1, est.ent_num)
    sh.max_linha = max(sh.max_linha, 400)
    sh.max_coluna = max(sh.max_coluna, 20)
    return sh


def ed_emprestimos(pasta, est):
    """Series written by the loan schedule, never by a formula here: rows
    4-8 amortisation, 10-14 interest paid, 16-20 releases, 22-26 balance,
    28-32 interest and correction incurred (paid or added to the balance)
    of loans 1 to 5; column 2 before the plan's start, 3-14 months, 15-18
    years."""
    sh = pasta.planilha(EMP)
    sh.protegida = False
    sh.largura(1, 26)
    sh.valor(1, 1, "Empréstimos - cronograma", est.titulo)
    for r0, t in ((3, "Amortização"), (9, "Juros pagos"),
                  (15, "Liberação dos recursos"), (21, "Saldo devedor"),
                  (27, "Juros e correção incorridos")):
        sh.valor(r0, 1, t, est.ent_rot)
        sh.valor(r0, 2, "Antes", est.cab)
        for k in range(1, 13):
            sh.valor(r0, 2 + k, f"Mês {k}", est.cab)
        for c, a in zip(range(15, 19), ["Ano II", "Ano III", "Ano IV",
                                        "Ano V"]):
            sh.valor(r0, c, a, est.cab)
        for k in range(1, 6):
            sh.valor(r0 + k, 1, f"Empréstimo {k}", est.texto)
    sh.max_linha = max(sh.max_linha, 36)
    sh.max_coluna = 18
    return sh


def monta():
    pasta = Pasta()
    est = Estilo(pasta)
    controles = []
    # order: the template database's sheet order for "Detalhado.bwb"
    controles += resultados(pasta, est).controles()
    controles += fluxo_caixa(pasta, est).controles()
    _, inv_ctrl = investimentos(pasta, est)
    controles += inv_ctrl
    financiamento(pasta, est)
    controles += receitas(pasta, est).controles()
    controles += custos_producao(pasta, est).controles()
    controles += despesas(pasta, est).controles()
    controles += equipe(pasta, est).controles()
    controles += impostos(pasta, est).controles()
    for p in range(1, NPROD + 1):
        controles += produto(pasta, est, p).controles()
    for i in range(2):
        controles += cenario(pasta, est, i).controles()
    entrada_dados(pasta, est)
    ed_emprestimos(pasta, est)
    parametros(pasta, est)
    esconde_colunas(pasta, est, controles)
    return pasta
