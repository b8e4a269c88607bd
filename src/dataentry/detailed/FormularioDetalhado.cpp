/*
 * Base of the detailed entry screens. Its tabs each hold a page inside a blue frame, and its
 * monthly grids have a name column, the months, "Total Ano I" and four later years. Mode blocks
 * tie a ModoValoresED choice (constant or variable) to grid rows: they set the locks, the constant
 * fill and the formulas that follow the previous period. The planning period hides or zeroes the
 * later years. Transfer helpers move numbers, rates, texts and whole series between an ArmazemED
 * store and the grids, and check helpers report through a message box or an inconsistency list. A
 * screen adds pages and grids, registers them, then calls ConcluiMontagem; reading, writing and
 * checking each run inside protegido.
 */
#include "dataentry/detailed/FormularioDetalhado.h"

#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/PeriodosSeguidos.h"
#include "model/TInconsistencia.h"
#include "platform/sheet/NumberFormat.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

using bv::sheet::Value;
using bv::sheet::Workbook;
using formaplanilha::protegido;

// Excel-style currency format: positives padded, negatives in red parentheses, zero as a dash,
// text padded.
const QString FormularioDetalhado::FormatoMoeda =
    QStringLiteral("_(\"R$\"* #,##0.00_);[Red](\"R$\"* #,##0.00);_(\"R$\"* \"-\"??_);_(@_)");

namespace {

// The grids show more rows in the same height than the sheet default.
constexpr double AlturaLinha = 13.5; // points

// The blue frame around a page's contents, painted here: a style sheet on
// it would style every widget inside as well, and each widget placed in it
// would be restyled, which was most of what building a screen cost.
class MolduraAzul final : public QFrame {
public:
    explicit MolduraAzul(QWidget* parent) : QFrame(parent)
    {
        // One pixel of border, which the contents margins count.
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x9D, 0xB3, 0xCF), 1));
        p.setBrush(QColor(0xF6, 0xF9, 0xFC));
        // Inset by half a pixel so the one-pixel antialiased pen lands inside the widget
        // rectangle.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
};

// Formula of "Total Ano I" for a row, summing columns B to M of that row; soma(3) gives
// "SUM(B3:M3)".
QString soma(int linha)
{
    const QString r = QString::number(linha);
    return QStringLiteral("SUM(B") + r + QStringLiteral(":M") + r + QStringLiteral(")");
}

} // namespace

