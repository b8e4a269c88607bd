"""The simplified family's template workbook ("Simplificado.bwb"): yearly
projections, year I from the screens' monthly averages.

Projection sheets share one column layout:
  A      line label
  B      "Ano I"                        (column 2)
  C..F   years II to V                  (columns 3 to 6)
  G      "Total": years I to V within the planning period (column 7)
Rows 1-2 are title rows, row 3 the topic's title, row 5 the headings.

"EntradaDados" keeps a yearly item row as 1 name, 2 monthly average of
year I, 3 total of year I, 4 to 7 years II to V; the revenue rows keep
turnover in 4 (year I) and 5 to 8, quantities in 10 and 11 to 14.  No
formula of this workbook lives in "EntradaDados" or "ED - Emprestimos".
"""

from pasta import Pasta, ref, col_letra, PERCENT
import comum
from comum import (Estilo, ED, PAR, PERIODO, ProjecaoBase, parametros,
                   esconde_colunas)

ANOS = [2, 3, 4, 5, 6]           # B..F: years I to V
T = 7                            # G: total
NPROD = 10

DRE = "Projeção dos Resultados"
FC = "Projeção Fluxo de Caixa"
INV = "Investimentos"
VEN = "Vendas"
PRD = "Produção"
DESP = "Despesas"
EQP = "Equipe"
CEN = ("Projeções - Cenario A", "Projeções - Cenario B")
EMP = "ED - Emprestimos"

DESPESAS_PADRAO = ["Manutenção & Conservação", "Seguros",
                   "Água, Luz e Telefone", "Aluguéis, Condomínios e IPTU",
                   "Marketing & Publicidade", "Internet",
                   "Material de Escritório", "Treinamentos e Viagens"]
CENARIO_ITENS = ["Receitas de vendas", "Impostos sobre vendas",
                 "Custos variáveis", "Despesas gerais", "Pessoal",
                 "Depreciação", "Despesas financeiras",
                 "Impostos sobre o lucro", "Investimentos", "Comissões"]
# Straight-line depreciation of the investments (the simplified screens
# take no rate per item).
DEPRECIACAO = 0.10


def ed(linha, coluna, abs_=False):
    return ref(ED, linha, coluna, abs_, abs_)


def total_periodo(r):
    return comum.total_periodo(r, ANOS[0], ANOS[1:])


def ultimo_periodo(r):
    return comum.ultimo_periodo(r, ANOS[0], ANOS[1:])


def ed_anual(linha, ano1=3):
    """Yearly item row: year I in column `ano1` (3 = total of year I), years
    II to V in the four columns after it."""
    return lambda c: ed(linha, ano1 + c - 2)


class Projecao(ProjecaoBase):
    ultima = T

    def __init__(self, pasta, est, nome, titulo, subtitulo="Valores em R$"):
        super().__init__(pasta, est, nome, titulo, subtitulo)
        self.sh.largura(1, 46)
        for c in ANOS + [T]:
            self.sh.largura(c, 14)
        self.cabecalhos = []
        self.cabecalho(5)
        self.sh.congela_linhas = 5

    def cabecalho(self, r, rotulo=""):
        sh, est = self.sh, self.est
        sh.valor(r, 1, rotulo, est.cab_esq)
        for c, t in zip(ANOS + [T], ["Ano I", "Ano II", "Ano III", "Ano IV",
                                     "Ano V", "Total"]):
            sh.valor(r, c, t, est.cab)
        self.cabecalhos.append(r)

    def linha(self, r, rotulo, fn, modo="soma", estilo=None, rot=None):
        """modo "soma": G sums the years in the period; "saldo": G is the
        last year in the period; "taxa": no total; "todas": fn gives G."""
        sh, est = self.sh, self.est
        estilo = estilo or est.moeda
        self.rotulo(r, rotulo, rot)
        for c in ANOS:
            sh.formula(r, c, fn(c), estilo)
        if modo == "soma":
            sh.formula(r, T, total_periodo(r), estilo)
        elif modo == "saldo":
            sh.formula(r, T, ultimo_periodo(r), estilo)
        elif modo == "todas":
            sh.formula(r, T, fn(T), estilo)

    def fim(self, ultima, orientacao="portrait"):
        self.sh.pagina(orientacao, f"A1:G{ultima}", "1:4", 1, 0,
                       cabecalhos=self.cabecalhos)

    def controles(self):
        # years II-V in C..F, "Ano I" heading in B5; B = Y2 - 2 keeps the
        # month hiding of the print copy away from the year columns
        return [(self.nome, 0, 0, 3, 6, 0, 0, 4, 5, 0)]


