#!/usr/bin/env bash
# Confere o formato das linhas de C++ alteradas (em src, tests, bench e fuzz)
# desde a base registrada em .clang-format-base: cada linha alterada, e cada
# linha de um arquivo novo ainda fora do git, está como o .clang-format a
# deixaria. As linhas que ninguém alterou não entram.
#
# Sai com
#   0  quando as linhas alteradas estão formatadas;
#   1  quando não estão, mostrando a diferença (corrija com
#      `git clang-format-14 <base>`);
#   77 (teste pulado, no ctest) numa cópia das fontes sem o .git: sem
#      histórico não há "linhas alteradas";
#   2  quando não pode conferir, dizendo por quê: falta o git, o
#      clang-format-diff-14 ou o clang-format-14 (instalados por
#      scripts/instalar-dependencias.sh), o arquivo da base, ou o commit da
#      base no clone (um clone raso: `git fetch --depth=1 origin <base>`,
#      que o .ci/run faz).
# Uma cópia com o .git nunca é pulada: o que impede a conferência falha.
set -uo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz" || exit 2
pastas=(src tests bench fuzz)
extensoes='.*\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inc|inl|ipp|tcc)'

falha() {
    echo "verificar-formato: $*" >&2
    exit 2
}

if [ ! -e .git ]; then
    echo "verificar-formato: $raiz não é um clone git; formato não conferido."
    exit 77
fi
command -v git >/dev/null || falha "o git não está instalado"
command -v clang-format-diff-14 >/dev/null || falha "o clang-format-diff-14 não está instalado"
command -v clang-format-14 >/dev/null || falha "o clang-format-14 não está instalado"

# Um clone de outro dono, por exemplo, o git recusa ler: diga-se o porquê.
leitura="$(git rev-parse --is-inside-work-tree 2>&1)" || falha "o git não lê este clone: $leitura"

[ -r .clang-format-base ] || falha "falta o arquivo .clang-format-base"
# A primeira linha que não é comentário nem vazia.
base="$(sed -e 's/#.*//' -e 's/[[:space:]]//g' .clang-format-base | grep -m1 .)"
[ -n "$base" ] || falha ".clang-format-base não traz nenhum commit"
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
    raso=""
    if [ "$(git rev-parse --is-shallow-repository 2>/dev/null)" = true ]; then
        raso=" (o clone é raso: git fetch --depth=1 origin $base)"
    fi
    falha "o commit da base $base não está neste clone$raso"
fi

diferencas="$(mktemp)" || falha "sem arquivo temporário"
trap 'rm -f "$diferencas"' EXIT
# As linhas alteradas dos arquivos que o git conhece...
git diff -U0 -M --no-color --no-ext-diff "$base" -- "${pastas[@]}" >"$diferencas" ||
    falha "git diff falhou"
# ... e todas as dos arquivos novos que ele ainda não conhece.
while IFS= read -r -d '' novo; do
    git diff --no-index -U0 --no-color /dev/null "$novo" >>"$diferencas"
    [ $? -le 1 ] || falha "git diff falhou em $novo"
done < <(git ls-files -z --others --exclude-standard -- "${pastas[@]}")

saida="$(PYTHONUTF8=1 clang-format-diff-14 -p1 -binary clang-format-14 -iregex "$extensoes" <"$diferencas")" ||
    falha "clang-format-diff-14 falhou"
if [ -n "$saida" ]; then
    printf '%s\n' "$saida"
    echo
    echo "As linhas acima, alteradas desde $base, não seguem o .clang-format."
    echo "Formate-as com: git clang-format-14 $base"
    echo "(um arquivo novo entra nessa formatação depois de um git add)."
    exit 1
fi
echo "Linhas alteradas desde $base: formatadas."
