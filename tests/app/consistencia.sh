#!/bin/bash
# End-to-end run of the inconsistency report under Xvfb (needs xvfb-run,
# xdotool and imagemagick): opens a plan, walks to the "Cenários" topic,
# types a percentage that is not a number, waits for the on-the-fly check
# (five seconds after the last change), moves to the previous topic and
# double-clicks a topic of the report to move back there. Screenshots go to
# the output folder.
#   tests/app/consistencia.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.Bak
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA")
{ inicio_roteiro; cat <<ROTEIRO
BRAVENTO_FECHAR_APOS_MS=60000 ./bravento "$PLANO" &
PID=\$!
sleep 6
# "Cenários" is the 41st topic of the UNIVERSAL outline.
for i in \$(seq 1 40); do xdotool mousemove 340 31 click 1; sleep 0.25; done
sleep 1
xdotool key F8; sleep 1
import -window root "$SAIDA/relatorio_ok.png"
xdotool mousemove 500 225 click 1; sleep 0.5        # the first percentage
xdotool key Tab; sleep 0.3
xdotool type --delay 50 "abc"; xdotool key Tab; sleep 0.5
import -window root "$SAIDA/digitado.png"
sleep 6
import -window root "$SAIDA/relatorio_erro.png"
xdotool mousemove 264 31 click 1; sleep 1           # Anterior
xdotool mousemove 420 598 click --repeat 2 1; sleep 2   # a topic of the report
import -window root "$SAIDA/duplo_clique.png"
kill \$PID
wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro
echo "capturas em $SAIDA: relatorio_ok, digitado, relatorio_erro, duplo_clique"
