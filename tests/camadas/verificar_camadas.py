#!/usr/bin/env python3
"""The layer checks of src/: who may use whom, judged on the sources and on
what the build produced.

  verificar_camadas.py inclusoes --raiz R --regras F
      the links of the targets and the #include lines of every file of src/
  verificar_camadas.py compilacao --raiz R --regras F --build B --ninja N --nm M
      what the build of src/ compiled and read: each target's sources and
      include paths, the headers each object read (Ninja's record of them)
      and the symbols each object uses (nm)
  verificar_camadas.py widgets --raiz R --pastas P... --modulos D...
      the #include lines of the folders against the headers of Qt modules

The rules file (written by Regras.cmake from the targets themselves) has:
  ordem=<layer>,<layer>,...   the layers, bottom first, as folders of src/
                              ("a|b": side by side; ".": src/ itself)
  <folder>=<folder>,...       per folder that is a build target: itself and
                              the folders of every library it links,
                              directly or through another
  liga <folder>=<folder>,...  the folders of the libraries it links itself
                              (or through a target outside src/)
  alvo <folder>=<name>,<dir>  a target of the folder and its build folder,
                              relative to the build's top folder

A file is placed by the longest folder that holds it. A file of the build
folder (moc output, generated headers) belongs to the target whose build
folder holds it; since one such file serves every layer of its target, it
may use what any of them may, and counts as the lowest of them when used.
Files from outside src/ and the build (Qt, the standard library) are not
the layers' business. A path is judged where it leads: a symbolic link
counts as the file it names (and a link of one layer naming a file of a
layer above it is a fault of its own). What a precompiled header holds is
read by every object that uses it, though the compiler may record none of
it (GCC leaves a precompiled header out of an object's dependencies): the
headers its own build read are judged for each target that uses it. Each fault is one line naming the file or folder,
what it uses and the rule it breaks; the check fails when there is any.
"""
import argparse
import bisect
import json
import os
import re
import shlex
import shutil
import subprocess
import sys


# --- Reading a source as the preprocessor does -----------------------------

# Lines joined by a backslash (GCC allows blanks after it), comments, and the
# literals in which "//", "/*" or quotes mean nothing (a quote inside a
# number, 1'000, is a digit separator).
_EMENDA = r'\\[ \t]*\r?\n'
# Each kind starts with a character of its own, which the scan looks for
# first, to be fast; a literal's prefix (u8, L, the u8 of u8R) is read as
# plain text before it.
_PEDACO = re.compile(r'''(?=[\\/"'R0-9])(?:
    (?P<emenda>''' + _EMENDA + r''')
  | (?P<linha>//(?:''' + _EMENDA + r'''|[^\n])*)
  | (?P<bloco>/\*[\s\S]*?(?:\*/|\Z))
  | (?P<cru>R"(?P<delim>[^()\\\s"]{0,16})\([\s\S]*?\)(?P=delim)")
  | (?P<literal>(?P<aspa>["'])(?:\\[\s\S]|(?!(?P=aspa))[^\\\n])*(?P=aspa)?)
  | (?P<numero>[0-9](?<![A-Za-z0-9_.].)[0-9A-Za-z_.]*'[0-9A-Za-z_.']*)
)''', re.X)
_DIRETIVA = re.compile(r'^[ \t]*#[ \t]*(include_next|include|import)(?![A-Za-z0-9_])[ \t]*([^\n]*)', re.M)


