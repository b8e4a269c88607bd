#!/bin/bash
# End-to-end run of the spell check in the real program under Xvfb (needs
# xvfb-run, xdotool and imagemagick): makes a plan, types a sentence with two
# misspelt words in the first topic, runs Ferramentas > Verificar Ortografia,
# answers "A&lterar" to both words and checks the corrected text in the plan
# file after saving; screenshots of the dialog and the end message go to the
# output folder.
#   tests/app/ortografia.sh <build folder> <output folder>
set -euo pipefail
BUILD=$(realpath "${1:?build folder}")
SAIDA=$(realpath -m "${2:?output folder}")
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.Bak
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA")
cat > "$SAIDA/roteiro.sh" <<ROTEIRO
#!/bin/bash
mkdir -p "$SAIDA/runtime"; chmod 700 "$SAIDA/runtime"
export XDG_RUNTIME_DIR="$SAIDA/runtime" XDG_CONFIG_HOME="$SAIDA/config" XDG_DATA_HOME="$SAIDA/data"
cd "$BUILD/programa"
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
chmod +x "$SAIDA/roteiro.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$SAIDA/roteiro.sh"
python3 - "$PLANO" <<'VERIFICA'
import sqlite3, sys
bd = sqlite3.connect(sys.argv[1])
textos = [r[0] or "" for r in bd.execute("select infval from Informacao")]
assert any("gostosos todo dia" in t for t in textos), "texto corrigido ausente"
print("ok: o texto corrigido está no arquivo do plano")
VERIFICA
