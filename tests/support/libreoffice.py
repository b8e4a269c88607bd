#!/usr/bin/python3
"""LibreOffice headless, started once and shared by the tests of one build.

    libreoffice.py converte PASTA PRAZO FORMATO SAIDA ARQUIVO...
    libreoffice.py encerra PASTA

"converte" does what "soffice --convert-to FORMATO --outdir SAIDA ARQUIVO..."
does (the same load and store properties, the same filter for the output
name), on a LibreOffice listening on a pipe of its own, with a profile of its
own in PASTA. The first conversion starts it; the later ones, from any test
process, reuse it: starting LibreOffice takes many times longer than a
conversion. One conversion at a time (a lock in PASTA): test programs that
ctest runs side by side wait for each other. A conversion that does not end
within PRAZO seconds (besides the time LibreOffice may take to start) stops
LibreOffice, and the next one starts it again. A guard process stops it
once nothing was converted for a minute, or on "encerra" (ctest's last
test).

Runs on Debian's interpreter, which carries python3-uno. Prints what soffice
prints ("convert A -> B using filter : F") and, on a failure, why; exits
non-zero when any file was not converted.
"""
import fcntl
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import threading
import time
import urllib.parse

OCIOSO = 60  # seconds without a conversion before the guard stops LibreOffice
PARTIDA = 180  # seconds LibreOffice has to start listening

EXPORTA = 0x2  # an export filter
PREFERIDO = 0x10000000  # the preferred filter of its type


def arquivos_de(pasta):
    return {n: os.path.join(pasta, a) for n, a in (
        ("trava", "trava"), ("uso", "uso"), ("guarda", "guarda.pid"), ("soffice", "soffice.pid"),
        ("lingua", "lingua"), ("registro", "registro.txt"), ("conversoes", "conversoes.txt"))}


def nome_do_pipe(pasta):
    return "bravento-" + hashlib.sha1(os.path.realpath(pasta).encode()).hexdigest()[:16]


def lingua():
    """The language LibreOffice takes from its environment, as each
    conversion had it when soffice was started for it."""
    return repr(sorted((k, v) for k, v in os.environ.items() if k in ("LANG", "LANGUAGE") or k.startswith("LC_")))


def pid_de(arquivo):
    try:
        with open(arquivo) as f:
            pid = int(f.read().strip())
        os.kill(pid, 0)
        return pid
    except (OSError, ValueError):
        return None


def escreve(arquivo, texto):
    with open(arquivo + ".novo", "w") as f:
        f.write(texto)
    os.replace(arquivo + ".novo", arquivo)


def remove_se(arquivo, conteudo):
    try:
        with open(arquivo) as f:
            if f.read().strip() == conteudo:
                os.remove(arquivo)
    except OSError:
        pass


def conecta(pasta):
    import uno
    from com.sun.star.connection import NoConnectException

    local = uno.getComponentContext()
    resolvedor = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    try:
        return resolvedor.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % nome_do_pipe(pasta))
    except NoConnectException:
        return None


def para(pasta):
    """Stops the LibreOffice of PASTA, whatever state it is in, and waits for
    its guard to clean up after it."""
    a = arquivos_de(pasta)
    grupo = pid_de(a["soffice"])
    if grupo:
        try:
            os.killpg(grupo, signal.SIGKILL)
        except OSError:
            pass
    for _ in range(100):
        if not pid_de(a["guarda"]):
            return
        time.sleep(0.1)


