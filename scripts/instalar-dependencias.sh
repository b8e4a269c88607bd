#!/usr/bin/env bash
# Instala os pacotes Debian de que a compilação, o programa e os testes precisam.
# Idempotente: quando tudo já está instalado, termina em poucos segundos.
set -euo pipefail

PACOTES=(
  build-essential g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-l10n-tools
  libgl-dev libxkbcommon-dev
  qt6-translations-l10n
  libsqlite3-dev sqlite3
  libhunspell-dev hunspell-pt-br
  libxlsxwriter-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick poppler-utils
  fonts-dejavu fonts-liberation2
  adwaita-icon-theme breeze-icon-theme
  python3-openpyxl
)

faltando=()
for p in "${PACOTES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltando+=("$p")
  fi
done

if [ ${#faltando[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Instalando: ${faltando[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${faltando[@]}"