def vendas(pasta, est):
    pr = Projecao(pasta, est, VEN, "Vendas")
    for p in range(1, NPROD + 1):      # rows 6..15 <- products 84..93
        pr.linha(5 + p, (f'{ed(83 + p, 1)}&""',), ed_anual(100 + p, 4))
    pr.soma_bloco(16, "Receita bruta de vendas", 6, 15, est.destaque,
                  est.destaque_rot)
    pr.secao(18, "Quantidades vendidas")
    for p in range(1, NPROD + 1):      # rows 19..28
        # the unit in brackets only when there is one: no "()" for an
        # unnamed product
        nome, unidade = ed(83 + p, 1), ed(83 + p, 2)
        pr.linha(18 + p, (f'IF({unidade}="",{nome}&"",{nome}&" ("&{unidade}&")")',),
                 ed_anual(100 + p, 10), estilo=est.inteiro)
    pr.fim(28)
    return pr


def producao(pasta, est):
    pr = Projecao(pasta, est, PRD, "Produção")
    blocos = [(6, "Quantidades vendidas", None),
              (17, "Embalagens", 4), (28, "Fretes", 5),
              (39, "Compras ou custos de produção", 6)]
    nome = lambda p: f'{ed(83 + p, 1)}&""'
    pr.secao(6, "Quantidades vendidas")
    for p in range(1, NPROD + 1):      # rows 7..16
        pr.ref_linha(6 + p, (nome(p),), VEN, 18 + p, est.inteiro)
    for r0, titulo, col in blocos[1:]:
        pr.secao(r0, titulo)
        for p in range(1, NPROD + 1):  # rows r0+1 .. r0+10
            pr.linha(r0 + p, (nome(p),),
                     lambda c, p=p, col=col: f"{col_letra(c)}{6 + p}*"
                                             f"{ed(83 + p, col, True)}",
                     "todas")
    pr.secao(50, "Custo variável por produto/serviço")
    for p in range(1, NPROD + 1):      # rows 51..60
        pr.soma_linhas(50 + p, (nome(p),),
                       [("+", 17 + p), ("+", 28 + p), ("+", 39 + p)],
                       est.moeda, est.rotulo)
    pr.soma_bloco(61, "Total dos custos de produção e compras", 51, 60)
    pr.linha(62, "Comissões sobre vendas",
             lambda c: f"{ref(VEN, 16, c)}*{ed(111, 2, True)}", "todas")
    pr.soma_linhas(63, "Total de custos variáveis", [("+", 61), ("+", 62)],
                   est.destaque, est.destaque_rot)
    pr.fim(63)
    return pr


def despesas(pasta, est):
    pr = Projecao(pasta, est, DESP, "Despesas")
    # rows 6-9 hold nothing: no gap under the headings
    pr.sh.linhas_ocultas = sorted(set(pr.sh.linhas_ocultas) | {6, 7, 8, 9})
    pr.secao(10, "Custos fixos e despesas administrativas")
    for i in range(1, 14):             # rows 11..23 <- EntradaDados 66..78
        pr.linha(10 + i, (f'{ed(65 + i, 1)}&""',), ed_anual(65 + i))
    pr.soma_bloco(24, "Total de despesas", 11, 23, est.destaque,
                  est.destaque_rot)
    pr.fim(24)
    return pr


