#!/bin/bash
# End-to-end run of the real program under Xvfb (needs xvfb-run, xdotool and
# imagemagick) on a plan file its user may not write: the plan opens with the
# notice that it is read only, text is typed in its first topic, Ctrl+B says
# why the plan goes to "Salvar como", and the dialog takes a new file in a
# folder the user may write. Run as the superuser, the program runs as an
# ordinary user (uid 65534, through setpriv), whom file permissions bind.
# Checks that the typed text is in the new file and that the read-only file
# is byte for byte as it was; screenshots go to the output folder.
#   tests/app/somente_leitura.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
rm -rf "$SAIDA"
mkdir -p "$SAIDA/planos" "$SAIDA/gravavel" "$SAIDA/home"
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA/planos")
chmod 0444 "$PLANO"
chmod 0755 "$SAIDA" "$SAIDA/planos"
COMO=""
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$SAIDA/gravavel" "$SAIDA/home"
    COMO="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
sha256sum "$PLANO" > "$SAIDA/antes.sha256"
NOVO="$SAIDA/gravavel/Gravavel.plnx"
{ inicio_roteiro; cat <<ROTEIRO
# The X server's cookie, where the program's user can read it.
mkdir -p "$SAIDA/home/runtime"; chmod 700 "$SAIDA/home/runtime"
cp "\$XAUTHORITY" "$SAIDA/home/Xauthority"
[ -n "$COMO" ] && chown -R 65534:65534 "$SAIDA/home"
$COMO env XAUTHORITY="$SAIDA/home/Xauthority" HOME="$SAIDA/home" XDG_RUNTIME_DIR="$SAIDA/home/runtime" XDG_CONFIG_HOME="$SAIDA/home/config" \\
    XDG_DATA_HOME="$SAIDA/home/data" BRAVENTO_FECHAR_APOS_MS=60000 ./bravento "$PLANO" &
PID=\$!
sleep 8
import -window root "$SAIDA/1-aviso-ao-abrir.png"
xdotool key Return; sleep 1
xdotool mousemove 600 300 click 1; sleep 1
xdotool type --delay 30 "Digitado num plano somente para leitura"
sleep 1
import -window root "$SAIDA/2-texto-digitado.png"
xdotool key ctrl+b; sleep 2
import -window root "$SAIDA/3-mensagem-ao-gravar.png"
xdotool key Return; sleep 2
import -window root "$SAIDA/4-salvar-como.png"
xdotool type --delay 20 "$NOVO"; xdotool key Return; sleep 3
import -window root "$SAIDA/5-gravado-em-outro-arquivo.png"
kill \$PID
wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro 1024x768
sha256sum -c --quiet "$SAIDA/antes.sha256"
confere_texto "$NOVO" "Digitado num plano somente para leitura" "o texto digitado está no novo arquivo, e o plano somente para leitura ficou como estava"
