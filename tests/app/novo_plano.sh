#!/bin/bash
# End-to-end run of the real program under Xvfb (needs xvfb-run, xdotool and
# imagemagick): starts with no plan, creates a "UNIVERSAL" plan from the
# start page's button and the properties dialog, closes it, creates a
# "SIMPLIFICADO" plan through Arquivo > Novo, the template wizard and the
# dialog, and checks both plan files; screenshots of the wizard, of each tab
# of the dialog and of each new plan go to the output folder.
#   tests/app/novo_plano.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
rm -rf "$SAIDA"
mkdir -p "$SAIDA/casa"
{ inicio_roteiro; cat <<ROTEIRO
export HOME="$SAIDA/casa"
BRAVENTO_FECHAR_APOS_MS=40000 ./bravento &
PID=\$!
sleep 5
import -window root "$SAIDA/01-inicio.png"
xdotool mousemove 850 174 click 1; sleep 2           # "Plano de Negócio"
import -window root "$SAIDA/02-dialogo-geral.png"
xdotool mousemove 321 44 click 1; sleep 1            # "Informações Adicionais"
import -window root "$SAIDA/03-dialogo-informacoes.png"
xdotool mousemove 472 44 click 1; sleep 1            # "Controle de Acesso"
import -window root "$SAIDA/04-dialogo-acesso.png"
xdotool mousemove 696 646 click 1; sleep 4           # OK
import -window root "$SAIDA/05-plano-universal.png"
xdotool mousemove 32 8 click 1; sleep 1; xdotool key f; sleep 2     # Arquivo > Fechar
xdotool mousemove 32 8 click 1; sleep 1; xdotool key n; sleep 2     # Arquivo > Novo...
xdotool mousemove 252 119 click 1; sleep 1           # "APE - Apresentação Preliminar..."
import -window root "$SAIDA/06-assistente.png"
xdotool mousemove 644 581 click 1; sleep 2           # OK
xdotool mousemove 530 125 click 1; xdotool key ctrl+a
xdotool type --delay 30 "Simplificado.plnx"
import -window root "$SAIDA/07-dialogo-simplificado.png"
xdotool mousemove 696 646 click 1; sleep 4           # OK
import -window root "$SAIDA/08-plano-simplificado.png"
wait \$PID
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro
python3 - "$SAIDA/casa" <<'VERIFICA'
import glob, os, sqlite3, sys
planos = {}
for caminho in glob.glob(os.path.join(sys.argv[1], "**", "*.plnx"), recursive=True):
    with sqlite3.connect(caminho) as bd:
        planos[os.path.basename(caminho)] = bd.execute("select modnom, PlnSig from Plano").fetchone()
assert planos.get("NovoProjeto.plnx", (None,))[0] == "UNIVERSAL", planos
assert planos.get("Simplificado.plnx", (None,))[0] == "SIMPLIFICADO", planos
print("ok: os dois planos foram criados:", planos)
VERIFICA
