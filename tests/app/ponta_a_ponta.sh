#!/bin/bash
# End-to-end run of the real program under Xvfb (needs xvfb-run, xdotool and
# imagemagick): makes a plan, opens it from the command line, walks to a text
# topic, types formatted text, saves with Ctrl+B, closes, opens it again and
# checks that the text is in the file; screenshots go to the output folder.
#   tests/app/ponta_a_ponta.sh <build folder> <output folder>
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
BRAVENTO_FECHAR_APOS_MS=25000 ./bravento "$PLANO" &
PID=\$!
sleep 6
import -window root "$SAIDA/navegador.png"
xdotool mousemove 113 118 click 1; sleep 2          # "Missão, Visão e Valores"
xdotool mousemove 600 200 click 1; sleep 1
xdotool type --delay 30 "Nossa padaria produz paes artesanais "
xdotool key ctrl+n; xdotool type --delay 30 "todos os dias"; xdotool key ctrl+n
sleep 1; xdotool key ctrl+b; sleep 2
import -window root "$SAIDA/texto.png"
xdotool mousemove 136 664 click 1; sleep 3          # "Projeção dos Resultados"
import -window root "$SAIDA/planilha.png"
wait \$PID                                          # the window closes itself
BRAVENTO_FECHAR_APOS_MS=12000 ./bravento "$PLANO" &
PID=\$!
sleep 6
xdotool mousemove 113 118 click 1; sleep 2
import -window root "$SAIDA/reaberto.png"
wait \$PID
ROTEIRO
chmod +x "$SAIDA/roteiro.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$SAIDA/roteiro.sh"
python3 - "$PLANO" <<'VERIFICA'
import sqlite3, sys
bd = sqlite3.connect(sys.argv[1])
textos = [r[0] or "" for r in bd.execute("select infval from Informacao")]
assert any("todos os dias" in t for t in textos), "texto digitado ausente"
print("ok: o texto digitado está no arquivo do plano")
VERIFICA
