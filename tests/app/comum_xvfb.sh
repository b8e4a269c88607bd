# Shared by the end-to-end scripts that drive the real program under Xvfb:
# reads the build and output folders from the command line and offers the
# start of a driving script (private runtime, settings and data folders, the
# program folder as the current one) and its run on a 1280 x 800 screen (or
# the size given to roda_roteiro).
#   source "$(dirname "$0")/comum_xvfb.sh" "$@"
BUILD=$(realpath "${1:?build folder}")
SAIDA=$(realpath -m "${2:?output folder}")

# Prints the first lines of a driving script.
inicio_roteiro() {
    cat <<INICIO
#!/bin/bash
mkdir -p "$SAIDA/runtime"; chmod 700 "$SAIDA/runtime"
export XDG_RUNTIME_DIR="$SAIDA/runtime" XDG_CONFIG_HOME="$SAIDA/config" XDG_DATA_HOME="$SAIDA/data"
cd "$BUILD/programa"
INICIO
}

# Runs the driving script $SAIDA/roteiro.sh under a private X server:
#   roda_roteiro [1024x768]
roda_roteiro() {
    chmod +x "$SAIDA/roteiro.sh"
    xvfb-run -a -s "-screen 0 ${1:-1280x800}x24" "$SAIDA/roteiro.sh"
}

# Fails unless a topic of the plan file holds the text; says the third
# argument when it does:
#   confere_texto <plan file> <text> <message>
confere_texto() {
    python3 - "$@" <<'VERIFICA'
import sqlite3, sys
bd = sqlite3.connect(sys.argv[1])
textos = [r[0] or "" for r in bd.execute("select infval from Informacao")]
assert any(sys.argv[2] in t for t in textos), "texto ausente: " + sys.argv[2]
print("ok: " + sys.argv[3])
VERIFICA
}