def equipe(pasta, est):
    pr = Projecao(pasta, est, EQP, "Equipe")
    pr.secao(6, "Equipe própria")
    for i in range(1, 21):             # rows 7..26 <- 26..45
        pr.linha(6 + i, (f'{ed(25 + i, 1)}&""',), ed_anual(25 + i))
    pr.soma_bloco(27, "Total da remuneração", 7, 26)
    # the charges belong to the staff above; the contractors' rows follow
    # with no heading of their own (the rows stay where the plans have
    # them): the label says whose charges they are, and a rule closes the
    # staff's group
    pr.linha(28, "Encargos sociais da equipe própria",
             lambda c: f"{col_letra(c)}27*{ed(47, 2, True)}", "todas",
             est.moeda_fecho, est.rotulo_fecho)
    for i in range(1, 6):              # rows 29..33 <- 50..54
        pr.linha(28 + i, (f'"Terceiros - "&{ed(49 + i, 1)}',),
                 ed_anual(49 + i))
    pr.soma_bloco(34, "Total de terceiros", 29, 33)
    pr.soma_linhas(35, "Total da equipe própria com encargos",
                   [("+", 27), ("+", 28)])
    pr.soma_linhas(36, "Total de gastos com pessoal", [("+", 35), ("+", 34)],
                   est.destaque, est.destaque_rot)
    pr.fim(36)
    return pr


def investimentos(pasta, est):
    pr = Projecao(pasta, est, INV, "Investimentos")
    sh = pr.sh
    sh.valor(4, 1, "Valores em R$ - investimentos realizados no Ano I",
             est.subtitulo)
    for k in range(1, 21):             # rows 6..25 <- 3..22
        pr.linha(5 + k, (f'{ed(2 + k, 1)}&""',),
                 lambda c, k=k: ed(2 + k, 2) if c == 2 else "0")
    pr.soma_bloco(26, "Total investido", 6, 25, est.destaque,
                  est.destaque_rot)
    sh.valor(28, 1, "Taxa de depreciação (% a.a.)", est.rotulo)
    sh.valor(28, 2, DEPRECIACAO, est.pct)
    # straight line on the total, never more than the amount invested
    pr.linha(29, "Depreciação",
             lambda c: f"MIN($B$26*$B$28,MAX(0,$B$26-$B$26*$B$28*{c - 2}))",
             rot=est.tot_rot, estilo=est.tot)
    pr.fim(29)
    return pr


# Loan schedule month by month, in the hidden rows of the cash flow sheet.
CR0 = 60          # first row: month 0
CRN = 90          # months 0..90


