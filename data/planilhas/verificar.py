"""Build-time checks of a template workbook, with a small evaluator of the
formula subset the templates use.

- every formula parses and names only existing sheets and known functions;
- no formula sits in "EntradaDados" or "ED - Emprestimos" (screens and the
  loan schedule own those cells, and the planning period clears them);
- with the template's own (empty) data-entry values, no projection cell
  evaluates to an error value;
- every sheet named in "Esconde Colunas" exists.
"""

import math
import re
import sys

from pasta import col_numero

FUNCOES = {"SUM", "IF", "MIN", "MAX", "AND", "OR", "NOT", "ABS", "ROUND",
           "NPV", "IRR", "YEAR", "MONTH", "SUMPRODUCT", "ISNUMBER", "INT",
           "IFERROR", "SUMIF"}

PLANILHAS_DADOS = ("EntradaDados", "ED - Emprestimos")


class Erro(Exception):
    def __init__(self, codigo):
        self.codigo = codigo


TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<str>"(?:[^"]|"")*")
  | (?P<ref>(?:(?:'(?:[^']|'')+'|[A-Za-z_][A-Za-z0-9_]*)!)?\$?[A-Z]{1,3}\$?[0-9]+
            (?::\$?[A-Z]{1,3}\$?[0-9]+)?)
  | (?P<num>[0-9]+(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?)
  | (?P<fn>[A-Za-z][A-Za-z0-9.]*(?=\())
  | (?P<op><=|>=|<>|[-+*/^&=<>(),%])
""", re.X)


def tokens(f):
    pos, out = 0, []
    while pos < len(f):
        m = TOKEN.match(f, pos)
        if not m:
            raise SyntaxError(f"token inválido em {f!r} na posição {pos}")
        pos = m.end()
        if m.lastgroup != "ws":
            out.append((m.lastgroup, m.group()))
    return out


def separa_ref(texto, planilha_atual):
    if "!" in texto:
        nome, cel = texto.rsplit("!", 1)
        if nome.startswith("'"):
            nome = nome[1:-1].replace("''", "'")
    else:
        nome, cel = planilha_atual, texto
    cel = cel.replace("$", "")
    partes = cel.split(":")

    def rc(a):
        m = re.fullmatch(r"([A-Z]+)([0-9]+)", a)
        return int(m.group(2)), col_numero(m.group(1))
    r1, c1 = rc(partes[0])
    r2, c2 = rc(partes[-1])
    return nome, min(r1, r2), min(c1, c2), max(r1, r2), max(c1, c2)


class Parser:
    """Recursive descent over the usual precedence:
    comparison < & < + - < * / < ^ < unary - < %."""

    def __init__(self, toks, planilha):
        self.t = toks
        self.i = 0
        self.planilha = planilha

    def olha(self):
        return self.t[self.i] if self.i < len(self.t) else (None, None)

    def pega(self, esperado=None):
        tk = self.olha()
        if esperado and tk[1] != esperado:
            raise SyntaxError(f"esperado {esperado}, achado {tk}")
        self.i += 1
        return tk

    def expr(self):
        a = self.concat()
        while self.olha()[1] in ("=", "<>", "<", ">", "<=", ">="):
            op = self.pega()[1]
            a = ("bin", op, a, self.concat())
        return a

    def concat(self):
        a = self.soma()
        while self.olha()[1] == "&":
            self.pega()
            a = ("bin", "&", a, self.soma())
        return a

    def soma(self):
        a = self.prod()
        while self.olha()[1] in ("+", "-"):
            op = self.pega()[1]
            a = ("bin", op, a, self.prod())
        return a

    def prod(self):
        a = self.pot()
        while self.olha()[1] in ("*", "/"):
            op = self.pega()[1]
            a = ("bin", op, a, self.pot())
        return a

    def pot(self):
        a = self.unario()
        while self.olha()[1] == "^":
            self.pega()
            a = ("bin", "^", a, self.unario())
        return a

    def unario(self):
        if self.olha()[1] in ("-", "+"):
            op = self.pega()[1]
            v = self.unario()
            return ("neg", v) if op == "-" else v
        return self.primario()

    def primario(self):
        tipo, txt = self.pega()
        if tipo == "num":
            return ("num", float(txt))
        if tipo == "str":
            return ("str", txt[1:-1].replace('""', '"'))
        if tipo == "ref":
            return ("ref",) + separa_ref(txt, self.planilha)
        if tipo == "fn":
            nome = txt.upper()
            self.pega("(")
            args = []
            if self.olha()[1] != ")":
                args.append(self.expr())
                while self.olha()[1] == ",":
                    self.pega()
                    args.append(self.expr())
            self.pega(")")
            return ("fn", nome, args)
        if txt == "(":
            e = self.expr()
            self.pega(")")
            return e
        raise SyntaxError(f"inesperado {txt!r}")


def analisa(f, planilha):
    p = Parser(tokens(f), planilha)
    e = p.expr()
    if p.i != len(p.t):
        raise SyntaxError(f"sobra em {f!r}")
    return e


def refs_de(e):
    if e[0] == "ref":
        yield e
    elif e[0] == "bin":
        yield from refs_de(e[2])
        yield from refs_de(e[3])
    elif e[0] == "neg":
        yield from refs_de(e[1])
    elif e[0] == "fn":
        for a in e[2]:
            yield from refs_de(a)


def funcoes_de(e):
    if e[0] == "fn":
        yield e[1]
        for a in e[2]:
            yield from funcoes_de(a)
    elif e[0] == "bin":
        yield from funcoes_de(e[2])
        yield from funcoes_de(e[3])
    elif e[0] == "neg":
        yield from funcoes_de(e[1])


def ender_rc(a):
    m = re.fullmatch(r"([A-Z]+)([0-9]+)", a)
    return int(m.group(2)), col_numero(m.group(1))


class Avaliador:
    """Evaluates a workbook given as the JSON document of the engine."""

    def __init__(self, doc):
        self.cel = {}
        self.form = {}
        self.nomes = [s["name"] for s in doc["sheets"]]
        for s in doc["sheets"]:
            for a, c in s["cells"].items():
                r, k = ender_rc(a)
                chave = (s["name"], r, k)
                if "f" in c:
                    self.form[chave] = analisa(c["f"], s["name"])
                elif "v" in c:
                    self.cel[chave] = c["v"]
        self.memo = {}

    def define(self, planilha, r, c, v):
        self.form.pop((planilha, r, c), None)
        if v is None:
            self.cel.pop((planilha, r, c), None)
        else:
            self.cel[(planilha, r, c)] = v
        self.memo.clear()

    def valor(self, planilha, r, c):
        chave = (planilha, r, c)
        if chave in self.memo:
            return self.memo[chave]
        if chave in self.form:
            try:
                v = self.ev(self.form[chave])
                if isinstance(v, list):
                    v = v[0][0]
            except Erro as e:
                v = e
            if isinstance(v, float) and (math.isnan(v) or math.isinf(v)):
                v = Erro("#NUM!")
        else:
            v = self.cel.get(chave)
        self.memo[chave] = v
        return v

    # values
    def num(self, v):
        if isinstance(v, Erro):
            raise v
        if v is None or v == "":
            return 0.0
        if isinstance(v, bool):
            return 1.0 if v else 0.0
        if isinstance(v, (int, float)):
            return float(v)
        try:
            return float(v)
        except ValueError:
            raise Erro("#VALUE!")

    def txt(self, v):
        if isinstance(v, Erro):
            raise v
        if v is None:
            return ""
        if isinstance(v, bool):
            return "TRUE" if v else "FALSE"
        if isinstance(v, float):
            return ("%.15g" % v)
        return str(v)

    def escalar(self, v):
        if isinstance(v, list):
            return v[0][0]
        return v

    def intervalo(self, e):
        _, nome, r1, c1, r2, c2 = e
        if nome not in self.nomes:
            raise Erro("#REF!")
        return [[self.valor(nome, r, c) for c in range(c1, c2 + 1)]
                for r in range(r1, r2 + 1)]

    def ev(self, e):
        t = e[0]
        if t == "num" or t == "str":
            return e[1]
        if t == "ref":
            _, nome, r1, c1, r2, c2 = e
            if (r1, c1) == (r2, c2):
                if nome not in self.nomes:
                    raise Erro("#REF!")
                v = self.valor(nome, r1, c1)
                if isinstance(v, Erro):
                    raise v
                return v
            return self.intervalo(e)
        if t == "neg":
            return -self.num(self.escalar(self.ev(e[1])))
        if t == "bin":
            op = e[1]
            a = self.escalar(self.ev(e[2]))
            b = self.escalar(self.ev(e[3]))
            if op == "&":
                return self.txt(a) + self.txt(b)
            if op in ("=", "<>", "<", ">", "<=", ">="):
                return self.compara(op, a, b)
            x, y = self.num(a), self.num(b)
            if op == "+":
                return x + y
            if op == "-":
                return x - y
            if op == "*":
                return x * y
            if op == "/":
                if y == 0:
                    raise Erro("#DIV/0!")
                return x / y
            if op == "^":
                return x ** y
        if t == "fn":
            return self.funcao(e[1], e[2])
        raise ValueError(e)

    def compara(self, op, a, b):
        if isinstance(a, Erro):
            raise a
        if isinstance(b, Erro):
            raise b
        def chave(v):
            if v is None:
                return (0, 0.0)
            if isinstance(v, (int, float)) and not isinstance(v, bool):
                return (0, float(v))
            if isinstance(v, str):
                return (1, v.upper())
            return (2, v)
        if a is None and isinstance(b, str):
            a = ""
        if b is None and isinstance(a, str):
            b = ""
        ka, kb = chave(a), chave(b)
        return {"=": ka == kb, "<>": ka != kb, "<": ka < kb, ">": ka > kb,
                "<=": ka <= kb, ">=": ka >= kb}[op]

    def numeros(self, args):
        out = []
        for a in args:
            v = self.ev(a)
            if isinstance(v, list):
                for linha in v:
                    for x in linha:
                        if isinstance(x, Erro):
                            raise x
                        if isinstance(x, (int, float)) and \
                                not isinstance(x, bool):
                            out.append(float(x))
            else:
                out.append(self.num(v))
        return out

    def funcao(self, nome, args):
        if nome == "IF":
            c = self.escalar(self.ev(args[0]))
            if isinstance(c, str):
                raise Erro("#VALUE!")
            if self.num(c) != 0:
                return self.ev(args[1])
            return self.ev(args[2]) if len(args) > 2 else False
        if nome == "SUM":
            return sum(self.numeros(args))
        if nome == "MIN":
            v = self.numeros(args)
            return min(v) if v else 0.0
        if nome == "MAX":
            v = self.numeros(args)
            return max(v) if v else 0.0
        if nome == "AND":
            return all(self.num(self.escalar(self.ev(a))) != 0 for a in args)
        if nome == "OR":
            return any(self.num(self.escalar(self.ev(a))) != 0 for a in args)
        if nome == "NOT":
            return self.num(self.escalar(self.ev(args[0]))) == 0
        if nome == "ABS":
            return abs(self.num(self.escalar(self.ev(args[0]))))
        if nome == "ROUND":
            x = self.num(self.escalar(self.ev(args[0])))
            d = int(self.num(self.escalar(self.ev(args[1]))))
            return math.floor(x * 10 ** d + 0.5) / 10 ** d
        if nome == "SUMPRODUCT":
            mats = [self.ev(a) for a in args]
            tot = 0.0
            for i in range(len(mats[0])):
                for j in range(len(mats[0][0])):
                    p = 1.0
                    for m in mats:
                        x = m[i][j]
                        if isinstance(x, Erro):
                            raise x
                        p *= x if isinstance(x, (int, float)) and \
                            not isinstance(x, bool) else 0.0
                    tot += p
            return tot
        if nome == "NPV":
            taxa = self.num(self.escalar(self.ev(args[0])))
            v = self.numeros(args[1:])
            return sum(x / (1 + taxa) ** (i + 1) for i, x in enumerate(v))
        if nome == "IRR":
            v = self.numeros(args[:1])
            r = self.num(self.escalar(self.ev(args[1]))) if len(args) > 1 \
                else 0.1
            for _ in range(100):
                f = sum(x / (1 + r) ** i for i, x in enumerate(v))
                d = sum(-i * x / (1 + r) ** (i + 1) for i, x in enumerate(v))
                if d == 0:
                    raise Erro("#NUM!")
                n = r - f / d
                if abs(n - r) < 1e-12:
                    return n
                r = n
            raise Erro("#NUM!")
        if nome == "IFERROR":
            try:
                v = self.escalar(self.ev(args[0]))
            except Erro:
                return self.ev(args[1])
            if isinstance(v, float) and (math.isnan(v) or math.isinf(v)):
                return self.ev(args[1])
            return v
        if nome == "SUMIF":
            # numeric criterion only: the sum of the cells of the third
            # range whose cell in the first equals it
            crit = self.num(self.escalar(self.ev(args[1])))
            faixa, somas = self.ev(args[0]), self.ev(args[2])
            tot = 0.0
            for i, linha in enumerate(faixa):
                for j, x in enumerate(linha):
                    if isinstance(x, (int, float)) and \
                            not isinstance(x, bool) and float(x) == crit:
                        y = somas[i][j]
                        if isinstance(y, Erro):
                            raise y
                        if isinstance(y, (int, float)) and \
                                not isinstance(y, bool):
                            tot += float(y)
            return tot
        if nome == "ISNUMBER":
            try:
                v = self.escalar(self.ev(args[0]))
            except Erro:
                return False
            return isinstance(v, (int, float)) and not isinstance(v, bool)
        if nome == "INT":
            return float(math.floor(self.num(self.escalar(self.ev(args[0])))))
        if nome in ("YEAR", "MONTH"):
            import datetime
            x = self.num(self.escalar(self.ev(args[0])))
            d = datetime.date(1899, 12, 30) + datetime.timedelta(days=int(x))
            return float(d.year if nome == "YEAR" else d.month)
        raise Erro("#NAME?")


def verifica(doc, nome_arquivo):
    falhas = []
    nomes = {s["name"] for s in doc["sheets"]}
    for s in doc["sheets"]:
        for a, c in s["cells"].items():
            if "f" not in c:
                continue
            if s["name"] in PLANILHAS_DADOS:
                falhas.append(f"{s['name']}!{a}: fórmula em célula de dados")
            try:
                e = analisa(c["f"], s["name"])
            except SyntaxError as x:
                falhas.append(f"{s['name']}!{a}: {x}")
                continue
            for r in refs_de(e):
                if r[1] not in nomes:
                    falhas.append(f"{s['name']}!{a}: planilha {r[1]!r}")
            for fn in funcoes_de(e):
                if fn not in FUNCOES:
                    falhas.append(f"{s['name']}!{a}: função {fn}")
    ctrl = next(s for s in doc["sheets"] if s["name"] == "Esconde Colunas")
    for a, c in ctrl["cells"].items():
        r, k = ender_rc(a)
        if k == 1 and 3 <= r <= 50 and c.get("v") not in nomes:
            falhas.append(f"Esconde Colunas!{a}: planilha {c.get('v')!r}")
    if falhas:
        return falhas
    av = Avaliador(doc)
    for s in doc["sheets"]:
        for a, c in s["cells"].items():
            if "f" in c:
                r, k = ender_rc(a)
                v = av.valor(s["name"], r, k)
                if isinstance(v, Erro):
                    falhas.append(f"{s['name']}!{a}: {v.codigo} ({c['f']})")
    return falhas


if __name__ == "__main__":
    import json
    sys.setrecursionlimit(100000)
    ok = True
    for caminho in sys.argv[1:]:
        with open(caminho, encoding="utf-8") as f:
            doc = json.load(f)
        falhas = verifica(doc, caminho)
        for x in falhas[:50]:
            print(f"{caminho}: {x}", file=sys.stderr)
        ok = ok and not falhas
    sys.exit(0 if ok else 1)
