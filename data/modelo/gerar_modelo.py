#!/usr/bin/env python3
"""Gera o banco de dados de modelos (BraventoX.mdb, um arquivo SQLite) a
partir das fontes desta pasta e verifica as regras que o programa supõe.

Uso: gerar_modelo.py --fontes PASTA --saida ARQUIVO

Uma fonte que quebre uma regra interrompe a geração com uma mensagem que
indica o arquivo e a linha; nada é gravado em ARQUIVO nesse caso.
"""
import argparse
import csv
import os
import re
import sqlite3
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import marcacao  # noqa: E402

CLASSES = {
    "ADDUNI_CLSENTDADPROXY": "detalhada",
    "ADDSIMP_CLSENTDADPROXY": "simplificada",
}
# Chaves de entrada de dados que a fábrica de telas de cada família conhece.
CHAVES = {
    "detalhada": {"ENTINVINI", "ENTMOD", "ENTMOI", "AUTONOMOS", "DIRETORIA", "ENTCUSVAR", "ENTCUSFIX",
                  "ENTREC", "ENTIMP", "ESTCAP", "ENTRATEIO", "FONTESUSOS", "BALANCO", "CENARIOS"},
    "simplificada": {"ENTINVINI", "ENTMOD", "ENTMOI", "ENTPROD", "AUTONOMOS", "ENTCUSFIX", "ENTCUSVAR",
                     "ENTREC", "ESTCAP", "FONTESUSOS", "CENARIOS"},
}
CONSTANTES = {"CONDATINI", "CONNOMEMP", "CONDATIMP"}
TOPICO_ANEXOS = 115
CELULA_PERIODO = "B6"
MENSAGENS_OBRIGATORIAS = [(1, n) for n in (1, 2, 7, 8, 100, 101, 102, 103, 104, 105, 106, 214)]


class ErroFonte(Exception):
    pass


class Linha(dict):
    """Uma linha de um CSV, com a sua origem para as mensagens."""

    def __init__(self, valores, arquivo, numero):
        super().__init__(valores)
        self.origem = f"{arquivo}:{numero}"


def ler_csv(pasta, nome):
    caminho = os.path.join(pasta, nome)
    if not os.path.exists(caminho):
        raise ErroFonte(f"{nome}: arquivo não encontrado")
    linhas = []
    cabecalho = None
    with open(caminho, encoding="utf-8", newline="") as f:
        for numero, texto in enumerate(f, 1):
            if not texto.strip() or texto.lstrip().startswith("#"):
                continue
            campos = next(csv.reader([texto.rstrip("\r\n")], delimiter=";"))
            if cabecalho is None:
                cabecalho = campos
                continue
            if len(campos) != len(cabecalho):
                raise ErroFonte(f"{nome}:{numero}: {len(campos)} campos, esperados {len(cabecalho)} ({';'.join(cabecalho)})")
            linhas.append(Linha(dict(zip(cabecalho, campos)), nome, numero))
    return linhas


def inteiro(linha, coluna, opcional=False):
    valor = linha[coluna].strip()
    if valor == "":
        if opcional:
            return None
        raise ErroFonte(f"{linha.origem}: {coluna} é obrigatório")
    try:
        return int(valor)
    except ValueError:
        raise ErroFonte(f"{linha.origem}: {coluna} deve ser um número inteiro, não '{valor}'")


def nulo_se_vazio(texto):
    return None if texto == "" else texto


def ler_texto(pasta, relativo, origem):
    caminho = os.path.join(pasta, relativo)
    if not os.path.exists(caminho):
        raise ErroFonte(f"{origem}: texto '{relativo}' não encontrado")
    with open(caminho, encoding="utf-8") as f:
        try:
            return marcacao.rtf_de_texto(f.read(), relativo)
        except marcacao.ErroMarcacao as e:
            raise ErroFonte(str(e))


def ler_pastas(pasta):
    pastas = {}
    with open(os.path.join(pasta, "pastas.csv"), encoding="utf-8") as f:
        for numero, texto in enumerate(f, 1):
            if not texto.strip() or texto.startswith("#"):
                continue
            campos = texto.rstrip("\r\n").split(";")
            if len(campos) != 3:
                raise ErroFonte(f"pastas.csv:{numero}: esperados 3 campos (Planilha;Numero;Nome)")
            wb, n, nome = campos
            ordem = pastas.setdefault(wb.lower(), {})
            if int(n) != len(ordem) + 1:
                raise ErroFonte(f"pastas.csv:{numero}: a pasta {n} de {wb} está fora de sequência")
            ordem[nome] = int(n)
    return pastas


