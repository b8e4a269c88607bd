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
# the window (navigator, tabs, options, a grid's first rows) and the typing
# goes by keyboard from there, so they hold on wider screens too; on a 768
# high screen the projections are photographed as well.
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
TELA=${3:-1024x768}
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.Bak "$SAIDA"/*.png
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA")
{ inicio_roteiro; cat <<ROTEIRO
foto() { sleep 1; import -window root "$SAIDA/\$1.png"; }
clica() { xdotool mousemove \$1 \$2 click 1; sleep 0.4; }
# Types rows of cells from the current one: Tab between the cells of a row,
# "/" ends a row (Down and back to the column the row started in).
linhas() {
    local n=0
    for v in "\$@"; do
        if [ "\$v" = / ]; then
            xdotool key Down; for ((; n > 0; n--)); do xdotool key Left; done
        else
            xdotool type --delay 20 "\$v"; xdotool key Tab; n=\$((n + 1))
        fi
        sleep 0.15
    done
    sleep 0.3
}
# The "Valores" tab's CONSTANTES option (a new plan starts there already).
constantes() { clica 298 120; }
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
# The grids are entered by a click on their first rows and typed by
# keyboard from Ctrl+Home (their first cell): a wider screen widens the
# names column and, with fewer lines of text above, raises the grid.
clica 430 165; xdotool key ctrl+Home
linhas "Gerente" "1" "6000" / "Vendedor" "2" "2500" / "Padeiro" "2" "2200" / "Auxiliar" "1" "1600"
foto 01-equipe
clica 371 63; constantes                       # "Valores"
foto 02-equipe-valores
clica 542 63                                   # "Encargos e Outras Despesas com Pessoal"
# The charges field sits right after its caption; Tab leads on to the food
# and transport's own options, where Space chooses CONSTANTES, and Tab again
# into their grid. Ctrl+Home is "Salários" in "Mês 1" (the captions column
# stays in its own pane): food is three rows down, transport the next;
# months 2 to 12 follow month 1 in constant mode.
clica 900 121; xdotool key ctrl+a; xdotool type --delay 20 "35,5"
xdotool key Tab space; sleep 0.3; xdotool key Tab ctrl+Home Down Down Down; sleep 0.3
xdotool type --delay 20 "400"; xdotool key Return; sleep 0.3
xdotool type --delay 20 "300"; xdotool key Return; sleep 0.3
foto 03-equipe-encargos

# --- Serviços de Terceiros
topico 672
clica 422 165; xdotool key ctrl+Home
linhas "Contabilidade" "1" "800"
foto 04-terceiros
clica 382 63; constantes
foto 05-terceiros-valores

# --- Remuneração dos Sócios
topico 690
clica 465 165; xdotool key ctrl+Home
linhas "Sócio A" "3000" / "Sócio B" "2000"
foto 06-socios
clica 480 63; constantes
foto 07-socios-valores

# --- Custos Fixos
topico 708
# The preset names are locked: from the first one, Right is its value, and
# Return goes down the values ("Água, Luz e Telefone", "Aluguéis,
# Condomínios e IPTU", "Internet").
clica 430 200; xdotool key ctrl+Home Right Down Down
for v in 450 2500 - 150; do
    [ \$v = - ] || xdotool type --delay 20 "\$v"; xdotool key Return; sleep 0.3
done
foto 08-custos
clica 433 63; constantes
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
# "Projeção dos Resultados": the navigator scrolled to its end (the same
# rows at any width of a 768 high screen).
clica 110 400; for i in \$(seq 1 15); do xdotool click 5; done; sleep 1
if [ "${TELA#*x}" = 768 ]; then
    clica 158 348; sleep 2; foto 28-projecao-resultados
    clica 114 456; sleep 2; foto 29-despesas
    clica 106 474; sleep 2; foto 30-equipe-planilha
    # Its lower rows: charges, food and transport.
    xdotool mousemove 640 400; for i in \$(seq 1 5); do xdotool click 5; done; sleep 1
    foto 31-equipe-planilha-encargos
fi
kill \$PID; wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
chmod +x "$SAIDA/roteiro.sh"
xvfb-run -a -s "-screen 0 ${TELA}x24" "$SAIDA/roteiro.sh"
