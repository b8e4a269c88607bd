"""A marcação leve dos textos de ajuda e a sua conversão em RTF.

Os textos de orientação, de exemplo e do modo aprendizagem são escritos num
subconjunto pequeno de Markdown, que se lê bem no repositório e que o
gerador do PDF da documentação também entende:

- parágrafos separados por uma linha em branco (linhas seguidas se juntam);
- "### Título" (ou "# Título"): um subtítulo em negrito;
- "- item": item de lista com marcador; "1. item": item numerado;
  uma linha recuada continua o item anterior;
- "**negrito**" e "*itálico*" dentro do texto;
- tabelas com barras verticais: cabeçalho, linha de separação
  ("|---|--:|", dois-pontos à direita alinham a coluna à direita) e linhas.

Qualquer outra marcação de Markdown (links, código, citações, títulos de
outro nível) é recusada, para que nada apareça cru no painel do programa.

Um arquivo de seções reúne vários textos: cada seção começa com uma linha
"## <chave> <título>" e vai até a próxima. Linhas que começam com "<!--"
e terminam com "-->" são comentários.
"""

import re

LARGURA_TABELA = 6800  # twips: cabe no painel de orientação sem rolagem lateral


class ErroMarcacao(Exception):
    pass


class Secao:
    def __init__(self, arquivo, linha, chave, titulo, corpo):
        self.arquivo = arquivo
        self.linha = linha
        self.chave = chave
        self.titulo = titulo
        self.corpo = corpo

    @property
    def origem(self):
        return f"{self.arquivo}:{self.linha}"


def ler_secoes(caminho, nome=None):
    """As seções de um arquivo, na ordem em que aparecem."""
    nome = nome or caminho
    secoes = []
    atual = None
    with open(caminho, encoding="utf-8") as f:
        for numero, linha in enumerate(f, 1):
            linha = linha.rstrip("\r\n")
            if linha.strip().startswith("<!--"):
                if not linha.strip().endswith("-->"):
                    raise ErroMarcacao(f"{nome}:{numero}: comentário deve abrir e fechar na mesma linha")
                continue
            m = re.match(r"## +(\S+)\s*(.*)$", linha)
            if m:
                atual = Secao(nome, numero, m.group(1), m.group(2).strip(), [])
                secoes.append(atual)
                continue
            if atual is None:
                if linha.strip() and not linha.startswith("# "):
                    raise ErroMarcacao(f"{nome}:{numero}: texto fora de uma seção (falta a linha '## chave título')")
                continue
            atual.corpo.append((numero, linha))
    for s in secoes:
        if not any(t.strip() for _, t in s.corpo):
            raise ErroMarcacao(f"{s.origem}: seção '{s.chave}' sem texto")
    return secoes


def intervalo(chave, prefixo=""):
    """'310-319' -> [310..319]; 'T0310-T0319' (prefixo 'T') -> ['T0310'..'T0319']."""
    padrao = re.escape(prefixo) + r"(\d+)"
    m = re.fullmatch(padrao + r"(?:-" + padrao + r")?", chave)
    if not m:
        return None
    a = int(m.group(1))
    b = int(m.group(2)) if m.group(2) else a
    if b < a:
        return None
    largura = len(m.group(1))
    if prefixo:
        return [f"{prefixo}{n:0{largura}d}" for n in range(a, b + 1)]
    return list(range(a, b + 1))


def numerado(chave, prefixo=""):
    """Os itens de uma chave com a posição de cada um, para "{n}".

    '310-319' -> [(310, 1) .. (319, 10)]; '315-319@6' -> [(315, 6) .. (319, 10)]:
    "@k" diz o número do primeiro item (o padrão é 1). None se a chave for inválida.
    """
    base, _, inicio = chave.partition("@")
    itens = intervalo(base, prefixo)
    if itens is None or (inicio and not inicio.isdigit()):
        return None
    k = int(inicio) if inicio else 1
    return [(item, k + i) for i, item in enumerate(itens)]


# ------------------------------------------------------------------ blocos