def guarda(pasta):
    """The guard: starts LibreOffice, stops it when idle or told to."""
    a = arquivos_de(pasta)
    eu = str(os.getpid())
    escreve(a["guarda"], eu)
    perfil = os.path.join(pasta, "perfil")
    temp = os.path.join(pasta, "tmp")
    for d in (perfil, temp):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
    # Folders of its own: the test process that started it removes its own
    # at exit, and LibreOffice outlives it.
    ambiente = dict(os.environ, TMPDIR=temp)
    for v, d in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "dados")):
        ambiente[v] = os.path.join(pasta, "ambiente", d)
        os.makedirs(ambiente[v], exist_ok=True)
    with open(a["uso"], "a"):
        os.utime(a["uso"])
    soffice = subprocess.Popen(
        ["soffice", "-env:UserInstallation=file://" + urllib.parse.quote(perfil),
         "--headless", "--norestore", "--nologo", "--nodefault",
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % nome_do_pipe(pasta)],
        env=ambiente, stdin=subprocess.DEVNULL, start_new_session=True)
    escreve(a["soffice"], str(soffice.pid))

    parar = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: parar.set())
    trava = open(a["trava"], "a")
    while soffice.poll() is None and not parar.wait(0.5):
        try:
            if time.time() - os.path.getmtime(a["uso"]) < OCIOSO:
                continue
            fcntl.flock(trava, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            continue  # a conversion is under way
        if time.time() - os.path.getmtime(a["uso"]) >= OCIOSO:
            break  # stops it holding the lock: no conversion starts meanwhile
        fcntl.flock(trava, fcntl.LOCK_UN)
    if soffice.poll() is None:
        try:
            os.killpg(soffice.pid, signal.SIGTERM)
            soffice.wait(10)
        except (OSError, subprocess.TimeoutExpired):
            pass
    try:
        os.killpg(soffice.pid, signal.SIGKILL)
    except OSError:
        pass
    soffice.wait()
    remove_se(a["soffice"], str(soffice.pid))
    shutil.rmtree(temp, ignore_errors=True)
    remove_se(a["guarda"], eu)


def inicia(pasta):
    """Starts the guard, detached from the caller, and waits for LibreOffice
    to listen. Its component context, or None."""
    a = arquivos_de(pasta)
    escreve(a["lingua"], lingua())
    with open(a["registro"], "w") as registro:
        g = subprocess.Popen([sys.executable, os.path.abspath(__file__), "guarda", pasta],
                             stdin=subprocess.DEVNULL, stdout=registro, stderr=registro, start_new_session=True)
    ate = time.time() + PARTIDA
    while g.poll() is None and time.time() < ate:
        contexto = conecta(pasta)
        if contexto is not None:
            return contexto
        time.sleep(0.1)
    print("LibreOffice não começou a escutar em %d s (%s)" % (PARTIDA, a["registro"]))
    para(pasta)
    return None


def propriedades(estrutura="com.sun.star.beans.PropertyValue", **valores):
    import uno

    r = []
    for nome, valor in valores.items():
        p = uno.createUnoStruct(estrutura)
        p.Name, p.Value = nome, valor
        r.append(p)
    return tuple(r)


def filtro_para(contexto, documento, url_saida):
    """The export filter soffice picks for an output name: the one for the
    document's kind of the type the name's extension says."""
    smgr = contexto.ServiceManager
    tipo = smgr.createInstanceWithContext("com.sun.star.document.TypeDetection", contexto).queryTypeByURL(url_saida)
    servico = {p.Name: p.Value for p in documento.getArgs()}.get("DocumentService", "")
    filtros = smgr.createInstanceWithContext("com.sun.star.document.FilterFactory", contexto)
    escolhido = None
    consulta = filtros.createSubSetEnumerationByProperties(
        propriedades(Type=tipo, DocumentService=servico, estrutura="com.sun.star.beans.NamedValue"))
    while consulta.hasMoreElements():
        p = {x.Name: x.Value for x in consulta.nextElement()}
        if not p.get("Flags", 0) & EXPORTA:
            continue
        if escolhido is None or p.get("Flags", 0) & PREFERIDO:
            escolhido = p.get("Name")
    return escolhido


def converte_um(contexto, desktop, arquivo, formato, saida):
    import uno

    extensao, _, filtro = formato.partition(":")
    nome, _, opcoes = filtro.partition(":")
    entrada = os.path.abspath(arquivo)
    destino = os.path.join(os.path.abspath(saida), os.path.splitext(os.path.basename(entrada))[0] + "." + extensao)
    from com.sun.star.io import IOException
    from com.sun.star.lang import IllegalArgumentException

    # As soffice opens what it converts: a new hidden, read-only view, with
    # no question asked.
    try:
        doc = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(entrada), "_blank", 0,
            propriedades(Referer="private:OpenEvent", ReadOnly=True, OpenNewView=True, Hidden=True, Silent=True))
    except (IllegalArgumentException, IOException):
        doc = None
    if doc is None:
        print("Error: source file could not be loaded: " + entrada)
        return False
    try:
        url = uno.systemPathToFileUrl(destino)
        if not nome:
            nome = filtro_para(contexto, doc, url)
            if not nome:
                print("Error: no export filter for " + destino)
                return False
        print("convert %s -> %s using filter : %s" % (entrada, destino, filtro or nome))
        gravar = {"Overwrite": True, "FilterName": nome}
        if opcoes:
            gravar["FilterOptions"] = opcoes
        doc.storeToURL(url, propriedades(**gravar))
        return True
    except Exception as e:  # LibreOffice's own exceptions
        print("Error: %s (%s)" % (destino, getattr(e, "Message", "") or e))
        return False
    finally:
        try:
            doc.close(True)
        except Exception:  # a veto only leaves the hidden view open
            pass


