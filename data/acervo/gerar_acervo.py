#!/usr/bin/env python3
"""Gera Bin/Acervo.dpp (pasta de trabalho JSON) a partir de acervo.csv.

Uso: gerar_acervo.py ACERVO_CSV TOPICOS_CSV SAIDA [--documentos PASTA]

A disposição do arquivo gerado e as regras da fonte estão no LEIAME.md.
"""
import argparse
import csv
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "planilhas"))
from pasta import Pasta  # noqa: E402

TIPOS = {"VÍDEO", "ÁUDIO", "APRESENTAÇÃO", "TEXTO"}
CAMPOS = ["Codigo", "Rotulo", "Tipo", "Titulo", "Autor", "Descricao", "Endereco", "Topicos"]
PRIMEIRA_COLUNA_TOPICO = 9
ULTIMA_COLUNA_TOPICO = 200
PRIMEIRA_LINHA = 3
ULTIMA_LINHA = 1000


class ErroFonte(Exception):
    pass


def le_linhas(caminho):
    with open(caminho, encoding="utf-8") as f:
        numeradas = [(n, l) for n, l in enumerate(f, 1) if l.strip() and not l.startswith("#")]
    if not numeradas:
        raise ErroFonte(f"{caminho}: sem cabeçalho")
    cabecalho = numeradas[0][1].rstrip("\r\n").split(";")
    return cabecalho, [(n, l.rstrip("\r\n").split(";")) for n, l in numeradas[1:]]


def codigos_topicos(caminho):
    cab, linhas = le_linhas(caminho)
    i = cab.index("TopCod")
    return {int(c[i]) for _, c in linhas}


def endereco_valido(endereco, documentos):
    if re.fullmatch(r"https?://[^\s]+", endereco):
        return True
    if not endereco.startswith("Documentacao/"):
        return False
    resto = endereco[len("Documentacao/"):]
    partes = resto.split("/")
    if not resto or any(p in ("", ".", "..") for p in partes) or "\\" in resto:
        return False
    if documentos is not None and not os.path.exists(os.path.join(documentos, *partes)):
        raise ErroFonte(f"documento '{resto}' não existe em {documentos}")
    return True


def le_acervo(caminho, topicos, documentos):
    cab, linhas = le_linhas(caminho)
    if cab != CAMPOS:
        raise ErroFonte(f"{caminho}: cabeçalho deve ser {';'.join(CAMPOS)}")
    itens, vistos = [], set()
    for n, campos in linhas:
        origem = f"{os.path.basename(caminho)}:{n}"
        if len(campos) != len(CAMPOS):
            raise ErroFonte(f"{origem}: esperados {len(CAMPOS)} campos, há {len(campos)}")
        item = dict(zip(CAMPOS, (c.strip() for c in campos)))
        for campo in CAMPOS:
            if not item[campo]:
                raise ErroFonte(f"{origem}: campo {campo} vazio")
        if not re.fullmatch(r"[A-Za-z0-9_-]+", item["Codigo"]):
            raise ErroFonte(f"{origem}: código '{item['Codigo']}' inválido")
        if item["Codigo"] in vistos:
            raise ErroFonte(f"{origem}: código '{item['Codigo']}' repetido")
        vistos.add(item["Codigo"])
        if item["Tipo"] not in TIPOS:
            raise ErroFonte(f"{origem}: tipo '{item['Tipo']}' fora de {sorted(TIPOS)}")
        try:
            if not endereco_valido(item["Endereco"], documentos):
                raise ErroFonte(f"{origem}: endereço '{item['Endereco']}' não é http(s):// nem Documentacao/...")
        except ErroFonte as e:
            raise ErroFonte(f"{origem}: {e}") from None
        try:
            codigos = sorted({int(t) for t in item["Topicos"].split(",")})
        except ValueError:
            raise ErroFonte(f"{origem}: tópicos '{item['Topicos']}' não são códigos") from None
        for t in codigos:
            if t not in topicos:
                raise ErroFonte(f"{origem}: tópico {t} não existe em topicos.csv")
        item["Topicos"] = codigos
        itens.append(item)
    return itens


def monta(itens):
    todos = sorted({t for i in itens for t in i["Topicos"]})
    if len(todos) > ULTIMA_COLUNA_TOPICO - PRIMEIRA_COLUNA_TOPICO + 1:
        raise ErroFonte(f"{len(todos)} tópicos; o acervo comporta no máximo 192")
    if len(itens) > ULTIMA_LINHA - PRIMEIRA_LINHA + 1:
        raise ErroFonte(f"{len(itens)} conteúdos; o acervo comporta no máximo 998")
    pasta = Pasta()
    sh = pasta.planilha("Acervo")
    coluna = {}
    for k, t in enumerate(todos):
        coluna[t] = PRIMEIRA_COLUNA_TOPICO + k
        sh.valor(1, coluna[t], t)
    for c, titulo in enumerate(["", "Rótulo", "Código", "Tipo", "Título", "Autor", "Descrição", "Endereço"], 1):
        if titulo:
            sh.valor(2, c, titulo)
    for r, item in enumerate(itens, PRIMEIRA_LINHA):
        for c, campo in [(2, "Rotulo"), (3, "Codigo"), (4, "Tipo"), (5, "Titulo"), (6, "Autor"),
                         (7, "Descricao"), (8, "Endereco")]:
            sh.valor(r, c, item[campo])
        for t in item["Topicos"]:
            sh.valor(r, coluna[t], "X")
    return pasta


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("acervo")
    ap.add_argument("topicos")
    ap.add_argument("saida")
    ap.add_argument("--documentos")
    a = ap.parse_args()
    try:
        itens = le_acervo(a.acervo, codigos_topicos(a.topicos), a.documentos)
        monta(itens).grava(a.saida)
    except ErroFonte as e:
        print(f"Acervo.dpp: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
