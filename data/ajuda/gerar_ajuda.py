#!/usr/bin/env python3
"""Gera os textos do modo aprendizagem (Bin/inf/<contexto>.info) e o acervo
da opinião dos especialistas (Bin/Acervo.dpp) e verifica as fontes.

Uso: gerar_ajuda.py --fontes PASTA --modelo PASTA_DO_MODELO --bin PASTA_BIN

A geração para, sem gravar nada, quando um contexto de tópico usado por um
sumário não tem texto de aprendizagem, quando uma seção de aprendizagem não
serve a nenhum contexto, ou quando uma entrada do acervo aponta para um
documento que a compilação não gera, para um endereço que não é uma página
da internet, ou para um tópico que nenhum sumário tem.
"""
import argparse
import csv
import os
import re
import shutil
import sys
import tempfile

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, "..", "modelo"))
sys.path.insert(0, os.path.join(AQUI, "..", "planilhas"))
import gerar_modelo  # noqa: E402
import marcacao  # noqa: E402
import pasta as pasta_trabalho  # noqa: E402

TIPOS = {"TEXTO", "APRESENTAÇÃO", "VÍDEO", "ÁUDIO"}
PASTA_DOCUMENTOS = "Documentacao/"
MINIMO_ENTRADAS = 2  # entradas do acervo por tópico
PRIMEIRA_COLUNA_TOPICO = 9
ULTIMA_COLUNA_TOPICO = 200
PRIMEIRA_LINHA = 3
ULTIMA_LINHA = 1000


class ErroAjuda(Exception):
    pass


def sumarios(pasta_modelo):
    """{modelo: [linhas do sumário]} dos modelos de modelos.csv."""
    try:
        modelos = gerar_modelo.ler_csv(pasta_modelo, "modelos.csv")
        saida = {}
        for m in modelos:
            nome = m["ModNom"].strip()
            saida[nome.upper()] = gerar_modelo.ler_csv(pasta_modelo, f"sumario-{nome.lower()}.csv")
        return saida
    except gerar_modelo.ErroFonte as e:
        raise ErroAjuda(str(e))


def documentos(fontes):
    """Nomes dos PDFs que a compilação gera (documentacao/documentos.csv)."""
    nomes = set()
    with open(os.path.join(fontes, "documentacao", "documentos.csv"), encoding="utf-8", newline="") as f:
        for linha in csv.DictReader((l for l in f if not l.startswith("#")), delimiter=";"):
            nomes.add(linha["Pdf"].strip())
    return nomes


# ----------------------------------------------------------- aprendizagem

def textos_de_aprendizagem(fontes, linhas_por_modelo):
    exigidos = {}
    for modelo, linhas in linhas_por_modelo.items():
        for r in linhas:
            ctx = r["TopContextID"].strip()
            if ctx:
                exigidos.setdefault(ctx, f"{r.origem} ({r['toptit']})")
    conhecidos = {r["TopContextID"].strip() for ls in linhas_por_modelo.values() for r in ls}
    textos = {}
    pasta = os.path.join(fontes, "aprendizado")
    for nome in sorted(os.listdir(pasta)):
        if not nome.endswith(".md"):
            continue
        relativo = os.path.join("aprendizado", nome)
        try:
            secoes = marcacao.ler_secoes(os.path.join(fontes, relativo), relativo)
            for sec in secoes:
                contextos = marcacao.numerado(sec.chave, "T")
                if not contextos:
                    raise ErroAjuda(f"{sec.origem}: chave '{sec.chave}' deve ser um contexto (T0010) ou um "
                                    f"intervalo (T0310-T0319)")
                bs = marcacao.blocos(sec.corpo, relativo)
                for ctx, i in contextos:
                    if ctx not in conhecidos:
                        raise ErroAjuda(f"{sec.origem}: o contexto {ctx} não é usado por nenhum sumário")
                    if ctx in textos:
                        raise ErroAjuda(f"{sec.origem}: texto do contexto {ctx} repetido")
                    titulo = sec.titulo.replace("{n}", str(i))
                    corpo = [("titulo1", titulo)] + [substitui(b, i) for b in bs]
                    textos[ctx] = marcacao.para_rtf(corpo)
        except marcacao.ErroMarcacao as e:
            raise ErroAjuda(str(e))
    faltam = sorted(set(exigidos) - set(textos))
    if faltam:
        raise ErroAjuda("faltam textos de aprendizagem: " +
                        "; ".join(f"{c}, usado em {exigidos[c]}" for c in faltam))
    return textos


