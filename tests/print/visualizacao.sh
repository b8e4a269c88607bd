#!/bin/bash
# End-to-end run of the print preview in the real program under Xvfb (needs
# xvfb-run, xdotool, imagemagick and poppler-utils): prints the bakery plan
# to a PDF and saves it, opens the plan, opens the preview from the Arquivo
# menu and from the toolbar, walks it with the buttons, PageDown/PageUp and
# the zoom list, and checks that three pages on the screen (the cover, a
# text page, a spreadsheet page) match the same pages of the PDF.
# Screenshots go to the output folder.
#   tests/print/visualizacao.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/../app/comum_xvfb.sh" "$@"
mkdir -p "$SAIDA"
rm -f "$SAIDA"/*.plnx "$SAIDA"/*.png "$SAIDA"/plano.pdf
QT_QPA_PLATFORM=offscreen "$BUILD/tests/gerar_plano_pdf" "$SAIDA/plano.pdf" 1 2 "$SAIDA" >/dev/null
PLANO="$SAIDA/Padaria Pao Quente.plnx"
# Absolute pages of the PDF shown below: the cover, body page 1 (after the
# cover and two pages of contents) and the first page of the results sheet.
TEXTO=4
PLANILHA=$(pdftotext -layout "$SAIDA/plano.pdf" - | awk -v RS='\f' '!p && /Projeção dos Resultados/ && /Mês 1/ {print NR; p = 1}')

{ inicio_roteiro; cat <<ROTEIRO
BRAVENTO_FECHAR_APOS_MS=150000 ./bravento "$PLANO" &
PID=\$!
sleep 8
# Arquivo > Visualizar Impressão..., then OK in the options.
xdotool mousemove 32 8 click 1; sleep 1
xdotool mousemove 100 189 click 1; sleep 3
import -window root "$SAIDA/opcoes.png"
xdotool key Return; sleep 6
import -window root "$SAIDA/capa_largura.png"
# Zoom "Página Inteira": the whole page on the screen.
xdotool mousemove 557 16 click 1; sleep 1; xdotool key Down Return; sleep 2
import -window root "$SAIDA/pagina_1.png"
for i in \$(seq 2 $TEXTO); do xdotool key Next; sleep 1; done
sleep 1
import -window root "$SAIDA/pagina_$TEXTO.png"
for i in \$(seq $((TEXTO + 1)) $PLANILHA); do xdotool key Next; sleep 0.7; done
sleep 1
import -window root "$SAIDA/pagina_$PLANILHA.png"
xdotool key Prior; sleep 1
import -window root "$SAIDA/anterior.png"
xdotool mousemove 410 16 click 1; sleep 2       # the last page
import -window root "$SAIDA/ultima.png"
xdotool mousemove 47 16 click 1; sleep 2        # Fechar
# Again from the toolbar's preview button.
xdotool mousemove 129 31 click 1; sleep 3
xdotool key Return; sleep 6
import -window root "$SAIDA/barra.png"
xdotool key Escape; sleep 1
kill \$PID
wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro

# The page on the screen: the white sheet inside the grey workspace below
# the preview's tool bar.
recorta() {
    convert "$1" -crop 1280x750+0+42 +repage -fuzz 4% -trim +repage "$2"
}
falhou=0
for p in 1 $TEXTO $PLANILHA; do
    recorta "$SAIDA/pagina_$p.png" "$SAIDA/tela_$p.png"
    tamanho=$(identify -format '%wx%h' "$SAIDA/tela_$p.png")
    pdftoppm -png -singlefile -f "$p" -l "$p" -scale-to-x "${tamanho%x*}" -scale-to-y "${tamanho#*x}" \
        "$SAIDA/plano.pdf" "$SAIDA/pdf_$p"
    # Compared blurred, so that a pixel of hinting is no difference while
    # another page, or other figures in a table, are.
    for f in tela pdf; do
        convert "$SAIDA/${f}_$p.png" -colorspace gray -blur 0x3 -resize 50% "$SAIDA/cmp_${f}_$p.png"
    done
    erro=$( (compare -metric RMSE "$SAIDA/cmp_tela_$p.png" "$SAIDA/cmp_pdf_$p.png" null: 2>&1 || true) |
        sed 's/.*(\(.*\))/\1/')
    echo "página $p: tela ${tamanho}, diferença RMSE $erro"
    if ! awk -v e="$erro" 'BEGIN { exit !(e < 0.05) }'; then falhou=1; fi
done
[ $falhou = 0 ] && echo "ok: as páginas da visualização são as páginas impressas"
exit $falhou
