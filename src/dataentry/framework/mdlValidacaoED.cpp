/*
 * Validates screen grids and gives the grid helpers the screens share. Each Pla… validator runs
 * its row loop inside protegido, so a throw is reported under "EntDat" and ends that check. Cells
 * are classified through conteudo, CelulaEmBranco and NumeroDaCelula. Each finding goes through
 * relata, which either adds it to the list or shows a box and moves the active cell there.
 * ultimaLinha turns a last row of -1 into the sheet's own last row. CarValFix and CarValFixAno
 * write the constant-mode formulas, TeclaPlanilhaED handles the clipboard keys, and
 * PreparaCelulaED resets a text-formatted cell of the plan workbook.
 */
#include "dataentry/framework/mdlValidacaoED.h"

#include "app/TMain.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlColecao.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TInconsistencia.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"

#include <cmath>

using bv::sheet::Value;
using bv::sheet::Workbook;
using formaplanilha::protegido;

namespace {

// What a cell holds for the row checks: blank, a zero (typed, or kept as
// text), or something else (Preenchido).
enum class Conteudo { Vazio, Zero, Outro };

// A blank value is Vazio. Any other value is Outro when Preenchido accepts it and Zero otherwise,
// so a typed 0 and a text "0" fall on the same side as long as Preenchido rejects both.
Conteudo conteudo(const Workbook& g, int planilha, int linha, int coluna)
{
    const Value v = g.value(planilha, linha, coluna);
    if (v.isBlank())
        return Conteudo::Vazio;
    return Preenchido(v) ? Conteudo::Outro : Conteudo::Zero;
}

// Only -1 means "up to the sheet's last row". Any other value, including 0, is taken as given, so
// a caller passing 0 with a first row of 1 gets a loop that checks no rows.
int ultimaLinha(const Workbook& g, int planilha, int ultima)
{
    return ultima == -1 ? g.maxRow(planilha) : ultima;
}

// One finding: into the list (silently) or in a box titled with the sheet's
// name (aloud), the offending cell made active.
void relata(Workbook& g, int planilha, bool silencioso, TInconsistencia* lista, const QString& mensagem,
            int linha, int coluna, bool trocaPlanilha, bool prefixoNaCaixa = false)
{
    // The name is read before the mode is chosen because both modes use it: as the list prefix
    // when silent, and as the box title when aloud.
    const QString nome = g.SheetName(planilha);
    if (silencioso) {
        // When silent with a null list the finding is dropped. The caller's boolean result still
        // records the failure.
        if (lista)
            lista->AddInconsistencia(nome + QStringLiteral(": ") + mensagem);
        return;
    }
    // prefixoNaCaixa repeats the sheet name inside the text as well as in the title; among the
    // callers here only PlaVerPer asks for it.
    MsgBox(prefixoNaCaixa ? nome + QStringLiteral(": ") + mensagem : mensagem, Botoes::Ok, Icone::Atencao, nome);
    // With trocaPlanilha false, the row and column below are applied to whichever sheet is current
    // at that moment, not necessarily the checked one.
    if (trocaPlanilha)
        g.SetSheet(planilha);
    g.SetActiveCell(linha, coluna);
    g.ShowActiveCell();
}

} // namespace

// A non-blank value comes back unchanged. A blank one becomes the number 0, so a stored blank is
// read back as zero.
Value ValorOuZero(const Value& valor)
{
    if (valor.isBlank())
        return Value::fromNumber(0);
    return valor;
}

// The value is read without its display format, so a number formatted as text or as a currency
// still reads as the number.
double NumeroDaCelula(const Workbook& g, int planilha, int linha, int coluna, bool* ok)
{
    return NumeroDigitado(g.value(planilha, linha, coluna), ok);
}

bool CelulaEmBranco(const Workbook& g, int planilha, int linha, int coluna)
{
    return conteudo(g, planilha, linha, coluna) == Conteudo::Vazio;
}

QString TituloColuna(const Workbook& g, int planilha, int coluna)
{
    // colTexts holds only the columns given a heading. A column without one falls back to its
    // letters, and both cases are trimmed.
    const auto& textos = g.sheetData(planilha).colTexts;
    const auto it = textos.find(coluna);
    return (it != textos.end() ? it->second : LetraColuna(coluna)).trimmed();
}

