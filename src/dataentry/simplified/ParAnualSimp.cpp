/*
 * Builds the items grid and the values grid of a yearly pair from a Desenho and keeps them in
 * step. A user edit of the items grid copies names and year-I totals into the values grid and, in
 * the constant mode, refills years II to V; the mode choice then changes only the lock state of
 * those years. LeAno and EscreveAno convert each later year between a formula following the year
 * on its left and the store's record of that. Most steps run on every sheet through
 * emCadaPlanilha, which makes each sheet current in turn and then restores the one shown.
 */
#include "dataentry/simplified/ParAnualSimp.h"

#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/mdlPlanFunc.h"
#include "model/PeriodosSeguidos.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheetview/GridView.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

using bv::sheet::Workbook;

namespace {

// Indexed by column minus ColunaAno1, so column 2 takes "Ano I" and column 6 "Ano V"; the five
// entries must match ColunaAno1 to ColunaAno5.
const QStringList TitulosAnos{QStringLiteral("Ano I"), QStringLiteral("Ano II"), QStringLiteral("Ano III"),
                              QStringLiteral("Ano IV"), QStringLiteral("Ano V")};

// Builds the sum of rows 1 to `linhas` of one column; with letter "D" and 10 rows it gives
// "SUM(D1:D10)".
QString soma(int coluna, int linhas)
{
    const QString l = LetraColuna(coluna);
    return QStringLiteral("SUM(") + l + QStringLiteral("1:") + l + QString::number(linhas) + QStringLiteral(")");
}

// Side by side from a width on, one above the other below it. The choice
// follows the width the layout is given; the host sizes the screen again
// when the screen's needs change with it.
class DisposicaoPar : public QBoxLayout {
public:
    explicit DisposicaoPar(int ladoALado) : QBoxLayout(LeftToRight), m_ladoALado(ladoALado) { setSpacing(12); }
    void setGeometry(const QRect& r) override
    {
        // Re-evaluated on every geometry pass; setDirection is called only on a real change,
        // because it invalidates the layout and would trigger another pass.
        const Direction d = r.width() >= m_ladoALado ? LeftToRight : TopToBottom;
        if (d != direction())
            setDirection(d);
        QBoxLayout::setGeometry(r);
    }

private:
    int m_ladoALado;
};

// The width a name needs to be read whole in most plans ("Pão francês
// artesanal de fermentação natural").
constexpr double CaracteresNomeLegivel = 34;

} // namespace

ParAnualSimp::ParAnualSimp(const Desenho& desenho, QWidget* paiGrades)
    : QObject(paiGrades), m_desenho(desenho), m_itens(new GradeED(paiGrades)), m_valores(new GradeED(paiGrades)),
      m_modo(new ModoValoresED(paiGrades))
{
    m_itens->setObjectName(QStringLiteral("F1Cargos"));
    m_valores->setObjectName(QStringLiteral("F1Valores"));
    desenhaItens();
    desenhaValores();
    for (GradeED* g : {m_itens, m_valores}) {
        g->DefineRolagem(GradeED::Rolagem::Nenhuma);
        // Both grids start on sheet 1, which PlanilhaMostrada then reports.
        g->Grade().setCurrentSheet(1);
    }
    AjustaAlturas();
    ajustaLargurasMinimas();

    // An item's value feeds year I of its values row, on every sheet.
    m_itens->Entrada().RegistraAlimentadas([this] {
        // Every row of every sheet of the values grid is listed as fed by the items grid.
        std::vector<EntradaGradeED::LinhaDeGrade> linhas;
        for (int s = 1; s <= Planilhas(); ++s)
            for (int r = 1; r <= Linhas(); ++r)
                linhas.push_back({&m_valores->Pasta(), s, r});
        return linhas;
    });
    connect(m_itens, &GradeED::alteradaPeloUsuario, this, [this] {
        // Year I brought by the copy reaches the years that follow it.
        CopiaPrimeiroAno();
        RepeteValoresConstantes();
        emit itensAlterados();
    });
    // A later year cleared in the variable mode follows the year before it
    // again.
    m_valores->DefineAposLimpeza([this](int, int linha, int coluna) {
        // Only years II to V of an item row in the variable mode get their formula back; an empty
        // string leaves the cleared cell empty.
        return !m_modo->Constante() && linha >= 1 && linha <= Linhas() && coluna >= ColunaAno2 &&
                       coluna <= ColunaAno5
                   ? ModoValoresED::FormulaSeguinte(linha, coluna)
                   : QString();
    });
    connect(m_valores, &GradeED::alteradaPeloUsuario, this, &ParAnualSimp::valoresAlterados);
    m_modo->DefineValoresProprios([this] {
        // The constant fill repeats year I in every later year shown.
        const Workbook& wb = m_valores->Pasta();
        for (int s = 1; s <= Planilhas(); ++s)
            for (int r = 1; r <= Linhas(); ++r) {
                if (wb.isRowHidden(s, r))
                    continue;
                // Compared as a stored number, so year I's copied total is the reference for the
                // row.
                const double ano1 = NumeroArmazenado(wb.value(s, r, ColunaAno1));
                for (int c = ColunaAno2; c <= ColunaAno5; ++c)
                    if (!wb.isColHidden(s, c) && ModoValoresED::Difere(wb.value(s, r, c), ano1))
                        return true;
            }
        return false;
    });
    connect(m_modo, &ModoValoresED::escolhido, this, [this](bool constante) {
        AplicaModoValores();
        if (constante)
            RepeteValoresConstantes();
        emit modoAlterado();
    });
}