FormularioDetalhado::FormularioDetalhado(const QString& nomeFormulario, const char* modulo, int alturaMinimaTwips,
                                         int larguraMinimaTwips, QWidget* parent)
    : FormularioED(nomeFormulario, parent), m_modulo(modulo), m_alturaMinima(alturaMinimaTwips),
      m_tabEd(new QTabWidget(this))
{
    m_tabEd->setObjectName(QStringLiteral("TabEd"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->addWidget(m_tabEd);
    // The minimum size is given in twips; AtualizaTamanhoMinimo later raises the height to what
    // the layout needs.
    DefineTamanhoMinimo(alturaMinimaTwips, larguraMinimaTwips);
}

FormularioDetalhado::~FormularioDetalhado() = default;

// --- building ------------------------------------------------------------------------------

QVBoxLayout* FormularioDetalhado::AdicionaPagina(const QString& titulo)
{
    // Taken before addTab, so the frame's name carries the index this page is about to get.
    const int indice = m_tabEd->count();
    auto* pagina = new QWidget;
    auto* lp = new QVBoxLayout(pagina);
    lp->setContentsMargins(6, 6, 6, 6);
    auto* moldura = new MolduraAzul(pagina);
    moldura->setObjectName(QStringLiteral("frameazul_%1").arg(indice));
    lp->addWidget(moldura);
    auto* l = new QVBoxLayout(moldura);
    l->setContentsMargins(10, 8, 10, 8);
    l->setSpacing(6);
    m_tabEd->addTab(pagina, titulo);
    // The layout inside the frame, not the page's own one: callers add their widgets here.
    return l;
}

QLabel* FormularioDetalhado::Texto(const QString& texto, bool negrito)
{
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

ModoValoresED* FormularioDetalhado::AdicionaOpcoesModo(QVBoxLayout* pagina, int linhaModo)
{
    auto* modo = new ModoValoresED;
    // The mode choice lives in column 1 of row linhaModo.
    modo->DefineCelula(linhaModo, 1);
    pagina->addWidget(modo);
    // Kept in m_modos so reading and writing the plan reach every mode.
    m_modos.push_back(modo);
    // The user's choice only; reading sets the options silently.
    connect(modo, &ModoValoresED::escolhido, this, &FormularioDetalhado::opcaoClicada);
    // The options ask whether the grid holds values of its own, that is, values that the constant
    // fill would not reproduce.
    modo->DefineValoresProprios([this, modo] { return valoresProprios(modo); });
    return modo;
}

// Scans only this mode's blocks and stops at the first difference. With month 1 at 100, every
// other month must be 100 and each visible year 1200, or the answer is true. Hidden rows are
// skipped.
bool FormularioDetalhado::valoresProprios(const ModoValoresED* modo) const
{
    // What the constant fill gives: month 1 in every month, twelve times
    // it in "Total Ano I" and in each later year; the hidden years are
    // zeroed whatever the mode, and "Total Ano I" is never typed.
    for (const BlocoModo& b : m_blocosModo) {
        if (b.modo != modo)
            continue;
        const Workbook& wb = b.grade->Pasta();
        for (int r = b.primeira; r <= b.ultima; ++r) {
            if (wb.isRowHidden(1, r))
                continue;
            const double mes1 = NumeroArmazenado(wb.value(1, r, PrimeiroMes));
            for (int c = PrimeiroMes + 1; c <= UltimoMes; ++c)
                if (ModoValoresED::Difere(wb.value(1, r, c), mes1))
                    return true;
            for (int c = PrimeiroAno; c <= UltimoAno; ++c)
                if (!wb.isColHidden(1, c) && ModoValoresED::Difere(wb.value(1, r, c), 12.0 * mes1))
                    return true;
        }
    }
    return false;
}

void FormularioDetalhado::RegistraGrade(GradeED& grade, int pagina, bool nomes)
{
    // The page index lets confere switch to this grid's tab and lets nomeiaPlanilhas name its
    // sheet.
    m_grades.push_back({&grade, pagina});
    grade.Pasta().setDefaultRowHeight(1, AlturaLinha);
    // A period of a mode row cleared in the variable mode follows again.
    grade.DefineAposLimpeza([this, g = &grade](int, int linha, int coluna) {
        const BlocoModo* b = blocoDe(*g, linha);
        // Only a cleared month after the first, or a later year, in a variable-mode row gets the
        // following formula back. In any other case the empty string puts nothing back.
        return b && !b->modo->Constante() && periodoSeguinte(coluna)
                   ? ModoValoresED::FormulaSeguinte(linha, coluna)
                   : QString();
    });
    // A name's grid feeds month 1 of the mode rows (the copy step).
    if (nomes)
        grade.Entrada().RegistraAlimentadas([this] { return linhasModo(); });
    // A names grid runs the copy step; a grid holding a mode block recomputes values. Every grid,
    // these or not, reports a user change.
    connect(&grade, &GradeED::alteradaPeloUsuario, this, [this, nomes, g = &grade] {
        if (nomes)
            nomesAlterados();
        else if (std::any_of(m_blocosModo.begin(), m_blocosModo.end(),
                             [g](const BlocoModo& b) { return b.grade == g; }))
            ValoresAlterados();
        AlteracaoDoUsuario();
    });
}

void FormularioDetalhado::MontaGradeMensal(GradeED& grade, int linhas, const QString& tituloNome,
                                           const QString& prefixoAnos, bool linhaTotal)
{
    // With a totals row the grid gets one extra row, below the data rows.
    const int total = linhaTotal ? linhas + 1 : linhas;
    Workbook& wb = grade.Pasta();
    // Every change below happens inside one batch on the workbook.
    bv::sheet::BatchUpdate lote(wb);
    grade.DefineExtensao(total, UltimoAno);
    grade.DefineTituloColuna(ColunaNome, tituloNome);
    for (int c = PrimeiroMes; c <= UltimoMes; ++c)
        grade.DefineTituloColuna(c, QStringLiteral("Mês %1").arg(c - 1));
    grade.DefineTituloColuna(ColunaAnoI, QStringLiteral("Total Ano I"));
    // Indexed by c - PrimeiroAno, so the years span four columns, titled II to V.
    const char* romanos[] = {"II", "III", "IV", "V"};
    for (int c = PrimeiroAno; c <= UltimoAno; ++c)
        grade.DefineTituloColuna(c, prefixoAnos + QLatin1Char(' ') + QLatin1String(romanos[c - PrimeiroAno]));
    // Wide enough for the preset names ("Aluguéis, Condomínios e IPTU"),
    // a month's "R$ 99.999,99" and a year's "R$ 999.999,99" with the gap
    // after the currency sign.
    grade.DefineLarguraColuna(ColunaNome, ColunaNome, 30);
    grade.DefineColunaAoTexto(ColunaNome, 30, 50); // a longer name is read whole
    grade.DefineColunasFixas(ColunaNome);
    grade.DefineLarguraColuna(PrimeiroMes, UltimoMes, 14);
    grade.DefineLarguraColuna(ColunaAnoI, UltimoAno, 15);
    grade.DefineFormato(1, PrimeiroMes, total, UltimoAno, FormatoMoeda);
    // Only data rows get the row sum; the totals row gets column sums from DefineLinhaTotal.
    for (int r = 1; r <= linhas; ++r)
        wb.SetFormulaSRC(1, r, ColunaAnoI, soma(r));
    // The name and month 1 follow the names grid; the rest follows the mode.
    grade.Bloqueia(1, ColunaNome, total, PrimeiroMes, true);
    grade.Bloqueia(1, PrimeiroMes + 1, linhas, UltimoAno, false);
    grade.Bloqueia(1, ColunaAnoI, linhas, ColunaAnoI, true);
    if (linhaTotal) {
        std::vector<int> colunas;
        for (int c = PrimeiroMes; c <= UltimoAno; ++c)
            colunas.push_back(c);
        DefineLinhaTotal(grade, linhas, colunas);
    }
}

// The row after the data is labelled "Total", locked and bold across all columns. It is recorded
// in m_totais, so each column gets a column sum; for 5 data rows and column C that is
// "SUM(C1:C5)".
void FormularioDetalhado::DefineLinhaTotal(GradeED& grade, int linhas, const std::vector<int>& colunas)
{
    Workbook& wb = grade.Pasta();
    const int r = linhas + 1;
    wb.SetTextSRC(1, r, ColunaNome, QStringLiteral("Total"));
    grade.Bloqueia(r, 1, r, wb.maxCol(1), true);
    wb.modifyStyle(1, bv::sheet::RangePos{r, 1, r, wb.maxCol(1)}, [](bv::sheet::Style& s) { s.font.bold = true; });
    m_totais.push_back({&grade, linhas, colunas});
    restauraTotais();
}

// Rewrites every recorded column sum. Any formula that was overwritten, for instance by zeroing
// hidden years, is put back.
void FormularioDetalhado::restauraTotais()
{
    for (const Total& t : m_totais) {
        Workbook& wb = t.grade->Pasta();
        for (int c : t.colunas) {
            const QString letra = LetraColuna(c);
            wb.SetFormulaSRC(1, t.linhas + 1, c,
                             QStringLiteral("SUM(%1%2:%1%3)").arg(letra).arg(1).arg(t.linhas));
        }
    }
}

// Called once, after every page and grid has been built and registered.
void FormularioDetalhado::ConcluiMontagem()
{
    AtualizaTamanhoMinimo();
    AplicaModoValores();
    // Every change of a field's text restarts the on-the-fly check, typed or
    // not: an entry refused when the field is left puts back the text it
    // replaced, and the check has to read that text again. (The grids and
    // lists have handlers of their own.)
    for (QLineEdit* campo : findChildren<QLineEdit*>()) {
        bool proprio = !campo->isReadOnly();
        // A line edit inside a grid, combo box or spin box belongs to that widget and is skipped;
        // read-only fields are skipped as well.
        for (QWidget* p = campo->parentWidget(); proprio && p && p != this; p = p->parentWidget())
            proprio = !qobject_cast<GradeED*>(p) && !qobject_cast<QComboBox*>(p) &&
                      !qobject_cast<QAbstractSpinBox*>(p);
        if (proprio)
            connect(campo, &QLineEdit::textChanged, this, [] { NotificaAlteracaoED(); });
    }
}

void FormularioDetalhado::AtualizaTamanhoMinimo()
{
    if (QLayout* l = layout()) {
        // Invalidating and activating makes totalMinimumSize reflect the widgets added since the
        // last layout pass.
        l->invalidate();
        l->activate();
        // The width follows the layout (see DefineTamanhoMinimo).
        setMinimumHeight(std::max(Pixels(m_alturaMinima), l->totalMinimumSize().height()));
    }
}

// --- value mode --------------------------------------------------------------------------------

void FormularioDetalhado::DefineModoValores(GradeED& grade, int linhas, bool anoIDozeVezes)
{
    // Rows 1 to linhas with the form's own mode; when Modo() is null nothing is registered.
    DefineModoValores(grade, 1, linhas, anoIDozeVezes, Modo());
}

void FormularioDetalhado::DefineModoValores(GradeED& grade, int primeira, int ultima, bool anoIDozeVezes,
                                            ModoValoresED* modo)
{
    // A null mode registers no block, so those rows take no part in locks, constant fill or
    // following formulas.
    if (modo)
        m_blocosModo.push_back({modo, &grade, primeira, ultima, anoIDozeVezes});
}

QRadioButton* FormularioDetalhado::oValFix() const
{
    // Both accessors and ValoresConstantes answer null or false when the form has no mode.
    return Modo() ? Modo()->oValFix() : nullptr;
}

QRadioButton* FormularioDetalhado::oCreVar() const
{
    return Modo() ? Modo()->oCreVar() : nullptr;
}

bool FormularioDetalhado::ValoresConstantes() const
{
    return Modo() && Modo()->Constante();
}

void FormularioDetalhado::AplicaModoValores()
{
    // Constant mode locks every period after month 1, which the constant fill computes. Variable
    // mode opens them but keeps "Total Ano I" locked.
    for (const BlocoModo& b : m_blocosModo) {
        GradeED& g = *b.grade;
        Workbook& wb = g.Pasta();
        bv::sheet::BatchUpdate lote(wb);
        if (b.modo->Constante()) {
            g.Bloqueia(b.primeira, PrimeiroMes + 1, b.ultima, UltimoAno, true);
        } else {
            // The constant fill's formulas stay: the periods follow until
            // typed over.
            g.Bloqueia(b.primeira, PrimeiroMes + 1, b.ultima, UltimoAno, false);
            g.Bloqueia(b.primeira, ColunaAnoI, b.ultima, ColunaAnoI, true);
            // "Total Ano I" is the total of the months again: in constant mode
            // it was twelve times month 12, which the months no longer have
            // to match.
            for (int r = b.primeira; r <= b.ultima; ++r)
                wb.SetFormulaSRC(1, r, ColunaAnoI, soma(r));
        }
        // In either mode, the selection moves to month 2 of the block's first row.
        wb.setSelection(b.primeira, PrimeiroMes + 1, b.primeira, PrimeiroMes + 1);
    }
}

void FormularioDetalhado::RepeteValoresConstantes()
{
    // Refills only the blocks whose mode is constant; anoIDozeVezes chooses how the fill writes
    // "Total Ano I".
    for (const BlocoModo& b : m_blocosModo)
        if (b.modo->Constante())
            CarValFix(b.grade->Pasta(), b.anoIDozeVezes, b.primeira, b.ultima);
}

void FormularioDetalhado::opcaoClicada()
{
    // Locks first, then the fill and the zeroing, then the notifications, so observers see the
    // final values.
    AplicaModoValores();
    AplicaPeriodo(); // the constant fill, with the hidden years zeroed again
    ValoresAlterados();
    AlteracaoDoUsuario();
}

// The first block holding the row; nullptr means the row is not a mode row.
const FormularioDetalhado::BlocoModo* FormularioDetalhado::blocoDe(const GradeED& grade, int linha) const
{
    for (const BlocoModo& b : m_blocosModo)
        if (b.grade == &grade && linha >= b.primeira && linha <= b.ultima)
            return &b;
    return nullptr;
}

bool FormularioDetalhado::periodoSeguinte(int coluna)
{
    // True for the months after month 1 and for the later years; month 1 and "Total Ano I" never
    // follow a previous period.
    return (coluna > PrimeiroMes && coluna <= UltimoMes) || (coluna >= PrimeiroAno && coluna <= UltimoAno);
}

std::vector<EntradaGradeED::LinhaDeGrade> FormularioDetalhado::linhasModo() const
{
    // Every row of every block, on sheet 1, in registration order; these are the rows the names
    // grid feeds.
    std::vector<EntradaGradeED::LinhaDeGrade> linhas;
    for (const BlocoModo& b : m_blocosModo)
        for (int r = b.primeira; r <= b.ultima; ++r)
            linhas.push_back({&b.grade->Pasta(), 1, r});
    return linhas;
}

void FormularioDetalhado::nomesAlterados()
{
    // Month 1 changed by the copy step reaches the periods that follow it.
    CopiaPasso();
    AplicaPeriodo();
    ValoresAlterados();
}

// --- planning period -------------------------------------------------------------------------------

void FormularioDetalhado::RegistraAnos(GradeED& grade, bool zera)
{
    // zera chooses how AplicaPeriodo treats this grid: hidden and zeroed through
    // EscondeColunasPeriodo, or only hidden.
    m_anos.push_back({&grade, zera});
}

void FormularioDetalhado::AplicaPeriodo()
{
    const int p = PeriodoPlanejamento();
    // The fill runs before the years are hidden, so in zeroed grids the zeroing overrides the
    // years the fill has just written.
    RepeteValoresConstantes();
    for (const GradeAnos& g : m_anos) {
        Workbook& wb = g.grade->Pasta();
        if (g.zera) {
            EscondeColunasPeriodo(wb, p, PrimeiroAno, UltimoAno);
        } else {
            wb.SetColHidden(PrimeiroAno, UltimoAno, false);
            // With p = 2, columns PrimeiroAno and PrimeiroAno + 1 (titled II and III) stay
            // visible, and the rest are hidden. With p of 4 or more, no year is hidden.
            if (p < 4)
                wb.SetColHidden(PrimeiroAno + p, UltimoAno, true);
        }
    }
    // The zeroing reaches the totals row too.
    restauraTotais();
}

void FormularioDetalhado::RefreshEntDad()
{
    // A failure is handled by protegido under this module and the "RefreshEntDad" name.
    protegido(m_modulo, "RefreshEntDad", [&] {
        AplicaPeriodo();
        ValoresAlterados();
    });
}

// --- transfer -------------------------------------------------------------------------------------

void FormularioDetalhado::LeNumero(const ArmazemED& armazem, int linha, int coluna, GradeED& grade, int linhaGrade,
                                   int colunaGrade)
{
    grade.Pasta().setValue(1, linhaGrade, colunaGrade, ValorNumericoArmazenado(armazem.Valor(linha, coluna)));
}

void FormularioDetalhado::LePercentual(const ArmazemED& armazem, int linha, int coluna, GradeED& grade,
                                       int linhaGrade, int colunaGrade)
{
    LeNumero(armazem, linha, coluna, grade, linhaGrade, colunaGrade);
    const Value v = grade.Pasta().value(1, linhaGrade, colunaGrade);
    // A stored fraction becomes the percent the grid shows: 0.011 becomes 1.1. A value that is not
    // a number is left as read.
    if (v.isNumber())
        grade.Pasta().SetNumberSRC(1, linhaGrade, colunaGrade, PercentualDaFracao(v.number));
}

void FormularioDetalhado::DefineNumeroArmazem(ArmazemED& armazem, int linha, int coluna, double valor)
{
    // A zero over a blank stored cell stays blank: it would change nothing.
    if (armazem.ZeroSobreBranco(linha, coluna, Value::fromNumber(valor)))
        return;
    // Writes the number to the store unless it is a zero over a blank stored cell.
    armazem.DefineNumero(linha, coluna, valor);
}

void FormularioDetalhado::EscreveNumero(ArmazemED& armazem, int linha, int coluna, const GradeED& grade,
                                        int linhaGrade, int colunaGrade)
{
    const Workbook& wb = grade.Pasta();
    // A blank grid cell means zero, which DefineNumeroArmazem then drops if the stored cell is
    // blank too.
    if (CelulaEmBranco(wb, 1, linhaGrade, colunaGrade)) {
        DefineNumeroArmazem(armazem, linha, coluna, 0);
        return;
    }
    bool numero = false;
    const double d = NumeroDaCelula(wb, 1, linhaGrade, colunaGrade, &numero);
    if (numero)
        DefineNumeroArmazem(armazem, linha, coluna, d);
    // Otherwise the store keeps its number: a text never reaches a number
    // cell of the projections, and the check names the cell.
}

void FormularioDetalhado::EscrevePercentual(ArmazemED& armazem, int linha, int coluna, const GradeED& grade,
                                            int linhaGrade, int colunaGrade)
{
    // The stored cell is prepared first, even when nothing ends up being written.
    PreparaCelulaED(armazem.Pasta(), linha, coluna);
    const Workbook& wb = grade.Pasta();
    if (CelulaEmBranco(wb, 1, linhaGrade, colunaGrade)) {
        DefineNumeroArmazem(armazem, linha, coluna, 0);
        return;
    }
    bool numero = false;
    const double d = NumeroDaCelula(wb, 1, linhaGrade, colunaGrade, &numero);
    if (!numero)
        return;
    // A rate still shown as it was read keeps the stored fraction, whatever
    // digits an older plan stored; a rate typed keeps its typed digits
    // (1,1 % is 0.011, never 1.1 / 100 with its binary noise).
    const Value antes = armazem.Valor(linha, coluna);
    // A stored formula never counts as "as read", so a typed rate replaces it.
    if (antes.isNumber() && !armazem.Planilha().hasFormula(armazem.Pasta(), linha, coluna) &&
        PercentualDaFracao(antes.number) == d)
        return;
    // Moves the decimal point rather than dividing: 1,1 becomes 0.011.
    DefineNumeroArmazem(armazem, linha, coluna, bv::sheet::shiftDecimalPoint(d, -2));
}

void FormularioDetalhado::LeTexto(const ArmazemED& armazem, int linha, int coluna, GradeED& grade, int linhaGrade,
                                  int colunaGrade)
{
    const QString t = armazem.Texto(linha, coluna);
    // Empty stored text leaves the grid cell empty instead of holding an empty text.
    grade.Pasta().setValue(1, linhaGrade, colunaGrade, t.isEmpty() ? Value::empty() : Value::fromText(t));
}

void FormularioDetalhado::EscreveTexto(ArmazemED& armazem, int linha, int coluna, const GradeED& grade,
                                       int linhaGrade, int colunaGrade)
{
    const Workbook& wb = grade.Pasta();
    const Value v = wb.value(1, linhaGrade, colunaGrade);
    // A text cell gives its text and an empty cell gives an empty string; any other value is
    // stored as the cell's text form.
    armazem.DefineTexto(linha, coluna,
                        v.isText() ? v.text : v.isEmpty() ? QString() : wb.TextSRC(1, linhaGrade, colunaGrade));
}

void FormularioDetalhado::LeSerie(const ArmazemED& armazem, int linhaED, GradeED& grade, int linhaGrade) const
{
    const bool modo = blocoDe(grade, linhaGrade) != nullptr;
    for (int c = PrimeiroMes; c <= UltimoAno; ++c) {
        if (c == ColunaAnoI)
            continue;
        // The store has no "Total Ano I" column: grid columns before it map to the same index, and
        // those after it map one to the left.
        const int cED = c < ColunaAnoI ? c : c - 1;
        LeNumero(armazem, linhaED, cED, grade, linhaGrade, c);
        if (modo && periodoSeguinte(c))
            LePeriodo(armazem, linhaED, cED, grade, linhaGrade, c);
    }
}

void FormularioDetalhado::EscreveSerie(ArmazemED& armazem, int linhaED, const GradeED& grade, int linhaGrade,
                                       bool todosOsAnos) const
{
    const bool modo = blocoDe(grade, linhaGrade) != nullptr;
    // The years beyond the planning period are cleared afterwards
    // (LimpaAnos): writing their zeros first would count as a change.
    const int ultimo = todosOsAnos ? UltimoAno : ColunaAnoI + PeriodoPlanejamento();
    for (int c = PrimeiroMes; c <= ultimo; ++c) {
        if (c == ColunaAnoI)
            continue;
        const int cED = c < ColunaAnoI ? c : c - 1;
        if (modo && periodoSeguinte(c))
            EscrevePeriodo(armazem, linhaED, cED, grade, linhaGrade, c);
        else
            EscreveNumero(armazem, linhaED, cED, grade, linhaGrade, c);
    }
}

void FormularioDetalhado::LePeriodo(const ArmazemED& armazem, int linha, int coluna, GradeED& grade,
                                    int linhaGrade, int colunaGrade)
{
    // Only a stored cell marked as following gets the formula; any other cell keeps the number
    // LeNumero put there.
    if (periodos::Segue(armazem.Planilha(), armazem.Pasta(), false, linha, coluna))
        grade.Pasta().SetFormulaSRC(1, linhaGrade, colunaGrade,
                                    ModoValoresED::FormulaSeguinte(linhaGrade, colunaGrade));
}

void FormularioDetalhado::EscrevePeriodo(ArmazemED& armazem, int linha, int coluna, const GradeED& grade,
                                         int linhaGrade, int colunaGrade, bool percentual)
{
    const Workbook& wb = grade.Pasta();
    // A formula in the grid is stored as a following cell together with the value it currently
    // shows.
    if (wb.hasFormula(1, linhaGrade, colunaGrade)) {
        armazem.DefineSegue(linha, coluna, periodos::Formula(false, linha, coluna),
                            wb.value(1, linhaGrade, colunaGrade));
        return;
    }
    // Starts true so that a blank cell counts as the number zero.
    bool numero = true;
    const double d = CelulaEmBranco(wb, 1, linhaGrade, colunaGrade)
                         ? 0.0
                         : NumeroDaCelula(wb, 1, linhaGrade, colunaGrade, &numero);
    if (!numero)
        return;
    if (d == 0) {
        // A typed zero or a blank is kept as a typed zero, given together with the value of the
        // cell to its left.
        armazem.DefineZeroDigitado(linha, coluna, wb.value(1, linhaGrade, colunaGrade - 1));
        return;
    }
    if (percentual)
        EscrevePercentual(armazem, linha, coluna, grade, linhaGrade, colunaGrade);
    else
        DefineNumeroArmazem(armazem, linha, coluna, d);
}

void FormularioDetalhado::LimpaAnos(ArmazemED& armazem, int linha1, int linha2) const
{
    const int p = PeriodoPlanejamento();
    // Clears the stored years beyond the period. With p of 4 or more, nothing is cleared.
    if (p <= 3)
        armazem.Limpa(linha1, PrimeiroAnoED + p, linha2, UltimoAnoED);
}

// Rounds to nine decimals so binary noise from the multiplication goes away, and 0.011 comes back
// as 1.1. Infinite, NaN and very large values are returned unrounded, where p * 1e9 would pass the
// range of exactly held integers.
double FormularioDetalhado::PercentualDaFracao(double fracao)
{
    const double p = fracao * 100.0;
    if (!std::isfinite(p) || std::fabs(p) >= 1e6)
        return p;
    return std::round(p * 1e9) / 1e9;
}

// --- contract ------------------------------------------------------------------------------------------

bool FormularioDetalhado::LeDadosPlanilha()
{
    const bool ok = protegido(m_modulo, "LeDadPla", [&] {
        ArmazemED armazem;
        // Fills the grids first, since the mode, lock, copy and period steps below work on the
        // values just read.
        Le(armazem);
        // Only "F" is constant; anything else (blank, "f") is variable.
        for (ModoValoresED* modo : m_modos)
            modo->Le(armazem);
        AplicaModoValores();
        CopiaPasso();
        AplicaPeriodo();
        ValoresAlterados();
    });
    // Runs whether reading succeeded or failed.
    ConcluiLeituraEscrita();
    return ok;
}

bool FormularioDetalhado::EscreveDadosPlanilha()
{
    // Empty if the failure came before the store was built, in which case there is nothing to
    // conclude.
    std::optional<ArmazemED> armazem;
    const bool ok = protegido(m_modulo, "EscDadPla", [&] {
        armazem.emplace();
        Escreve(*armazem);
        for (const ModoValoresED* modo : m_modos)
            modo->Escreve(*armazem);
    });
    // Also after a failure: what was written counts as a change of the plan.
    if (armazem)
        armazem->Conclui();
    ConcluiLeituraEscrita();
    return ok;
}

bool FormularioDetalhado::ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia)
{
    // The Ver* helpers and RelataCampo read these two fields. The list is cleared afterwards,
    // while the silent flag stays until the next call.
    m_silencioso = P_Silencioso;
    m_lista = P_Inconsistencia;
    bool consistente = false;
    const bool ok = protegido(m_modulo, "Consistencia", [&] {
        // Each registered grid's sheet takes its tab's title before the checks run.
        nomeiaPlanilhas();
        consistente = Verifica();
    });
    m_lista = nullptr;
    // False when the checks fail or when protegido reports a failure.
    return ok && consistente;
}

// --- checks ----------------------------------------------------------------------------------------------

void FormularioDetalhado::nomeiaPlanilhas()
{
    for (const GradeRegistrada& g : m_grades)
        g.grade->Pasta().SetSheetName(1, m_tabEd->tabText(g.pagina));
}

bool FormularioDetalhado::confere(GradeED& grade, bool ok)
{
    // On a failure that is not silent, the tab of the grid at fault is shown.
    if (!ok && !m_silencioso)
        for (const GradeRegistrada& g : m_grades)
            if (g.grade == &grade)
                m_tabEd->setCurrentIndex(g.pagina);
    return ok;
}

bool FormularioDetalhado::VerPreenchimento(GradeED& grade, const QString& colunas, int primeira, int ultima)
{
    return confere(grade, PlaVerPreenchiLin(grade.Pasta(), colunas, primeira, 1, m_silencioso, ultima, m_lista));
}

bool FormularioDetalhado::VerSequencia(GradeED& grade, int primeira, int ultima)
{
    return confere(grade, PlaVerCol(grade.Pasta(), 1, m_silencioso, primeira, ultima, m_lista));
}

bool FormularioDetalhado::VerNumeros(GradeED& grade, int coluna, int primeira, int ultima)
{
    return confere(grade, PlaVerValNum(grade.Pasta(), 1, coluna, primeira, m_silencioso, ultima, m_lista));
}

bool FormularioDetalhado::VerPercentuais(GradeED& grade, int coluna, int primeira, int ultima)
{
    return confere(grade, PlaVerPer(grade.Pasta(), 1, coluna, primeira, m_silencioso, ultima, m_lista));
}

bool FormularioDetalhado::VerNaoNegativos(GradeED& grade, int coluna, int primeira, int ultima)
{
    return confere(grade,
                   PlaVerNaoNegativo(grade.Pasta(), 1, coluna, primeira, m_silencioso, ultima, m_lista));
}

bool FormularioDetalhado::RelataCampo(QWidget* campo, int pagina, const QString& mensagem)
{
    // Silent: the message goes into the list, if there is one. Otherwise it is shown, titled with
    // the tab, and the field gets the focus. Both paths return false, so a check can return this
    // call.
    if (m_silencioso) {
        if (m_lista)
            m_lista->AddInconsistencia(mensagem);
        return false;
    }
    m_tabEd->setCurrentIndex(pagina);
    MsgBox(mensagem, Botoes::Ok, Icone::Atencao, m_tabEd->tabText(pagina));
    if (campo)
        campo->setFocus();
    return false;
}
