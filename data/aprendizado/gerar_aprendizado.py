#!/usr/bin/env python3
"""Grava os textos do modo aprendizado em Bin/inf/<contexto>.info.

Uso: gerar_aprendizado.py PASTA_FONTES PASTA_MODELO PASTA_SAIDA

Cada <contexto>.txt (marcação simples dos textos de orientação) vira RTF;
cada <contexto>.rtf é copiado. Uma fonte que quebre as regras do LEIAME.md
interrompe a geração com a mensagem do arquivo.
"""
import csv
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "modelo"))
from gerar_modelo import rtf  # noqa: E402


def contextos_do_modelo(pasta_modelo):
    """Os TopContextID de todos os sumários."""
    usados = set()
    for nome in sorted(os.listdir(pasta_modelo)):
        if not (nome.startswith("sumario-") and nome.endswith(".csv")):
            continue
        with open(os.path.join(pasta_modelo, nome), encoding="utf-8") as f:
            linhas = [l for l in f if l.strip() and not l.startswith("#")]
        for r in csv.DictReader(linhas, delimiter=";"):
            if r.get("TopContextID"):
                usados.add(r["TopContextID"])
    return usados


def main():
    fontes, pasta_modelo, saida = sys.argv[1:4]
    usados = contextos_do_modelo(pasta_modelo)
    erros = []
    vistos = {}
    for nome in sorted(os.listdir(fontes)):
        base, ext = os.path.splitext(nome)
        if ext not in (".txt", ".rtf"):
            continue
        origem = os.path.join(fontes, nome)
        if not re.fullmatch(r"[A-Za-z0-9_]+", base):
            erros.append(f"{nome}: o nome do contexto só pode ter letras, algarismos e _")
            continue
        if base in vistos:
            erros.append(f"{nome}: o contexto {base} já tem a fonte {vistos[base]}")
            continue
        vistos[base] = nome
        if base not in usados:
            erros.append(f"{nome}: nenhum sumário usa o contexto {base}")
        with open(origem, encoding="utf-8") as f:
            texto = f.read()
        if not texto.strip():
            erros.append(f"{nome}: fonte vazia")
        elif ext == ".rtf" and not texto.lstrip().startswith("{\\rtf"):
            erros.append(f"{nome}: não é um texto RTF")
    if erros:
        for e in erros:
            print(f"aprendizado: {e}", file=sys.stderr)
        return 1
    destino = os.path.join(saida, "inf")
    os.makedirs(destino, exist_ok=True)
    for base, nome in vistos.items():
        with open(os.path.join(fontes, nome), encoding="utf-8") as f:
            texto = f.read()
        conteudo = rtf(texto) if nome.endswith(".txt") else texto
        with open(os.path.join(destino, base + ".info"), "w", encoding="ascii", newline="\n") as f:
            f.write(conteudo)
    # a context whose source was removed must not keep a stale file
    for antigo in os.listdir(destino):
        if antigo.endswith(".info") and antigo[:-5] not in vistos:
            os.remove(os.path.join(destino, antigo))
    with open(os.path.join(destino, ".gerado"), "w") as f:
        f.write("\n".join(sorted(vistos)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
