#!/usr/bin/env bash
# Instala o que falta, compila e executa todos os testes (janelas em modo
# offscreen, sem servidor gráfico).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
bash "$raiz/scripts/compilar.sh"
cd "$raiz/${BRAVENTO_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$(nproc)" --timeout 600