def substitui(bloco, i):
    def s(t):
        return t.replace("{n}", str(i))
    if bloco[0] in ("titulo", "par"):
        return (bloco[0], s(bloco[1]))
    if bloco[0] in ("lista", "numerada"):
        return (bloco[0], [s(t) for t in bloco[1]])
    return ("tabela", [s(t) for t in bloco[1]], bloco[2], [[s(t) for t in l] for l in bloco[3]])


# ----------------------------------------------------------------- acervo

def ler_acervo(fontes, linhas_por_modelo, pdfs):
    caminho = os.path.join(fontes, "acervo.csv")
    topicos_usados = {}
    for modelo, linhas in linhas_por_modelo.items():
        for r in linhas:
            cod = int(r["TopCod"])
            topicos_usados.setdefault(cod, set()).add(modelo)
    entradas = []
    chaves = set()
    with open(caminho, encoding="utf-8", newline="") as f:
        numeradas = [(n, l) for n, l in enumerate(f, 1) if l.strip() and not l.startswith("#")]
    cab = next(csv.reader([numeradas[0][1]], delimiter=";"))
    esperado = ["Chave", "Tipo", "Titulo", "Autor", "Rotulo", "Descricao", "Endereco", "Topicos"]
    if cab != esperado:
        raise ErroAjuda(f"acervo.csv:{numeradas[0][0]}: cabeçalho deve ser {';'.join(esperado)}")
    for numero, texto in numeradas[1:]:
        campos = next(csv.reader([texto.rstrip("\r\n")], delimiter=";"))
        onde = f"acervo.csv:{numero}"
        if len(campos) != len(esperado):
            raise ErroAjuda(f"{onde}: {len(campos)} campos, esperados {len(esperado)}")
        e = dict(zip(esperado, (c.strip() for c in campos)))
        e["origem"] = onde
        if not re.fullmatch(r"[a-z0-9-]+", e["Chave"]) or e["Chave"] in chaves:
            raise ErroAjuda(f"{onde}: chave '{e['Chave']}' vazia, repetida ou com caracteres fora de a-z, 0-9 e '-'")
        chaves.add(e["Chave"])
        if e["Tipo"].upper() not in TIPOS:
            raise ErroAjuda(f"{onde}: tipo '{e['Tipo']}' deve ser um de {', '.join(sorted(TIPOS))}")
        for campo in ("Titulo", "Autor", "Descricao"):
            if not e[campo]:
                raise ErroAjuda(f"{onde}: {campo} é obrigatório")
        endereco = e["Endereco"]
        if endereco.startswith(PASTA_DOCUMENTOS):
            if endereco[len(PASTA_DOCUMENTOS):] not in pdfs:
                raise ErroAjuda(f"{onde}: '{endereco}' não é um dos documentos que a compilação gera "
                                f"(documentacao/documentos.csv)")
            e["Rotulo"] = e["Rotulo"] or "Documento do programa"
        elif re.fullmatch(r"https?://[^\s\"<>]+", endereco):
            e["Rotulo"] = e["Rotulo"] or "Página na internet"
        else:
            raise ErroAjuda(f"{onde}: endereço '{endereco}' deve ser uma página (https://...) ou um documento "
                            f"em {PASTA_DOCUMENTOS}; o acervo nunca aponta para um programa")
        topicos = set()
        for parte in e["Topicos"].split():
            if parte.upper() in linhas_por_modelo:
                # An outline's name: every topic of that outline.
                topicos.update(int(r["TopCod"]) for r in linhas_por_modelo[parte.upper()])
                continue
            codigos = marcacao.intervalo(parte)
            if not codigos:
                raise ErroAjuda(f"{onde}: '{parte}' não é um código de tópico, um intervalo nem o nome de um modelo")
            if len(codigos) == 1 and codigos[0] not in topicos_usados:
                raise ErroAjuda(f"{onde}: o tópico {codigos[0]} não está em nenhum sumário")
            topicos.update(c for c in codigos if c in topicos_usados)
        if not topicos:
            raise ErroAjuda(f"{onde}: a entrada não pertence a nenhum tópico")
        e["topicos"] = topicos
        entradas.append(e)
    if len(entradas) > ULTIMA_LINHA - PRIMEIRA_LINHA + 1:
        raise ErroAjuda("acervo.csv: entradas demais para a pasta do acervo")
    for cod in sorted(topicos_usados):
        n = sum(1 for e in entradas if cod in e["topicos"])
        if n < MINIMO_ENTRADAS:
            raise ErroAjuda(f"acervo.csv: o tópico {cod} tem {n} entrada(s); cada tópico precisa de "
                            f"ao menos {MINIMO_ENTRADAS}")
    return entradas, sorted(topicos_usados)


