#!/usr/bin/env bash
# Instala o que falta, compila e executa todos os testes (janelas em modo
# offscreen, sem servidor gráfico).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
bash "$raiz/scripts/compilar.sh"
cd "$raiz/${BRAVENTO_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
# Um teste a mais que os núcleos: vários esperam (o LibreOffice, processos
# filhos, temporizadores), e o núcleo fica livre para outro.
ctest --output-on-failure -j "$(($(nproc) + 1))" --timeout 600
