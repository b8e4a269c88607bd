#!/usr/bin/env bash
# Instala o que falta, compila e inicia o Bravento.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
bash "$raiz/scripts/compilar.sh"
exec "$raiz/${BRAVENTO_BUILD_DIR:-build}/programa/bravento" "$@"
