#!/bin/bash
# Remakes the screenshots of the user guide (imagens/*.png) from the real
# program under Xvfb (needs xvfb-run, xdotool and imagemagick): the start
# page, the template choice, the properties dialog, a new SIMPLIFICADO plan
# with a text topic typed from the outline's example, the spelling dialog and
# a spreadsheet topic, the learning mode and the expert opinions. Run it
# after a change that the guide's pictures show:
#   data/ajuda/documentacao/capturar_telas.sh <build folder> [work folder]
# The pictures are written beside this script, reduced to 256 colours.
# The two data-entry pictures (entrada-de-dados.png, inconsistencias.png)
# come from tests/app/telas_padaria.sh at 1024x768 (its products screen and
# its report), reduced the same way: convert in.png -colors 256 PNG8:out.png
set -euo pipefail
AQUI=$(dirname "$(realpath "$0")")
TRABALHO=${2:-$(mktemp -d /tmp/capturas-XXXXXX)}
source "$AQUI/../../../tests/app/comum_xvfb.sh" "$1" "$TRABALHO"
rm -rf "$SAIDA"
mkdir -p "$SAIDA/casa"
# A dialog alone (the focused window), the main window (1024 x 768 at the
# top-left corner, without a window manager) or the whole screen.
{ inicio_roteiro; cat <<ROTEIRO
export HOME="$SAIDA/casa"
janela() { import -window "\$(xdotool getwindowfocus)" "$SAIDA/\$1.png"; }
tela() { import -window root "$SAIDA/\$1.png"; }
principal() { import -window root -crop 1024x768+0+0 +repage "$SAIDA/\$1.png"; }
BRAVENTO_FECHAR_APOS_MS=150000 ./bravento &
PID=\$!
sleep 6
principal pagina-inicial
xdotool mousemove 32 8 click 1; sleep 1; xdotool key n; sleep 2     # Arquivo > Novo...
xdotool mousemove 252 119 click 1; sleep 1           # Apresentação Preliminar
janela assistente
xdotool mousemove 644 581 click 1; sleep 2           # OK
xdotool mousemove 530 125 click 1; xdotool key ctrl+a
xdotool type --delay 20 "Sabor de Casa.plnx"
sleep 1
janela propriedades
xdotool mousemove 696 646 click 1; sleep 5           # OK: the plan opens on its first topic
principal janela-principal
xdotool mousemove 600 200 click 1; sleep 1
# Plain letters only: accented ones typed through xdotool are sometimes lost.
xdotool type --delay 40 "A Sabor de Casa Marmitaria vai produzir e entregar marmitas caseiras, feitas todos os dias com ingredientes frescos, para quem trabalha ou mora na zona sul de Londrina."
xdotool key Return
xdotool type --delay 40 "A empresa nasce de um MEI com seis anos de vendas e mais de 180 clientes ativos."
sleep 2
principal texto
# "Projeção dos Resultados" in the navigator, then back to the first topic.
xdotool mousemove 160 564 click 1; sleep 4
principal planilha
xdotool mousemove 110 78 click 1; sleep 3
xdotool mousemove 205 8 click 1; sleep 2            # Ferramentas
xdotool mousemove 250 30 click 1                    # Verificar Ortografia
CORRETOR=\$(xdotool search --sync --onlyvisible --name "Corretor Ortográfico" | head -1)
sleep 2
import -window "\$CORRETOR" "$SAIDA/ortografia.png"
xdotool mousemove --window "\$CORRETOR" 360 275 click 1; sleep 2
# The learning mode (F10) and the expert opinions (F6) of the first topic.
xdotool mousemove 600 200 click 1; sleep 1; xdotool key F10; sleep 3
principal aprendizado
xdotool mousemove 600 200 click 1; sleep 1; xdotool key F10; sleep 2
xdotool mousemove 444 731 click 1; sleep 2          # the "Opinião dos Especialistas" tab
principal especialistas
kill \$PID
wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro
for f in pagina-inicial assistente propriedades janela-principal texto ortografia planilha aprendizado especialistas; do
    convert "$SAIDA/$f.png" -strip +dither -colors 256 "PNG8:$AQUI/imagens/$f.png"
done
echo "capturas em $AQUI/imagens"