def blocos(linhas, origem="texto"):
    """Divide as linhas (número, texto) de um texto em blocos.

    Cada bloco é uma tupla: ('titulo', texto), ('par', texto),
    ('lista', [itens]), ('numerada', [itens]) ou
    ('tabela', cabecalho, alinhamentos, linhas).
    """
    saida = []
    par = []
    lista = None  # (tipo, itens)
    tabela = None  # lista de (numero, linha)

    def fecha():
        nonlocal par, lista, tabela
        if par:
            saida.append(("par", " ".join(par)))
            par = []
        if lista:
            saida.append(lista)
            lista = None
        if tabela:
            saida.append(monta_tabela(tabela, origem))
            tabela = None

    for numero, bruta in linhas:
        linha = bruta.rstrip()
        texto = linha.strip()
        onde = f"{origem}:{numero}"
        if not texto:
            fecha()
            continue
        if texto.startswith("|"):
            if par or lista:
                fecha()
            tabela = (tabela or []) + [(numero, texto)]
            continue
        if tabela:
            fecha()
        m_tit = re.match(r"(#{1,6}) +(.*)$", texto)
        if m_tit:
            if m_tit.group(1) not in ("#", "###"):
                raise ErroMarcacao(f"{onde}: use '###' para subtítulos dentro do texto")
            fecha()
            saida.append(("titulo", m_tit.group(2).strip()))
            continue
        m_item = re.match(r"[-*] +(.*)$", texto)
        m_num = re.match(r"\d+[.)] +(.*)$", texto)
        if (m_item or m_num) and linha == texto:
            tipo = "lista" if m_item else "numerada"
            if par:
                fecha()
            if lista and lista[0] != tipo:
                fecha()
            if not lista:
                lista = (tipo, [])
            lista[1].append((m_item or m_num).group(1).strip())
            continue
        if lista and linha != texto and not par:
            lista[1][-1] += " " + texto  # continuação recuada do item
            continue
        if lista:
            fecha()
        verifica_inline(texto, onde)
        par.append(texto)
    fecha()
    for b in saida:
        for t in textos_do_bloco(b):
            verifica_inline(t, origem)
    return saida


def textos_do_bloco(b):
    if b[0] in ("titulo1", "titulo", "par"):
        return [b[1]]
    if b[0] in ("lista", "numerada"):
        return list(b[1])
    return list(b[1]) + [c for linha in b[3] for c in linha]


def monta_tabela(linhas, origem):
    def celulas(texto):
        t = texto.strip()
        if t.startswith("|"):
            t = t[1:]
        if t.endswith("|"):
            t = t[:-1]
        return [c.strip() for c in t.split("|")]

    numero0 = linhas[0][0]
    if len(linhas) < 3:
        raise ErroMarcacao(f"{origem}:{numero0}: tabela precisa de cabeçalho, separador e ao menos uma linha")
    cab = celulas(linhas[0][1])
    sep = celulas(linhas[1][1])
    if len(sep) != len(cab) or not all(re.fullmatch(r":?-{3,}:?", s) for s in sep):
        raise ErroMarcacao(f"{origem}:{linhas[1][0]}: a segunda linha da tabela deve separar as colunas (|---|---:|)")
    alinhamentos = ["d" if s.endswith(":") else "e" for s in sep]
    corpo = []
    for numero, texto in linhas[2:]:
        c = celulas(texto)
        if len(c) != len(cab):
            raise ErroMarcacao(f"{origem}:{numero}: {len(c)} colunas, o cabeçalho tem {len(cab)}")
        corpo.append(c)
    return ("tabela", cab, alinhamentos, corpo)


def verifica_inline(texto, onde):
    if re.search(r"\[[^\]]*\]\([^)]*\)", texto):
        raise ErroMarcacao(f"{onde}: links de Markdown não são mostrados no painel; escreva o endereço no texto")
    if "`" in texto:
        raise ErroMarcacao(f"{onde}: crases de código não são aceitas")
    if texto.count("**") % 2:
        raise ErroMarcacao(f"{onde}: negrito ('**') aberto e não fechado")
    if re.sub(r"\*\*", "", texto).count("*") % 2:
        raise ErroMarcacao(f"{onde}: itálico ('*') aberto e não fechado")


def trechos(texto):
    """Divide o texto em (estilo, pedaço), estilo em '', 'b', 'i'."""
    out = []
    for parte in re.split(r"(\*\*[^*]+\*\*|\*[^*]+\*)", texto):
        if not parte:
            continue
        if parte.startswith("**"):
            out.append(("b", parte[2:-2]))
        elif parte.startswith("*"):
            out.append(("i", parte[1:-1]))
        else:
            out.append(("", parte))
    return out


def texto_simples(bs):
    """O texto sem marcação, um parágrafo por linha (para verificações)."""
    linhas = []
    for b in bs:
        for t in textos_do_bloco(b):
            linhas.append("".join(p for _, p in trechos(t)))
    return "\n".join(linhas)


# --------------------------------------------------------------------- RTF

def escapa_rtf(s):
    # "R$" never ends a line apart from its value.
    s = re.sub(r"R\$ (?=[\d−-])", "R$\u00a0", s)
    out = []
    for ch in s:
        c = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ch == "\u00a0":
            out.append("\\~")
        elif c < 128:
            out.append(ch)
        else:
            n = c if c < 32768 else c - 65536
            out.append(f"\\u{n}?")
    return "".join(out)