def gerar(fontes, saida):
    pastas = ler_pastas(fontes)
    modelos = ler_csv(fontes, "modelos.csv")
    propriedades = ler_csv(fontes, "propriedades.csv")
    topicos = ler_csv(fontes, "topicos.csv")
    parametros = ler_csv(fontes, "parametros.csv")
    topico_parametro = ler_csv(fontes, "topicoparametro.csv")
    mensagens = ler_csv(fontes, "mensagens.csv")

    # --- tópicos
    topico = {}
    for t in topicos:
        cod = inteiro(t, "TopCod")
        if cod in topico:
            raise ErroFonte(f"{t.origem}: tópico {cod} repetido")
        tipo = t["TopTip"].strip().upper()
        if tipo not in ("T", "P", "E"):
            raise ErroFonte(f"{t.origem}: TopTip do tópico {cod} deve ser T, P ou E, não '{t['TopTip']}'")
        chave = t["TopEntDadKey"].strip()
        if tipo == "E" and not chave:
            raise ErroFonte(f"{t.origem}: o tópico de entrada de dados {cod} não tem TopEntDadKey")
        if tipo != "E" and chave:
            raise ErroFonte(f"{t.origem}: só tópicos de entrada de dados (E) têm TopEntDadKey (tópico {cod})")
        topico[cod] = (t, tipo, chave.upper())

    # --- modelos
    modelo = {}
    for m in modelos:
        nome = m["ModNom"].strip()
        if not nome or nome.upper() in modelo:
            raise ErroFonte(f"{m.origem}: ModNom vazio ou repetido ('{nome}')")
        familia = CLASSES.get(m["ModClsNom"].strip().upper())
        if familia is None:
            raise ErroFonte(f"{m.origem}: ModClsNom '{m['ModClsNom']}' não é AddUni_clsEntDadProxy nem AddSimp_clsEntDadProxy")
        wb = m["ModWBNom"].strip()
        ordem = pastas.get(wb.lower())
        if ordem is None:
            raise ErroFonte(f"{m.origem}: a pasta de trabalho '{wb}' do modelo {nome} não está em pastas.csv")
        entdad = inteiro(m, "ModEntDadPla")
        if ordem.get("EntradaDados") != entdad:
            raise ErroFonte(f"{m.origem}: ModEntDadPla do modelo {nome} deve ser {ordem.get('EntradaDados')}, "
                            f"o número da pasta \"EntradaDados\" em {wb}")
        if "Parâmetros" not in ordem:
            raise ErroFonte(f"{m.origem}: a pasta de trabalho {wb} não tem a pasta \"Parâmetros\"")
        for coluna in ("ModIco", "ModDscRes"):
            if not m[coluna].strip():
                raise ErroFonte(f"{m.origem}: {coluna} do modelo {nome} é obrigatório")
        descricao = m["ModDsc"]
        if descricao.startswith("textos/"):
            descricao = ler_texto(fontes, descricao, m.origem)
        modelo[nome.upper()] = dict(linha=m, nome=nome, familia=familia, pastas=ordem, descricao=descricao,
                                    toppla=inteiro(m, "ModTopPla"), entdad=entdad, maxpro=inteiro(m, "ModMaxpro"))

    # --- propriedades
    vistos = set()
    for p in propriedades:
        chave = (p["ModNom"].strip().upper(), p["PrpNom"].strip().upper())
        if chave[0] not in modelo:
            raise ErroFonte(f"{p.origem}: modelo '{p['ModNom']}' não existe em modelos.csv")
        if chave in vistos:
            raise ErroFonte(f"{p.origem}: propriedade '{p['PrpNom']}' repetida no modelo {p['ModNom']}")
        vistos.add(chave)
        if chave[1] == "MAXANOS":
            anos = inteiro(p, "PrpVal")
            if not 0 <= anos <= 4:
                raise ErroFonte(f"{p.origem}: MaxAnos deve estar entre 0 e 4")
    for nome, m in modelo.items():
        if (nome, "MAXANOS") not in vistos:
            raise ErroFonte(f"{m['linha'].origem}: o modelo {m['nome']} não tem a propriedade MaxAnos")

    # --- sumários
    sumarios = {}
    for nome, m in modelo.items():
        arquivo = f"sumario-{m['nome'].lower()}.csv"
        sumarios[nome] = verificar_sumario(ler_csv(fontes, arquivo), m, topico)
    textos = TextosDeAjuda(fontes, modelo, sumarios, topico)

    # --- parâmetros
    parametro = {}
    for p in parametros:
        cod = p["ParCod"].strip()
        if not cod or cod.upper() in parametro:
            raise ErroFonte(f"{p.origem}: ParCod vazio ou repetido ('{cod}')")
        if not p["ParDsc"].strip():
            raise ErroFonte(f"{p.origem}: ParDsc do parâmetro {cod} é obrigatório")
        parametro[cod.upper()] = (p, inteiro(p, "ParConst") != 0)
    for cod in CONSTANTES:
        if cod not in parametro or not parametro[cod][1]:
            raise ErroFonte(f"parametros.csv: falta o parâmetro constante {cod}")
    celulas_usadas = {}
    vistos = set()
    for tp in topico_parametro:
        cod = inteiro(tp, "TopCod")
        par = tp["ParCod"].strip().upper()
        if cod not in topico:
            raise ErroFonte(f"{tp.origem}: tópico {cod} não existe em topicos.csv")
        if par not in parametro:
            raise ErroFonte(f"{tp.origem}: parâmetro '{tp['ParCod']}' não existe em parametros.csv")
        if (cod, par) in vistos:
            raise ErroFonte(f"{tp.origem}: tópico {cod} e parâmetro {tp['ParCod']} repetidos")
        vistos.add((cod, par))
        cel = tp["TpaCel"].strip()
        if not re.fullmatch(r"[A-Z]+[0-9]+(;[A-Z]+[0-9]+)*;?", cel):
            raise ErroFonte(f"{tp.origem}: TpaCel '{cel}' deve ser uma lista de células como B3 ou B3;C3")
        lista = [c for c in cel.split(";") if c]
        if parametro[par][1]:
            if len(lista) != 1:
                raise ErroFonte(f"{tp.origem}: o parâmetro constante {tp['ParCod']} recebe um só valor: uma célula")
            if inteiro(tp, "TpaSai", opcional=True):
                raise ErroFonte(f"{tp.origem}: o parâmetro constante {tp['ParCod']} é só de entrada (TpaSai 0)")
        for c in lista:
            if c == CELULA_PERIODO:
                raise ErroFonte(f"{tp.origem}: a célula {c} guarda o período de planejamento")
            if (cod, c) in celulas_usadas:
                raise ErroFonte(f"{tp.origem}: a célula {c} já é usada por {celulas_usadas[(cod, c)]}")
            celulas_usadas[(cod, c)] = tp["ParCod"]
    for nome, m in modelo.items():
        entradas = {p for (c, p) in vistos if c == m["toppla"]}
        faltam = CONSTANTES - entradas
        if faltam:
            raise ErroFonte(f"topicoparametro.csv: o tópico de planilha {m['toppla']} do modelo {m['nome']} "
                            f"não recebe {', '.join(sorted(faltam))}")

    # --- mensagens
    msg = {}
    for r in mensagens:
        chave = (inteiro(r, "MsgErrTip"), inteiro(r, "MsgErrNum"))
        if chave in msg:
            raise ErroFonte(f"{r.origem}: mensagem {chave} repetida")
        if not r["MsgDes"].strip():
            raise ErroFonte(f"{r.origem}: mensagem {chave} sem texto")
        msg[chave] = r
    for chave in MENSAGENS_OBRIGATORIAS:
        if chave not in msg:
            raise ErroFonte(f"mensagens.csv: falta a mensagem tipo {chave[0]} número {chave[1]}")

    # --- gravação
    pasta_saida = os.path.dirname(os.path.abspath(saida))
    os.makedirs(pasta_saida, exist_ok=True)
    fd, temporario = tempfile.mkstemp(prefix=".BraventoX-", suffix=".tmp", dir=pasta_saida)
    os.close(fd)
    os.unlink(temporario)
    try:
        db = sqlite3.connect(temporario)
        # A temporary file renamed into place only when complete: no journal needed.
        db.execute("PRAGMA journal_mode=OFF")
        db.execute("PRAGMA synchronous=OFF")
        with open(os.path.join(fontes, "esquema.sql"), encoding="utf-8") as f:
            db.executescript(f.read())
        for m in modelo.values():
            l = m["linha"]
            db.execute("INSERT INTO Modelo VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                       (m["nome"], inteiro(l, "ModSis"), nulo_se_vazio(l["ModDscRes"]), nulo_se_vazio(m["descricao"]),
                        l["ModIco"], m["toppla"], m["entdad"], nulo_se_vazio(l["ModWBNom"]),
                        nulo_se_vazio(l["ModWBENom"]), l["ModClsNom"], m["maxpro"], nulo_se_vazio(l["ModhelpFile"])))
        for p in propriedades:
            valor = p["PrpVal"]
            db.execute("INSERT INTO ModeloPropriedade VALUES (?,?,?)",
                       (p["ModNom"].strip(), p["PrpNom"].strip(), int(valor) if re.fullmatch(r"-?\d+", valor) else valor))
        for cod, (t, tipo, chave) in topico.items():
            db.execute("INSERT INTO Topico VALUES (?,?,?,?,?)",
                       (cod, inteiro(t, "Topsis"), nulo_se_vazio(t["TopNom"]), tipo, nulo_se_vazio(chave)))
        for nome, linhas in sumarios.items():
            for r in linhas:
                db.execute("INSERT INTO TopicoModelo VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           (modelo[nome]["nome"], r["TopCod"], nulo_se_vazio(r["TmdTip"]), r["TmdOrd"], r["TMdPai"],
                            r["TMdNiv"], r["TMdMinPro"], nulo_se_vazio(r["toptit"]), r["TopContextID"], r["TopPlaInd"],
                            textos.orientacao_de(nome, r), textos.exemplo_de(nome, r), r["TopStaDef"]))
        for cod, (p, constante) in parametro.items():
            db.execute("INSERT INTO Parametro VALUES (?,?,?)", (p["ParCod"].strip(), p["ParDsc"], 1 if constante else 0))
        for tp in topico_parametro:
            db.execute("INSERT INTO TopicoParametro VALUES (?,?,?,?)",
                       (inteiro(tp, "TopCod"), tp["ParCod"].strip(), inteiro(tp, "TpaSai", opcional=True),
                        tp["TpaCel"].strip()))
        for n, texto in textos.orientacoes.items():
            db.execute("INSERT INTO Orientacao VALUES (?,?)", (n, texto))
        for n, texto in textos.exemplos.items():
            db.execute("INSERT INTO Exemplo VALUES (?,?)", (n, texto))
        for (tipo, numero), r in msg.items():
            db.execute("INSERT INTO Msgerro VALUES (?,?,?,?)", (tipo, numero, r["MsgDes"], nulo_se_vazio(r["MsgAjuda"])))
        db.commit()
        violacoes = db.execute("PRAGMA foreign_key_check").fetchall()
        if violacoes:
            raise ErroFonte(f"referências sem destino: {violacoes[:5]}")
        db.close()
        os.replace(temporario, saida)
    finally:
        if os.path.exists(temporario):
            os.unlink(temporario)


