#!/usr/bin/env bash
# Instala os pacotes Debian de que a compilação, o programa e os testes precisam.
# Com --fuzz, também o clang e o libFuzzer de que scripts/fuzz.sh precisa; com
# CXX=clang++ no ambiente, o clang.
# Idempotente: quando tudo já está instalado, termina em poucos segundos.
set -euo pipefail

PACOTES=(
  build-essential g++ cmake ninja-build pkg-config git lld
  clang-format-14
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-l10n-tools
  libgl-dev libxkbcommon-dev
  qt6-translations-l10n
  libsqlite3-dev sqlite3 libxxhash-dev
  libhunspell-dev hunspell-pt-br
  libxlsxwriter-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick poppler-utils openbox
  fonts-dejavu fonts-liberation2
  adwaita-icon-theme breeze-icon-theme
  python3-openpyxl
  libreoffice-writer-nogui libreoffice-calc-nogui python3-uno
  shared-mime-info desktop-file-utils
)

instala() {
  local faltando=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      faltando+=("$p")
    fi
  done
  [ ${#faltando[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Instalando: ${faltando[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${faltando[@]}"
}

instala "${PACOTES[@]}"
# Uma compilação com o clang (CXX=clang++, como a da CI) precisa dele.
if [[ "${CXX:-}" == *clang* ]]; then
  instala clang
fi
if [ "${1:-}" = "--fuzz" ]; then
  instala clang
  # O libFuzzer vem com os runtimes da versão do clang instalada
  # (libclang-rt-14-dev no Debian 12).
  versao="$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)"
  instala "libclang-rt-${versao}-dev"
fi
