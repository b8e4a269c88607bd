#!/usr/bin/env bash
# Instala o que falta, compila e executa todos os testes (janelas em modo
# offscreen, sem servidor gráfico), com o compilador do sistema e na pasta
# build/ (ou a de BRAVENTO_BUILD_DIR). Os testes rodam com as verificações
# assert() do código ligadas, que a compilação para uso (executar.sh,
# instalar.sh) deixa de fora: BRAVENTO_ASSERTS=OFF no ambiente as desliga.
# Compila o alvo `testes` (o programa, os dados e os testes), sem os testes
# de desempenho e os alvos de fuzzing, que nenhum teste executa: a
# integração contínua os compila em seguida.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
BRAVENTO_ALVO=testes BRAVENTO_ASSERTS="${BRAVENTO_ASSERTS:-ON}" bash "$raiz/scripts/compilar.sh"
cd "$raiz/${BRAVENTO_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
# Um teste a mais que os núcleos: vários esperam (o LibreOffice, processos
# filhos, temporizadores), e o núcleo fica livre para outro.
ctest --output-on-failure -j "$(($(nproc) + 1))" --timeout 600