def diretivas_de_inclusao(texto):
    """The #include (#include_next, #import) directives of a source as the
    preprocessor finds them, each as (its operand, the text of the file it
    comes from): lines joined by a backslash, each comment read as one
    blank, none inside a comment or a literal."""
    if '#' not in texto:
        return []
    lido = []
    # (offset in what is read, offset in the file) where the two part.
    marcas = [(0, 0)]
    tamanho = 0
    fim = 0
    for m in _PEDACO.finditer(texto):
        tipo = m.lastgroup
        if tipo in ('literal', 'cru', 'numero') and '\n' not in m.group(0):
            continue
        trecho = texto[fim:m.start()]
        lido.append(trecho)
        tamanho += len(trecho)
        if tipo in ('linha', 'bloco'):
            novo = ' '
        elif tipo == 'emenda':
            novo = ''
        else:
            novo = '""'  # a literal over several lines: nothing in it counts
        lido.append(novo)
        marcas.append((tamanho, m.start()))
        tamanho += len(novo)
        fim = m.end()
        marcas.append((tamanho, fim))
    lido.append(texto[fim:])
    lido = ''.join(lido)
    inicios = [l for l, _ in marcas]

    def no_arquivo(posicao):
        i = bisect.bisect_right(inicios, posicao) - 1
        return marcas[i][1] + (posicao - marcas[i][0])

    achadas = []
    for m in _DIRETIVA.finditer(lido):
        de, ate = no_arquivo(m.start()), no_arquivo(m.end())
        original = re.sub(_EMENDA, '', texto[de:ate]).replace('\n', ' ').rstrip()
        achadas.append((m.group(2), original))
    return achadas


def inclusoes(caminho):
    """The file's #include (#include_next, #import) directives, each as
    (its text in the file, the opening quote, the header it names). Quote
    and header are "?" when no header is named where the directive starts
    (#include MACRO): only the preprocessor knows what it includes."""
    with open(caminho, 'rb') as f:
        texto = f.read().decode('utf-8', errors='replace')
    achadas = []
    for operando, original in diretivas_de_inclusao(texto):
        nome = re.match(r'"([^"]+)"|<([^>]+)>', operando)
        if nome:
            aspas = '"' if nome.group(1) is not None else '<'
            achadas.append((original, aspas, nome.group(1) or nome.group(2)))
        else:
            achadas.append((original, '?', '?'))
    return achadas


_NAO_FONTE = re.compile(r'\.(cmake|txt|md|json|qrc|ui|ts|desktop|xml|svg|png|jpe?g|gif|bmp|ico)$')


def fontes(pasta):
    """The files under the folder, sorted, but those that are surely no C or
    C++ (CMake, documents, pictures, Qt forms)."""
    achados = []
    for dirpath, _, nomes in os.walk(pasta):
        for nome in nomes:
            minusculo = nome.lower()
            if minusculo == 'cmakelists.txt' or _NAO_FONTE.search(minusculo):
                continue
            achados.append(os.path.join(dirpath, nome))
    return sorted(achados)


# --- The rules ------------------------------------------------------------

class Regras:
    def __init__(self, arquivo):
        self.degrau = {}
        self.camadas = []
        self.pastas = []
        self.permitidas = {}
        self.ligacoes = []
        self.liga = {}
        self.alvos = []
        with open(arquivo, encoding='utf-8') as f:
            linhas = f.read().splitlines()
        for linha in linhas:
            m = re.match(r'ordem=(.*)$', linha)
            if m:
                for degrau, passo in enumerate(_lista(m.group(1))):
                    for c in passo.split('|'):
                        self.camadas.append(c)
                        self.degrau[c] = degrau
                continue
            m = re.match(r'liga ([^=]*)=(.*)$', linha)
            if m:
                self.ligacoes.append(m.group(1))
                self.liga[m.group(1)] = _lista(m.group(2))
                continue
            m = re.match(r'alvo ([^=]*)=([^,]*),(.*)$', linha)
            if m:
                self.alvos.append((m.group(1), m.group(2), m.group(3)))
                continue
            m = re.match(r'([^=]*)=(.*)$', linha)
            if m:
                self.pastas.append(m.group(1))
                self.permitidas[m.group(1)] = _lista(m.group(2))
        if not self.pastas:
            sys.exit(f'No folder in {arquivo}')
        if not self.camadas:
            sys.exit(f'No order of the layers (ordem=) in {arquivo}')
        # Longest first, so that the first folder that holds a path is its own.
        self.pastas.sort(reverse=True)
        self.camadas.sort(reverse=True)

    @staticmethod
    def dono(lista, caminho, so_raiz):
        """The folder of `lista` (relative to src/, "." for src/ itself) that
        owns a path relative to src/; None when none does. "." owns what has
        no folder of its own in the list, or, with `so_raiz`, only the files
        in src/ itself."""
        for p in lista:
            if p == '.':
                if not so_raiz or '/' not in caminho:
                    return '.'
                continue
            if caminho.startswith(p + '/'):
                return p
        return None

    def pasta_de(self, caminho):
        return self.dono(self.pastas, caminho, False)

    def camada_de(self, caminho):
        return self.dono(self.camadas, caminho, True)

    def camadas_da_pasta(self, pasta):
        """The layers of a target's folder: its own, or those under it."""
        return [c for c in self.camadas
                if c == pasta or (pasta != '.' and c.startswith(pasta + '/'))]

    def degraus(self, pasta):
        """The lowest and highest steps of the order that a target's folder
        takes; (None, None) when it has none."""
        ds = [self.degrau[c] for c in self.camadas_da_pasta(pasta)]
        return (min(ds), max(ds)) if ds else (None, None)


