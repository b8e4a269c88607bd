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


def main():
    destino = sys.argv[1]
    os.makedirs(destino, exist_ok=True)
    sys.setrecursionlimit(100000)
    ok = True
    for nome, modulo in FAMILIAS:
        pasta = modulo.monta()
        falhas = verificar.verifica(pasta.json(), nome)
        for f in falhas[:50]:
            print(f"{nome}: {f}", file=sys.stderr)
        ok = ok and not falhas
        pasta.grava(os.path.join(destino, nome))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
