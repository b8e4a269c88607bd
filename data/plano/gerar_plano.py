#!/usr/bin/env python3
"""Gera o banco vazio de plano a partir do SQL e confere o que a carga de um
plano exige dele: as quatro tabelas com suas chaves, a marca de formato e
padrões nunca vazios nas colunas que a carga converte sem que a criação de um
plano novo as grave."""
import os
import sqlite3
import sys

MARCA = "10!"

# Colunas de Plano que a carga converte (número, sim/não ou texto simples) e
# que a criação de um plano novo não grava: precisam de padrão não nulo.
ESTILOS = ["EstTexPad"] + [f"EstTopNiv{n}" for n in range(1, 5)]
SUFIXOS = ["Dsc", "Tit", "Fon", "TamFon", "Efeito", "Cor", "Alinhamento"]
PADROES_PLANO = ["PlnNivQue", "plnsis"] + [p + s for p in ESTILOS for s in SUFIXOS]

CHAVES = {
    "Plano": ["PlnSig"],
    "Informacao": ["PlnSig", "TopCod"],
    "Anotacao": ["PlnSig"],
}


def falha(msg):
    sys.stderr.write(f"PlanoX: {msg}\n")
    sys.exit(1)


def confere(con):
    tabelas = {r[0].lower() for r in con.execute("select name from sqlite_master where type='table'")}
    for t in ["plano", "informacao", "anotacao", "versao"]:
        if t not in tabelas:
            falha(f"tabela {t} ausente")
    for tabela, chave in CHAVES.items():
        cols = con.execute(f"pragma table_info({tabela})").fetchall()
        pk = [c[1] for c in sorted((c for c in cols if c[5] > 0), key=lambda c: c[5])]
        if [c.lower() for c in pk] != [c.lower() for c in chave]:
            falha(f"chave primária de {tabela}: {pk}")
    cols = {c[1].lower(): c for c in con.execute("pragma table_info(Plano)")}
    for nome in PADROES_PLANO:
        c = cols.get(nome.lower())
        if c is None:
            falha(f"coluna Plano.{nome} ausente")
        if c[4] is None or c[4].strip("'") == "":
            falha(f"coluna Plano.{nome} sem padrão")
    inf = {c[1].lower(): c for c in con.execute("pragma table_info(Informacao)")}
    if inf["infsta"][4] is None:
        falha("coluna Informacao.InfSta sem padrão")
    linhas = con.execute("select versao from Versao").fetchall()
    if len(linhas) != 1 or linhas[0][0] != MARCA:
        falha(f"marca de formato: {linhas}")
    for t in ["Plano", "Informacao", "Anotacao"]:
        if con.execute(f"select count(*) from {t}").fetchone()[0] != 0:
            falha(f"tabela {t} não está vazia")


def main():
    if len(sys.argv) != 3:
        falha("uso: gerar_plano.py PlanoX.sql saida")
    fonte, saida = sys.argv[1], sys.argv[2]
    temp = saida + ".tmp"
    if os.path.exists(temp):
        os.remove(temp)
    con = sqlite3.connect(temp)
    with open(fonte, encoding="utf-8") as f:
        con.executescript(f.read())
    con.commit()
    confere(con)
    con.execute("vacuum")
    con.close()
    os.replace(temp, saida)


if __name__ == "__main__":
    main()
