#!/usr/bin/env bash
# Instala o que falta, compila e inicia o Bravento.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
# O programa para uso, sem as verificações assert() que os testes ligam.
BRAVENTO_ASSERTS="${BRAVENTO_ASSERTS:-OFF}" bash "$raiz/scripts/compilar.sh"
exec "$raiz/${BRAVENTO_BUILD_DIR:-build}/programa/bravento" "$@"
