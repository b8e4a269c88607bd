#!/bin/sh
# Starts the real program on a virtual X server (Xvfb) at a desktop size and
# lets it close its window by itself. The program runs with settings, data,
# documents and run-time folders of its own: a copy of the program the user
# has open (or another run of the suite) holds the single-copy lock in the
# user's run-time folder and would make this one ask whether to load another
# copy, a question nobody here answers; and nothing of the user's is read
# or written.
# Usage: inicia_programa.sh PROGRAM
set -eu
programa=$1
raiz=$(mktemp -d "${TMPDIR:-/tmp}/bravento-programa-XXXXXX")
trap 'rm -rf "$raiz"' EXIT
mkdir -p "$raiz/config" "$raiz/dados" "$raiz/documentos" "$raiz/execucao"
chmod 700 "$raiz/execucao"
printf 'XDG_DOCUMENTS_DIR="%s"\n' "$raiz/documentos" > "$raiz/config/user-dirs.dirs"
XDG_CONFIG_HOME=$raiz/config XDG_DATA_HOME=$raiz/dados XDG_RUNTIME_DIR=$raiz/execucao \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$programa"
