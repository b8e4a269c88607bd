/*
 * Builds the tax-rate screen as a single grid with 13 rows and year columns 2 to 6. Rows 1 and 3
 * are bold headings, row 2 is the profit rate and rows 4 to 13 are products. ajustaProdutos sets
 * m_produtos, which linhaDeTaxa uses to pick the live rate rows, so it runs before the mode fill,
 * the reads and the writes. ValoresAlterados locks years II to V and fills them with formulas in
 * constant mode, opens them in variable mode, and zeroes and hides years beyond the planning
 * period. Grid row g is stored in row g + DeslocamentoED.
 */
#include "dataentry/detailed/AddUni_frmEntImp.h"

#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/mdlPlanFunc.h"

#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using bv::sheet::Value;
using bv::sheet::Workbook;
using formaplanilha::protegido;

namespace {
constexpr int PrimeiroAnoImp = 2; // "Ano I"
constexpr int UltimoAnoImp = 6;   // "Ano V"
const char* const RomanosImp[] = {"I", "II", "III", "IV", "V"};
} // namespace

AddUni_frmEntImp::AddUni_frmEntImp(QWidget* parent)
    : FormularioDetalhado(QStringLiteral("AddUni_frmEntImp"), "EntImp", 5085, 12255, parent), m_valores(new GradeED)
{
    setWindowTitle(QStringLiteral("Impostos e Taxas"));
    TabEd()->setObjectName(QStringLiteral("tabED"));
    QVBoxLayout* pagina = AdicionaPagina(QStringLiteral("Impostos"));
    // This screen's own hint and caption of the constant mode.
    ModoValoresED* modo = AdicionaOpcoesModo(pagina, LinhaModo);
    // The hint describes both kinds of rate held in the grid below.
    modo->Dica()->setText(QStringLiteral("Use as opções e o quadro a seguir para configurar as alíquotas de impostos "
                                         "que indicem sobre as vendas de produtos e serviços e sobre o lucro apurado."));
    modo->oValFix()->setText(QStringLiteral("CONSTANTES. A mesma alíquota  do início ao fim do período."));
    // The constant fill repeats year I in the later years of the period: a
    // rate typed there is asked about first, as on the other screens.
    modo->DefineValoresProprios([this] { return taxasProprias(); });

    GradeED& g = *m_valores;
    g.setObjectName(QStringLiteral("F1Valores"));
    {
        Workbook& wb = g.Pasta();
        bv::sheet::BatchUpdate lote(wb);
        wb.SetSheetName(1, QStringLiteral("Impostos"));
        // Thirteen rows: headings in rows 1 and 3, the profit rate in row 2, ten products in rows
        // 4 to 13.
        g.DefineExtensao(Linhas, UltimoAnoImp);
        g.DefineTituloColuna(1, QStringLiteral("Impostos"));
        for (int c = PrimeiroAnoImp; c <= UltimoAnoImp; ++c)
            g.DefineTituloColuna(c,
                                 QStringLiteral("Ano %1").arg(QLatin1String(RomanosImp[c - PrimeiroAnoImp])));
        g.DefineLarguraColuna(1, 1, 44);
        g.DefineLarguraColuna(PrimeiroAnoImp, UltimoAnoImp, 11);
        g.DefineFormato(1, PrimeiroAnoImp, Linhas, UltimoAnoImp, QStringLiteral("0.00"));
        for (int c = PrimeiroAnoImp; c <= UltimoAnoImp; ++c)
            g.DefineTipoColuna(c, GradeED::TipoColuna::Percentual);
        wb.SetTextSRC(1, 1, 1, QStringLiteral("Sobre o lucro apurado"));
        wb.SetTextSRC(1, LinhaLucro, 1, QStringLiteral("Alíquota média de impostos sobre o lucro"));
        wb.SetTextSRC(1, 3, 1, QStringLiteral("Sobre vendas de produtos e serviços"));
        // The heading rows 1 and 3 repeat the year captions and are made bold across every column.
        for (int h : {1, 3}) {
            for (int c = PrimeiroAnoImp; c <= UltimoAnoImp; ++c)
                wb.SetTextSRC(1, h, c,
                              QStringLiteral("Ano %1").arg(QLatin1String(RomanosImp[c - PrimeiroAnoImp])));
            wb.modifyStyle(1, bv::sheet::RangePos{h, 1, h, UltimoAnoImp}, [](bv::sheet::Style& s) { s.font.bold = true; });
        }
        // Placeholder names for rows 4 to 13; ajustaProdutos replaces the first m_produtos of them
        // with names read from the store.
        for (int p = 1; p <= 10; ++p)
            wb.SetTextSRC(1, PrimeiroProduto - 1 + p, 1, QStringLiteral("Produto/Serviço %1").arg(p));
        // Every rate row, profit and all ten products, starts at 0 in each year.
        for (int r : {LinhaLucro, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
            for (int c = PrimeiroAnoImp; c <= UltimoAnoImp; ++c)
                wb.SetNumberSRC(1, r, c, 0);
        // Locks the whole grid and then reopens only the rate cells; reversing the order would
        // leave them locked.
        g.Bloqueia(1, 1, Linhas, UltimoAnoImp, true);
        g.Bloqueia(LinhaLucro, PrimeiroAnoImp, LinhaLucro, UltimoAnoImp, false);
        g.Bloqueia(PrimeiroProduto, PrimeiroAnoImp, Linhas, UltimoAnoImp, false);
    }
    g.DefineRolagem(GradeED::Rolagem::Nenhuma);
    // The only grid of this form, registered as index 0.
    RegistraGrade(g, 0);
    // The names give way down to what "Alíquota média de impostos sobre o
    // lucro" needs, so that every year stays in view at 1024 x 768; a wider
    // pane has room for long product names.
    g.DefineColunaElastica(1, 36, 50);
    g.AjustaAoConteudo(true);
    // A later year of a rate cleared in the variable mode follows the year
    // before it again.
    g.DefineAposLimpeza([this](int, int linha, int coluna) {
        return !ValoresConstantes() && linhaDeTaxa(linha) && coluna > PrimeiroAnoImp
                   ? ModoValoresED::FormulaSeguinte(linha, coluna)
                   : QString();
    });
    // Every user edit of the grid reapplies the mode and planning-period fill.
    connect(&g, &GradeED::alteradaPeloUsuario, this, [this] { ValoresAlterados(); });
    pagina->addWidget(&g);
    pagina->addStretch(1);
    ConcluiMontagem();
}

// Returns early when there is no grid; otherwise applies the mode and the planning period to each
// live rate row.
void AddUni_frmEntImp::ValoresAlterados()
{
    if (!m_valores)
        return;
    Workbook& wb = m_valores->Pasta();
    bv::sheet::BatchUpdate lote(wb);
    const bool constantes = ValoresConstantes();
    // With p = 3, columns 3 to 5 follow the mode while column 6 is set to 0 and hidden; with p = 4
    // nothing is hidden.
    const int p = PeriodoPlanejamento();
    for (int g = 1; g <= Linhas; ++g) {
        if (!linhaDeTaxa(g))
            continue;
        // Constant: years II to V repeat the year on their left, locked and
        // grey; variable: open, each following the year before it until
        // typed over.
        m_valores->Bloqueia(g, PrimeiroAnoImp + 1, g, UltimoAnoImp, constantes);
        for (int c = PrimeiroAnoImp + 1; c <= UltimoAnoImp; ++c) {
            // The zeroing runs in both modes, so a column outside the period never keeps a typed
            // rate.
            if (c > PrimeiroAnoImp + p)
                wb.SetNumberSRC(1, g, c, 0); // beyond the planning period
            else if (constantes)
                wb.SetFormulaSRC(1, g, c, ModoValoresED::FormulaSeguinte(g, c));
        }
    }
    // Unhides every later year first, so a period that grows shows its columns again before the
    // shorter range is hidden.
    wb.SetColHidden(PrimeiroAnoImp + 1, UltimoAnoImp, false);
    if (p < 4)
        wb.SetColHidden(PrimeiroAnoImp + 1 + p, UltimoAnoImp, true);
}

bool AddUni_frmEntImp::taxasProprias() const
{
    if (!m_valores)
        return false;
    const Workbook& wb = m_valores->Pasta();
    const int ultimo = PrimeiroAnoImp + PeriodoPlanejamento();
    for (int g = 1; g <= Linhas; ++g) {
        if (!linhaDeTaxa(g))
            continue;
        const double anoI = NumeroArmazenado(wb.value(1, g, PrimeiroAnoImp));
        // std::min keeps the scan inside column 6 when the period would reach past year V.
        for (int c = PrimeiroAnoImp + 1; c <= std::min(ultimo, UltimoAnoImp); ++c)
            if (ModoValoresED::Difere(wb.value(1, g, c), anoI))
                return true;
    }
    return false;
}

// Reads the product count and names (store row 238 + p, so product 1 comes from row 239 into grid
// row 4). It then shows only that many product rows.
void AddUni_frmEntImp::ajustaProdutos(const ArmazemED& armazem)
{
    m_produtos = QuantidadeProdutos();
    {
        Workbook& wb = m_valores->Pasta();
        bv::sheet::BatchUpdate lote(wb);
        for (int p = 1; p <= m_produtos; ++p)
            LeTexto(armazem, 238 + p, 1, *m_valores, PrimeiroProduto - 1 + p, 1);
        wb.SetRowHidden(PrimeiroProduto, Linhas, false);
        // For example, with six products, rows 10 to 13 lose their values in columns 2 to 6 and
        // are hidden; with zero products, every product row from row 4 on is hidden.
        if (m_produtos < 10) {
            // Values cleared, formats and locks kept for when the count grows.
            const int primeira = PrimeiroProduto + m_produtos;
            wb.clearRange(1, primeira, PrimeiroAnoImp, Linhas, UltimoAnoImp, bv::sheet::ClearValues);
            wb.SetRowHidden(primeira, Linhas, true);
        }
    }
    // The grid ends with the plan's last product, without an empty band.
    m_valores->AjustaAoConteudo(true);
}

// Products are adjusted before the mode fill because ValoresAlterados skips every row that
// linhaDeTaxa does not count. The whole refresh runs inside protegido under the label
// "RefreshEntDad".
void AddUni_frmEntImp::RefreshEntDad()
{
    protegido(Modulo(), "RefreshEntDad", [&] {
        ArmazemED armazem;
        ajustaProdutos(armazem);
        ValoresAlterados();
    });
}

// Adjusts products first so that linhaDeTaxa matches the plan's count. It then reads each live
// rate from store row g + 160 (row 2 from 162, product 1 from 164), and for years II to V also
// reads the period data.
void AddUni_frmEntImp::Le(const ArmazemED& armazem)
{
    ajustaProdutos(armazem);
    for (int g = 1; g <= Linhas; ++g)
        if (linhaDeTaxa(g))
            for (int c = PrimeiroAnoImp; c <= UltimoAnoImp; ++c) {
                LePercentual(armazem, g + DeslocamentoED, c, *m_valores, g, c);
                if (c > PrimeiroAnoImp)
                    LePeriodo(armazem, g + DeslocamentoED, c, *m_valores, g, c);
            }
}

// Writes every row except headings 1 and 3; product rows beyond the count are written as 0 in each
// year.
void AddUni_frmEntImp::Escreve(ArmazemED& armazem)
{
    // The years beyond the planning period are 0, as they always were.
    const int ultimo = PrimeiroAnoImp + PeriodoPlanejamento();
    for (int g = 1; g <= Linhas; ++g) {
        if (g == 1 || g == 3)
            continue;
        // With p = 2, the last year inside the period is column 4: columns 3 and 4 go through
        // EscrevePeriodo, while columns 2, 5 and 6 go through EscrevePercentual, and
        // ValoresAlterados has already set columns 5 and 6 to 0.
        for (int c = PrimeiroAnoImp; c <= UltimoAnoImp; ++c) {
            if (!linhaDeTaxa(g))
                DefineNumeroArmazem(armazem, g + DeslocamentoED, c, 0);
            else if (c > PrimeiroAnoImp && c <= ultimo)
                EscrevePeriodo(armazem, g + DeslocamentoED, c, *m_valores, g, c, true);
            else
                EscrevePercentual(armazem, g + DeslocamentoED, c, *m_valores, g, c);
        }
    }
}

// The sheet name is switched before each group of checks, so each group runs under the name of the
// tax it covers. Writing "&& ok" after each call keeps every column and group checked after a
// failure.
bool AddUni_frmEntImp::Verifica()
{
    Workbook& wb = m_valores->Pasta();
    bool ok = true;
    const int ultimoProduto = PrimeiroProduto + m_produtos - 1;
    for (int c = PrimeiroAnoImp; c <= UltimoAnoImp; ++c) {
        wb.SetSheetName(1, QStringLiteral("Impostos sobre vendas"));
        // With no products, ultimoProduto falls below PrimeiroProduto, so the sales checks are
        // skipped.
        if (m_produtos > 0) {
            ok = VerNumeros(*m_valores, c, PrimeiroProduto, ultimoProduto) && ok;
            ok = VerPercentuais(*m_valores, c, PrimeiroProduto, ultimoProduto) && ok;
        }
        wb.SetSheetName(1, QStringLiteral("Impostos sobre o lucro"));
        ok = VerNumeros(*m_valores, c, LinhaLucro, LinhaLucro) && ok;
        ok = VerPercentuais(*m_valores, c, LinhaLucro, LinhaLucro) && ok;
    }
    return ok;
}

// Registers the screen under topic ENTIMP.
TelaED TelaImpostos()
{
    TelaED t;
    t.chaves = {QStringLiteral("ENTIMP")};
    t.nomeFormulario = QStringLiteral("AddUni_frmEntImp");
    t.refresh = true;
    t.cria = [] { return std::make_unique<AddUni_frmEntImp>(); };
    return t;
}