def pasta_do_acervo(entradas, codigos):
    if len(codigos) > ULTIMA_COLUNA_TOPICO - PRIMEIRA_COLUNA_TOPICO + 1:
        raise ErroAjuda("acervo: tópicos demais para as colunas da pasta")
    p = pasta_trabalho.Pasta()
    f = p.planilha("Acervo")
    f.protegida = False
    negrito = p.estilos.get(bold=True)
    f.valor(1, 1, "Acervo da opinião dos especialistas", negrito)
    for c, titulo in enumerate(["Nº", "Rótulo", "Chave", "Tipo", "Título", "Autor", "Descrição", "Endereço"], 1):
        f.valor(2, c, titulo, negrito)
    coluna = {}
    for i, cod in enumerate(codigos):
        col = PRIMEIRA_COLUNA_TOPICO + i
        coluna[cod] = col
        f.valor(1, col, cod, negrito)
    for i, e in enumerate(entradas):
        linha = PRIMEIRA_LINHA + i
        f.valor(linha, 1, i + 1)
        f.valor(linha, 2, e["Rotulo"])
        f.valor(linha, 3, e["Chave"])
        f.valor(linha, 4, e["Tipo"].upper())
        f.valor(linha, 5, e["Titulo"])
        f.valor(linha, 6, e["Autor"])
        f.valor(linha, 7, e["Descricao"])
        f.valor(linha, 8, e["Endereco"])
        for cod in e["topicos"]:
            f.valor(linha, coluna[cod], "X")
    return p


# ---------------------------------------------------------------- gravação

def gerar(fontes, pasta_modelo, bin_dir):
    linhas = sumarios(pasta_modelo)
    textos = textos_de_aprendizagem(fontes, linhas)
    entradas, codigos = ler_acervo(fontes, linhas, documentos(fontes))
    acervo = pasta_do_acervo(entradas, codigos)

    os.makedirs(bin_dir, exist_ok=True)
    temporaria = tempfile.mkdtemp(prefix=".ajuda-", dir=bin_dir)
    try:
        inf = os.path.join(temporaria, "inf")
        os.makedirs(inf)
        for ctx, rtf in textos.items():
            with open(os.path.join(inf, ctx + ".info"), "w", encoding="ascii", newline="\r\n") as f:
                f.write(rtf)
        acervo.grava(os.path.join(temporaria, "Acervo.dpp"))
        destino_inf = os.path.join(bin_dir, "inf")
        if os.path.isdir(destino_inf):
            shutil.rmtree(destino_inf)
        os.replace(inf, destino_inf)
        os.replace(os.path.join(temporaria, "Acervo.dpp"), os.path.join(bin_dir, "Acervo.dpp"))
    finally:
        shutil.rmtree(temporaria, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--fontes", required=True)
    ap.add_argument("--modelo", required=True)
    ap.add_argument("--bin", required=True)
    args = ap.parse_args()
    try:
        gerar(args.fontes, args.modelo, args.bin)
    except (ErroAjuda, OSError) as e:
        print(f"ajuda: erro nas fontes: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