bool VerPreenchiLin(Workbook& g, const QString& colunas, int linha, int primeiraLinha, int planilha,
                    bool silencioso, TInconsistencia* lista)
{
    // ok starts false so that a throw inside the step leaves the row judged as failing.
    bool ok = false;
    protegido("EntDat", "VerPreenchiLin", [&] {
        const Colecao<QString> lidas = ColecaoDeLista(colunas, QStringLiteral(";"));
        int preenchidas = 0, outras = 0;
        // Colecao is one-based, so the loop runs from 1 to count inclusive.
        for (qsizetype k = 1; k <= lidas.count(); ++k) {
            // QString::toInt gives 0 for an entry that is not a number, so such an entry makes the
            // check read column 0.
            const int coluna = lidas.item(k).trimmed().toInt();
            const Conteudo c = conteudo(g, planilha, linha, coluna);
            if (c != Conteudo::Vazio)
                ++preenchidas;
            if (c == Conteudo::Outro)
                ++outras;
        }
        // Example with "1;2": a row with "Ana" in column 1 and column 2 blank has preenchidas 1,
        // outras 1 and count 2, so it fails. A row with 0 in column 1 and column 2 blank has
        // outras 0, so it passes.
        ok = outras == 0 || preenchidas == lidas.count();
        if (!ok)
            relata(g, planilha, silencioso, lista,
                   FormataMensagem(QString::fromUtf8(MensagensED::LinhaIncompleta), linha - primeiraLinha + 1),
                   linha, 1, true);
    });
    return ok;
}

bool PlaVerPreenchiLin(Workbook& g, const QString& colunas, int primeira, int planilha, bool silencioso,
                       int ultima, TInconsistencia* lista)
{
    bool ok = true;
    // Each row check has its own trap, so semFalha only reflects throws from ultimaLinha or the
    // loop itself.
    const bool semFalha = protegido("EntDat", "PlaVerPreenchiLin", [&] {
        const int fim = ultimaLinha(g, planilha, ultima);
        for (int r = primeira; r <= fim; ++r) {
            if (!VerPreenchiLin(g, colunas, r, primeira, planilha, silencioso, lista)) {
                ok = false;
                // Silently the loop continues so that every failing row reaches the list. Aloud it
                // stops at the first box.
                if (!silencioso)
                    break;
            }
        }
    });
    return ok && semFalha;
}

bool PlaVerCol(Workbook& g, int planilha, bool silencioso, int primeira, int ultima, TInconsistencia* lista)
{
    bool ok = true;
    const bool semFalha = protegido("EntDat", "PlaVerCol", [&] {
        const int inicio = primeira == -1 ? 1 : primeira;
        const int fim = ultimaLinha(g, planilha, ultima);
        // The bound is strict because each step also reads row r+1. With fim 10 the last pair
        // checked is rows 9 and 10. Blank rows after the last filled row are never a gap.
        for (int r = inicio; r < fim; ++r) {
            if (CelulaEmBranco(g, planilha, r, 1) && !CelulaEmBranco(g, planilha, r + 1, 1)) {
                ok = false;
                relata(g, planilha, silencioso, lista, FormataMensagem(QString::fromUtf8(MensagensED::LinhaEmBranco)),
                       r, 1, false);
                // The loop stops at the first gap even in silent mode, so at most one such finding
                // is recorded.
                break;
            }
        }
    });
    return ok && semFalha;
}

bool PlaVerValNum(Workbook& g, int planilha, int coluna, int primeira, bool, int ultima, TInconsistencia* lista)
{
    bool ok = true;
    // Only ok is returned. If a throw occurs, protegido reports it and the answer reflects only
    // the cells checked before it.
    protegido("EntDat", "PlaVerValNum", [&] {
        const int inicio = primeira == -1 ? 1 : primeira;
        const int fim = ultimaLinha(g, planilha, ultima);
        for (int r = inicio; r <= fim; ++r) {
            if (CelulaEmBranco(g, planilha, r, coluna))
                continue;
            bool numero = false;
            // The number itself is discarded; only the flag decides whether the cell passes.
            NumeroDaCelula(g, planilha, r, coluna, &numero);
            if (numero)
                continue;
            ok = false;
            if (lista)
                lista->AddInconsistencia(g.SheetName(planilha) + QStringLiteral(": ") +
                                         FormataMensagem(QString::fromUtf8(MensagensED::ValorNaoNumerico),
                                                         TituloColuna(g, planilha, coluna), r - inicio + 1));
        }
    });
    return ok;
}

bool PlaVerPer(Workbook& g, int planilha, int coluna, int primeira, bool silencioso, int ultima,
               TInconsistencia* lista)
{
    bool ok = true;
    protegido("EntDat", "PlaVerPer", [&] {
        const int fim = ultimaLinha(g, planilha, ultima);
        // primeira is used as given. Unlike PlaVerCol and PlaVerValNum, -1 is not turned into row
        // 1 here.
        for (int r = primeira; r <= fim; ++r) {
            bool numero = false;
            // Judged in single precision, as the percentages are typed.
            const float valor = float(NumeroDaCelula(g, planilha, r, coluna, &numero));
            // Blanks and texts are skipped. The bounds are inclusive, so 0 and 100 pass while -0.5
            // and 100.01 fail.
            if (!numero || (valor >= 0 && valor <= 100))
                continue;
            ok = false;
            const QString mensagem = FormataMensagem(QString::fromUtf8(MensagensED::PercentualForaDaFaixa),
                                                     TituloColuna(g, planilha, coluna), r - primeira + 1);
            // Silent with no list: the loop goes on only to settle ok.
            if (silencioso && !lista)
                continue;
            // Aloud, every failing cell gets its own box and becomes active in turn, so the last
            // one found stays active.
            relata(g, planilha, silencioso, lista, mensagem, r, coluna, false, true);
        }
    });
    return ok;
}