def _lista(texto):
    return [x for x in texto.split(',') if x]


class Lugar:
    """Where a file sits: the target folder whose links it may use, and the
    layers it is judged by (one, or every layer of its target for a file the
    build generated). `nome` is how messages show it."""
    def __init__(self, nome, pasta, camadas):
        self.nome = nome
        self.pasta = pasta
        self.camadas = camadas
        # How messages name its layer: the folder, for every layer of it.
        self.camada = camadas[0] if len(camadas) == 1 else pasta


def julga(regras, quem, oque):
    """Why `quem` may not use `oque`; None when it may."""
    if quem.pasta and oque.pasta and oque.pasta != quem.pasta \
            and oque.pasta not in regras.permitidas.get(quem.pasta, []):
        return f'{quem.pasta} does not link {oque.pasta}'
    if not quem.camadas or not oque.camadas or set(quem.camadas) & set(oque.camadas):
        return None
    if min(regras.degrau[c] for c in oque.camadas) < min(regras.degrau[c] for c in quem.camadas):
        return None
    return f'{oque.camada} is not below {quem.camada}'


# --- The links and the #include lines --------------------------------------

def verifica_ligacoes(regras):
    achados = []
    for pasta in regras.ligacoes:
        meu_baixo, _ = regras.degraus(pasta)
        if meu_baixo is None:
            achados.append(f'src/{pasta}: a build target in no layer of the order')
            continue
        for ligada in regras.liga[pasta]:
            dele_baixo, dele_alto = regras.degraus(ligada)
            if dele_baixo is None or not dele_alto < meu_baixo:
                achados.append(f'src/{pasta}: links {ligada}  ({ligada} is not below {pasta})')
    return achados


def verifica_inclusoes(regras, raiz):
    """Each #include resolved as the compiler would (beside the including
    file first, then from src/), so "../shell/X.h" counts as much as
    "shell/X.h"."""
    src = os.path.realpath(os.path.join(raiz, 'src'))
    achados = []
    lidos = 0

    def lugar(caminho):
        """Where a file leads (a link counts as the file it names); None
        outside src/."""
        relativo = os.path.relpath(os.path.realpath(caminho), src)
        if relativo.startswith('../'):
            return None
        camada = regras.camada_de(relativo)
        return Lugar(f'src/{relativo}', regras.pasta_de(relativo), [camada] if camada else [])

    for fonte in fontes(src):
        relativo = os.path.relpath(fonte, src)
        minha_camada = regras.camada_de(relativo)
        if minha_camada is None:
            achados.append(f'src/{relativo}: in no layer of the order')
            continue
        lidos += 1
        quem = Lugar(f'src/{relativo}', regras.pasta_de(relativo), [minha_camada])
        if os.path.islink(fonte):
            oque = lugar(fonte)
            motivo = oque and julga(regras, quem, oque)
            if motivo:
                achados.append(f'src/{relativo}: a link to {oque.nome}  ({motivo})')
        aqui = os.path.dirname(fonte)
        for linha, aspas, incluido in inclusoes(fonte):
            if incluido == '?':
                achados.append(f'src/{relativo}: {linha}  (no header named on the line: name it)')
                continue
            if aspas == '"' and os.path.exists(os.path.join(aqui, incluido)):
                oque = lugar(os.path.join(aqui, incluido))
            elif os.path.exists(os.path.join(src, incluido)):
                oque = lugar(os.path.join(src, incluido))
            else:
                continue
            motivo = oque and julga(regras, quem, oque)
            if motivo:
                achados.append(f'src/{relativo}: {linha}  ({motivo})')
    if lidos == 0:
        sys.exit(f'No source found under {src}')
    return achados, f'{lidos} sources: every link and include goes down the layers'


