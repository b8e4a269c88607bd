/*
 * Builds and runs a people screen from the Desenho it is given: a names grid on the first tab and
 * a values grid in the month layout on the "Valores" tab. Reading fills each item's name, amounts
 * and series from its store row. Writing puts them back and clears the years beyond the planning
 * period. The copy step carries each name and first-month amount into the values grid and
 * refreshes the two labels when they exist. The checks run on the names grid first, and on the
 * values grid only when those pass.
 */
#include "dataentry/detailed/FormularioPessoas.h"

#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/mdlRegional.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

using bv::sheet::Value;
using bv::sheet::Workbook;

FormularioPessoas::FormularioPessoas(const QString& nomeFormulario, const char* modulo, int alturaMinimaTwips,
                                     int larguraMinimaTwips, const Desenho& desenho, QWidget* parent)
    : FormularioDetalhado(nomeFormulario, modulo, alturaMinimaTwips, larguraMinimaTwips, parent), m_desenho(desenho),
      m_cargos(new GradeED), m_valores(new GradeED)
{
    m_cargos->setObjectName(QStringLiteral("F1Cargos"));
    m_valores->setObjectName(QStringLiteral("F1Valores"));

    montaNomes(AdicionaPagina(m_desenho.paginaNomes));

    QVBoxLayout* valores = AdicionaPagina(QStringLiteral("Valores"));
    AdicionaOpcoesModo(valores, m_desenho.linhaModo);
    MontaGradeMensal(*m_valores, m_desenho.itens, m_desenho.tituloValores, m_desenho.prefixoAnos, true);
    m_valores->DefineRolagem(GradeED::Rolagem::SoHorizontal);
    // Page 1 is the "Valores" tab added above; montaNomes registers the names grid as page 0.
    RegistraGrade(*m_valores, 1);
    m_valores->AjustaAoConteudo(false);
    valores->addWidget(m_valores);
    valores->addStretch(1);

    // This overload acts on the screen's first mode, so it must follow AdicionaOpcoesModo, which
    // creates that mode.
    DefineModoValores(*m_valores, m_desenho.itens, m_desenho.anoIDozeVezes);
    RegistraAnos(*m_valores, true);
}

void FormularioPessoas::montaNomes(QVBoxLayout* pagina)
{
    pagina->addWidget(Texto(m_desenho.titulo, true));
    pagina->addWidget(Texto(m_desenho.explicacao));

    GradeED& g = *m_cargos;
    const int n = m_desenho.itens;
    // With a quantity the columns are name, quantity, unit amount and their product; without one
    // they are name and amount.
    const int colunas = m_desenho.quantidade ? 4 : 2;
    Workbook& wb = g.Pasta();
    {
        bv::sheet::BatchUpdate lote(wb);
        // There are n item rows plus row n+1, which DefineLinhaTotal below turns into the Total
        // row.
        g.DefineExtensao(n + 1, colunas);
        // The loop stops at the end of the headings list, so a shorter list leaves the later
        // headings unset.
        for (int c = 1; c <= colunas && c <= m_desenho.titulosNomes.size(); ++c)
            g.DefineTituloColuna(c, m_desenho.titulosNomes[c - 1]);
        if (m_desenho.quantidade) {
            g.DefineLarguraColuna(1, 1, 32);
            g.DefineLarguraColuna(2, 2, 8);
            g.DefineLarguraColuna(3, 4, 15);
            g.DefineFormato(1, 2, n + 1, 2, QStringLiteral("General"));
            g.DefineFormato(1, 3, n + 1, 4, FormatoMoeda);
            // Column 4 of each row multiplies B by C; for example, 3 people at 1500 give 4500 in
            // row r. Column 4 is locked below so the product cannot be typed over.
            for (int r = 1; r <= n; ++r)
                wb.SetFormulaSRC(1, r, 4, QStringLiteral("B%1*C%1").arg(r));
            // Only rows 1..n are opened, so the Total row stays locked.
            g.Bloqueia(1, 1, n, 3, false);
            g.Bloqueia(1, 4, n, 4, true);
        } else {
            g.DefineLarguraColuna(1, 1, 50);
            g.DefineLarguraColuna(2, 2, 18);
            g.DefineFormato(1, 2, n + 1, 2, FormatoMoeda);
            g.Bloqueia(1, 1, n, 2, false);
        }
    }
    g.DefineColunaTexto(1);
    if (m_desenho.quantidade)
        g.DefineTipoColuna(2, GradeED::TipoColuna::Inteiro); // people are counted whole
    // Only the count and the amount columns are summed; the unit amount in column 3 is not.
    DefineLinhaTotal(g, n, m_desenho.quantidade ? std::vector<int>{2, 4} : std::vector<int>{2});
    g.DefineRolagem(GradeED::Rolagem::Nenhuma);
    // Passing `nomes = true` makes every user change here run the copy step and the constant fill.
    RegistraGrade(g, 0, true);
    // Long names read whole where the pane has room for them.
    if (m_desenho.quantidade)
        g.DefineColunaElastica(1, 32, 50);
    g.AjustaAoConteudo(true);
    // Without a count caption no labels are built and both label pointers stay null; CopiaPasso
    // checks them before use.
    if (m_desenho.rotuloQuantidade.isEmpty()) {
        pagina->addWidget(&g);
        pagina->addStretch(1);
        return;
    }

    // The count and the first month's total on one line above the grid: in
    // view with the first rows, whatever the height of the screen, and
    // taking none of the width the grid's figures may need (a total of
    // hundreds of trillions beside it would push the screen past the pane).
    auto* linha = new QHBoxLayout;
    m_colaboradores = new QLabel(QStringLiteral("0"));
    m_colaboradores->setObjectName(QStringLiteral("lblColaboradores"));
    m_totalSalarios = new QLabel(QStringLiteral("0,00"));
    m_totalSalarios->setObjectName(QStringLiteral("lblTotalSalarios"));
    QFont negrito = m_colaboradores->font();
    negrito.setBold(true);
    m_colaboradores->setFont(negrito);
    m_totalSalarios->setFont(negrito);
    linha->addWidget(new QLabel(m_desenho.rotuloQuantidade));
    linha->addWidget(m_colaboradores);
    linha->addSpacing(24);
    linha->addWidget(new QLabel(QStringLiteral("Soma das Remunerações (Mês 1):")));
    linha->addWidget(m_totalSalarios);
    linha->addStretch(1);
    pagina->addLayout(linha);
    pagina->addWidget(&g);
    pagina->addStretch(1);
}