def verificar_sumario(linhas, m, topico):
    nome = m["nome"]
    familia = m["familia"]
    saida = []
    por_codigo = {}
    pilha = {}  # nível -> (código, linha) do último item visto nesse nível
    ordem_planilha = None
    primeira_planilha = None
    ordem_anexos = None
    for esperado, r in enumerate(linhas, 1):
        cod = inteiro(r, "TopCod")
        ordem = inteiro(r, "TmdOrd")
        nivel = inteiro(r, "TMdNiv")
        pai = inteiro(r, "TMdPai")
        minpro = inteiro(r, "TMdMinPro")
        indice = inteiro(r, "TopPlaInd")
        if ordem != esperado:
            raise ErroFonte(f"{r.origem}: TmdOrd {ordem} do tópico {cod} fora de sequência (esperado {esperado}; "
                            f"o sumário não pode ter lacunas)")
        if cod in por_codigo:
            raise ErroFonte(f"{r.origem}: tópico {cod} repetido no sumário do modelo {nome}")
        if cod not in topico:
            raise ErroFonte(f"{r.origem}: tópico {cod} não existe em topicos.csv")
        _, classe, chave = topico[cod]
        if nivel < 1 or (nivel > 1 and nivel - 1 not in pilha) or nivel > max(pilha or {0: 0}) + 1:
            raise ErroFonte(f"{r.origem}: nível {nivel} do tópico {cod} não continua o sumário (nível anterior "
                            f"{max(pilha) if pilha else 0})")
        if nivel == 1:
            if pai != 0:
                raise ErroFonte(f"{r.origem}: o tópico {cod} é de nível 1 e não tem pai (TMdPai deve ser 0)")
        else:
            if pai <= 0:
                raise ErroFonte(f"{r.origem}: o tópico {cod} de nível {nivel} não tem pai (TMdPai {pai})")
            if pai not in por_codigo:
                raise ErroFonte(f"{r.origem}: o pai {pai} do tópico {cod} não está antes dele no sumário do modelo {nome}")
            if pilha[nivel - 1][0] != pai:
                raise ErroFonte(f"{r.origem}: o pai {pai} do tópico {cod} não é o item de nível {nivel - 1} que o "
                                f"precede ({pilha[nivel - 1][0]}): a subárvore deve vir logo após o pai")
            if minpro < por_codigo[pai]["TMdMinPro"]:
                raise ErroFonte(f"{r.origem}: TMdMinPro {minpro} do tópico {cod} é menor que o do pai {pai}")
        for n in [k for k in pilha if k >= nivel]:
            del pilha[n]
        pilha[nivel] = (cod, r)
        if minpro > m["maxpro"]:
            raise ErroFonte(f"{r.origem}: TMdMinPro {minpro} acima do máximo de produtos do modelo ({m['maxpro']})")
        if classe == "E" and chave not in CHAVES[familia]:
            raise ErroFonte(f"{r.origem}: a chave de entrada de dados '{chave}' do tópico {cod} não é conhecida "
                            f"pela família {familia} do modelo {nome}")
        if classe == "P":
            nomes = {v: k for k, v in m["pastas"].items()}
            if indice not in nomes or indice >= m["entdad"]:
                raise ErroFonte(f"{r.origem}: TopPlaInd {indice} do tópico de planilha {cod} não é uma pasta de "
                                f"projeção de {m['linha']['ModWBNom']} (1 a {m['entdad'] - 1})")
            if primeira_planilha is None:
                primeira_planilha = (cod, r)
        elif classe == "E":
            if indice != m["entdad"]:
                raise ErroFonte(f"{r.origem}: TopPlaInd do tópico de entrada de dados {cod} deve ser {m['entdad']} "
                                f"(\"EntradaDados\")")
        elif indice != 0:
            raise ErroFonte(f"{r.origem}: TopPlaInd do tópico de texto {cod} deve ser 0")
        if cod == m["toppla"]:
            ordem_planilha = ordem
        if cod == TOPICO_ANEXOS:
            if nivel != 1:
                raise ErroFonte(f"{r.origem}: o tópico {TOPICO_ANEXOS} (anexos) deve ser de nível 1")
            ordem_anexos = ordem
        contexto = r["TopContextID"].strip()
        # The learning-mode file is named after the context: a plain name, never a path.
        if not re.fullmatch(r"[A-Za-z0-9_]+", contexto):
            raise ErroFonte(f"{r.origem}: TopContextID '{contexto}' do tópico {cod} deve ser um nome simples "
                            f"(letras, dígitos e '_')")
        sta = inteiro(r, "TopStaDef", opcional=True)
        if sta not in (None, 1, 2, 4):
            raise ErroFonte(f"{r.origem}: TopStaDef {sta} deve ser vazio, 1, 2 ou 4")
        if r["TmdTip"].strip().upper() not in ("", "P"):
            raise ErroFonte(f"{r.origem}: TmdTip deve ser vazio ou P")
        reg = dict(TopCod=cod, TmdTip=r["TmdTip"].strip(), TmdOrd=ordem, TMdPai=pai, TMdNiv=nivel, TMdMinPro=minpro,
                   toptit=r["toptit"], TopContextID=contexto, TopPlaInd=indice, TopStaDef=sta,
                   classe=classe, origem=r.origem)
        por_codigo[cod] = reg
        saida.append(reg)
    origem = f"sumario-{nome.lower()}.csv"
    if ordem_planilha is None:
        raise ErroFonte(f"{origem}: o tópico de planilha {m['toppla']} (ModTopPla) do modelo {nome} não está no sumário")
    if por_codigo[m["toppla"]]["classe"] != "P":
        raise ErroFonte(f"{origem}: o tópico {m['toppla']} (ModTopPla) do modelo {nome} não é de planilha (P)")
    if primeira_planilha[0] != m["toppla"]:
        raise ErroFonte(f"{primeira_planilha[1].origem}: o tópico de planilha {primeira_planilha[0]} vem antes do "
                        f"tópico da pasta de trabalho {m['toppla']}")
    if ordem_anexos is None:
        raise ErroFonte(f"{origem}: o sumário do modelo {nome} não tem o tópico {TOPICO_ANEXOS} (anexos)")
    # Tópicos de entrada de dados: todos antes do tópico da pasta de trabalho,
    # juntos, terminando dois itens antes dele; e antes dele só itens que
    # entram em qualquer plano, para que a posição no sumário do plano seja a
    # mesma do modelo.
    entradas = [r for r in saida if r["classe"] == "E"]
    for r in entradas:
        if r["TmdOrd"] > ordem_planilha:
            raise ErroFonte(f"{r['origem']}: o tópico de entrada de dados {r['TopCod']} vem depois do tópico da pasta "
                            f"de trabalho {m['toppla']}")
    if entradas:
        ultimo = ordem_planilha - 2
        primeiro = ultimo - len(entradas) + 1
        for r in entradas:
            if not primeiro <= r["TmdOrd"] <= ultimo:
                raise ErroFonte(f"{r['origem']}: os tópicos de entrada de dados devem vir juntos, terminando dois itens "
                                f"antes do tópico da pasta de trabalho (ordens {primeiro} a {ultimo})")
    for r in saida[:ordem_planilha]:
        if r["TMdMinPro"] != 0:
            raise ErroFonte(f"{r['origem']}: o tópico {r['TopCod']} vem antes do tópico da pasta de trabalho e deve "
                            f"ter TMdMinPro 0")
    if ordem_anexos < ordem_planilha:
        raise ErroFonte(f"{origem}: o tópico {TOPICO_ANEXOS} (anexos) vem antes do tópico da pasta de trabalho")
    return saida