# --- What the build produced ----------------------------------------------

class Lugares:
    """Places the paths of the sources and of the build folder."""
    def __init__(self, regras, raiz, build):
        self.regras = regras
        self.src = os.path.realpath(os.path.join(raiz, 'src'))
        self.raiz = os.path.realpath(raiz)
        self.build = os.path.realpath(build)
        # Build folders of the targets, longest first.
        self.binarios = sorted(((os.path.normpath(os.path.join(self.build, d)), p)
                                for p, _, d in regras.alvos), reverse=True)

    def nome(self, caminho):
        for base, prefixo in ((self.raiz, ''), (self.build, '<build>/')):
            if caminho == base or caminho.startswith(base + '/'):
                return prefixo + os.path.relpath(caminho, base)
        return caminho

    def de(self, caminho):
        """The place of a file (or, ending in "/", of a folder) where it
        leads; None outside src/ and the build folders of its targets."""
        caminho = os.path.realpath(caminho) + ('/' if caminho.endswith('/') else '')
        if caminho.startswith(self.src + '/'):
            relativo = caminho[len(self.src) + 1:]
            camada = self.regras.camada_de(relativo)
            return Lugar(self.nome(caminho.rstrip('/')), self.regras.pasta_de(relativo),
                         [camada] if camada else [])
        for binario, pasta in self.binarios:
            if caminho.startswith(binario + '/'):
                return Lugar(self.nome(caminho.rstrip('/')), pasta, self.regras.camadas_da_pasta(pasta))
        return None

    def do_objeto(self, fonte):
        """The place of what an object compiled: its source, or the sources
        a unity file of the build compiles together, judged as one by the
        layers they take (the build makes unity files of one folder's
        sources only, so one layer)."""
        lugares = [self.de(f) for f in _reunidas(fonte)]
        if not lugares or None in lugares:
            return self.de(fonte)
        if len(lugares) == 1:
            return lugares[0]
        camadas = sorted({c for lugar in lugares for c in lugar.camadas}, reverse=True)
        pasta = os.path.commonpath([lugar.nome for lugar in lugares])
        nomes = ','.join(os.path.relpath(lugar.nome, pasta) for lugar in lugares)
        return Lugar(f'{pasta}/{{{nomes}}}', lugares[0].pasta, camadas)

    def da_pasta(self, caminho):
        """The places an include folder reaches: its own, or, for a folder
        that holds layers (src/platform), each of them. src/ itself, the
        root every include is named from, reaches none."""
        caminho = os.path.realpath(caminho)
        if caminho == self.src:
            return []
        if caminho.startswith(self.src + '/'):
            relativo = caminho[len(self.src) + 1:]
            abaixo = [c for c in self.regras.camadas if c.startswith(relativo + '/')]
            if self.regras.camada_de(relativo + '/') is None and abaixo:
                return [Lugar(self.nome(caminho), self.regras.pasta_de(c + '/'), [c]) for c in abaixo]
        lugar = self.de(caminho + '/')
        return [lugar] if lugar else []


_OPCOES_DE_PASTA = ('-I', '-isystem', '-iquote', '-idirafter')


def _reunidas(fonte):
    """The sources a unity file of CMake (Unity/unity_*.cxx in a target's
    build folder) compiles together; [] for any other source."""
    if os.path.basename(os.path.dirname(fonte)) != 'Unity' or not os.path.basename(fonte).startswith('unity_'):
        return []
    try:
        with open(fonte, encoding='utf-8') as f:
            return [os.path.normpath(os.path.join(os.path.dirname(fonte), i))
                    for i in re.findall(r'^#include "([^"]+)"', f.read(), re.M)]
    except OSError:
        return []


def _comando(entrada):
    if 'arguments' in entrada:
        return list(entrada['arguments'])
    return shlex.split(entrada['command'])


