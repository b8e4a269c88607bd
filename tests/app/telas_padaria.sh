#!/bin/bash
# The bakery typed through the detailed screens, seen in the real program
# under Xvfb (needs xvfb-run, xdotool and imagemagick): test_app_padaria
# types it, saves the plan and leaves a copy in the output folder with the
# summary positions of its screens and projections; the program then opens
# that copy and photographs every tab of every detailed screen, "Projeção
# dos Resultados", "Projeção Fluxo de Caixa" and the inconsistency report
# after "Verificar Consistência dos Dados".
#   tests/app/telas_padaria.sh <build folder> <output folder> [WxH]
# The screen defaults to 1024x768.
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
TELA=${3:-1024x768}
# Where "Próximo" and the screens' tab bar are: the toolbar grows with the
# screen.
if [ "${TELA%x*}" -ge 1600 ]; then PROXIMO="419 34"; ABAS_X=273; ABAS_Y=71
else PROXIMO="340 31"; ABAS_X=273; ABAS_Y=63; fi
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.Bak "$SAIDA"/*.png "$SAIDA"/*.topicos
PLANO="$SAIDA/Padaria.plnx"
BV_PADARIA_PLANO="$PLANO" QT_QPA_PLATFORM=offscreen "$BUILD/tests/test_app_padaria" >"$SAIDA/teste.log" 2>&1 ||
    { tail -40 "$SAIDA/teste.log"; exit 1; }
TOPICOS=$(sort -n "$PLANO.topicos")

{ inicio_roteiro; cat <<ROTEIRO
foto() { sleep 1; import -window root "$SAIDA/\$1.png"; }
clica() { xdotool mousemove \$1 \$2 click 1; sleep 0.4; }
# The window fills the screen (there is no window manager to maximise it).
enche_tela() {
    local w; w=\$(xdotool search --sync --onlyvisible --name "Bravento" | head -1)
    xdotool windowmove \$w 0 0 windowsize \$w ${TELA%x*} ${TELA#*x}; sleep 2
}

BRAVENTO_FECHAR_APOS_MS=240000 ./bravento "$PLANO" &
PID=\$!
sleep 7; enche_tela
# From the first topic, where a plan opens, "Próximo" (toolbar) to each
# one in turn.
foto 00-inicio
atual=1
n=0
while read -r posicao abas meios; do
    n=\$((n + 1))
    while [ \$atual -lt \$posicao ]; do clica $PROXIMO; atual=\$((atual + 1)); done
    sleep 2
    foto \$(printf '%02d-topico%02d-aba1' \$n \$posicao)
    # The other tabs, clicked in the middle.
    a=0
    for x in \$meios; do
        a=\$((a + 1))
        [ \$a = 1 ] && continue
        clica \$(($ABAS_X + x)) $ABAS_Y; foto \$(printf '%02d-topico%02d-aba%d' \$n \$posicao \$a)
    done
done <<'LISTA'
$TOPICOS
LISTA
# "Ferramentas", "Verificar Consistência dos Dados" and its report.
xdotool key alt+f; sleep 0.5; xdotool key c; sleep 3
foto 99-relatorio
kill \$PID; wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
chmod +x "$SAIDA/roteiro.sh"
xvfb-run -a -s "-screen 0 ${TELA}x24" "$SAIDA/roteiro.sh"
echo "capturas em $SAIDA"
