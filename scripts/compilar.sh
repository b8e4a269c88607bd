#!/usr/bin/env bash
# Configura e compila o Bravento em ./build (Ninja; tipo Release, ou o de
# BRAVENTO_BUILD_TYPE, por exemplo RelWithDebInfo para depurar). Com
# BRAVENTO_ALVO, só esse alvo e o que ele usa (bravento: o programa e os
# seus dados, sem os testes). Com BRAVENTO_ASSERTS=ON (o testar.sh), as
# verificações assert() ficam no código compilado; com OFF (o executar.sh e
# o instalar.sh), saem; uma pasta já configurada passa a seguir o valor
# pedido.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
dir="${BRAVENTO_BUILD_DIR:-build}"
assercoes=()
[ -n "${BRAVENTO_ASSERTS:-}" ] && assercoes=(-DBRAVENTO_ASSERTS="$BRAVENTO_ASSERTS")
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BRAVENTO_BUILD_TYPE:-Release}" "${assercoes[@]}" "$@"
elif [ ${#assercoes[@]} -gt 0 ]; then
  cmake -S . -B "$dir" "${assercoes[@]}" > /dev/null
fi
cmake --build "$dir" -j "$(nproc)" ${BRAVENTO_ALVO:+--target "$BRAVENTO_ALVO"}