def _pastas_de_inclusao(args, diretorio):
    pastas = []
    i = 0
    while i < len(args):
        a = args[i]
        for opcao in _OPCOES_DE_PASTA:
            if a == opcao and i + 1 < len(args):
                pastas.append(args[i + 1])
                i += 1
                break
            if a.startswith(opcao) and len(a) > len(opcao) and (opcao == '-I' or a[len(opcao)] in '=/'):
                pastas.append(a[len(opcao):].lstrip('='))
                break
        i += 1
    return [os.path.normpath(os.path.join(diretorio, p)) for p in pastas]


def _saida(args, entrada):
    if 'output' in entrada:
        return entrada['output']
    for i, a in enumerate(args):
        if a == '-o' and i + 1 < len(args):
            return args[i + 1]
        if a.startswith('-o') and len(a) > 2:
            return a[2:]
    return None


def _incluidos_a_forca(args, diretorio):
    """The headers the command puts before the source (-include, and
    clang's -include-pch behind -Xclang), as given."""
    limpos = []
    i = 0
    while i < len(args):
        if args[i] == '-Xclang' and i + 1 < len(args):
            limpos.append(args[i + 1])
            i += 2
        else:
            limpos.append(args[i])
            i += 1
    achados = []
    for i, a in enumerate(limpos):
        if a in ('-include', '-include-pch') and i + 1 < len(limpos):
            achados.append(os.path.normpath(os.path.join(diretorio, limpos[i + 1])))
    return achados


def _dependencias(ninja, build, saidas):
    """The headers each output read, from Ninja's record; outputs it has no
    record of are missing from the answer."""
    lidas = {}
    atual = None
    for lote in range(0, len(saidas), 500):
        r = subprocess.run([ninja, '-C', build, '-t', 'deps'] + saidas[lote:lote + 500],
                           capture_output=True, text=True, errors='replace')
        if r.returncode != 0:
            sys.exit(f'{ninja} -t deps failed: {r.stderr.strip()}')
        for linha in r.stdout.splitlines():
            if not linha.strip():
                continue
            if not linha.startswith(' '):
                m = re.match(r'(.*): #deps \d+', linha)
                atual = m.group(1) if m else None
                if atual is not None:
                    lidas[atual] = []
            elif atual is not None:
                lidas[atual].append(os.path.normpath(os.path.join(build, linha.strip())))
    return lidas


def _simbolos(nm, objetos):
    """(defined, used) global symbols of each object file, by nm."""
    definidos = {o: set() for o in objetos}
    usados = {o: set() for o in objetos}
    for lote in range(0, len(objetos), 200):
        grupo = objetos[lote:lote + 200]
        r = subprocess.run([nm, '-A', '-P'] + grupo, capture_output=True, text=True, errors='replace')
        if r.returncode != 0:
            sys.exit(f'{nm} failed: {r.stderr.strip()}')
        for linha in r.stdout.splitlines():
            arquivo, _, resto = linha.rpartition(': ')
            campos = resto.split()
            if len(campos) < 2 or arquivo not in definidos:
                continue
            nome, tipo = campos[0], campos[1]
            if tipo in 'Uvw':
                usados[arquivo].add(nome)
            elif tipo.isupper() or tipo == 'u':
                definidos[arquivo].add(nome)
    return definidos, usados


def _legiveis(nomes):
    filt = shutil.which('c++filt')
    if not filt or not nomes:
        return {n: n for n in nomes}
    r = subprocess.run([filt], input='\n'.join(nomes) + '\n', capture_output=True, text=True)
    saida = r.stdout.splitlines()
    if r.returncode != 0 or len(saida) != len(nomes):
        return {n: n for n in nomes}
    return dict(zip(nomes, saida))


