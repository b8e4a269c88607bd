#!/usr/bin/env bash
# Compila os alvos de fuzzing com o clang (libFuzzer, AddressSanitizer e
# UndefinedBehaviorSanitizer, com as verificações assert()) em build-fuzz/ e
# executa cada um por um tempo
# limitado sobre o seu corpus de sementes: o leitor de RTF (fuzz_rtf), a
# carga de pastas de trabalho (fuzz_pasta) e a abertura de um plano
# (fuzz_plano). Achados (crash-*, timeout-*, oom-*, slow-unit-*) ficam em
# build-fuzz/achados/<alvo>/; o corpus ampliado, em build-fuzz/corpus/<alvo>/.
#
# Uso: scripts/fuzz.sh [segundos por alvo, padrão 60] [alvo...]
# Um achado se reproduz com: build-fuzz/fuzz/<alvo> <arquivo do achado>
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
segundos="${1:-60}"
[ $# -gt 0 ] && shift
alvos=("$@")
[ ${#alvos[@]} -eq 0 ] && alvos=(fuzz_rtf fuzz_pasta fuzz_plano)
dir="${BRAVENTO_FUZZ_DIR:-$raiz/build-fuzz}"
nucleos="${BRAVENTO_FUZZ_JOBS:-4}"

bash "$raiz/scripts/instalar-dependencias.sh" --fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRAVENTO_FUZZ=ON -DBRAVENTO_ASSERTS=ON -DBRAVENTO_TESTS=OFF -DBRAVENTO_BENCH=OFF -DBRAVENTO_WERROR=OFF
fi
cmake --build "$dir" -j "$nucleos" --target fuzz_sementes "${alvos[@]}"
QT_QPA_PLATFORM=offscreen "$dir/fuzz/fuzz_sementes" "$dir/sementes"

declare -A sementes=([fuzz_rtf]=rtf [fuzz_pasta]=pasta [fuzz_plano]=plano)
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
falhas=()
for alvo in "${alvos[@]}"; do
  mkdir -p "$dir/corpus/$alvo" "$dir/achados/$alvo"
  echo "== $alvo: ${segundos}s"
  # Uma entrada que leva mais de 20 s ou passa de 2 GB de memória é um achado.
  if ! "$dir/fuzz/$alvo" -max_total_time="$segundos" -timeout=20 -rss_limit_mb=2048 -detect_leaks=0 \
      -print_final_stats=1 -artifact_prefix="$dir/achados/$alvo/" \
      "$dir/corpus/$alvo" "$dir/sementes/${sementes[$alvo]}"; then
    falhas+=("$alvo")
  fi
done
if [ ${#falhas[@]} -gt 0 ]; then
  echo "Achados em: ${falhas[*]} (veja $dir/achados/)"
  exit 1
fi
echo "Nenhum achado."
