#!/usr/bin/python3
"""Full recalculation of a workbook in LibreOffice beside our own.

Run by hand (not part of ctest). LibreOffice (soffice) and its Python
bridge are needed: on Debian, apt-get install libreoffice-calc-nogui
python3-uno; the bridge belongs to the system Python, /usr/bin/python3.

1. The worked example's detailed workbook as .xlsx (written by our
   exporter, formulas kept) and the results of its formulas:

     build/bench/bench_pastas_modelo --soma \\
         --xlsx=/tmp/detalhado.xlsx --valores=/tmp/detalhado.tsv

2. Both recalculations, pinned to the same cores, in alternating rounds
   (LibreOffice, ours, LibreOffice, ours...):

     taskset -c 6,7 /usr/bin/python3 bench/workbooks/recalculo_libreoffice.py \\
         /tmp/detalhado.xlsx --valores /tmp/detalhado.tsv \\
         --nosso build/bench/bench_pastas_modelo --rodadas 5

   Each round times --vezes calls of calculateAll() in LibreOffice and
   --repeticoes repetitions of RecalculoCompleto/detalhado in ours. The
   script prints the median and the spread of each and their ratio, by the
   clock and by CPU time (every thread of soffice; the benchmark's own), as
   other processes on the same cores stretch the clock. --nosso may be given
   twice (the build before a change and the one after) to time both in the
   same rounds. With --valores it first checks that LibreOffice computes the
   results ours computed. Without --nosso it times LibreOffice alone.
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import uno  # noqa: F401  (python3-uno: sets up the bridge)
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def propriedade(nome, valor):
    p = PropertyValue()
    p.Name = nome
    p.Value = valor
    return p


class LibreOffice:
    """A headless soffice of our own, on a private profile, over a pipe."""

    def __init__(self):
        self.pasta = tempfile.TemporaryDirectory(prefix="recalculo-lo-")
        self.cano = "recalculo%d" % os.getpid()
        perfil = uno.systemPathToFileUrl(os.path.join(self.pasta.name, "perfil"))
        self.processo = subprocess.Popen(
            ["soffice", "-env:UserInstallation=" + perfil, "--headless", "--invisible",
             "--norestore", "--nologo", "--nodefault",
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.cano],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        local = uno.getComponentContext()
        resolvedor = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        prazo = time.monotonic() + 60
        while True:
            try:
                contexto = resolvedor.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.cano)
                break
            except NoConnectException:
                if time.monotonic() > prazo or self.processo.poll() is not None:
                    self.fecha()
                    raise SystemExit("LibreOffice não respondeu")
                time.sleep(0.2)
        self.desktop = contexto.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", contexto)

    def abre(self, caminho):
        url = uno.systemPathToFileUrl(os.path.abspath(caminho))
        return self.desktop.loadComponentFromURL(url, "_blank", 0, (propriedade("Hidden", True),))

    def fecha(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.processo.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.processo.pid, signal.SIGKILL)
            self.processo.wait()
        self.pasta.cleanup()


def confere(documento, valores):
    """Compares LibreOffice's results with ours, one formula a line."""
    folhas = documento.Sheets
    iguais, diferentes = 0, []
    with open(valores, encoding="utf-8") as f:
        for linha in f:
            folha, endereco, nosso = linha.rstrip("\n").split("\t", 2)
            celula = folhas.getByIndex(int(folha) - 1).getCellRangeByName(endereco)
            if celula.getError():
                deles = "#erro"
                igual = nosso.startswith("#")
            elif nosso.startswith('"'):
                deles = celula.getString()
                igual = deles == nosso[1:]
            elif nosso in ("TRUE", "FALSE"):
                deles = celula.getValue()
                igual = deles == (1.0 if nosso == "TRUE" else 0.0)
            elif nosso.startswith("#"):
                deles = celula.getString()
                igual = False
            else:
                deles = celula.getValue()
                igual = abs(deles - float(nosso)) <= 1e-6 * max(1.0, abs(float(nosso)))
            if igual:
                iguais += 1
            else:
                diferentes.append((folha, endereco, nosso, deles))
    print("resultados iguais aos nossos: %d de %d" % (iguais, iguais + len(diferentes)))
    for d in diferentes[:20]:
        print("  folha %s %s: nosso %s, LibreOffice %r" % d)