def verifica_compilacao(regras, raiz, build, ninja, nm):
    lugares = Lugares(regras, raiz, build)
    build = lugares.build
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        entradas = json.load(f)
    # The object folders of the targets of src/.
    pastas_objeto = sorted(((os.path.normpath(os.path.join(build, d, 'CMakeFiles', n + '.dir')), p)
                            for p, n, d in regras.alvos), reverse=True)

    compilados = []  # (target folder, source, output, include folders)
    saidas_todas = set()
    forcados = {}  # output: the headers put before its source
    for e in entradas:
        args = _comando(e)
        diretorio = os.path.realpath(e.get('directory', build))
        saida = _saida(args, e)
        if saida is None:
            continue
        saida = os.path.normpath(os.path.join(diretorio, saida))
        saidas_todas.add(saida)
        pasta = next((p for d, p in pastas_objeto if saida.startswith(d + '/')), None)
        if pasta is None:
            continue
        fonte = os.path.normpath(os.path.join(diretorio, e['file']))
        compilados.append((pasta, fonte, saida, _pastas_de_inclusao(args, diretorio)))
        forcados[saida] = _incluidos_a_forca(args, diretorio)
    if not compilados:
        sys.exit(f'No source of src/ in {build}/compile_commands.json')

    fontes_vistas, pastas_vistas = [], []
    cabecalhos, simbolos = [], []
    faltam = []

    # Each target's sources and include folders: in its layers or below.
    for pasta, fonte, saida, incluidas in compilados:
        alvo = Lugar(f'src/{pasta}', pasta, regras.camadas_da_pasta(pasta))
        for compilada in _reunidas(fonte) or [fonte]:
            lugar = lugares.de(compilada)
            if lugar is None:
                fontes_vistas.append(f'src/{pasta}: compiles {lugares.nome(compilada)}  (in no layer of the order)')
            else:
                motivo = julga(regras, alvo, lugar)
                if motivo:
                    fontes_vistas.append(f'src/{pasta}: compiles {lugar.nome}  ({motivo})')
        for incluida in incluidas:
            for oque in lugares.da_pasta(incluida):
                motivo = julga(regras, alvo, oque)
                if motivo:
                    pastas_vistas.append(f'src/{pasta}: include path {oque.nome}  ({motivo})')
                    break

    # The precompiled headers each object uses: the build of each (its
    # output, "<header>.gch" for GCC, the file given for clang) read them.
    precompilados = {}  # object: outputs that built its precompiled headers
    for _, _, saida, _ in compilados:
        precompilados[saida] = []
        for h in forcados[saida]:
            feito = next((c for c in (h + '.gch', h + '.pch', h) if c in saidas_todas), None)
            if feito and feito not in precompilados[saida]:
                precompilados[saida].append(feito)

    # The headers each object read, and those of its precompiled headers,
    # which the object's own record may leave out: judged once for the
    # target that uses them.
    saidas = [os.path.relpath(s, build) for _, _, s, _ in compilados]
    saidas_pch = sorted({os.path.relpath(p, build) for ps in precompilados.values() for p in ps})
    lidas = _dependencias(ninja, build, saidas + saidas_pch)
    for p in saidas_pch:
        if p not in lidas:
            faltam.append(p)
    for (pasta, fonte, saida, _), relativa in zip(compilados, saidas):
        quem = lugares.do_objeto(fonte)
        if relativa not in lidas or not os.path.exists(saida):
            faltam.append(relativa)
            continue
        alvo = Lugar(f'src/{pasta}', pasta, regras.camadas_da_pasta(pasta))
        do_precompilado = set()
        for p in precompilados[saida]:
            for cabecalho in lidas.get(os.path.relpath(p, build), []):
                do_precompilado.add(os.path.realpath(cabecalho))
                oque = lugares.de(cabecalho)
                motivo = oque and julga(regras, alvo, oque)
                if motivo:
                    cabecalhos.append(f'src/{pasta}: precompiled header includes {oque.nome}  ({motivo})')
        if quem is None or not quem.camadas:
            continue
        for cabecalho in lidas[relativa]:
            if os.path.realpath(cabecalho) in do_precompilado:
                continue
            oque = lugares.de(cabecalho)
            if oque is None:
                continue
            motivo = julga(regras, quem, oque)
            if motivo:
                cabecalhos.append(f'{quem.nome}: includes {oque.nome}  ({motivo})')

    # The symbols each object uses: those defined in the project must come
    # from its own layer or one below (the rest are Qt's, the system's).
    objetos = [s for _, _, s, _ in compilados
               if s.endswith(('.o', '.obj')) and os.path.relpath(s, build) not in faltam]
    definidos, usados = _simbolos(nm, objetos)
    onde = {}
    for o in objetos:
        for s in definidos[o]:
            onde.setdefault(s, []).append(o)
    fonte_de = {s: f for _, f, s, _ in compilados}
    por_par = {}
    for o in objetos:
        quem = lugares.do_objeto(fonte_de[o])
        if quem is None or not quem.camadas:
            continue
        for s in usados[o]:
            donos = onde.get(s)
            if not donos:
                continue
            juizos = [(julga(regras, quem, lugares.do_objeto(fonte_de[d]) or quem), d) for d in donos]
            if any(m is None for m, _ in juizos):
                continue
            motivo, d = juizos[0]
            dono = lugares.do_objeto(fonte_de[d])
            por_par.setdefault((quem.nome, dono.nome if dono else lugares.nome(fonte_de[d]), motivo), []).append(s)
    legiveis = _legiveis(sorted({s for ss in por_par.values() for s in ss}))
    for (quem, oque, motivo), ss in por_par.items():
        nomes = sorted(legiveis[s] for s in ss)
        mais = f' and {len(nomes) - 1} more' if len(nomes) > 1 else ''
        simbolos.append(f'{quem}: uses {nomes[0]}{mais} of {oque}  ({motivo})')

    achados = []
    for grupo in (fontes_vistas, pastas_vistas, cabecalhos, simbolos):
        achados += sorted(set(grupo))
    if faltam:
        achados.append(f'{len(faltam)} objects not built (build before this check), as {faltam[0]}')
    resumo = (f'{len(compilados)} sources of {len(regras.alvos)} targets: sources, include paths, '
              f'headers read and symbols used go down the layers')
    return achados, resumo


