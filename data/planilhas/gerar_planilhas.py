#!/usr/bin/env python3
"""Writes the template workbooks into the program's Bin/ folder and checks
them.  Usage: gerar_planilhas.py <output folder>"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import detalhado                                       # noqa: E402
import simplificado                                    # noqa: E402
import verificar                                       # noqa: E402

FAMILIAS = [("Detalhado.bwb", detalhado),
            ("Simplificado.bwb", simplificado)]


def ordem_do_modelo():
    """Sheet order of each workbook as the template database declares it
    (data/modelo/pastas.csv), or None when that file is absent."""
    caminho = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "..", "modelo", "pastas.csv")
    if not os.path.exists(caminho):
        return None
    ordem = {}
    with open(caminho, encoding="utf-8") as f:
        for linha in f:
            linha = linha.strip()
            if not linha or linha.startswith("#"):
                continue
            arquivo, numero, nome = linha.split(";", 2)
            ordem.setdefault(arquivo, []).append((int(numero), nome))
    return {a: [n for _, n in sorted(v)] for a, v in ordem.items()}


def main():
    destino = sys.argv[1]
    os.makedirs(destino, exist_ok=True)
    sys.setrecursionlimit(100000)
    ok = True
    ordem = ordem_do_modelo()
    for nome, modulo in FAMILIAS:
        pasta = modulo.monta()
        falhas = verificar.verifica(pasta.json(), nome)
        nomes = [p.nome for p in pasta.planilhas]
        if ordem is not None and ordem.get(nome) != nomes:
            falhas.append(f"ordem das planilhas difere de pastas.csv: "
                          f"{nomes} != {ordem.get(nome)}")
        for f in falhas[:50]:
            print(f"{nome}: {f}", file=sys.stderr)
        ok = ok and not falhas
        pasta.grava(os.path.join(destino, nome))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