void ParAnualSimp::desenhaItens()
{
    const int n = Linhas(), textos = ColunasTexto();
    const int media = ColunaMedia(), total = ColunaTotalAno1();
    Workbook& wb = m_itens->Pasta();
    bv::sheet::BatchUpdate lote(wb);
    for (int s = 1; s <= Planilhas(); ++s) {
        // With two text columns (name and unit) the average sits in column 3 and the total in
        // column 4, which is also the grid's last column.
        m_itens->DefineExtensao(n, total, s);
        wb.SetSheetName(s, m_desenho.planilhas[s - 1]);
        for (int c = 1; c <= textos; ++c) {
            m_itens->DefineTituloColuna(c, m_desenho.titulosTexto[c - 1], s);
            m_itens->DefineColunaTexto(c, s);
            m_itens->Bloqueia(1, c, n, c, m_desenho.textosBloqueados, s);
        }
        if (textos > 1)
            m_itens->DefineLarguraColuna(2, textos, 9, s); // the unit
        m_itens->DefineTituloColuna(media, QStringLiteral("Média Mensal"), s);
        m_itens->DefineTituloColuna(total, QStringLiteral("Total Ano I"), s);
        m_itens->DefineLarguraColuna(media, total, 13, s);
        m_itens->DefineFormato(1, media, n + 1, total, m_desenho.formatos.value(s - 1), s);
        // The average stays open for typing even when the text columns are locked.
        m_itens->Bloqueia(1, media, n, media, false, s);
        // The total column and its totals row are locked because they hold formulas.
        m_itens->Bloqueia(1, total, n + 1, total, true, s);
        const QString letra = LetraColuna(media);
        // Row 3 with the average in column C gets "C3*12".
        for (int r = 1; r <= n; ++r)
            wb.SetFormulaSRC(s, r, total, letra + QString::number(r) + QStringLiteral("*12"));
        // the totals row, below what the grid shows
        for (int c = media; c <= total; ++c)
            wb.SetFormulaSRC(s, n + 1, c, soma(c, n));
    }
    m_itens->DefineColunaElastica(1);
}

