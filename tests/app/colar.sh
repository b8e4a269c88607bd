#!/bin/bash
# End-to-end run of copy and paste in the real program under Xvfb at
# 1024 x 768 (needs xvfb-run, xdotool, xclip, imagemagick and poppler-utils;
# LibreOffice for the second half): a picture inserted with Ferramentas >
# Inserir Figura... is copied with the whole text of the first topic and
# pasted into the second; a page written in LibreOffice (heading, bold, a
# list, a bordered table, a picture) is put on the clipboard as the HTML and
# the RTF LibreOffice writes and pasted into "Concorrentes" and
# "Fornecedores". The plan is saved, the program closed and started again,
# and each of the three topics printed to PDF through Arquivo > Imprimir
# Tópico Atual. Checks that each printed page shows its picture and no
# black band behind the text. Screenshots and pages go to the output folder.
#   tests/app/colar.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
mkdir -p "$SAIDA"
rm -rf "$SAIDA"/*.plnx "$SAIDA"/*.Bak "$SAIDA"/*.png "$SAIDA"/*.pdf "$SAIDA"/*.pgm "$SAIDA/lo"
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA")
convert -size 160x60 gradient:'#1F4E79-#2E8B57' "$SAIDA/logo.png"

LIBREOFFICE=0
if command -v soffice >/dev/null; then
    LIBREOFFICE=1
    mkdir -p "$SAIDA/lo"
    convert -size 60x30 xc:'#2E8B57' "$SAIDA/lo/verde.png"
    cat >"$SAIDA/lo/pagina.fodt" <<FODT
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph"><style:text-properties fo:font-size="20pt" fo:font-weight="bold"/></style:style>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="Tab1" style:family="table"><style:table-properties style:width="3in" table:align="left"/></style:style>
  <style:style style:name="Tab1.A" style:family="table-column"><style:table-column-properties style:column-width="1.5in"/></style:style>
  <style:style style:name="Tab1.C" style:family="table-cell"><style:table-cell-properties fo:padding="0.04in" fo:border="0.5pt solid #808080"/></style:style>
  <text:list-style style:name="L1"><text:list-level-style-bullet text:level="1" text:bullet-char="•"><style:list-level-properties text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment text:label-followed-by="listtab" text:list-tab-stop-position="0.5in" fo:text-indent="-0.25in" fo:margin-left="0.5in"/></style:list-level-properties></text:list-level-style-bullet></text:list-style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:h text:style-name="P1" text:outline-level="1">Mercado consumidor</text:h>
  <text:p>O bairro tem <text:span text:style-name="T1">três mil famílias</text:span> e nenhuma padaria <text:span text:style-name="T2">artesanal</text:span>.</text:p>
  <text:list text:style-name="L1"><text:list-item><text:p>Padaria Central</text:p></text:list-item><text:list-item><text:p>Supermercado Bom Preço</text:p></text:list-item></text:list>
  <table:table table:name="Precos" table:style-name="Tab1">
   <table:table-column table:style-name="Tab1.A" table:number-columns-repeated="2"/>
   <table:table-row><table:table-cell table:style-name="Tab1.C"><text:p>Produto</text:p></table:table-cell><table:table-cell table:style-name="Tab1.C"><text:p>Preço</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell table:style-name="Tab1.C"><text:p>Pão francês</text:p></table:table-cell><table:table-cell table:style-name="Tab1.C"><text:p>R\$ 0,80</text:p></table:table-cell></table:table-row>
  </table:table>
  <text:p>Logotipo: <draw:frame draw:name="Logo" text:anchor-type="as-char" svg:width="0.625in" svg:height="0.3125in"><draw:image><office:binary-data>$(base64 -w0 "$SAIDA/lo/verde.png")</office:binary-data></draw:image></draw:frame> fim da linha.</text:p>
  <text:p>Última linha depois da figura.</text:p>
 </office:text></office:body>
</office:document>
FODT
    for f in rtf "html:HTML (StarWriter):EmbedImages"; do
        soffice -env:UserInstallation="file://$SAIDA/lo/perfil" --headless --convert-to "$f" \
            --outdir "$SAIDA/lo" "$SAIDA/lo/pagina.fodt" >/dev/null 2>&1
    done
    grep -q "background: transparent" "$SAIDA/lo/pagina.html"
fi

{ inicio_roteiro; cat <<ROTEIRO
BRAVENTO_FECHAR_APOS_MS=120000 ./bravento "$PLANO" &
PID=\$!
sleep 8
xdotool mousemove 600 200 click 1; sleep 1
xdotool type --delay 20 "Logotipo da padaria: "
xdotool mousemove 205 8 click 1; sleep 1             # Ferramentas
xdotool mousemove 237 143 click 1; sleep 3           # Inserir Figura...
xdotool type --delay 10 "$SAIDA/logo.png"; xdotool key Return; sleep 2
xdotool type --delay 20 " usado nas embalagens."
import -window root "$SAIDA/01-figura.png"
xdotool key ctrl+a; sleep 0.5; xdotool key ctrl+c; sleep 0.5
xdotool mousemove 150 114 click 1; sleep 2           # Dados dos Empreendedores
xdotool mousemove 600 300 click 1; sleep 0.5
xdotool type --delay 20 "Colado aqui: "; xdotool key ctrl+v; sleep 2
import -window root "$SAIDA/02-figura-colada.png"
if [ $LIBREOFFICE = 1 ]; then
    xclip -selection clipboard -t text/html -i "$SAIDA/lo/pagina.html"
    xdotool mousemove 105 402 click 1; sleep 2       # Concorrentes
    xdotool mousemove 600 300 click 1; sleep 0.5; xdotool key ctrl+v; sleep 2
    import -window root "$SAIDA/03-html-colado.png"
    xclip -selection clipboard -t text/rtf -i "$SAIDA/lo/pagina.rtf"
    xdotool mousemove 105 420 click 1; sleep 2       # Fornecedores
    xdotool mousemove 600 300 click 1; sleep 0.5; xdotool key ctrl+v; sleep 2
    import -window root "$SAIDA/04-rtf-colado.png"
fi
xdotool key ctrl+b; sleep 3                          # Salvar
xdotool mousemove 32 8 click 1; sleep 1; xdotool mousemove 45 281 click 1; sleep 4   # Sair
kill \$PID 2>/dev/null || true
wait \$PID || true

BRAVENTO_FECHAR_APOS_MS=120000 ./bravento "$PLANO" &
PID=\$!
sleep 8
imprime() {  # topic in the navigator (x y), name of the PDF
    xdotool mousemove \$1 \$2 click 1; sleep 2
    import -window root "$SAIDA/\$3-reaberto.png"
    xdotool mousemove 32 8 click 1; sleep 1
    xdotool mousemove 98 233 click 1; sleep 3        # Imprimir Tópico Atual
    import -window root "$SAIDA/\$3-dialogo.png"
    xdotool mousemove 540 371 click 1; xdotool key ctrl+a
    xdotool type --delay 5 "$SAIDA/\$3.pdf"
    xdotool mousemove 586 412 click 1; sleep 4       # Imprimir
}
imprime 150 114 empreendedores
if [ $LIBREOFFICE = 1 ]; then
    imprime 105 402 concorrentes
    imprime 105 420 fornecedores
fi
kill \$PID
wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro 1024x768

falhou=0
paginas="empreendedores"
[ $LIBREOFFICE = 1 ] && paginas="$paginas concorrentes fornecedores"
for p in $paginas; do
    if [ ! -f "$SAIDA/$p.pdf" ]; then
        echo "$p: sem PDF"; falhou=1; continue
    fi
    pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$SAIDA/$p.pdf" "$SAIDA/$p"
    pdftoppm -gray -r 50 -f 1 -l 1 -singlefile "$SAIDA/$p.pdf" "$SAIDA/$p"
    figuras=$(pdfimages -list "$SAIDA/$p.pdf" | tail -n +3 | wc -l)
    # The tallest band of rows that each hold 40 nearly black pixels in a
    # row: letters make none, a table's rule one or two rows, a line of
    # text under a black bar as many as the line is high.
    tarja=$(python3 - "$SAIDA/$p.pgm" <<'PGM'
import sys
d = open(sys.argv[1], "rb").read()
campos, i = [], 0
while len(campos) < 4:
    while d[i:i + 1].isspace(): i += 1
    j = i
    while not d[j:j + 1].isspace(): j += 1
    campos.append(d[i:j]); i = j
w, h = int(campos[1]), int(campos[2]); px = d[i + 1:]
maior = altura = 0
for y in range(h):
    trecho = longo = 0
    for v in px[y * w:(y + 1) * w]:
        trecho = trecho + 1 if v < 60 else 0
        if trecho >= 40: longo = 1; break
    altura = altura + 1 if longo else 0
    maior = max(maior, altura)
print(maior)
PGM
)
    echo "$p: $figuras figura(s) no PDF, faixa preta de $tarja linha(s)"
    if [ "$figuras" -lt 1 ] || [ "$tarja" -ge 4 ]; then falhou=1; fi
done
python3 - "$PLANO" <<'VERIFICA' || falhou=1
import sqlite3, sys
bd = sqlite3.connect(sys.argv[1])
textos = [r[0] or "" for r in bd.execute("select infval from Informacao")]
com_figura = sum(1 for t in textos if "\\pict" in t)
print("tópicos gravados com figura:", com_figura)
assert com_figura >= 2, "a figura colada não foi gravada"
assert not any("\\highlight" in t for t in textos), "fundo gravado no texto colado"
VERIFICA
[ $falhou = 0 ] && echo "ok: figuras coladas gravadas e impressas, sem faixas pretas"
exit $falhou
