#!/usr/bin/env python3
"""The seam of the file layer: every call that changes a file or a folder is
made in one source (the seam), where a test makes it fail or acts right
after it; none anywhere else under the folder checked.

  verificar_costura.py --raiz R --pasta P --costura S

A change is what makes, writes, sizes, flushes, renames, links or removes a
file or a folder, or sets its owner, access bits, extended attributes or
times:
  - the system's calls that do so (unlink, rename, link, write, pwrite,
    ftruncate, fsync, fdatasync, sync_file_range, mkdir, chmod, fchown,
    fsetxattr, ...), called by their bare or global name or through std::,
    and C's remove() (one argument: std::remove with more is the algorithm);
  - open(), openat() and creat() that make, empty or only write a file
    (O_CREAT, O_TRUNC, O_WRONLY, O_APPEND, O_TMPFILE), and fopen() in a
    mode that writes; an open for reading and writing that makes nothing
    (a file held to be locked for writing) changes nothing by itself, and
    what is written through it is a write;
  - Qt's: QFile::remove, rename, copy, link, moveToTrash, setPermissions and
    resize, the members of the same names (but resize and remove, which
    every container has) with mkpath, mkdir, rmdir, rmpath,
    removeRecursively and write, a device opened to write, and the classes
    that make files of their own (QSaveFile, QTemporaryFile, QTemporaryDir,
    QLockFile);
  - std::filesystem's, and C++ file streams.
Calls through the seam (sys::...) are its own. The engine's calls
(sqlite3_*) write through the engine's file system, not through ours.
Comments and literals are not code; a declaration (a name after its type)
is no call.

Each fault is one line naming the file, the line, the call and what it
changes; the check fails when there is any.
"""
import argparse
import os
import re
import sys

# --- Tokens ------------------------------------------------------------------

_TOKEN = re.compile(r'''
    (?P<emenda>\\[ \t]*\r?\n)
  | (?P<linha>//(?:\\[ \t]*\r?\n|[^\n])*)
  | (?P<bloco>/\*[\s\S]*?(?:\*/|\Z))
  | (?P<cru>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\([\s\S]*?\)(?P=delim)")
  | (?P<literal>(?:u8|u|U|L)?(?P<aspa>["'])(?:\\[\s\S]|(?!(?P=aspa))[^\\\n])*(?P=aspa)?)
  | (?P<numero>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<nome>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<op>::|->|&&|\|\||==|!=|<=|>=|<<|>>|\+\+|--|[-+*/%&|^!=<>?:;,.(){}\[\]~#])
  | (?P<branco>\s+)
  | (?P<outro>.)
''', re.X)


class Token:
    __slots__ = ('tipo', 'texto', 'linha')

    def __init__(self, tipo, texto, linha):
        self.tipo, self.texto, self.linha = tipo, texto, linha


def tokens(texto):
    """The tokens of a source: names, operators and literals, each with its
    line; comments and blanks dropped."""
    saida = []
    linha = 1
    for m in _TOKEN.finditer(texto):
        tipo = m.lastgroup
        pedaco = m.group()
        if tipo in ('nome', 'op', 'numero', 'outro'):
            saida.append(Token(tipo, pedaco, linha))
        elif tipo in ('literal', 'cru'):
            saida.append(Token('literal', pedaco, linha))
        linha += pedaco.count('\n')
    return saida


# --- What changes a file -----------------------------------------------------