void ParAnualSimp::desenhaValores()
{
    const int n = Linhas();
    Workbook& wb = m_valores->Pasta();
    bv::sheet::BatchUpdate lote(wb);
    for (int s = 1; s <= Planilhas(); ++s) {
        m_valores->DefineExtensao(n, ColunaAno5, s);
        wb.SetSheetName(s, m_desenho.planilhas[s - 1]);
        m_valores->DefineTituloColuna(1, m_desenho.titulosTexto.value(0), s);
        for (int c = ColunaAno1; c <= ColunaAno5; ++c)
            m_valores->DefineTituloColuna(c, TitulosAnos[c - ColunaAno1], s);
        // "9.999.999,99" whole, and the five years beside a long name in
        // the pane of a 1024 x 768 screen.
        m_valores->DefineLarguraColuna(ColunaAno1, ColunaAno5, 11, s);
        // The format reaches row N+1 so the totals row shows like the items.
        m_valores->DefineFormato(1, ColunaAno1, n + 1, ColunaAno5, m_desenho.formatos.value(s - 1), s);
        // names and year I are copies of the items grid
        m_valores->Bloqueia(1, 1, n, ColunaAno1, true, s);
        m_valores->Bloqueia(1, ColunaAno2, n, ColunaAno5, false, s);
        for (int c = ColunaAno1; c <= ColunaAno5; ++c)
            wb.SetFormulaSRC(s, n + 1, c, soma(c, n));
    }
    m_valores->DefineColunaElastica(1);
}

// The current sheet is switched as well as passed as `s`, because some steps act on the current
// sheet only; restoring `antes` keeps the sheet on screen unchanged.
template <typename Passo> void ParAnualSimp::emCadaPlanilha(GradeED& g, Passo passo)
{
    Workbook& wb = g.Pasta();
    const int antes = wb.Sheet();
    bv::sheet::BatchUpdate lote(wb);
    for (int s = 1; s <= Planilhas(); ++s) {
        wb.SetSheet(s);
        passo(wb, s);
    }
    wb.SetSheet(antes);
}

void ParAnualSimp::MostraPlanilha(int planilha)
{
    m_itens->Grade().setCurrentSheet(planilha);
    m_valores->Grade().setCurrentSheet(planilha);
    AjustaAlturas();
}

int ParAnualSimp::PlanilhaMostrada() const
{
    // The values grid's current sheet stands for both, since MostraPlanilha moves the two
    // together.
    return m_valores->Pasta().Sheet();
}

void ParAnualSimp::CopiaPrimeiroAno()
{
    const Workbook& itens = m_itens->Pasta();
    const int total = ColunaTotalAno1();
    emCadaPlanilha(*m_valores, [&](Workbook& wb, int s) {
        for (int r = 1; r <= Linhas(); ++r) {
            wb.setValue(s, r, 1, itens.value(s, r, 1));
            wb.SetNumberSRC(s, r, ColunaAno1, itens.NumberSRC(s, r, total));
        }
    });
}

void ParAnualSimp::RepeteValoresConstantes()
{
    if (!m_modo->Constante())
        return;
    // CarValFixAno receives only the workbook, so it works on the sheet that emCadaPlanilha has
    // made current.
    emCadaPlanilha(*m_valores, [](Workbook& wb, int) { CarValFixAno(wb); });
}

void ParAnualSimp::AplicaModoValores()
{
    const bool constante = m_modo->Constante();
    for (int s = 1; s <= Planilhas(); ++s) {
        // The constant fill's formulas stay: the years follow until typed
        // over.
        m_valores->Bloqueia(1, ColunaAno2, Linhas(), ColunaAno5, constante, s);
    }
}

void ParAnualSimp::LeAno(const ArmazemED& armazem, int linha, int coluna, int planilha, int linhaGrade,
                         int colunaGrade)
{
    // When the store does not mark the cell as following, the grid cell is left as the caller
    // filled it.
    if (periodos::Segue(armazem.Planilha(), armazem.Pasta(), true, linha, coluna))
        m_valores->Pasta().SetFormulaSRC(planilha, linhaGrade, colunaGrade,
                                         ModoValoresED::FormulaSeguinte(linhaGrade, colunaGrade));
}