bool PlaVerNaoNegativo(Workbook& g, int planilha, int coluna, int primeira, bool silencioso, int ultima,
                       TInconsistencia* lista)
{
    bool ok = true;
    protegido("EntDat", "PlaVerNaoNegativo", [&] {
        const int fim = ultimaLinha(g, planilha, ultima);
        for (int r = primeira; r <= fim; ++r) {
            bool numero = false;
            const double valor = NumeroDaCelula(g, planilha, r, coluna, &numero);
            if (!numero || valor >= 0)
                continue;
            // primeiraFalha captures ok before it is cleared. Aloud, only the first failing cell
            // shows a box; later failures only keep the result false.
            const bool primeiraFalha = ok;
            ok = false;
            if (silencioso || primeiraFalha)
                relata(g, planilha, silencioso, lista,
                       FormataMensagem(QString::fromUtf8(MensagensED::ValorNegativo),
                                       TituloColuna(g, planilha, coluna), r - primeira + 1),
                       r, coluna, true);
        }
    });
    return ok;
}

void CarValFix(Workbook& g, bool anual, int primeira, int ultima)
{
    protegido("EntDat", "CarValFix", [&] {
        // The batch object is held for the whole scope, so all the formula writes below happen
        // inside one batch.
        bv::sheet::BatchUpdate lote(g);
        const int fim = ultima > 0 ? ultima : g.MaxRow();
        const int colunas = g.MaxCol();
        for (int r = primeira; r <= fim; ++r) {
            const QString linha = QString::number(r);
            for (int c = 3; c <= colunas; ++c)
                g.SetFormulaRC(r, c, LetraColuna(c - 1) + linha);
            // Column 14 was already given "M5" in the loop; this overwrite makes it the row's
            // total instead: "M5*12" for yearly, "sum(B5:M5)" otherwise.
            if (colunas >= 14)
                g.SetFormulaRC(r, 14, anual ? QStringLiteral("M") + linha + QStringLiteral("*12")
                                            : QStringLiteral("sum(B") + linha + QStringLiteral(":M") + linha +
                                                  QStringLiteral(")"));
        }
    });
}

void CarValFixAno(Workbook& g)
{
    protegido("EntDat", "CarValFixAno", [&] {
        bv::sheet::BatchUpdate lote(g);
        // Same left-neighbour formulas as CarValFix, but from row 1 and with no total column.
        const int linhas = g.MaxRow(), colunas = g.MaxCol();
        for (int r = 1; r <= linhas; ++r)
            for (int c = 3; c <= colunas; ++c)
                g.SetFormulaRC(r, c, LetraColuna(c - 1) + QString::number(r));
    });
}

void TeclaPlanilhaED(bv::sheet::GridView& grade, int& tecla, Qt::KeyboardModifiers& modificadores)
{
    // Removing the keypad flag makes a key from the numeric keypad count as the plain key.
    const Qt::KeyboardModifiers m = modificadores & ~Qt::KeypadModifier;
    // The comparison is an equality, so only Ctrl on its own is handled; Ctrl+Shift+C, for
    // example, is passed through.
    if (m == Qt::ControlModifier) {
        switch (tecla) {
        case Qt::Key_C: grade.copy(); break;
        case Qt::Key_V: grade.paste(); break;
        case Qt::Key_X: grade.cut(); break;
        // Any other Ctrl key is left untouched for the grid's own handling.
        default: return;
        }
        tecla = 0;
        return;
    }
    // Ctrl alone has already returned above, so this test excludes Delete with Ctrl plus other
    // modifiers, while Shift+Delete still clears.
    if (tecla == Qt::Key_Delete && !(m & Qt::ControlModifier)) {
        grade.clearSelection(); // beeps on a locked selection
        tecla = 0;
    }
}

void PreparaCelulaED(int planilha, int linha, int coluna)
{
    TMain* m = MainObjectED();
    // Without a main object, or with no plan loaded, there is no workbook to prepare and the call
    // does nothing.
    Workbook* wb = m && m->PlanilhaCarregada() ? m->Planilha() : nullptr;
    if (!wb)
        return;
    // Only the text format "@" is replaced. Every other number format is left as it is.
    if (wb->style(planilha, linha, coluna).numFmt == QLatin1String("@"))
        wb->setNumberFormat(planilha, bv::sheet::RangePos{linha, coluna, linha, coluna}, QStringLiteral("General"));
}
