#!/bin/bash
# End-to-end run of the real program under Xvfb (needs xvfb-run, xdotool and
# imagemagick): makes a plan, opens it from the command line by its name in
# the folder the program is started from, types formatted text and drags a
# table in the first topic, walks every topic with "Próximo",
# saves with Ctrl+B, closes, reopens it from the start page's recent list and
# checks that the text and the table are in the file; screenshots go to the
# output folder.
#   tests/app/ponta_a_ponta.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.Bak
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA")
{ inicio_roteiro; cat <<ROTEIRO
# Started from the plan's folder, the plan named without its folder.
cd "\$(dirname "$PLANO")"
BRAVENTO_FECHAR_APOS_MS=80000 "$BUILD/programa/bravento" "\$(basename "$PLANO")" &
PID=\$!
sleep 6
import -window root "$SAIDA/navegador.png"
# The first topic, "Sumário Executivo", is a text topic: formatted text and
# a 2 x 3 table from the toolbar's table picker.
xdotool mousemove 600 200 click 1; sleep 1
xdotool type --delay 30 "Nossa padaria produz paes artesanais "
xdotool key ctrl+n; xdotool type --delay 30 "todos os dias"; xdotool key ctrl+n
xdotool key Return
xdotool mousemove 1018 31 click 1; sleep 1          # the toolbar's overflow
xdotool mousemove 623 53 click 1; sleep 1           # the table button's picker
# 2 rows, 3 columns: a drag from the first cell (a click alone inserts nothing)
xdotool mousemove 605 79 mousedown 1; sleep 0.3
xdotool mousemove 625 89; sleep 0.3
xdotool mousemove 645 99; sleep 0.3
xdotool mouseup 1; sleep 1
xdotool type --delay 30 "Pao frances"
sleep 1
import -window root "$SAIDA/texto.png"
# Every topic, one "Próximo" at a time (the button turns off on the last).
# Topic 32 is a data-entry topic, 43 the first spreadsheet topic.
for i in \$(seq 1 75); do
    xdotool mousemove 340 31 click 1; sleep 0.25
    [ \$i = 31 ] && { sleep 1; import -window root "$SAIDA/entrada.png"; }
    [ \$i = 42 ] && { sleep 1; import -window root "$SAIDA/planilha.png"; }
done
import -window root "$SAIDA/ultimo.png"
xdotool key ctrl+b; sleep 2
xdotool mousemove 32 8 click 1; sleep 1; xdotool key f; sleep 3   # Arquivo > Fechar
import -window root "$SAIDA/inicio.png"
xdotool mousemove 850 317 click 1; sleep 4          # the first recent plan
import -window root "$SAIDA/reaberto.png"
kill \$PID
wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro
python3 - "$PLANO" <<'VERIFICA'
import sqlite3, sys
bd = sqlite3.connect(sys.argv[1])
textos = [r[0] or "" for r in bd.execute("select infval from Informacao")]
assert any("todos os dias" in t for t in textos), "texto digitado ausente"
assert any("todos os dias" in t and "\\cellx" in t and "Pao frances" in t for t in textos), "tabela ausente"
print("ok: o texto e a tabela digitados estão no arquivo do plano")
VERIFICA