def inline_rtf(texto):
    out = []
    for estilo, parte in trechos(texto):
        if estilo == "b":
            out.append("{\\b " + escapa_rtf(parte) + "}")
        elif estilo == "i":
            out.append("{\\i " + escapa_rtf(parte) + "}")
        else:
            out.append(escapa_rtf(parte))
    return "".join(out)


CABECALHO_RTF = ("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                 "{\\colortbl;\\red0\\green0\\blue0;\\red31\\green73\\blue125;\\red219\\green229\\blue241;"
                 "\\red128\\green128\\blue128;}"
                 "\\viewkind4\\pard\\f0\\fs20 ")


def larguras_tabela(cab, corpo):
    """Largura de cada coluna, em twips.

    A tabela ocupa mais largura quanto mais colunas tiver; cada coluna
    recebe uma parte proporcional ao seu texto, nunca menos do que a sua
    palavra mais longa (valores como "R$ 1.668.924" não se partem).
    """
    n = len(cab)
    total = LARGURA_TABELA if n <= 3 else min(9600, LARGURA_TABELA + 1200 * (n - 3))
    por_caractere = 125  # twips por caractere de Arial 10 em negrito, com folga
    minimos, pesos = [], []
    for c in range(n):
        textos = [texto_visivel(l[c]) for l in [cab] + corpo]
        palavra = max(len(p) for t in textos for p in (t.replace("R$ ", "R$\u00a0").split() or [""]))
        minimos.append(max(palavra, 3) * por_caractere + 160)
        pesos.append(min(max(len(t) for t in textos), 45))
    larguras = [max(m, total * p // sum(pesos)) for m, p in zip(minimos, pesos)]
    folga = sum(l - m for l, m in zip(larguras, minimos))
    if sum(larguras) > total and folga:
        # Shrink only what lies above each column's minimum.
        k = max(0.0, (total - sum(minimos)) / folga)
        larguras = [m + int((l - m) * k) for l, m in zip(larguras, minimos)]
    return larguras


def texto_visivel(texto):
    return "".join(p for _, p in trechos(texto))


def tabela_rtf(cab, alinhamentos, corpo):
    n = len(cab)
    larguras = larguras_tabela(cab, corpo)
    partes = []
    for r, linha in enumerate([cab] + corpo):
        partes.append("\\trowd\\trgaph0\\trleft0")
        x = 0
        for c in range(n):
            if r == 0:
                partes.append("\\clcbpat3")
            for lado in ("l", "t", "r", "b"):
                partes.append(f"\\clbrdr{lado}\\brdrs\\brdrw10\\brdrcf4")
            partes.append("\\clpadl60\\clpadfl3\\clpadt30\\clpadft3\\clpadr60\\clpadfr3\\clpadb30\\clpadfb3")
            x += larguras[c]
            partes.append(f"\\cellx{x}")
        partes.append("\n")
        for c in range(n):
            alinha = "\\qr" if alinhamentos[c] == "d" and r > 0 else "\\ql"
            texto = inline_rtf(linha[c])
            if r == 0:
                texto = "{\\b " + texto + "}"
            partes.append(f"\\pard\\intbl{alinha}\\sa0 {texto}\\cell\n")
        partes.append("\\row\n")
    partes.append("\\pard\\sa120\\par\n")
    return "".join(partes)


def para_rtf(bs):
    partes = [CABECALHO_RTF]
    for b in bs:
        tipo = b[0]
        if tipo == "titulo1":
            partes.append("\\pard\\sa160\\keepn{\\b\\fs28\\cf2 " + inline_rtf(b[1]) + "}\\par\n")
        elif tipo == "titulo":
            partes.append("\\pard\\sb120\\sa80\\keepn{\\b\\fs22\\cf2 " + inline_rtf(b[1]) + "}\\par\n")
        elif tipo == "par":
            partes.append("\\pard\\sa120 " + inline_rtf(b[1]) + "\\par\n")
        elif tipo == "lista":
            for k, item in enumerate(b[1], 1):
                sa = 120 if k == len(b[1]) else 60
                partes.append(f"\\pard\\fi-284\\li284\\sa{sa}\\tx284 \\u8226?\\tab " + inline_rtf(item) + "\\par\n")
        elif tipo == "numerada":
            for k, item in enumerate(b[1], 1):
                sa = 120 if k == len(b[1]) else 60
                partes.append(f"\\pard\\fi-340\\li340\\sa{sa}\\tx340 {k}.\\tab " + inline_rtf(item) + "\\par\n")
        elif tipo == "tabela":
            partes.append(tabela_rtf(b[1], b[2], b[3]))
    partes.append("}")
    return "".join(partes)


def rtf_de_texto(texto, origem="texto"):
    """RTF de um texto inteiro (sem seções)."""
    linhas = list(enumerate(texto.split("\n"), 1))
    return para_rtf(blocos(linhas, origem))
