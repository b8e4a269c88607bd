"""Small builder for the program's workbook files (JSON, keys sorted).

The template workbooks are written by `detalhado.py` and `simplificado.py`
through this builder, so that each formula sits in the source next to a
comment on its meaning.  Addresses are A1 style; rows and columns are
1-based, as in the workbook engine.
"""

import json
import re

FONTE = "Liberation Sans"


def col_letra(c):
    """1 -> A, 27 -> AA."""
    s = ""
    while c > 0:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def col_numero(letras):
    n = 0
    for ch in letras:
        n = n * 26 + (ord(ch) - 64)
    return n


def ender(linha, coluna):
    return f"{col_letra(coluna)}{linha}"


def ref_planilha(nome):
    """Sheet prefix for a cross-sheet reference, quoted when needed."""
    if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", nome):
        return nome + "!"
    return "'" + nome.replace("'", "''") + "'!"


def ref(nome, linha, coluna, abs_lin=False, abs_col=False):
    c = ("$" if abs_col else "") + col_letra(coluna)
    r = ("$" if abs_lin else "") + str(linha)
    return ref_planilha(nome) + c + r


# ----------------------------------------------------------------- styles

MOEDA = '#,##0.00;[Red]-#,##0.00;"-"'
INTEIRO = '#,##0;[Red]-#,##0;"-"'
# grouped as the other figures are: a return of "1.142,15%"
PERCENT = '#,##0.00%;[Red]-#,##0.00%;"-"'
# a rate typed with up to four decimals (a monthly rate from the converter)
# shows all of them, so that it can be checked against the yearly one
TAXA = '#,##0.00##%;[Red]-#,##0.00##%;"-"'
# a scenario's change: "0,00%" says the item is left as it is (a block of
# dashes would read as nothing)
VARIACAO = '#,##0.00%;[Red]-#,##0.00%'
DATA = "dd/mm/yyyy"


class Estilos:
    """The style table; index 0 is the default style."""

    def __init__(self):
        self.lista = [{"font": {"name": FONTE, "size": 9}}]
        self.indice = {}

    def get(self, numFmt=None, bold=False, italic=False, size=9, color=None,
            fill=None, borda=None, hAlign=None, locked=True, wrap=False,
            indent=0, fracao=False):
        chave = (numFmt, bold, italic, size, color, fill,
                 tuple(sorted(borda.items())) if borda else None, hAlign,
                 locked, wrap, indent, fracao)
        if chave in self.indice:
            return self.indice[chave]
        st = {"font": {"name": FONTE, "size": size}}
        if bold:
            st["font"]["bold"] = True
        if italic:
            st["font"]["italic"] = True
        if color:
            st["font"]["color"] = color
        if numFmt:
            st["numFmt"] = numFmt
        if fill:
            st["fill"] = fill
        if borda:
            st["border"] = dict(borda)
            st["border"].setdefault("color", "#808080")
        if hAlign:
            st["hAlign"] = hAlign
        if not locked:
            st["locked"] = False
        if wrap:
            st["wrap"] = True
        if indent:
            st["indent"] = indent
        if fracao:
            st["keepFraction"] = True
        self.lista.append(st)
        self.indice[chave] = len(self.lista) - 1
        return self.indice[chave]