def nossos_tempos(programa, repeticoes):
    """Repetitions of RecalculoCompleto/detalhado: (real, CPU) in milliseconds."""
    saida = subprocess.run(
        [programa, "--benchmark_filter=^RecalculoCompleto/detalhado$",
         "--benchmark_repetitions=%d" % repeticoes, "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    corridas = json.loads(saida)["benchmarks"]
    return [(c["real_time"], c["cpu_time"]) for c in corridas if c.get("run_type") == "iteration"]


def descendentes(pid):
    """pid and every process under it (soffice runs soffice.bin as a child)."""
    todos, fila = [], [pid]
    while fila:
        p = fila.pop()
        todos.append(p)
        try:
            for t in os.listdir("/proc/%d/task" % p):
                with open("/proc/%d/task/%s/children" % (p, t)) as f:
                    fila += [int(x) for x in f.read().split()]
        except OSError:
            pass
    return todos


def cpu_ms(pids):
    """CPU time (user + system, every thread) of the processes, in milliseconds."""
    total = 0
    for p in pids:
        try:
            with open("/proc/%d/stat" % p) as f:
                campos = f.read().rsplit(")", 1)[1].split()
            total += int(campos[11]) + int(campos[12])
        except OSError:
            pass
    return total * 1000.0 / os.sysconf("SC_CLK_TCK")


def resumo(nome, tempos):
    q = statistics.quantiles(tempos, n=4) if len(tempos) > 1 else [tempos[0]] * 3
    print("%-12s mediana %9.3f ms  quartis %9.3f .. %9.3f  mín %9.3f  máx %9.3f  (%d)"
          % (nome, statistics.median(tempos), q[0], q[2], min(tempos), max(tempos), len(tempos)))


def main():
    a = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    a.add_argument("xlsx")
    a.add_argument("--vezes", type=int, default=10, help="calculateAll() por rodada")
    a.add_argument("--rodadas", type=int, default=3)
    a.add_argument("--valores", help="resultados das nossas fórmulas (--valores= do bench)")
    a.add_argument("--nosso", action="append", default=[],
                   help="bench_pastas_modelo, para rodadas alternadas (pode repetir: antes, depois)")
    a.add_argument("--repeticoes", type=int, default=5, help="repetições do nosso por rodada")
    args = a.parse_args()
    if hasattr(os, "sched_getaffinity"):
        print("núcleos:", sorted(os.sched_getaffinity(0)))

    lo = LibreOffice()
    try:
        documento = lo.abre(args.xlsx)
        if documento is None:
            raise SystemExit("LibreOffice não abriu " + args.xlsx)
        documento.calculateAll()  # the first one builds what later ones reuse
        if args.valores:
            confere(documento, args.valores)
        deles, deles_cpu = [], []
        nossos = {n: [] for n in args.nosso}
        pids = descendentes(lo.processo.pid)
        for rodada in range(args.rodadas):
            c = cpu_ms(pids)
            for _ in range(args.vezes):
                t = time.perf_counter()
                documento.calculateAll()
                deles.append((time.perf_counter() - t) * 1000)
            deles_cpu.append((cpu_ms(pids) - c) / args.vezes)
            linha = "rodada %d: LibreOffice %.3f ms" % (rodada + 1, statistics.median(deles[-args.vezes:]))
            for n in args.nosso:
                nossos[n] += nossos_tempos(n, args.repeticoes)
                linha += ", %s %.3f ms" % (n, statistics.median(x for x, _ in nossos[n][-args.repeticoes:]))
            print(linha, flush=True)
        documento.close(True)
    finally:
        lo.fecha()
    # Other processes on the same cores stretch the clock; CPU time (every
    # thread of soffice, the benchmark's own thread) is told beside it.
    resumo("LibreOffice", deles)
    resumo("  CPU", deles_cpu)
    for n, tempos in nossos.items():
        print(n)
        resumo("nosso", [x for x, _ in tempos])
        resumo("  CPU", [y for _, y in tempos])
        print("LibreOffice / nosso: %.1f vezes (relógio), %.1f vezes (CPU)" % (
            statistics.median(deles) / statistics.median(x for x, _ in tempos),
            statistics.median(deles_cpu) / statistics.median(y for _, y in tempos)))


if __name__ == "__main__":
    sys.exit(main())