def cronograma(pr):
    sh, est = pr.sh, pr.est
    P = ed(129, 2, True)
    a = ed(131, 2, True)
    g = ed(132, 2, True)
    sis = ed(133, 2, True)
    j = ed(134, 2, True)
    paga = f'{ed(135, 2, True)}="S"'
    d = ed(130, 2, True)
    ini = ref(PAR, 4, 2, True, True)
    usa = f'{ed(125, 2, True)}="S"'
    sh.valor(CR0 - 2, 1, "Cronograma do empréstimo (mês a mês)", est.secao)
    cab = ["Mês", "Mês do plano", "Ano", "Saldo devedor", "Juros pagos",
           "Amortização", "Saldo após a carência", "Liberação",
           "Juros incorporados"]
    for i, t in enumerate(cab, 1):
        sh.valor(CR0 - 1, i, t, est.cab)
    # month of the plan in which the money comes in (1 = first month); a
    # date before the start or no date counts as the first month
    sh.valor(CR0 - 3, 1, "Mês de entrada do empréstimo", est.rotulo)
    m0 = f"$B${CR0 - 3}"
    sh.formula(CR0 - 3, 2, f"IF(ISNUMBER({d}),MAX(1,(YEAR({d})-YEAR({ini}))"
                           f"*12+MONTH({d})-MONTH({ini})+1),1)", est.inteiro)
    for n in range(0, CRN + 1):
        r = CR0 + n
        sh.valor(r, 1, n)
        sh.formula(r, 2, f"{m0}+A{r}", est.inteiro)
        # year of the plan (1..5); beyond the fifth year nothing is counted
        sh.formula(r, 3, f"IF(B{r}<=60,INT((B{r}-1)/12)+1,0)", est.inteiro)
        if n == 0:
            sh.formula(r, 4, f"IF({usa},{P},0)", est.moeda)
            sh.formula(r, 5, "0", est.moeda)
            sh.formula(r, 6, "0", est.moeda)
            sh.formula(r, 7, f"D{r}", est.moeda)
            sh.formula(r, 8, f"D{r}", est.moeda)
            sh.formula(r, 9, "0", est.moeda)
            continue
        ant = r - 1
        devido = f"D{ant}*{j}"
        # interest: in the grace period paid only when the plan says so
        # (otherwise added to the balance); afterwards paid, except in the
        # system that pays no interest during amortisation
        sh.formula(r, 5, f"IF(A{r}<={g},IF({paga},{devido},0),"
                         f"IF(A{r}<={g}+{a},IF({sis}=0,0,{devido}),0))",
                   est.moeda)
        sh.formula(r, 9, f"IF(A{r}<={g},IF({paga},0,{devido}),0)", est.moeda)
        # amortisation after the grace period: PRICE keeps the instalment
        # constant (PMT of the balance left after grace), SAC and the
        # interest-free system amortise in equal parts
        pmt = (f"IF({j}>0,G{ant}*{j}/(1-(1+{j})^(-{a})),G{ant}/{a})")
        sh.formula(r, 6, f"IF(AND(A{r}>{g},A{r}<={g}+{a},{a}>0),"
                         f"IF({sis}=1,{pmt}-{devido},G{ant}/{a}),0)",
                   est.moeda)
        sh.formula(r, 4, f"MAX(0,D{ant}+I{r}-F{r})", est.moeda)
        sh.formula(r, 7, f"IF(A{r}<={g},D{r},G{ant})", est.moeda)
        sh.formula(r, 8, "0", est.moeda)
    # the same flows split by year of the plan (columns J to AC), so that
    # the yearly lines are plain sums
    for k in range(1, 6):
        sh.valor(CR0 - 1, 9 + k, f"Juros {k}", est.cab)
        sh.valor(CR0 - 1, 14 + k, f"Amort. {k}", est.cab)
        sh.valor(CR0 - 1, 19 + k, f"Liber. {k}", est.cab)
        sh.valor(CR0 - 1, 24 + k, f"Saldo {k}", est.cab)
        for n in range(0, CRN + 1):
            r = CR0 + n
            no_ano = f"$C{r}={k}"
            sh.formula(r, 9 + k, f"IF({no_ano},$E{r},0)", est.moeda)
            sh.formula(r, 14 + k, f"IF({no_ano},$F{r},0)", est.moeda)
            sh.formula(r, 19 + k, f"IF({no_ano},$H{r},0)", est.moeda)
            # change of the balance: released + interest added - amortised
            sh.formula(r, 24 + k, f"IF({no_ano},$H{r}+$I{r}-$F{r},0)",
                       est.moeda)
    return P


