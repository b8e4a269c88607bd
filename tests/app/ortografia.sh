#!/bin/bash
# End-to-end run of the spell check in the real program under Xvfb (needs
# xvfb-run, xdotool and imagemagick): makes a plan, types a sentence with two
# misspelt words in the first topic, runs Ferramentas > Verificar Ortografia,
# answers "A&lterar" to both words and checks the corrected text in the plan
# file after saving; screenshots of the dialog and the end message go to the
# output folder.
#   tests/app/ortografia.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.Bak
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA")
{ inicio_roteiro; cat <<ROTEIRO
BRAVENTO_FECHAR_APOS_MS=60000 ./bravento "$PLANO" &
PID=\$!
sleep 7
xdotool mousemove 600 200 click 1; sleep 1
xdotool type --delay 30 "Nossa padaria vende paes muito gostozos todo dia."
xdotool mousemove 205 8 click 1; sleep 1            # Ferramentas
xdotool mousemove 250 30 click 1; sleep 3           # Verificar Ortografia
import -window root "$SAIDA/corretor.png"
xdotool key Return; sleep 2                         # Alterar (the default)
import -window root "$SAIDA/corretor2.png"
xdotool key Return; sleep 2
import -window root "$SAIDA/fim.png"
xdotool key Return; sleep 1                         # the end message
xdotool mousemove 600 300 click 1; sleep 1
xdotool key ctrl+b; sleep 3
kill \$PID
wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro
confere_texto "$PLANO" "gostosos todo dia" "o texto corrigido está no arquivo do plano"
