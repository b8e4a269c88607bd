#!/bin/bash
# End-to-end run of the real program under Xvfb (needs xvfb-run, xdotool,
# imagemagick and python3): what is typed when the plan is saved is in its
# file, and the automatic save takes no key from a user typing. On a plan of
# each family of a bicycle repair shop of our own ("Oficina Bike Livre",
# UNIVERSAL and SIMPLIFICADO), a number is typed into a cell of every
# data-entry screen with a grid (a month, a year or an item's value) and a
# field, and Ctrl+B pressed at once, the cell's editor still open; the
# program is then killed (kill -9) and the file read with sqlite3. Then the
# UNIVERSAL plan is opened again with the automatic save at one minute (set
# in "Propriedades do Plano"), and a number and a name are typed one key at
# a time, seconds apart, across automatic saves: each file the automatic
# save wrote holds what was typed so far, and the cells hold the whole.
#   tests/app/digitando.sh <build folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/comum_xvfb.sh" "$@"
mkdir -p "$SAIDA"
rm -rf "$SAIDA"/*.plnx* "$SAIDA"/*.png "$SAIDA"/salvo-* "$SAIDA"/s
mkdir -p "$SAIDA/s"
NOME="Oficina Bike Livre"
UNIVERSAL=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA" UNIVERSAL "$NOME")
SIMPLIFICADO=$("$BUILD/tests/criar_plano_exemplo" "$SAIDA/s" SIMPLIFICADO "$NOME")

{ inicio_roteiro; cat <<ROTEIRO
foto() { sleep 1; import -window root "$SAIDA/\$1.png"; }
clica() { xdotool mousemove \$1 \$2 click 1; sleep 0.5; }
# A number typed into the cell at (x, y) and Ctrl+B at once, its editor open.
digita_salva() { clica \$1 \$2; xdotool type --delay 40 "\$3"; xdotool key ctrl+b; sleep 1.5; }
topico() { clica 130 \$1; sleep 3; }
abre() {
    ./bravento "\$1" &
    PID=\$!
    sleep 8
    local w; w=\$(xdotool search --sync --onlyvisible --name "Bravento" | head -1)
    xdotool windowmove \$w 0 0 windowsize \$w 1024 768; sleep 2
}
mata() { kill -9 \$PID; wait \$PID 2>/dev/null || true; }
# The modification time of a file, in nanoseconds.
hora() { stat -c %Y%N "\$1" 2>/dev/null | md5sum; }

# --- UNIVERSAL: every screen with a grid, Ctrl+B with the editor open
abre "$UNIVERSAL"
xdotool mousemove 130 500; for i in 1 2 3 4 5 6; do xdotool click 5; done; sleep 1
topico 312                                     # Investimentos Iniciais
digita_salva 650 132 4321                      # Valor Unitário
foto u01-investimentos
topico 330                                     # Equipe Própria
digita_salva 735 173 2100                      # Salário Inicial
clica 371 63; clica 298 142                    # Valores, VARIÁVEIS
digita_salva 686 205 2201                      # Mês 2
foto u02-equipe-valores
topico 348                                     # Serviços de Terceiros
digita_salva 735 158 1301                      # Remuneração
clica 382 63; clica 298 142
digita_salva 686 187 1302                      # Mês 2
foto u03-terceiros-valores
topico 366                                     # Remuneração dos Sócios
digita_salva 730 158 1401                      # Valor Inicial
clica 480 63; clica 298 142
digita_salva 686 187 1402                      # Mês 2
foto u04-socios-valores
topico 384                                     # Custos Fixos
digita_salva 645 211 1501                      # Seguros, Valor Inicial
clica 433 63; clica 298 142
digita_salva 686 205 555                       # Seguros, Mês 2
foto u05-custos-fixos-valores
topico 402                                     # Produtos e Custos Variáveis
digita_salva 915 299 1601                      # Fretes, custo por unidade
clica 516 321; xdotool key ctrl+a; xdotool type --delay 40 1602; xdotool key ctrl+b; sleep 1.5   # Preço de venda
foto u06-produtos
topico 420                                     # Receitas
digita_salva 755 159 1701                      # Quantidade Inicial
foto u07-receitas
topico 438                                     # Impostos e Taxas
digita_salva 628 219 7                         # Ano I, sobre o lucro
foto u08-impostos
topico 456                                     # Estrutura de Capital
clica 377 156; xdotool key ctrl+a; xdotool type --delay 40 1901; xdotool key ctrl+b; sleep 1.5   # Capital de Giro
foto u09-estrutura
mata

# --- SIMPLIFICADO
abre "$SIMPLIFICADO"
topico 402                                     # Investimentos Iniciais
digita_salva 946 132 3401                      # Valor
topico 420                                     # Equipe Própria
digita_salva 860 262 3402                      # Média Mensal
topico 438                                     # Serviços de Terceiros
digita_salva 860 262 3403
topico 456                                     # Custos Fixos
digita_salva 860 283 3404                      # Seguros, Média Mensal
foto s01-custos-fixos
topico 474                                     # Produtos e Custos Variáveis
clica 600 329; xdotool key ctrl+a; xdotool type --delay 40 3405; xdotool key ctrl+b; sleep 1.5   # matéria prima
topico 492                                     # Receitas
digita_salva 860 263 3406                      # Média Mensal
clica 301 205                                  # VARIÁVEIS
digita_salva 718 355 3407                      # Ano II
foto s02-receitas
mata

# --- the automatic save at one minute, typed across
# Keys typed one at a time, \$2 seconds apart; each file the automatic save
# writes meanwhile is copied aside (salvo-N.plnx) with a photograph.
N=0
lento() {
    local antes; antes=\$(stat -c %Y.%s "$UNIVERSAL")
    local k i
    for ((k = 0; k < \${#1}; k++)); do
        xdotool type "\${1:k:1}"
        for ((i = 0; i < \$2; i++)); do
            sleep 1
            if [ "\$(stat -c %Y.%s "$UNIVERSAL")" != "\$antes" ]; then
                antes=\$(stat -c %Y.%s "$UNIVERSAL"); N=\$((N + 1))
                cp "$UNIVERSAL" "$SAIDA/salvo-\$N.plnx"; import -window root "$SAIDA/salvo-\$N.png"
                echo "gravação automática \$N depois de \"\${1:0:k+1}\""
            fi
        done
    done
}
abre "$UNIVERSAL"
clica 32 8; clica 120 143; sleep 2             # Arquivo > Propriedades/Configurações...
clica 200 44                                   # Geral
clica 427 207; xdotool key ctrl+a; xdotool type 1; xdotool key Tab   # a cada 1 minuto(s)
foto a01-propriedades
clica 705 646; sleep 3                         # OK
xdotool mousemove 130 500; for i in 1 2 3 4 5 6; do xdotool click 5; done; sleep 1
topico 384                                     # Custos Fixos
clica 433 63                                   # Valores (VARIÁVEIS)
clica 686 187; xdotool type 9; xdotool key Return   # a change for the automatic save
clica 788 223                                  # "Água, Luz e Telefone", Mês 3
lento 1500 20
xdotool key Return; sleep 1
foto a02-numero
clica 335 63                                   # Itens de Despesa
clica 645 229; xdotool type 77; xdotool key Return  # a change for the automatic save
clica 445 337                                  # the ninth item's name
lento Vigilancia 8
xdotool key Return; sleep 70                   # one more automatic save
foto a03-nome
mata
ROTEIRO
} > "$SAIDA/roteiro.sh"
roda_roteiro 1024x768

python3 - "$UNIVERSAL" "$SIMPLIFICADO" "$SAIDA" <<'VERIFICA'
import glob, os, sqlite3, sys
def linhas(caminho):
    bd = sqlite3.connect(caminho)
    for (texto,) in bd.execute("select infval from Informacao"):
        if texto and "\t" in texto:
            return [l.split("\t") for l in texto.split("\r\n")]
    return []
def entrada(caminho):
    bd = sqlite3.connect(caminho)
    celulas = {}
    for (texto,) in bd.execute("select infval from Informacao"):
        if not texto or "\t" not in texto:
            continue
        for i, linha in enumerate(texto.split("\r\n"), 1):
            for j, v in enumerate(linha.split("\t"), 1):
                if v:
                    celulas.setdefault(v, []).append((i, j))
    return celulas
falhas = 0
for caminho, esperados in ((sys.argv[1], ["4321", "2100", "2201", "1301", "1302", "1401", "1402", "1501", "555",
                                         "1601", "1602", "1701", "0.07", "1901"]),
                           (sys.argv[2], ["3401", "3402", "3403", "3404", "3405", "3406", "3407"])):
    c = entrada(caminho)
    for v in esperados:
        onde = c.get(v)
        print(("ok: " if onde else "FALTA: ") + v + (" em " + str(onde) if onde else ""))
        falhas += not onde
# Each automatic save holds what was typed so far; the last, the whole.
salvos = sorted(glob.glob(os.path.join(sys.argv[3], "salvo-*.plnx")),
                key=lambda c: int(c.rsplit("-", 1)[1].split(".")[0]))
for caminho in salvos + [sys.argv[1]]:
    l = linhas(caminho)
    mes3, nome = l[89][3], l[95][0]
    print(os.path.basename(caminho) + ": Mês 3 de Água, Luz e Telefone = " + repr(mes3) + ", nome = " + repr(nome))
    falhas += not ("1500".startswith(mes3) and "Vigilancia".startswith(nome))
final = linhas(sys.argv[1])
falhas += final[89][3] != "1500" or final[95][0] != "Vigilancia"
falhas += len(salvos) < 2
sys.exit(1 if falhas else 0)
VERIFICA
