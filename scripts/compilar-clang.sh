#!/usr/bin/env bash
# Compila tudo (o programa, os testes, os testes de desempenho e os alvos de
# fuzzing como programas comuns) com o clang, em build-clang/ (ou a pasta de
# BRAVENTO_CLANG_DIR), com avisos como erros e as verificações assert()
# ligadas, sem executar nada: o que só o clang recusa aparece aqui, e os
# testes rodam uma vez só, na compilação do testar.sh. Sem otimização nem
# informação de depuração, que os avisos do clang não pedem: a compilação
# custa uma fração da de uso. A integração contínua (.ci/run) o executa
# depois do testar.sh.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
CXX=clang++ bash "$raiz/scripts/instalar-dependencias.sh"
dir="${BRAVENTO_CLANG_DIR:-$raiz/build-clang}"
if [ ! -f "$dir/build.ninja" ]; then
  # CMAKE_BUILD_TYPE=None: nenhuma opção de otimização ou depuração, e sem
  # NDEBUG, de modo que o código das verificações também é compilado.
  CC=clang CXX=clang++ cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DBRAVENTO_ASSERTS=ON -DBRAVENTO_WERROR=ON
fi
cmake --build "$dir" -j "$(nproc)"
echo "Compilação com o clang sem erros nem avisos."