class Planilha:
    def __init__(self, pasta, nome):
        self.pasta = pasta
        self.nome = nome
        self.celulas = {}
        self.larguras = {}
        self.alturas = {}
        self.colunas_ocultas = []
        self.linhas_ocultas = []
        self.protegida = True
        self.oculta = False
        self.max_linha = 0
        self.max_coluna = 0
        self.congela_linhas = 0
        self.congela_colunas = 0
        self.config = None
        self.grade = False

    # cells
    def _pos(self, linha, coluna):
        self.max_linha = max(self.max_linha, linha)
        self.max_coluna = max(self.max_coluna, coluna)
        return ender(linha, coluna)

    def valor(self, linha, coluna, v, s=None):
        """A constant: number, text or boolean."""
        c = {"v": v}
        if s:
            c["s"] = s
        self.celulas[self._pos(linha, coluna)] = c

    def formula(self, linha, coluna, f, s=None):
        """A formula, stored without the leading '='."""
        assert not f.startswith("="), f
        c = {"f": f}
        if s:
            c["s"] = s
        self.celulas[self._pos(linha, coluna)] = c

    def estilo(self, linha, coluna, s):
        """Style only (an empty cell that prints with borders or fill)."""
        a = self._pos(linha, coluna)
        c = self.celulas.setdefault(a, {})
        c["s"] = s

    def largura(self, coluna, w):
        self.larguras[str(coluna)] = w

    def altura(self, linha, h):
        self.alturas[str(linha)] = h

    def pagina(self, orientacao="landscape", area=None, titulos=None,
               largura_paginas=1, altura_paginas=0, colunas_titulo="A:A",
               cabecalhos=()):
        """Print set-up.  titulos: rows repeated on every page; colunas_titulo:
        the label columns repeated on every page; cabecalhos: heading rows of
        the tables, the nearest one above a page's first row repeats on it."""
        self.config = {
            "orientation": orientacao,
            "paper": "A4",
            "margins": {"left": 0.4, "right": 0.4, "top": 0.6, "bottom": 0.6,
                        "header": 0.3, "footer": 0.3},
            "centerH": True,
            "fitWide": largura_paginas,
            "fitTall": altura_paginas,
            "header": "",
            "footer": "&L&A&RPágina &P de &N",
            "gridlines": False,
            "headings": False,
        }
        if area:
            self.config["printArea"] = area
        if titulos:
            self.config["printTitleRows"] = titulos
        if colunas_titulo:
            self.config["printTitleCols"] = colunas_titulo
        if cabecalhos:
            self.config["printHeadingRows"] = ",".join(
                str(r) for r in sorted(set(cabecalhos)))

    def colunas_da_folha(self):
        """The columns the grid offers: those of the print area when there
        is one, so that End and the wheel stay on the sheet's own figures
        (a work table beyond them, as the simplified loan schedule, is
        computed but never shown)."""
        area = (self.config or {}).get("printArea")
        if not area:
            return self.max_coluna
        return col_numero(re.fullmatch(r"[A-Z]+\d+:([A-Z]+)\d+", area).group(1))

    def json(self):
        d = {
            "name": self.nome,
            "maxRow": self.max_linha,
            "maxCol": self.colunas_da_folha(),
            "protected": self.protegida,
            "hidden": self.oculta,
            "showGridlines": self.grade,
            "cells": self.celulas,
        }
        if self.larguras:
            d["colWidths"] = self.larguras
        if self.alturas:
            d["rowHeights"] = self.alturas
        if self.colunas_ocultas:
            d["hiddenCols"] = sorted(self.colunas_ocultas)
        if self.linhas_ocultas:
            d["hiddenRows"] = sorted(self.linhas_ocultas)
        if self.congela_linhas:
            d["frozenRows"] = self.congela_linhas
        if self.congela_colunas:
            d["frozenCols"] = self.congela_colunas
        if self.config:
            d["pageSetup"] = self.config
        return d


def _serializa(v, nivel, chave=None):
    """Indented JSON with sorted keys; a "cells" object puts one cell per
    line in row-major order."""
    ind = " " * (nivel + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        if chave == "cells":
            itens = sorted(v.items(), key=lambda x: _ordem(x[0]))
            linhas = [ind + json.dumps(a, ensure_ascii=False) + ": " +
                      json.dumps(c, ensure_ascii=False, sort_keys=True)
                      for a, c in itens]
        else:
            linhas = [ind + json.dumps(a, ensure_ascii=False) + ": " +
                      _serializa(x, nivel + 1, a)
                      for a, x in sorted(v.items())]
        return "{\n" + ",\n".join(linhas) + "\n" + " " * nivel + "}"
    if isinstance(v, list) and any(isinstance(x, dict) for x in v):
        linhas = [ind + _serializa(x, nivel + 1) for x in v]
        return "[\n" + ",\n".join(linhas) + "\n" + " " * nivel + "]"
    return json.dumps(v, ensure_ascii=False, sort_keys=True)


def _ordem(a):
    m = re.fullmatch(r"([A-Z]+)([0-9]+)", a)
    return (int(m.group(2)), col_numero(m.group(1)))


class Pasta:
    def __init__(self):
        self.estilos = Estilos()
        self.planilhas = []

    def planilha(self, nome):
        p = Planilha(self, nome)
        self.planilhas.append(p)
        return p

    def __getitem__(self, nome):
        for p in self.planilhas:
            if p.nome == nome:
                return p
        raise KeyError(nome)

    def json(self):
        return {
            "format": "bravento-workbook",
            "version": 1,
            "activeSheet": 1,
            "styles": self.estilos.lista,
            "sheets": [p.json() for p in self.planilhas],
        }

    def grava(self, caminho):
        """Keys sorted, one cell per line, like the engine's own writer."""
        with open(caminho, "w", encoding="utf-8") as f:
            f.write(_serializa(self.json(), 0) + "\n")
