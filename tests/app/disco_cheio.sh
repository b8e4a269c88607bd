#!/bin/bash
# End-to-end run of the real program under Xvfb (needs xvfb-run, openbox,
# xdotool, imagemagick, sqlite3 and the superuser, who mounts a small tmpfs)
# on a plan of 1.4 MB on a disk with room to open it but not to save it: the
# automatic save says once why it did not save and opens no dialog; Ctrl+B
# says why and "Salvar como" takes a file on another disk, where the
# automatic save goes on; then the plan, opened again on the full disk and
# closed with "Sim", goes to another file too. Checks that the plan's file
# is byte for byte as it was and that every text typed is in the new files;
# screenshots go to the output folder. About three minutes (the automatic
# save comes once a minute).
#   tests/app/disco_cheio.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
[ "$(id -u)" = 0 ] || { echo "needs the superuser (mount)"; exit 1; }
DISCO="$SAIDA/disco"
mountpoint -q "$DISCO" 2>/dev/null && umount "$DISCO"
rm -rf "$SAIDA"
mkdir -p "$SAIDA/origem" "$SAIDA/outro" "$DISCO"
mount -t tmpfs -o size=3m tmpfs "$DISCO"
trap 'umount "$DISCO"' EXIT
ORIGEM=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA/origem")
# Saved every minute, no backup copy, and a text kept for another template
# that makes the file 1.4 MB.
sqlite3 "$ORIGEM" "update Plano set PlnMin = 1, PlnBackup = 0;
    insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval)
    select PlnSig, 90000, 2, 'Guardado', replace(hex(zeroblob(700000)), '0', 'x') from Plano;"
PLANO="$DISCO/Plano.plnx"
cp "$ORIGEM" "$PLANO"
# Room for the copy the program works in, and 8 KiB.
LIVRE=$(( $(stat -f -c '%a*%S' "$DISCO") ))
dd if=/dev/zero of="$DISCO/enche" bs=4096 count=$(( (LIVRE - $(stat -c %s "$PLANO") - 8192) / 4096 )) status=none
sha256sum "$PLANO" > "$SAIDA/antes.sha256"
NOVO="$SAIDA/outro/Novo.plnx"
FECHADO="$SAIDA/outro/Fechado.plnx"
{ inicio_roteiro; cat <<ROTEIRO
openbox > /dev/null 2>&1 &
sleep 1
./bravento "$PLANO" &
PID=\$!
sleep 10
xdotool mousemove 600 300 click 1; sleep 1
xdotool type --delay 30 "Digitado com o disco cheio"
sleep 62
import -window root "$SAIDA/1-gravacao-automatica.png"
xdotool key Return; sleep 1
xdotool type --delay 30 " e mais"
sleep 62
import -window root "$SAIDA/2-minuto-seguinte-sem-aviso.png"
xdotool key ctrl+b; sleep 2
import -window root "$SAIDA/3-ctrl-b.png"
xdotool key Return; sleep 2
import -window root "$SAIDA/4-salvar-como.png"
xdotool type --delay 20 "$NOVO"; xdotool key Return; sleep 4
xdotool type --delay 30 " no outro disco"
sleep 62
import -window root "$SAIDA/5-gravacao-automatica-no-outro-disco.png"
kill \$PID; wait \$PID || true
./bravento "$PLANO" &
PID=\$!
sleep 10
xdotool mousemove 600 300 click 1; sleep 1
xdotool type --delay 30 "Digitado antes de fechar"
xdotool key alt+a; sleep 1; xdotool key f; sleep 2
import -window root "$SAIDA/6-pergunta-ao-fechar.png"
xdotool key Return; sleep 3
import -window root "$SAIDA/7-sem-espaco-ao-fechar.png"
xdotool key Return; sleep 2
xdotool type --delay 20 "$FECHADO"; xdotool key Return; sleep 4
import -window root "$SAIDA/8-fechado.png"
kill \$PID; wait \$PID || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro 1024x768
sha256sum -c --quiet "$SAIDA/antes.sha256"
echo "ok: o arquivo do plano no disco cheio ficou como estava"
confere_texto "$NOVO" "Digitado com o disco cheio e mais no outro disco" "Ctrl+B gravou em outro disco, e a gravação automática continuou lá"
confere_texto "$FECHADO" "Digitado antes de fechar" "o \"Sim\" ao fechar gravou em outro disco"