# --- Widget headers ---------------------------------------------------------

def verifica_widgets(raiz, pastas, modulos):
    """A source under the folders may name no header of the modules: by its
    bare name (<QWidget>, <qwidget.h>) or through the module's folder
    (<QtWidgets/QWidget>), nor include by a macro, which could name any."""
    proibidos = set()
    prefixos = []
    for modulo in modulos:
        nome = os.path.basename(os.path.normpath(modulo))
        prefixos.append(nome + '/')
        proibidos.add(nome)
        proibidos.update(os.listdir(modulo))
    if not proibidos:
        sys.exit('No module header folder given')
    achados = []
    lidos = 0
    for pasta in pastas:
        for fonte in fontes(os.path.join(raiz, pasta)):
            lidos += 1
            for linha, _, incluido in inclusoes(fonte):
                if incluido == '?' or incluido in proibidos or any(incluido.startswith(p) for p in prefixos):
                    achados.append(f'{os.path.relpath(fonte, raiz)}: {linha}')
    if lidos == 0:
        sys.exit(f'No source found under {" ".join(pastas)} in {raiz}')
    return achados, f'{lidos} sources under {" ".join(pastas)}: no widget header'


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    sub = ap.add_subparsers(dest='o_que', required=True)
    a = sub.add_parser('inclusoes')
    a.add_argument('--raiz', required=True)
    a.add_argument('--regras', required=True)
    a = sub.add_parser('compilacao')
    a.add_argument('--raiz', required=True)
    a.add_argument('--regras', required=True)
    a.add_argument('--build', required=True)
    a.add_argument('--ninja', required=True)
    a.add_argument('--nm', required=True)
    a = sub.add_parser('widgets')
    a.add_argument('--raiz', required=True)
    a.add_argument('--pastas', nargs='+', required=True)
    a.add_argument('--modulos', nargs='+', required=True)
    args = ap.parse_args()

    if args.o_que == 'widgets':
        achados, resumo = verifica_widgets(args.raiz, args.pastas, args.modulos)
        titulo = f'Widget headers where the layers allow none ({" ".join(args.pastas)})'
    else:
        regras = Regras(args.regras)
        titulo = 'Against the layers (each links and includes only the layers below it)'
        if args.o_que == 'inclusoes':
            achados, resumo = verifica_inclusoes(regras, args.raiz)
            achados = verifica_ligacoes(regras) + achados
        else:
            titulo = 'Against the layers in what the build produced (each uses only its layer and those below)'
            achados, resumo = verifica_compilacao(regras, args.raiz, args.build, args.ninja, args.nm)
    if achados:
        print(titulo + ':\n')
        for a in achados:
            print('  ' + a)
        print()
        return 1
    print(resumo)
    return 0


if __name__ == '__main__':
    sys.exit(main())
