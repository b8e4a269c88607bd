#!/usr/bin/env python3
"""Verifica a tabela de conversão entre as famílias e a grava em Bin/.

Uso: gerar_conversao.py roteiros.csv SAIDA

Regras e formato no LEIAME.md. Uma tabela que quebre uma regra (regra
desconhecida, faixas de formatos incompatíveis, dois destinos na mesma
célula, célula de um armazém que nenhuma linha cita, célula de um armazém
fora das partes ou em duas delas, versão ausente ou repetida, linhas dos
produtos ou células de fórmula fora do armazém) interrompe a geração.
"""
import re
import shutil
import sys

LINHAS, COLUNAS = 400, 20

# The cells each family's screens keep in "EntradaDados", block by block.
ARMAZEM = {
    "S": ["A3:B22", "A26:G45", "B46:B47", "A50:G54", "B60", "A66:G78", "B79", "A84:G93",
          "C101:N110", "B111:B112", "B115:B116", "B121:B126", "B128:B135", "A140:C149"],
    "U": ["A3:F52", "A55:F84", "A88:R105", "A107", "A112:S131", "B132", "B133:Q134", "A135", "A136",
          "A140:S144", "A146", "A150:S154", "A156", "B162:F162", "B164:F173", "A175",
          "B180:Q189", "B191:Q200", "B201:Q201", "B203:E212", "A214", "C218:C223", "C225",
          "A228:K232", "A239:M248", "A252:D252", "A378:C387"]
    + [f"A{12 * p + 244}:B{12 * p + 253}" for p in range(1, 11)],
}
MESMA_FORMA = {"copia", "padrao", "mapa", "data_ou_inicio"}
POR_LINHA = {"soma", "media", "produto", "se_preenchido", "data_inicio"}
SEM_DESTINO = {"sem_lugar", "derivado"}
FORMULAS = {"receita", "anterior"}
PRODUTOS = 10


class ErroTabela(Exception):
    pass


def coluna(letras):
    n = 0
    for ch in letras:
        n = n * 26 + ord(ch) - 64
    return n


def faixa(texto, origem):
    m = re.fullmatch(r"([A-T])([0-9]+)(?::([A-T])([0-9]+))?", texto)
    if not m:
        raise ErroTabela(f"{origem}: faixa '{texto}' inválida (A1 ou A1:B2, colunas A a T)")
    c1, r1 = coluna(m.group(1)), int(m.group(2))
    c2, r2 = (coluna(m.group(3)), int(m.group(4))) if m.group(3) else (c1, r1)
    if not (1 <= r1 <= r2 <= LINHAS and c1 <= c2):
        raise ErroTabela(f"{origem}: faixa '{texto}' fora de 1..{LINHAS} ou invertida")
    return r1, c1, r2, c2


def celulas(f):
    r1, c1, r2, c2 = f
    return {(r, c) for r in range(r1, r2 + 1) for c in range(c1, c2 + 1)}