class TextosDeAjuda:
    """Os textos de orientação e de exemplo e a escolha do texto de cada item.

    textos/orientacao/*.md: seções "## <código> <título>" valem para todo
    modelo cujo sumário tenha o tópico; "## <código>[MODELO,...] <título>"
    vale só para esses modelos e tem precedência. textos/exemplo/<modelo>.md:
    os exemplos de um modelo, que formam um plano só. Um código pode ser um
    intervalo ("310-319"); "{n}" no título e no texto vira a posição do
    tópico no intervalo (1, 2, ...), ou k, k + 1, ... com "315-319@k".
    """

    def __init__(self, fontes, modelo, sumarios, topico):
        self.orientacoes = {}
        self.exemplos = {}
        self._numeros = {}
        self._itens = {}
        comuns, especificas = {}, {}
        pasta = os.path.join(fontes, "textos", "orientacao")
        for nome in sorted(os.listdir(pasta)) if os.path.isdir(pasta) else []:
            if nome.endswith(".md"):
                for sec in self._secoes(fontes, os.path.join("textos", "orientacao", nome)):
                    m = re.fullmatch(r"([\d@-]+)(?:\[([A-Z,]+)\])?", sec.chave)
                    codigos = marcacao.numerado(m.group(1)) if m else None
                    if not codigos:
                        raise ErroFonte(f"{sec.origem}: chave '{sec.chave}' deve ser um código de tópico, um "
                                        f"intervalo (310-319) ou um código com modelos (51[EVTEC,PIC])")
                    alvos = m.group(2).split(",") if m.group(2) else [None]
                    for mod in alvos:
                        if mod is not None and mod not in modelo:
                            raise ErroFonte(f"{sec.origem}: modelo '{mod}' não existe em modelos.csv")
                        for cod, i in codigos:
                            destino = comuns if mod is None else especificas
                            chave = cod if mod is None else (cod, mod)
                            if chave in destino:
                                raise ErroFonte(f"{sec.origem}: orientação do tópico {cod} repetida "
                                                f"(já em {destino[chave][0].origem})")
                            destino[chave] = (sec, i)
        usadas = set()
        for nome, linhas in sumarios.items():
            arquivo = os.path.join("textos", "exemplo", f"{modelo[nome]['nome'].lower()}.md")
            exemplos = {}
            if os.path.exists(os.path.join(fontes, arquivo)):
                for sec in self._secoes(fontes, arquivo):
                    codigos = marcacao.numerado(sec.chave)
                    if not codigos:
                        raise ErroFonte(f"{sec.origem}: chave '{sec.chave}' deve ser um código de tópico ou um "
                                        f"intervalo (310-319, ou 315-319@6 para começar a contar de 6)")
                    for cod, i in codigos:
                        if cod in exemplos:
                            raise ErroFonte(f"{sec.origem}: exemplo do tópico {cod} repetido")
                        exemplos[cod] = (sec, i)
            no_sumario = {r["TopCod"]: r for r in linhas}
            for cod, (sec, _) in exemplos.items():
                if cod not in no_sumario:
                    raise ErroFonte(f"{sec.origem}: o tópico {cod} não está no sumário do modelo {modelo[nome]['nome']}")
            for r in linhas:
                cod = r["TopCod"]
                ori = especificas.get((cod, nome)) or comuns.get(cod)
                exe = exemplos.get(cod)
                for qual, achado in (("orientação", ori), ("exemplo", exe)):
                    if achado is None:
                        raise ErroFonte(f"{r['origem']}: o tópico {cod} ({r['toptit']}) do modelo "
                                        f"{modelo[nome]['nome']} não tem {qual}")
                    sec, i = achado
                    self._confere_titulo(sec, i, r, qual, topico)
                ori_n = self._numero(self.orientacoes, ori)
                exe_n = self._numero(self.exemplos, exe)
                usadas.add(id(ori[0]))
                self._itens[(nome, cod)] = (ori_n, exe_n)
        for sec, _ in list(comuns.values()) + list(especificas.values()):
            if id(sec) not in usadas:
                raise ErroFonte(f"{sec.origem}: a orientação '{sec.chave}' não é usada por nenhum sumário")

    @staticmethod
    def _secoes(fontes, relativo):
        try:
            secoes = marcacao.ler_secoes(os.path.join(fontes, relativo), relativo)
            for sec in secoes:
                sec.blocos = marcacao.blocos(sec.corpo, relativo)
            return secoes
        except marcacao.ErroMarcacao as e:
            raise ErroFonte(str(e))

    @staticmethod
    def _confere_titulo(sec, i, r, qual, topico):
        # The section's title guards against a text filed under the wrong code.
        titulo = sec.titulo.replace("{n}", str(i))
        aceitos = {r["toptit"].strip(), (topico[r["TopCod"]][0]["TopNom"] or "").strip()}
        if titulo not in aceitos:
            raise ErroFonte(f"{sec.origem}: o título '{titulo}' (texto de {qual}) não é o do tópico {r['TopCod']} "
                            f"({' ou '.join(sorted(aceitos))})")

    def _numero(self, destino, achado):
        if achado is None:
            return None
        sec, i = achado
        chave = (id(sec), i)
        if chave not in self._numeros.setdefault(id(destino), {}):
            blocos = [self._substitui(b, i) for b in sec.blocos]
            n = len(destino) + 1
            destino[n] = marcacao.para_rtf(blocos)
            self._numeros[id(destino)][chave] = n
        return self._numeros[id(destino)][chave]

    @staticmethod
    def _substitui(bloco, i):
        def s(t):
            return t.replace("{n}", str(i))
        if bloco[0] in ("titulo", "par"):
            return (bloco[0], s(bloco[1]))
        if bloco[0] in ("lista", "numerada"):
            return (bloco[0], [s(t) for t in bloco[1]])
        return ("tabela", [s(t) for t in bloco[1]], bloco[2], [[s(t) for t in l] for l in bloco[3]])

    def orientacao_de(self, nome, r):
        return self._itens[(nome, r["TopCod"])][0]

    def exemplo_de(self, nome, r):
        return self._itens[(nome, r["TopCod"])][1]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--fontes", required=True)
    ap.add_argument("--saida", required=True)
    args = ap.parse_args()
    try:
        gerar(args.fontes, args.saida)
    except ErroFonte as e:
        print(f"BraventoX.mdb: erro nas fontes: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
