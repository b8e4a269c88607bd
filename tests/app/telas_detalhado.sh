#!/bin/bash
# End-to-end run of the detailed family's people and fixed-cost screens in
# the real program under Xvfb (needs xvfb-run, xdotool and imagemagick): on
# a new "UNIVERSAL" plan, types four roles, the charges, food and transport
# ("Equipe Própria"), one contract ("Serviços de Terceiros"), two partners
# ("Remuneração dos Sócios") and three fixed costs ("Custos Fixos"), each in
# constant mode, saves with Ctrl+B, closes, opens the plan again and
# photographs every page of the four screens and "Projeção dos Resultados".
#   tests/app/telas_detalhado.sh <build folder> <output folder> [WxH]
# The screen defaults to 1024x768; the clicks only use the top-left corner of
# the window, so they hold on larger screens too.
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
TELA=${3:-1024x768}
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.Bak "$SAIDA"/*.png
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA")
{ inicio_roteiro; cat <<ROTEIRO
foto() { sleep 1; import -window root "$SAIDA/\$1.png"; }
clica() { xdotool mousemove \$1 \$2 click 1; sleep 0.4; }
# Types into the grid cell at x, y and confirms it.
celula() { clica \$1 \$2; xdotool type --delay 20 "\$3"; xdotool key Return; sleep 0.3; }
# Types a row of cells from the one at x, y rightwards (Tab between them).
linha() {
    [ \$1 = 0 ] || clica \$1 \$2; shift 2
    for v in "\$@"; do xdotool type --delay 15 "\$v"; xdotool key Tab; sleep 0.1; done
    sleep 0.3
}
topico() { clica 110 \$1; sleep 3; }         # a topic of the navigator

# The window fills the screen (there is no window manager to maximise it).
enche_tela() {
    local w; w=\$(xdotool search --sync --onlyvisible --name "Bravento" | head -1)
    xdotool windowmove \$w 0 0 windowsize \$w ${TELA%x*} ${TELA#*x}; sleep 2
}

BRAVENTO_FECHAR_APOS_MS=120000 ./bravento "$PLANO" &
PID=\$!
sleep 7; enche_tela

# --- Equipe Própria
topico 654
# Each row from its name, Tab to the next column: the names column is wider
# on a wider screen.
linha 430 173 "Gerente" "1" "6000"
linha 430 191 "Vendedor" "2" "2500"
linha 430 209 "Padeiro" "2" "2200"
linha 430 227 "Auxiliar" "1" "1600"
foto 01-equipe
clica 371 63; clica 298 120                    # "Valores", CONSTANTES
foto 02-equipe-valores
clica 542 63                                   # "Encargos e Outras Despesas com Pessoal"
xdotool mousemove 935 121 click --repeat 3 1; xdotool type --delay 20 "35,5"; xdotool key Tab; sleep 0.5
linha 543 241 400 400 400 400 400 400 400 400 400 400 400 400
# Transport: the grid has scrolled sideways, so down and back to "Mês 1".
xdotool key Down; for i in \$(seq 1 12); do xdotool key Left; done
linha 0 0 300 300 300 300 300 300 300 300 300 300 300 300
foto 03-equipe-encargos

# --- Serviços de Terceiros
topico 672
linha 422 159 "Contabilidade" "1" "800"
foto 04-terceiros
clica 382 63; clica 298 120
foto 05-terceiros-valores

# --- Remuneração dos Sócios
topico 690
celula 465 159 "Sócio A"; celula 686 159 "3000"
celula 465 177 "Sócio B"; celula 686 177 "2000"
foto 06-socios
clica 480 63; clica 298 120
foto 07-socios-valores

# --- Custos Fixos
topico 708
celula 645 229 "450"; celula 645 247 "2500"; celula 645 283 "150"
foto 08-custos
clica 433 63; clica 298 120
foto 09-custos-valores
clica 509 63
foto 10-custos-avancado

xdotool key ctrl+b; sleep 2
foto 11-salvo
kill \$PID; wait \$PID || true

# --- the plan opened again
BRAVENTO_FECHAR_APOS_MS=60000 ./bravento "$PLANO" &
PID=\$!
sleep 7; enche_tela
topico 654; foto 21-equipe
clica 371 63; foto 22-equipe-valores
clica 542 63; foto 23-equipe-encargos
topico 672; clica 382 63; foto 24-terceiros-valores
topico 690; clica 480 63; foto 25-socios-valores
topico 708; foto 26-custos
clica 433 63; foto 27-custos-valores
# "Projeção dos Resultados": the navigator scrolled to its end.
clica 110 400; for i in \$(seq 1 15); do xdotool click 5; done; sleep 1
if [ "$TELA" = 1024x768 ]; then
    clica 158 348; sleep 2; foto 28-projecao-resultados
    clica 114 456; sleep 2; foto 29-despesas
    clica 106 474; sleep 2; foto 30-equipe-planilha
fi
kill \$PID; wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
chmod +x "$SAIDA/roteiro.sh"
xvfb-run -a -s "-screen 0 ${TELA}x24" "$SAIDA/roteiro.sh"
