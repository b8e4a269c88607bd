#!/bin/bash
# End-to-end run of the real program under Xvfb (needs xvfb-run, xdotool,
# imagemagick and sqlite3) on a plan whose file another program replaces
# after a save: text is typed in the first topic and saved with Ctrl+B, an
# older copy of the plan is copied over its file, Arquivo > Fechar says so
# and offers "Salvar Como", whose dialog is cancelled (the plan stays open);
# then a second copy of the program, asked to open the same plan, says it
# is in use. Checks that the older copy at the plan's name was left as it
# was copied; screenshots go to the output folder.
#   tests/app/arquivo_trocado.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
rm -rf "$SAIDA"
mkdir -p "$SAIDA/planos"
PLANO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA/planos")
sqlite3 "$PLANO" "update Plano set Plnnom = 'Bicicletaria Pedal Firme', PlnNomEmp = 'Pedal Firme Ltda.'"
cp "$PLANO" "$SAIDA/copia-antiga.plnx"
{ inicio_roteiro; cat <<ROTEIRO
export XDG_CACHE_HOME="$SAIDA/cache"
BRAVENTO_FECHAR_APOS_MS=120000 ./bravento "$PLANO" &
PID=\$!
sleep 8
xdotool key Return; sleep 1                       # the small screen's notice
xdotool mousemove 600 300 click 1; sleep 1
xdotool type --delay 30 "Consertos de bicicletas em ate duas horas"
xdotool key ctrl+b; sleep 2
import -window root "$SAIDA/1-gravado.png"
cp "$SAIDA/copia-antiga.plnx" "$PLANO"            # another program, after the save
xdotool mousemove 32 8 click 1; sleep 1; xdotool key f; sleep 2   # Arquivo > Fechar
import -window root "$SAIDA/2-ao-fechar.png"
xdotool key Return; sleep 2                       # Sim: "Salvar Como"
import -window root "$SAIDA/3-salvar-como.png"
xdotool key Escape; sleep 2                       # cancelled: the plan stays open
import -window root "$SAIDA/4-cancelado.png"
BRAVENTO_FECHAR_APOS_MS=30000 ./bravento "$PLANO" &
SEGUNDA=\$!
sleep 8
xdotool key alt+s; sleep 6                        # another copy of the program: yes
import -window root "$SAIDA/5-segunda-copia.png"
xdotool key Return; sleep 2
kill \$SEGUNDA \$PID 2>/dev/null || true
wait \$SEGUNDA \$PID 2>/dev/null || true
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro 1024x768
cmp -s "$SAIDA/copia-antiga.plnx" "$PLANO"
echo "ok: a cópia antiga posta no lugar do plano ficou como foi copiada"