def fluxo_caixa(pasta, est):
    pr = Projecao(pasta, est, FC, "Projeção Fluxo de Caixa")
    sh = pr.sh
    L = col_letra
    cronograma(pr)
    r1, r2 = CR0, CR0 + CRN

    def por_ano(base):
        """Sum over the months of year c of the schedule's yearly split
        whose year 1 is column base + 1."""
        def fn(c):
            L_ = col_letra(base + c - 1)
            return f"SUM({L_}{r1}:{L_}{r2})"
        return fn

    pr.linha(6, "Saldo inicial",
             lambda c: "0" if c == 2 else f"{L(c - 1)}28", "todas", est.tot,
             est.tot_rot)
    sh.formula(6, T, "B6", est.tot)
    pr.secao(7, "Entradas")
    pr.ref_linha(8, "Receita de vendas", VEN, 16)
    pr.linha(9, "Liberação do empréstimo", por_ano(19))
    pr.linha(10, "Capital próprio, doações e outras fontes",
             lambda c: f"SUM({ed(121, 2, True)}:$B$124)" if c == 2 else "0")
    pr.soma_bloco(13, "Total de entradas", 8, 10)
    pr.secao(14, "Saídas")
    pr.ref_linha(15, "Impostos sobre vendas", DRE, 7)
    pr.ref_linha(16, "Custos variáveis (compras, produção e comissões)",
                 PRD, 63)
    pr.ref_linha(17, "Despesas gerais", DESP, 24)
    pr.ref_linha(18, "Pessoal", EQP, 36)
    pr.ref_linha(19, "Impostos sobre o lucro", DRE, 23)
    pr.linha(20, "Juros do empréstimo", por_ano(9))
    pr.linha(21, "Amortização do empréstimo", por_ano(14))
    pr.linha(22, "Investimentos", lambda c: ref(INV, 26, c), "todas")
    pr.soma_bloco(25, "Total de saídas", 15, 22)
    pr.soma_linhas(27, "Saldo do ano", [("+", 13), ("-", 25)])
    pr.linha(28, "Saldo final de caixa",
             lambda c: f"{L(c)}6+{L(c)}27", "saldo", est.destaque,
             est.destaque_rot)
    # balance of the loan at the end of each year: released plus interest
    # added minus amortised, up to that year
    def saldo(c):
        # rounded to cents, as the balance is owed: the sum of a paid-off
        # loan's changes leaves a residue (-0,000008) that every spreadsheet
        # would show as a red "-0,00"
        return (f"ROUND(SUM({col_letra(25)}{r1}:{col_letra(24 + c - 1)}{r2}),"
                f"2)")
    pr.linha(30, "Saldo devedor do empréstimo", saldo, "saldo")
    # hidden: the financial expense of the results, the interest of the
    # year whether paid or added to the balance (grace without payment)
    pr.linha(50, "Juros incorridos (pagos e incorporados ao saldo)",
             lambda c: f"{L(c)}20+SUMIF($C${r1}:$C${r2},{c - 1},"
                       f"$I${r1}:$I${r2})")

    pr.secao(33, "Indicadores de retorno do investimento")
    # the indicators are no periods: a page that goes on with them repeats
    # their own title, not the periods' headings
    pr.cabecalhos.append(33)
    rot = [(34, "Investimento total", f"{ref(INV, 26, 2)}", est.tot),
           (35, "Taxa mínima de atratividade (a.a.)", ed(126, 2, True),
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
           (39, "Ponto de equilíbrio - Ano I (receita)", f"'{DRE}'!B27",
            est.ind_tot),
           (40, "Rentabilidade - Ano I",
            f"IF(B34>0,'{DRE}'!B24/B34,{comum.ND})", est.ind_tot_pct)]
    for r, t, f, s in rot:
        sh.valor(r, 1, t, est.rotulo)
        sh.formula(r, 2, f, s)
    # project flow: year 0 the investment, then net profit + depreciation
    sh.valor(46, 1, "Fluxo anual do projeto (ano 0 a ano V)", est.rotulo)
    sh.valor(47, 1, "Fluxo: lucro líquido + depreciação", est.rotulo)
    sh.formula(47, 2, "-B34", est.moeda)
    for y, c in enumerate(ANOS, 1):
        fluxo = f"'{DRE}'!{L(c)}24+'{DRE}'!{L(c)}15"
        sh.formula(47, 2 + y, fluxo if y == 1 else
                   f"IF({PERIODO}>={y - 1},{fluxo},0)", est.moeda)
    sh.valor(48, 1, "Fluxo acumulado", est.rotulo)
    sh.formula(48, 3, "C47", est.moeda)
    for col in range(4, 8):
        sh.formula(48, col, f"{L(col - 1)}48+{L(col)}47", est.moeda)
    sh.linhas_ocultas = list(range(45, CR0 + CRN + 1))
    pr.fim(40)
    return pr


def resultados(pasta, est):
    pr = Projecao(pasta, est, DRE, "Projeção dos Resultados")
    L = col_letra
    pr.ref_linha(6, "Receita bruta de vendas", VEN, 16, est.tot, est.tot_rot)
    pr.linha(7, "(-) Impostos sobre vendas",
             lambda c: f"{L(c)}6*{ed(115, 2, True)}", "todas")
    pr.soma_linhas(8, "Receita líquida", [("+", 6), ("-", 7)])
    pr.ref_linha(9, "(-) Custos variáveis (compras, produção e comissões)",
                 PRD, 63)
    pr.soma_linhas(10, "Margem de contribuição", [("+", 8), ("-", 9)],
                   est.destaque, est.destaque_rot)
    pr.linha(11, "Margem de contribuição (% da receita bruta)",
             lambda c: "IF({0}6>0,{0}10/{0}6,0)".format(L(c)), "todas",
             est.pct)
    pr.ref_linha(12, "Despesas gerais", DESP, 24)
    pr.ref_linha(13, "Pessoal (equipe própria e terceiros)", EQP, 36)
    pr.linha(15, "Depreciação", lambda c: ref(INV, 29, c), "todas")
    pr.soma_linhas(16, "(-) Custos fixos", [("+", 12), ("+", 13), ("+", 15)])
    pr.soma_linhas(17, "Lucro operacional", [("+", 10), ("-", 16)],
                   est.destaque, est.destaque_rot)
    pr.ref_linha(19, "(-) Despesas financeiras (juros)", FC, 50)
    pr.soma_linhas(21, "Lucro antes dos impostos", [("+", 17), ("-", 19)],
                   est.destaque, est.destaque_rot)
    pr.linha(22, "Alíquota de impostos sobre o lucro",
             lambda c: ed(116, 2, True), "taxa", est.pct)
    imposto_lucro(pr, 23, 21, lambda c: f"{L(c)}22", 31, 32, 33)
    pr.soma_linhas(24, "Lucro líquido", [("+", 21), ("-", 23)],
                   est.destaque, est.destaque_rot)
    pr.linha(25, "Margem líquida (% da receita bruta)",
             lambda c: "IF({0}6>0,{0}24/{0}6,0)".format(L(c)), "todas",
             est.pct)
    pr.secao(26, "Indicadores")
    # without a positive margin there is no break-even point, and without
    # an investment no return on it: "n/d" (not available)
    pr.linha(27, "Ponto de equilíbrio (receita bruta)",
             lambda c: "IF({0}11>0,{0}16/{0}11,{1})".format(L(c), comum.ND),
             "todas", est.ind)
    pr.linha(28, "Rentabilidade (lucro líquido / investimento total)",
             lambda c: f"IF('{FC}'!$B$34>0,{L(c)}24/'{FC}'!$B$34,{comum.ND})",
             "todas", est.ind_pct)
    pr.secao(30, "Compensação de prejuízos fiscais")
    pr.fim(33)
    return pr


def imposto_lucro(pr, r_imp, r_lair, aliquota, r_ini, r_comp, r_fim,
                  fator=None):
    """Profit tax in row r_imp on the profit before tax of row r_lair, year
    by year, with the loss carry-forward in rows r_ini (losses of earlier
    years still open at the start of the year), r_comp (the part offset
    against the year's profit, at most 30 % of it) and r_fim (losses open
    at the end).  aliquota(c) is the rate of year column c; fator, a
    multiplier of the tax (the scenarios' item)."""
    sh, est, L = pr.sh, pr.est, col_letra
    vezes = f"*{fator}" if fator else ""

    def ano(c):
        anterior = None if c == ANOS[0] else f"{L(c - 1)}{r_fim}"
        return comum.imposto_lucro(f"{L(c)}{r_lair}", aliquota(c),
                                   f"{L(c)}{r_ini}", f"{L(c)}{r_comp}",
                                   f"{L(c)}{r_fim}", anterior)
    pr.linha(r_imp, "(-) Impostos sobre o lucro",
             lambda c: f"{ano(c)[0]}{vezes}")
    rotulos = {r_ini: "Prejuízos fiscais de anos anteriores a compensar",
               r_comp: "(-) Compensação de prejuízos (até 30% do lucro)",
               r_fim: "Prejuízos fiscais a compensar no fim do ano"}
    for k, (r, modo) in enumerate(((r_ini, "taxa"), (r_comp, "soma"),
                                   (r_fim, "saldo")), 1):
        pr.linha(r, rotulos[r], lambda c, k=k: ano(c)[k], modo)


def cenario(pasta, est, idx):
    nome = CEN[idx]
    pr = Projecao(pasta, est, nome, nome.replace("Cenario", "Cenário"))
    sh = pr.sh
    L = col_letra

    def m(i):
        return ed(139 + i, 2 + idx, True)

    def d(r, c):
        return ref(DRE, r, c)
    pr.linha(6, "Receita bruta de vendas", lambda c: f"{d(6, c)}*{m(1)}",
             "todas", est.tot, est.tot_rot)
    pr.linha(7, "(-) Impostos sobre vendas",
             lambda c: f"{d(7, c)}*{m(1)}*{m(2)}", "todas")
    pr.soma_linhas(8, "Receita líquida", [("+", 6), ("-", 7)])
    # variable costs follow the volume of sales; commissions the revenue
    pr.linha(9, "(-) Custos variáveis",
             lambda c: f"({ref(PRD, 61, c)}*{m(3)}+{ref(PRD, 62, c)}*{m(10)})"
                       f"*{m(1)}", "todas")
    pr.soma_linhas(10, "Margem de contribuição", [("+", 8), ("-", 9)],
                   est.destaque, est.destaque_rot)
    pr.linha(11, "Margem de contribuição (% da receita bruta)",
             lambda c: "IF({0}6>0,{0}10/{0}6,0)".format(L(c)), "todas",
             est.pct)
    pr.linha(12, "Despesas gerais", lambda c: f"{d(12, c)}*{m(4)}", "todas")
    pr.linha(13, "Pessoal", lambda c: f"{d(13, c)}*{m(5)}", "todas")
    pr.linha(14, "Depreciação", lambda c: f"{d(15, c)}*{m(6)}", "todas")
    pr.soma_linhas(15, "(-) Custos fixos", [("+", 12), ("+", 13), ("+", 14)])
    pr.soma_linhas(16, "Lucro operacional", [("+", 10), ("-", 15)],
                   est.destaque, est.destaque_rot)
    pr.linha(17, "(-) Despesas financeiras",
             lambda c: f"{d(19, c)}*{m(7)}", "todas")
    pr.soma_linhas(18, "Lucro antes dos impostos", [("+", 16), ("-", 17)])
    # the tax rule of the projection on the scenario's profit (rows 40-42
    # hidden: the loss carry-forward)
    imposto_lucro(pr, 19, 18, lambda c: d(22, c), 40, 41, 42, m(8))
    sh.linhas_ocultas = [40, 41, 42]
    pr.soma_linhas(20, "Lucro líquido", [("+", 18), ("-", 19)],
                   est.destaque, est.destaque_rot)
    pr.linha(21, "Margem líquida (% da receita bruta)",
             lambda c: "IF({0}6>0,{0}20/{0}6,0)".format(L(c)), "todas",
             est.pct)
    pr.secao(23, "Comparação com a projeção original")
    # the comparison and the variations are no periods: a page that goes
    # on with them repeats their own title
    pr.cabecalhos.append(23)
    sh.valor(24, 1, "Investimento total", est.rotulo)
    sh.formula(24, 2, f"'{FC}'!B34*{m(9)}", est.tot)
    sh.valor(25, 1, "Rentabilidade - Ano I", est.rotulo)
    sh.formula(25, 2, f"IF(B24>0,B20/B24,{comum.ND})", est.ind_tot_pct)
    sh.valor(26, 1, "Diferença do lucro líquido - Ano I", est.rotulo)
    sh.formula(26, 2, f"B20-'{DRE}'!B24", est.tot)
    pr.secao(28, "Variações do cenário")
    pr.cabecalhos.append(28)
    for i in range(1, 11):
        sh.formula(28 + i, 1, f'{ed(139 + i, 1)}&""', est.rotulo)
        sh.formula(28 + i, 2, f"{m(i)}-1", est.variacao)
    sh.valor(39, 1, comum.NOTA_CENARIO.format(
        "A dos custos variáveis não alcança as comissões, que têm variação "
        "própria."), est.nota)
    sh.altura(39, comum.NOTA_CENARIO_ALTURA)
    pr.fim(39)
    return pr


def entrada_dados(pasta, est):
    sh = pasta.planilha(ED)
    sh.protegida = False
    sh.largura(1, 30)
    v = sh.valor
    v(1, 1, "Entrada de dados", est.titulo)
    # the store's version: its periods say whether they follow the one
    # before them (src/model/PeriodosSeguidos.h)
    v(1, 20, 2, est.ent_num)
    v(2, 1, "Investimentos (linhas 3 a 22)", est.ent_rot)
    v(25, 1, "Equipe própria (linhas 26 a 45)", est.ent_rot)
    v(46, 2, "F", est.ent_texto)
    v(47, 2, 0, est.ent_pct)
    v(49, 1, "Terceiros (linhas 50 a 54)", est.ent_rot)
    v(60, 2, "F", est.ent_texto)
    v(65, 1, "Custos fixos (linhas 66 a 78)", est.ent_rot)
    for i, nome in enumerate(DESPESAS_PADRAO):
        v(66 + i, 1, nome, est.ent_texto)
    v(79, 2, "F", est.ent_texto)
    v(83, 1, "Produtos (linhas 84 a 93)", est.ent_rot)
    v(100, 1, "Receitas (linhas 101 a 116)", est.ent_rot)
    v(111, 2, 0, est.ent_pct)
    v(112, 2, "F", est.ent_texto)
    v(115, 2, 0, est.ent_pct)
    v(116, 2, 0, est.ent_pct)
    v(120, 1, "Estrutura de capital (linhas 121 a 135)", est.ent_rot)
    for r in range(121, 125):
        v(r, 2, 0, est.ent_num)
    v(125, 2, "N", est.ent_texto)
    v(126, 2, 0, est.ent_pct)
    v(128, 2, "Empréstimo", est.ent_texto)
    v(129, 2, 0, est.ent_num)
    v(130, 2, "1/1/1900", est.ent_texto)
    v(131, 2, 24, est.ent_num)
    v(132, 2, 0, est.ent_num)
    v(133, 2, 1, est.ent_num)
    v(134, 2, 0, est.ent_pct)
    v(135, 2, "S", est.ent_texto)
    v(138, 1, "Cenários (linhas 140 a 149)", est.ent_rot)
    for i, nome in enumerate(CENARIO_ITENS, 1):
        v(139 + i, 1, nome, est.ent_texto)
        v(139 + i, 2, 1, est.ent_num)
        v(139 + i, 3, 1, est.ent_num)
    sh.max_linha = max(sh.max_linha, 400)
    sh.max_coluna = max(sh.max_coluna, 20)
    return sh


def ed_emprestimos(pasta, est):
    """Kept for the loan schedule of the framework, which in this family
    only clears its series rows (the simplified store has no loan count);
    the loan is computed on the cash flow sheet."""
    sh = pasta.planilha(EMP)
    sh.protegida = False
    sh.largura(1, 26)
    sh.valor(1, 1, "Empréstimos - cronograma", est.titulo)
    for r0, t in ((3, "Amortização"), (9, "Juros pagos"),
                  (15, "Liberação dos recursos"), (21, "Saldo devedor")):
        sh.valor(r0, 1, t, est.ent_rot)
    sh.max_linha = 36
    sh.max_coluna = 18
    return sh


def monta():
    pasta = Pasta()
    est = Estilo(pasta)
    controles = []
    controles += resultados(pasta, est).controles()
    controles += fluxo_caixa(pasta, est).controles()
    controles += investimentos(pasta, est).controles()
    controles += vendas(pasta, est).controles()
    controles += producao(pasta, est).controles()
    controles += despesas(pasta, est).controles()
    controles += equipe(pasta, est).controles()
    for i in range(2):
        controles += cenario(pasta, est, i).controles()
    entrada_dados(pasta, est)
    ed_emprestimos(pasta, est)
    parametros(pasta, est)
    esconde_colunas(pasta, est, controles)
    return pasta