def converte(pasta, prazo, formato, saida, arquivos):
    os.makedirs(pasta, exist_ok=True)
    a = arquivos_de(pasta)
    trava = open(a["trava"], "a")
    pediu = time.time()
    fcntl.flock(trava, fcntl.LOCK_EX)
    travou = time.time()

    estourado = threading.Event()

    def estourou():
        estourado.set()
        print("LibreOffice não terminou em %d s" % (time.time() - travou), flush=True)
        para(pasta)
        os._exit(2)

    # The deadline counts from the lock: a start, then the conversion.
    relogio = threading.Timer(PARTIDA + prazo, estourou)
    relogio.daemon = True
    relogio.start()
    try:
        contexto = None
        try:
            with open(a["lingua"]) as f:
                mesma_lingua = f.read() == lingua()
        except OSError:
            mesma_lingua = False
        if pid_de(a["guarda"]) and mesma_lingua:
            contexto = conecta(pasta)
        if contexto is None:
            para(pasta)
            contexto = inicia(pasta)
            if contexto is None:
                return 1
        comecou = time.time()
        desktop = contexto.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", contexto)
        ok = all([converte_um(contexto, desktop, arquivo, formato, saida) for arquivo in arquivos])
    except Exception as e:  # LibreOffice went away (it crashed, or the deadline stopped it)
        if estourado.is_set():
            time.sleep(PARTIDA)  # the deadline ends the process
        print("LibreOffice parou: %s" % (getattr(e, "Message", "") or e))
        para(pasta)
        return 1
    relogio.cancel()
    with open(a["uso"], "a"):
        os.utime(a["uso"])
    fim = time.time()
    with open(a["conversoes"], "a") as f:
        f.write("%.3f espera %.2f partida %.2f conversao %.2f %s %s\n" % (
            pediu, travou - pediu, comecou - travou, fim - comecou, formato, " ".join(arquivos)))
    return 0 if ok else 1


def encerra(pasta):
    a = arquivos_de(pasta)
    g = pid_de(a["guarda"])
    if g:
        os.kill(g, signal.SIGTERM)
        for _ in range(200):
            if not pid_de(a["guarda"]):
                break
            time.sleep(0.1)
    para(pasta)
    return 0


def main(args):
    if len(args) >= 6 and args[0] == "converte":
        return converte(args[1], int(args[2]), args[3], args[4], args[5:])
    if len(args) == 2 and args[0] == "encerra":
        return encerra(args[1])
    if len(args) == 2 and args[0] == "guarda":
        guarda(args[1])
        return 0
    print(__doc__.split("\n\n")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    codigo = main(sys.argv[1:])
    # Out at once, without the interpreter's teardown: with the UNO bridge's
    # threads still alive, that teardown can crash the process after every
    # file was converted, and the test would take it for a failed conversion.
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(codigo)