void ParAnualSimp::EscreveAno(ArmazemED& armazem, int linha, int coluna, int planilha, int linhaGrade,
                              int colunaGrade) const
{
    const Workbook& wb = m_valores->Pasta();
    // A formula means the year follows the one on its left; the store keeps that together with the
    // value currently shown.
    if (wb.hasFormula(planilha, linhaGrade, colunaGrade)) {
        armazem.DefineSegue(linha, coluna, periodos::Formula(true, linha, coluna),
                            wb.value(planilha, linhaGrade, colunaGrade));
        return;
    }
    const double d = NumeroDaCelula(wb, planilha, linhaGrade, colunaGrade);
    // A typed 0, or a text that reads as 0, is stored as a typed zero with the value of the column
    // to its left; year III in column 4 passes year II's value.
    if (d == 0)
        armazem.DefineZeroDigitado(linha, coluna, wb.value(planilha, linhaGrade, colunaGrade - 1));
    else
        armazem.DefineNumero(linha, coluna, d);
}

void ParAnualSimp::EscondeAnos(int periodo)
{
    RepeteValoresConstantes();
    // Runs after the constant fill, so years shown again by a longer period already repeat year I.
    emCadaPlanilha(*m_valores, [&](Workbook& wb, int) { EscondeColunasPeriodo(wb, periodo, ColunaAno2, ColunaAno5); });
}

void ParAnualSimp::MostraLinhas(int quantidade)
{
    for (GradeED* g : {m_itens, m_valores})
        emCadaPlanilha(*g, [&](Workbook& wb, int) {
            // All rows are shown first, so a larger count brings back rows hidden by a smaller
            // one.
            wb.SetRowHidden(1, Linhas(), false);
            if (quantidade < Linhas())
                wb.SetRowHidden(std::max(1, quantidade + 1), Linhas(), true);
        });
    AjustaAlturas();
}

void ParAnualSimp::Sincroniza()
{
    // The copy comes first so the constant fill repeats the new year I, and the lock state is
    // applied last.
    CopiaPrimeiroAno();
    RepeteValoresConstantes();
    AplicaModoValores();
}

double ParAnualSimp::TotalItens(int coluna, int planilha) const
{
    // Any planilha of 0 or below reads the sheet shown; row N+1 is the totals row.
    return m_itens->Pasta().NumberSRC(planilha > 0 ? planilha : PlanilhaMostrada(), Linhas() + 1, coluna);
}

double ParAnualSimp::TotalValores(int coluna, int planilha) const
{
    return m_valores->Pasta().NumberSRC(planilha > 0 ? planilha : PlanilhaMostrada(), Linhas() + 1, coluna);
}

void ParAnualSimp::AjustaAlturas()
{
    m_itens->AjustaAoConteudo(false);
    m_valores->AjustaAoConteudo(false);
}

int ParAnualSimp::larguraMinima(GradeED& g, double caracteresNome)
{
    const bv::sheet::Workbook& wb = g.Pasta();
    const QTableView* t = g.Grade().table();
    // The frame counts on both sides, plus the row header, the name column sized for the given
    // characters, and each later column at its sheet-1 width.
    int largura = 2 * t->frameWidth() + t->verticalHeader()->sizeHint().width() +
                  bv::sheet::units::columnPixels(caracteresNome);
    for (int c = 2; c <= wb.MaxCol(); ++c)
        largura += bv::sheet::units::columnPixels(wb.colWidth(1, c));
    return largura;
}

void ParAnualSimp::ajustaLargurasMinimas()
{
    // The name column takes what the others leave; below these widths the
    // screen scrolls rather than cut the names (and their heading) short.
    m_itens->setMinimumWidth(larguraMinima(*m_itens, 16));
    m_valores->setMinimumWidth(larguraMinima(*m_valores, 14));
}

int ParAnualSimp::LarguraLadoALado() const
{
    // The extra 12 matches the spacing DisposicaoPar sets between the two grids.
    return larguraMinima(*m_itens, CaracteresNomeLegivel) + larguraMinima(*m_valores, CaracteresNomeLegivel) + 12;
}

QBoxLayout* ParAnualSimp::NovaDisposicao() const
{
    // The layout is created without a parent, so the caller installs it or deletes it.
    return new DisposicaoPar(LarguraLadoALado());
}