void FormularioPessoas::Le(const ArmazemED& armazem)
{
    for (int k = 1; k <= m_desenho.itens; ++k) {
        // Item k sits on store row linhaED + k - 1; for example, linhaED 40 and k 3 give row 42.
        const int linha = m_desenho.linhaED + k - 1;
        LeTexto(armazem, linha, ColunaNome, *m_cargos, k, 1);
        if (m_desenho.quantidade) {
            LeNumero(armazem, linha, ColunaQuantidadeED, *m_cargos, k, 2);
            LeNumero(armazem, linha, ColunaValorED, *m_cargos, k, 3);
        } else {
            LeNumero(armazem, linha, ColunaValorED, *m_cargos, k, 2);
        }
        LeSerie(armazem, linha, *m_valores, k);
    }
}

void FormularioPessoas::Escreve(ArmazemED& armazem)
{
    for (int k = 1; k <= m_desenho.itens; ++k) {
        const int linha = m_desenho.linhaED + k - 1;
        EscreveTexto(armazem, linha, ColunaNome, *m_cargos, k, 1);
        if (m_desenho.quantidade) {
            EscreveNumero(armazem, linha, ColunaQuantidadeED, *m_cargos, k, 2);
            EscreveNumero(armazem, linha, ColunaValorED, *m_cargos, k, 3);
        } else {
            // A screen without a quantity stores the number 1 as its quantity, so column 19
            // carries the whole amount.
            armazem.DefineNumero(linha, ColunaQuantidadeED, 1);
            EscreveNumero(armazem, linha, ColunaValorED, *m_cargos, k, 2);
        }
        EscreveSerie(armazem, linha, *m_valores, k);
    }
    // This runs once, after every item's series is written, over all the items' rows.
    LimpaAnos(armazem, m_desenho.linhaED, m_desenho.linhaED + m_desenho.itens - 1);
}

void FormularioPessoas::CopiaPasso()
{
    const Workbook& cargos = m_cargos->Pasta();
    Workbook& valores = m_valores->Pasta();
    const int n = m_desenho.itens;
    {
        bv::sheet::BatchUpdate lote(valores);
        for (int k = 1; k <= n; ++k) {
            // The name cell is copied whole, by value, into column 1 of the matching values row.
            valores.setValue(1, k, ColunaNome, cargos.value(1, k, 1));
            // Month 1 is the first-month amount of the names grid, by value
            // (a quantity typed as a word gives 0 until it is mended).
            valores.SetNumberSRC(1, k, PrimeiroMes, NumeroDaCelula(cargos, 1, k, ColunaValor()));
        }
    }
    if (m_colaboradores) {
        // Row n+1 is the Total row. A whole count shows with no decimals (12 shows as "12"), while
        // a fraction such as 2,5 shows two decimals.
        const double pessoas = NumeroDaCelula(cargos, 1, n + 1, 2);
        m_colaboradores->setText(FormataNumero(pessoas, pessoas == std::floor(pessoas) ? 0 : 2, true));
    }
    if (m_totalSalarios)
        m_totalSalarios->setText(FormataNumero(NumeroDaCelula(cargos, 1, n + 1, ColunaValor()), 2, true));
}

bool FormularioPessoas::VerificaNomes()
{
    const int n = m_desenho.itens;
    GradeED& g = *m_cargos;
    const bool preenchidas =
        VerPreenchimento(g, m_desenho.quantidade ? QStringLiteral("1;2;3") : QStringLiteral("1;2"), 1, n);
    const bool sequencia = VerSequencia(g, 1, n);
    // The new check goes on the left of `&&` so it always runs. That way every failing column is
    // listed, not only the first.
    bool numeros = VerNumeros(g, 2, 1, n);
    if (m_desenho.quantidade) {
        numeros = VerNumeros(g, 3, 1, n) && numeros;
        numeros = VerNaoNegativos(g, 2, 1, n) && numeros; // the count
    }
    return preenchidas && sequencia && numeros;
}

bool FormularioPessoas::VerificaValores()
{
    bool ok = true;
    // The loop starts at month 2 because the name and month 1 come from the names grid, which
    // VerificaNomes has already checked.
    for (int c = PrimeiroMes + 1; c <= UltimoAno; ++c)
        ok = VerNumeros(*m_valores, c, 1, m_desenho.itens) && ok;
    return ok;
}

bool FormularioPessoas::Verifica()
{
    // Because `&&` short-circuits, the values grid is checked only when the names grid passed.
    return VerificaNomes() && VerificaValores();
}