_SISTEMA = {
    'unlink': 'removes a name', 'unlinkat': 'removes a name', 'rmdir': 'removes a folder',
    'rename': 'renames', 'renameat': 'renames', 'renameat2': 'renames or exchanges',
    'link': 'links', 'linkat': 'links', 'symlink': 'links', 'symlinkat': 'links',
    'write': 'writes', 'pwrite': 'writes', 'pwrite64': 'writes', 'writev': 'writes',
    'pwritev': 'writes', 'pwritev2': 'writes', 'copy_file_range': 'writes', 'sendfile': 'writes',
    'truncate': 'sizes', 'ftruncate': 'sizes', 'ftruncate64': 'sizes', 'fallocate': 'sizes',
    'posix_fallocate': 'sizes',
    'fsync': 'flushes', 'fdatasync': 'flushes', 'syncfs': 'flushes', 'sync': 'flushes',
    'sync_file_range': 'flushes',
    'mkdir': 'makes a folder', 'mkdirat': 'makes a folder', 'mkdtemp': 'makes a folder',
    'mknod': 'makes a file', 'mknodat': 'makes a file', 'mkfifo': 'makes a file',
    'mkstemp': 'makes a file', 'mkostemp': 'makes a file', 'tmpfile': 'makes a file',
    'creat': 'makes a file',
    'chmod': 'sets access bits', 'fchmod': 'sets access bits', 'fchmodat': 'sets access bits',
    'chown': 'sets the owner', 'fchown': 'sets the owner', 'lchown': 'sets the owner',
    'fchownat': 'sets the owner',
    'setxattr': 'sets attributes', 'lsetxattr': 'sets attributes', 'fsetxattr': 'sets attributes',
    'removexattr': 'sets attributes', 'lremovexattr': 'sets attributes',
    'fremovexattr': 'sets attributes',
    'utime': 'sets times', 'utimes': 'sets times', 'futimes': 'sets times', 'futimens': 'sets times',
    'utimensat': 'sets times',
}
_ABERTURAS = {'open', 'open64', 'openat', 'openat64'}
_ABRE_PARA_MUDAR = {'O_CREAT', 'O_TRUNC', 'O_WRONLY', 'O_APPEND', 'O_TMPFILE'}
_QFILE = {
    'remove': 'removes a file', 'rename': 'renames', 'copy': 'makes a file', 'link': 'links',
    'moveToTrash': 'removes a file', 'setPermissions': 'sets access bits', 'resize': 'sizes',
}
_MEMBROS = {
    'rename': 'renames', 'copy': 'makes a file', 'link': 'links', 'moveToTrash': 'removes a file',
    'setPermissions': 'sets access bits', 'mkpath': 'makes a folder', 'mkdir': 'makes a folder',
    'rmdir': 'removes a folder', 'rmpath': 'removes a folder', 'removeRecursively': 'removes a folder',
    'write': 'writes',
}
_FILESYSTEM = {
    'remove': 'removes a file', 'remove_all': 'removes a folder', 'rename': 'renames',
    'copy': 'makes a file', 'copy_file': 'makes a file', 'copy_symlink': 'links',
    'create_directory': 'makes a folder', 'create_directories': 'makes a folder',
    'create_hard_link': 'links', 'create_symlink': 'links', 'create_directory_symlink': 'links',
    'resize_file': 'sizes', 'permissions': 'sets access bits', 'last_write_time': 'sets times',
}
_CLASSES = {
    'QSaveFile': 'makes a file', 'QTemporaryFile': 'makes a file', 'QTemporaryDir': 'makes a folder',
    'QLockFile': 'makes a file', 'ofstream': 'writes', 'fstream': 'writes', 'wofstream': 'writes',
    'wfstream': 'writes', 'basic_ofstream': 'writes', 'basic_fstream': 'writes',
}
_MODOS = {'WriteOnly', 'ReadWrite', 'Append', 'Truncate', 'NewOnly'}
_DISPOSITIVOS = {'QIODevice', 'QIODeviceBase', 'QFile', 'QFileDevice', 'QSaveFile'}
# Words after which a name and its parenthesis are a call, not a declaration.
_NAO_TIPOS = {
    'return', 'co_return', 'co_await', 'throw', 'if', 'while', 'for', 'switch', 'case', 'else', 'do',
    'not', 'and', 'or', 'new', 'delete', 'sizeof', 'decltype', 'noexcept',
}


def argumentos(toks, i):
    """The tokens of the arguments of the call whose '(' is toks[i], split
    at the top-level commas, and the index past its ')'."""
    partes = [[]]
    nivel = 0
    j = i + 1
    while j < len(toks):
        t = toks[j].texto
        if t in '([{' and toks[j].tipo == 'op':
            nivel += 1
        elif t in ')]}' and toks[j].tipo == 'op':
            if nivel == 0:
                break
            nivel -= 1
        elif t == ',' and nivel == 0:
            partes.append([])
            j += 1
            continue
        partes[-1].append(toks[j])
        j += 1
    if partes == [[]]:
        partes = []
    return partes, j + 1


def qualificacao(toks, i):
    """How the name at toks[i] is reached: ('membro', None) after '.' or
    '->'; ('nome', [qualifiers]) otherwise ([''] for the global '::')."""
    if i > 0 and toks[i - 1].texto in ('.', '->'):
        return 'membro', None
    cadeia = []
    j = i - 1
    while j >= 0 and toks[j].texto == '::':
        if j > 0 and toks[j - 1].tipo == 'nome':
            cadeia.insert(0, toks[j - 1].texto)
            j -= 2
        else:
            cadeia.insert(0, '')
            j -= 1
            break
    return 'nome', (cadeia, j)


