#!/bin/bash
# End-to-end run of the topic commands in the real program under Xvfb (needs
# xvfb-run, xdotool and imagemagick): opens a plan, renames its first topic
# through Ferramentas > Alterar Título do Tópico, inserts a picture through
# Ferramentas > Inserir Figura..., turns learning mode on and off with F10,
# shows the expert-opinion pane, moves the plan to the "SIMPLIFICADO"
# template through Ferramentas > Trocar Roteiro... and saves; then checks the
# plan file. Screenshots of every step go to the output folder.
#   tests/app/comandos_topico.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.Bak "$SAIDA"/*.png
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA")
convert -size 160x60 gradient:'#1F4E79-#2E8B57' "$SAIDA/logo.png"
{ inicio_roteiro; cat <<ROTEIRO
BRAVENTO_FECHAR_APOS_MS=90000 ./bravento "$PLANO" &
PID=\$!
sleep 1
import -window root "$SAIDA/01-abertura.png"
sleep 7
import -window root "$SAIDA/02-plano.png"
xdotool mousemove 700 250 click 1; sleep 1
xdotool key alt+f; sleep 1
import -window root "$SAIDA/03-menu-ferramentas.png"
xdotool key t; sleep 2                              # Alterar Título do Tópico
import -window root "$SAIDA/04-titulo.png"
xdotool key ctrl+a; xdotool type --delay 30 "Resumo da padaria"
xdotool key Return; sleep 2
import -window root "$SAIDA/05-titulo-navegador.png"
xdotool mousemove 700 250 click 1; sleep 1
xdotool key alt+f; sleep 1; xdotool key f; sleep 3  # Inserir Figura...
import -window root "$SAIDA/06-dialogo-figura.png"
xdotool key ctrl+a; xdotool type --delay 20 "$SAIDA/logo.png"
xdotool key Return; sleep 2
import -window root "$SAIDA/07-figura.png"
xdotool mousemove 700 400 click 1; sleep 1          # the window takes the keys again
xdotool key F10; sleep 2
import -window root "$SAIDA/08-aprendizado.png"
xdotool mousemove 120 96 click 1; sleep 2           # the next topic: the pane follows it
import -window root "$SAIDA/08b-aprendizado-segue.png"
xdotool mousemove 700 400 click 1; sleep 1
xdotool key F10; sleep 2
import -window root "$SAIDA/09-edicao.png"
xdotool mousemove 100 78 click 1; sleep 2            # back to the executive summary
xdotool key F6; sleep 2
xdotool mousemove 445 732 click 1; sleep 1          # the "Opinião dos Especialistas" tab
import -window root "$SAIDA/10-opinioes.png"
xdotool mousemove 700 400 click 1; sleep 1
xdotool key ctrl+b; sleep 2
xdotool key alt+f; sleep 1; xdotool key r; sleep 2  # Trocar Roteiro...
import -window root "$SAIDA/11-troca.png"
xdotool mousemove 712 345 click 1; sleep 2               # "..."
import -window root "$SAIDA/12-wizard.png"
xdotool mousemove 242 78 click 1; sleep 1               # APE
xdotool mousemove 633 540 click 1; sleep 2              # OK in the template choice
import -window root "$SAIDA/13-troca-escolhida.png"
xdotool mousemove 623 422 click 1; sleep 8               # OK in Troca de Roteiro
import -window root "$SAIDA/14-simplificado.png"
xdotool key ctrl+b; sleep 3
kill \$PID
wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro
python3 - "$PLANO" <<'VERIFICA'
import sqlite3, sys
bd = sqlite3.connect(sys.argv[1])
modelo = bd.execute("select ModNom from Plano").fetchone()[0]
titulos = [r[0] for r in bd.execute("select InfTopTit from Informacao where InfTopTit is not null")]
textos = [r[0] or "" for r in bd.execute("select infval from Informacao")]
print("roteiro:", modelo, "| títulos próprios:", titulos)
assert "Resumo da padaria" in titulos, "título próprio ausente"
assert any("\\pict" in t for t in textos), "figura ausente do texto gravado"
assert modelo == "SIMPLIFICADO", "o roteiro não foi trocado"
print("ok: título, figura e troca de roteiro estão no arquivo do plano")
VERIFICA
