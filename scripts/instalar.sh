#!/usr/bin/env bash
# Instala o que falta, compila o programa e o instala como um programa da
# área de trabalho: o executável em <prefixo>/bin, os dados em
# <prefixo>/share/bravento, e o item do menu, o ícone e o tipo de arquivo dos
# planos (.plnx), de modo que um plano se abre com dois cliques no
# gerenciador de arquivos. O prefixo padrão é ~/.local (só para o usuário);
# com /usr/local, o programa fica para todos (a instalação pede o sudo).
#   bash scripts/instalar.sh [prefixo]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
prefixo="${1:-$HOME/.local}"
bash "$raiz/scripts/instalar-dependencias.sh"
# O programa para uso, sem as verificações assert() que os testes ligam.
BRAVENTO_ASSERTS="${BRAVENTO_ASSERTS:-OFF}" BRAVENTO_ALVO=bravento bash "$raiz/scripts/compilar.sh"
sudo=""
if ! mkdir -p "$prefixo" 2>/dev/null || [ ! -w "$prefixo" ]; then
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
fi
$sudo cmake --install "$raiz/${BRAVENTO_BUILD_DIR:-build}" --prefix "$prefixo"
echo "Bravento instalado em $prefixo: procure-o no menu de aplicativos."