def e_declaracao(toks, j):
    """Whether the token before a name (at j) makes it a name being
    declared: a type, or a pointer or reference to one."""
    if j < 0:
        return False
    t = toks[j]
    if t.tipo == 'nome':
        return t.texto not in _NAO_TIPOS
    return t.texto in ('*', '&', '>')


def modo_que_escreve(literal):
    m = re.match(r'(?:u8|u|U|L)?"(.*)"$', literal, re.S)
    return bool(m) and any(c in m.group(1) for c in 'wa+')


def achados_em(toks):
    achados = []
    for i, t in enumerate(toks):
        if t.tipo != 'nome':
            continue
        nome = t.texto
        chamada = i + 1 < len(toks) and toks[i + 1].texto == '('
        if nome in _CLASSES:
            achados.append((t.linha, nome, _CLASSES[nome]))
            continue
        if nome in _MODOS and i >= 2 and toks[i - 1].texto == '::' and toks[i - 2].texto in _DISPOSITIVOS:
            achados.append((t.linha, f'{toks[i - 2].texto}::{nome}', 'opens a file to write'))
            continue
        if not chamada:
            continue
        como, quem = qualificacao(toks, i)
        if como == 'membro':
            if nome in _MEMBROS:
                achados.append((t.linha, f'{toks[i - 1].texto}{nome}', _MEMBROS[nome]))
            continue
        cadeia, antes = quem
        args, _ = argumentos(toks, i + 1)
        if cadeia and cadeia[-1] == 'sys':
            continue
        if cadeia and cadeia[-1] == 'QFile':
            if nome in _QFILE:
                achados.append((t.linha, f'QFile::{nome}', _QFILE[nome]))
            continue
        if cadeia and (cadeia[-1] in ('filesystem', 'fs')):
            if nome in _FILESYSTEM:
                achados.append((t.linha, f'{"::".join(cadeia)}::{nome}', _FILESYSTEM[nome]))
            continue
        if cadeia not in ([], [''], ['std']):
            continue
        if not cadeia and e_declaracao(toks, antes):
            continue
        chamado = '::'.join(cadeia + [nome]) if cadeia != [''] else '::' + nome
        if nome in _SISTEMA:
            achados.append((t.linha, chamado, _SISTEMA[nome]))
        elif nome == 'remove' and len(args) == 1:
            achados.append((t.linha, chamado, 'removes a file'))
        elif nome in _ABERTURAS:
            usados = {a.texto for parte in args for a in parte}
            modos = sorted(usados & _ABRE_PARA_MUDAR)
            if modos:
                achados.append((t.linha, chamado, 'opens with ' + '|'.join(modos)))
        elif nome in ('fopen', 'freopen', 'fopen64'):
            if len(args) >= 2 and any(a.tipo == 'literal' and modo_que_escreve(a.texto) for a in args[1]):
                achados.append((t.linha, chamado, 'opens a file to write'))
    return achados


def fontes(pasta):
    extensoes = ('.c', '.cc', '.cpp', '.cxx', '.h', '.hh', '.hpp', '.hxx', '.inc', '.inl', '.ipp', '.tcc')
    for dirpath, dirnames, filenames in os.walk(pasta):
        dirnames.sort()
        for f in sorted(filenames):
            if f.endswith(extensoes):
                yield os.path.join(dirpath, f)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--raiz', required=True)
    ap.add_argument('--pasta', required=True)
    ap.add_argument('--costura', required=True)
    args = ap.parse_args()
    costura = os.path.normpath(os.path.join(args.raiz, args.costura))
    if not os.path.isfile(costura):
        sys.exit(f'No seam at {costura}')
    achados = []
    lidos = 0
    for fonte in fontes(os.path.join(args.raiz, args.pasta)):
        lidos += 1
        if os.path.normpath(fonte) == costura:
            continue
        with open(fonte, encoding='utf-8', errors='replace') as f:
            texto = f.read()
        relativo = os.path.relpath(fonte, args.raiz)
        for linha, chamado, o_que in achados_em(tokens(texto)):
            achados.append(f'{relativo}:{linha}: {chamado}  ({o_que})')
    if lidos == 0:
        sys.exit(f'No source found under {args.pasta} in {args.raiz}')
    if achados:
        print(f'File-changing calls outside the seam ({args.costura}):\n')
        for a in achados:
            print('  ' + a)
        print()
        return 1
    print(f'{lidos} sources under {args.pasta}: every file-changing call in {args.costura}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