def verifica(caminho):
    with open(caminho, encoding="utf-8") as arq:
        linhas = [(n, l.rstrip("\r\n")) for n, l in enumerate(arq, 1) if l.strip() and not l.startswith("#")]
    if not linhas or linhas[0][1] != "Sentido;Origem;Destino;Regra;Nota":
        raise ErroTabela("cabeçalho deve ser Sentido;Origem;Destino;Regra;Nota")
    destinos = {"S>U": {}, "U>S": {}}
    origens = {"S>U": set(), "U>S": set()}
    partes = {"U": {}, "S": {}}
    versoes, produtos, formulas = [], [], {"U": set(), "S": set()}
    for n, texto in linhas[1:]:
        origem = f"roteiros.csv:{n}"
        campos = texto.split(";")
        if len(campos) != 5:
            raise ErroTabela(f"{origem}: esperados 5 campos")
        sentido, o, d, regra, _nota = campos
        if sentido == "U=S":
            parte(o, d, regra, partes, origem)
            continue
        if sentido == "versao":
            if not re.fullmatch(r"[1-9][0-9]*", o) or d or regra:
                raise ErroTabela(f"{origem}: versao pede um número inteiro positivo e nada mais")
            versoes.append(int(o))
            continue
        if sentido == "produtos":
            produtos.append(lados(o, d, origem))
            if regra != "linhas" or any(f[2] - f[0] + 1 != PRODUTOS for fs in produtos[-1].values() for f in fs):
                raise ErroTabela(f"{origem}: produtos pede a forma linhas e faixas de {PRODUTOS} linhas")
            continue
        if sentido == "formulas":
            if regra not in FORMULAS:
                raise ErroTabela(f"{origem}: fórmula '{regra}' desconhecida ({', '.join(sorted(FORMULAS))})")
            for familia, faixas in lados(o, d, origem).items():
                for f in faixas:
                    formulas[familia] |= celulas(f)
            continue
        if sentido not in destinos:
            raise ErroTabela(f"{origem}: sentido '{sentido}' (S>U, U>S, U=S, versao, produtos ou formulas)")
        nome = regra.split(":", 1)[0]
        fo = faixa(o, origem)
        origens[sentido] |= celulas(fo)
        if nome in SEM_DESTINO:
            if d:
                raise ErroTabela(f"{origem}: {nome} não tem destino")
            continue
        fd = faixa(d, origem)
        lo, co = fo[2] - fo[0] + 1, fo[3] - fo[1] + 1
        ld, cd = fd[2] - fd[0] + 1, fd[3] - fd[1] + 1
        if nome in MESMA_FORMA:
            if (lo, co) != (ld, cd):
                raise ErroTabela(f"{origem}: {nome} pede origem e destino da mesma forma")
            if nome == "mapa" and not re.fullmatch(r"mapa:[^=,]*=[^=,]*(,[^=,]*=[^=,]*)*", regra):
                raise ErroTabela(f"{origem}: mapa deve ser mapa:a=b,c=d,*=e")
            if nome == "padrao" and ":" not in regra:
                raise ErroTabela(f"{origem}: padrao pede o valor (padrao:v)")
        elif nome in ("repete", "repete_produtos"):
            if co != 1 or (lo != ld and lo != 1):
                raise ErroTabela(f"{origem}: repete pede origem de uma coluna com as linhas do destino, ou uma célula")
        elif nome in POR_LINHA:
            agrega = nome in ("soma", "media", "produto")
            if agrega and (ld, cd) == (1, 1):
                pass  # the whole origin range into one cell
            elif lo != ld or (agrega and cd != 1):
                raise ErroTabela(f"{origem}: {nome} pede as linhas da origem e destino de uma coluna")
            if nome == "se_preenchido" and ":" not in regra:
                raise ErroTabela(f"{origem}: se_preenchido pede o valor (se_preenchido:v)")
        else:
            raise ErroTabela(f"{origem}: regra '{regra}' desconhecida")
        for cel in celulas(fd):
            if cel in destinos[sentido]:
                raise ErroTabela(f"{origem}: a célula {cel} já é destino da linha {destinos[sentido][cel]}")
            destinos[sentido][cel] = n
    for sentido, familia in (("S>U", "S"), ("U>S", "U")):
        faltam = set()
        for f in ARMAZEM[familia]:
            faltam |= celulas(faixa(f, "armazém")) - origens[sentido]
        if faltam:
            r, c = min(faltam)
            raise ErroTabela(f"{sentido}: {len(faltam)} células do armazém sem linha, a primeira na linha {r}, "
                             f"coluna {c}")
    for familia in ("U", "S"):
        faltam = set()
        for f in ARMAZEM[familia]:
            faltam |= celulas(faixa(f, "armazém")) - partes[familia].keys()
        if faltam:
            r, c = min(faltam)
            raise ErroTabela(f"U=S: {len(faltam)} células do armazém {familia} fora das partes, a primeira na "
                             f"linha {r}, coluna {c}")
    if len(versoes) != 1:
        raise ErroTabela("versao: a tabela deve ter uma linha versao, e só uma")
    if len(produtos) != 1:
        raise ErroTabela("produtos: a tabela deve ter uma linha produtos, e só uma")
    for familia in ("U", "S"):
        armazem = set()
        for f in ARMAZEM[familia]:
            armazem |= celulas(faixa(f, "armazém"))
        fora = set().union(*[celulas(f) for f in produtos[0][familia]]) - armazem
        fora |= formulas[familia] - armazem
        if fora:
            r, c = min(fora)
            raise ErroTabela(f"produtos ou formulas: {len(fora)} células fora do armazém {familia}, a primeira na "
                             f"linha {r}, coluna {c}")


def lados(detalhado, simplificado, origem):
    """The ranges of a line's two sides, joined by "+"."""
    return {"U": [faixa(f, origem) for f in detalhado.split("+")] if detalhado else [],
            "S": [faixa(f, origem) for f in simplificado.split("+")] if simplificado else []}


def parte(detalhado, simplificado, regra, partes, origem):
    """A line "U=S": the cells of one part of the plan in each family's store."""
    if regra not in ("linhas", "todo"):
        raise ErroTabela(f"{origem}: parte '{regra}' desconhecida (linhas ou todo)")
    cada = lados(detalhado, simplificado, origem)
    if not cada["U"] and not cada["S"]:
        raise ErroTabela(f"{origem}: parte sem células")
    if regra == "linhas" and len({f[2] - f[0] for f in cada["U"] + cada["S"]}) != 1:
        raise ErroTabela(f"{origem}: linhas pede faixas com o mesmo número de linhas")
    for familia, faixas in cada.items():
        for f in faixas:
            for cel in celulas(f):
                if cel in partes[familia]:
                    raise ErroTabela(f"{origem}: a célula {cel} do armazém {familia} já está na parte da linha "
                                     f"{partes[familia][cel]}")
                partes[familia][cel] = origem


def main():
    entrada, saida = sys.argv[1:3]
    try:
        verifica(entrada)
    except ErroTabela as e:
        print(f"ConversaoRoteiros.csv: {e}", file=sys.stderr)
        return 1
    shutil.copyfile(entrada, saida)
    return 0


if __name__ == "__main__":
    sys.exit(main())
