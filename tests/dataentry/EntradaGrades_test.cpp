// What the grids of the data-entry screens take from the user, typed or
// pasted: every column of every grid of both families takes what its kind
// allows (numbers as the number fields take them, dates, free text), a
// pasted block goes in whole or not at all, a refusal says what the column
// takes, and the counts refused on entry are also reported by the checks
// when a stored plan holds them.
#include "ApoioED.h"
#include "DigitacaoED.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntinvIni.h"
#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/RegistroFormulariosED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/simplified/TelasSimplificado.h"
#include "foundation/mdlRegional.h"
#include "model/IFormularioED.h"
#include "model/TInconsistencia.h"
#include "platform/sheet/CellPainter.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <map>
#include <tuple>

using bv::sheet::Value;
using bv::sheet::ValueType;
using Tipo = GradeED::TipoColuna;

namespace {

class EntradaGrades : public EDTeste, protected DigitacaoED {
protected:
    // Shows a screen as a window of a desktop size, so that it takes keys.
    QWidget* exibe(const QString& chave)
    {
        IFormularioED* f = mostra(chave);
        EXPECT_NE(f, nullptr) << chave.toStdString();
        if (!f)
            return nullptr;
        QWidget* w = f->Janela();
        w->resize(1100, 760);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Types a text and Return into a cell, as a user does; a refused entry
    // leaves its editor open, and Escape then gives up.
    static void digita(GradeED& g, int linha, int coluna, const QString& texto)
    {
        mostraPagina(&g);
        g.Grade().setActiveCell(linha, coluna);
        QWidget* tabela = g.Grade().table();
        tabela->setFocus();
        // Key by key to whatever has the focus: a refused first key opens
        // no editor, the next one may.
        for (const QChar ch : texto)
            QTest::keyClicks(foco(tabela), QString(ch));
        QTest::keyClick(foco(tabela), Qt::Key_Return);
        if (g.Grade().isEditing())
            QTest::keyClick(foco(tabela), Qt::Key_Escape);
    }
    static bool cola(GradeED& g, int linha, int coluna, const QString& texto)
    {
        QApplication::clipboard()->setText(texto);
        g.Grade().setActiveCell(linha, coluna);
        g.Grade().setSelection(QList<QRect>{QRect(coluna, linha, 1, 1)});
        return g.Grade().paste();
    }
    static Value valor(GradeED& g, int linha, int coluna)
    {
        return g.Pasta().value(g.Pasta().Sheet(), linha, coluna);
    }

    // The first row of each kind of cell in a column the user may type
    // into (a column of quantities may end with a row of money); none when
    // the column takes nothing.
    static std::vector<int> linhasAbertas(GradeED& g, int coluna)
    {
        const bv::sheet::Workbook& wb = g.Pasta();
        const int s = wb.Sheet();
        std::vector<int> linhas;
        std::vector<Tipo> tipos;
        if (wb.isColHidden(s, coluna))
            return linhas;
        for (int r = 1; r <= wb.maxRow(s); ++r)
            if (!wb.isRowHidden(s, r) && !wb.style(s, r, coluna).locked &&
                std::find(tipos.begin(), tipos.end(), g.TipoCelula(r, coluna)) == tipos.end()) {
                tipos.push_back(g.TipoCelula(r, coluna));
                linhas.push_back(r);
            }
        return linhas;
    }

    // Each screen of a family the plan has, shown in turn, then hidden.
    template <typename Acao> void emCadaTela(const std::vector<TelaED>& telas, Acao acao)
    {
        for (const TelaED& t : telas) {
            const QString chave = chaveNoPlano(t.chaves);
            QWidget* w = chave.isEmpty() ? nullptr : exibe(chave);
            if (!w)
                continue;
            acao(chave, w);
            w->hide();
        }
    }
    // Each sheet of each grid of a screen, shown in turn.
    template <typename Acao> static void emCadaFolha(QWidget* w, Acao acao)
    {
        for (GradeED* g : w->findChildren<GradeED*>()) {
            if (!g->isVisibleTo(w) && g->Pasta().maxRow(1) == 0)
                continue;
            for (int s = 1; s <= g->Pasta().NumSheets(); ++s) {
                g->Grade().setCurrentSheet(s);
                acao(*g, s);
            }
            g->Grade().setCurrentSheet(1);
        }
    }

    // Every open column of every grid of every screen of a family: letters
    // and words never reach a number or date column, typed or pasted, while
    // numbers in the user's form do; text columns take anything. Answers
    // how many columns (one per kind of cell in it) were tried.
    int confereFamilia(const QString& modelo, const std::vector<TelaED>& telas)
    {
        abre(modelo, 3, 4);
        int colunas = 0;
        emCadaTela(telas, [&](const QString& chave, QWidget* w) {
            emCadaFolha(w, [&](GradeED& g, int s) {
                for (int c = 1; c <= g.Pasta().maxCol(s); ++c) {
                    confereQuantidade(g, s, c);
                    conferePercentual(g, s, c);
                    for (const int r : linhasAbertas(g, c)) {
                        SCOPED_TRACE(QStringLiteral("%1 %2 planilha %3 linha %4 coluna %5")
                                         .arg(chave, g.objectName())
                                         .arg(s)
                                         .arg(r)
                                         .arg(c)
                                         .toStdString());
                        confereColuna(g, r, c);
                        ++colunas;
                    }
                }
                // No English error can come out of typing.
                for (int r = 1; r <= g.Pasta().maxRow(s); ++r)
                    for (int c = 1; c <= g.Pasta().maxCol(s); ++c)
                        EXPECT_NE(g.Pasta().value(s, r, c).type, ValueType::Error) << r << "," << c;
            });
            // With each period typed (VARIÁVEIS), the grey totals lie
            // between the open months and years: Tab passes them.
            for (ModoValoresED* modo : w->findChildren<ModoValoresED*>())
                if (modo->isVisibleTo(w) || modo->Constante()) {
                    mostraPagina(modo->oCreVar());
                    QTest::mouseClick(modo->oCreVar(), Qt::LeftButton, {},
                                      QPoint(8, modo->oCreVar()->height() / 2));
                }
            emCadaFolha(w, [&](GradeED& g, int) { confereTab(g); });
        });
        return colunas;
    }

    // A column of quantities ("Qtde.", "Quantidade Inicial") takes whole
    // numbers, in its first open row at least (a row of money may close it).
    void confereQuantidade(GradeED& g, int s, int c)
    {
        const QString titulo = TituloColuna(g.Pasta(), s, c).simplified();
        if (!titulo.contains(QStringLiteral("qtde"), Qt::CaseInsensitive) &&
            !titulo.startsWith(QStringLiteral("quantidade"), Qt::CaseInsensitive))
            return;
        const std::vector<int> linhas = linhasAbertas(g, c);
        if (linhas.empty())
            return;
        EXPECT_EQ(g.TipoCelula(linhas.front(), c), Tipo::Inteiro) << titulo.toStdString();
        ++quantidades;
    }
    int quantidades = 0; // columns of quantities found

    // Tab goes from each cell of a row that takes input to the next one,
    // past the grey cells between them (a total between the months and the
    // years), and from the last on to the first of the next row that has
    // one (staying where no row below has one); Shift+Tab comes back the
    // same way.
    void confereTab(GradeED& g)
    {
        const bv::sheet::Workbook& wb = g.Pasta();
        const int s = wb.Sheet();
        QWidget* tabela = g.Grade().table();
        auto abertasDa = [&](int r) {
            std::vector<int> abertas;
            for (int c = 1; c <= wb.maxCol(s); ++c)
                if (!wb.isColHidden(s, c) && !wb.style(s, r, c).locked)
                    abertas.push_back(c);
            return abertas;
        };
        for (int r = 1; r <= wb.maxRow(s); ++r) {
            if (wb.isRowHidden(s, r))
                continue;
            const std::vector<int> abertas = abertasDa(r);
            if (abertas.size() < 2)
                continue;
            int linhaSeguinte = 0, colunaSeguinte = 0;
            for (int rr = r + 1; rr <= wb.maxRow(s) && linhaSeguinte == 0; ++rr)
                if (!wb.isRowHidden(s, rr))
                    if (const std::vector<int> a = abertasDa(rr); !a.empty()) {
                        linhaSeguinte = rr;
                        colunaSeguinte = a.front();
                    }
            if (abertas.back() - abertas.front() + 1 > int(abertas.size()))
                ++linhasComCinza;
            SCOPED_TRACE(
                QStringLiteral("%1 planilha %2 linha %3").arg(g.objectName()).arg(s).arg(r).toStdString());
            mostraPagina(&g);
            g.Grade().setActiveCell(r, abertas.front());
            tabela->setFocus();
            for (std::size_t i = 1; i < abertas.size(); ++i) {
                QTest::keyClick(foco(tabela), Qt::Key_Tab);
                EXPECT_EQ(g.Grade().activeColumn(), abertas[i]) << "Tab";
            }
            QTest::keyClick(foco(tabela), Qt::Key_Tab);
            if (linhaSeguinte > 0) {
                EXPECT_EQ(g.Grade().activeRow(), linhaSeguinte) << "Tab after the last";
                EXPECT_EQ(g.Grade().activeColumn(), colunaSeguinte) << "Tab after the last";
                QTest::keyClick(foco(tabela), Qt::Key_Backtab, Qt::ShiftModifier);
            }
            EXPECT_EQ(g.Grade().activeRow(), r);
            EXPECT_EQ(g.Grade().activeColumn(), abertas.back()) << "Tab after the last, Shift+Tab back";
            for (std::size_t i = abertas.size() - 1; i > 0; --i) {
                QTest::keyClick(foco(tabela), Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(g.Grade().activeColumn(), abertas[i - 1]) << "Shift+Tab";
            }
            EXPECT_EQ(g.Grade().activeRow(), r);
        }
    }
    int linhasComCinza = 0; // rows with a grey cell between two that take input
    int percentuais = 0;    // cells of rates tried

    // A column of rates ("% À vista", "Crédito Tributário (%)") takes a per
    // cent in every open row.
    void conferePercentual(GradeED& g, int s, int c)
    {
        const QString titulo = TituloColuna(g.Pasta(), s, c).simplified();
        if (!titulo.contains(QLatin1Char('%')))
            return;
        for (const int r : linhasAbertas(g, c))
            EXPECT_EQ(g.TipoCelula(r, c), Tipo::Percentual) << titulo.toStdString() << " linha " << r;
    }

    void confereColuna(GradeED& g, int r, int c)
    {
        const Value antes = valor(g, r, c);
        switch (g.TipoCelula(r, c)) {
        case Tipo::Texto:
            digita(g, r, c, QStringLiteral("007 abc"));
            EXPECT_EQ(valor(g, r, c), Value::fromText(QStringLiteral("007 abc")));
            // A word processor's manual line break (U+000B) between words
            // is the blank it stands for; other control characters, which
            // show nothing, go.
            EXPECT_TRUE(cola(g, r, c, QStringLiteral("Pão\vde\x01 queijo")));
            EXPECT_EQ(valor(g, r, c), Value::fromText(QStringLiteral("Pão de queijo")));
            break;
        case Tipo::Numero: {
            // Typed or pasted, an entry with a refused key is refused whole
            // (as in the number fields): never another number made of the
            // keys left ("800abc" is not 800, "-5" not 5).
            struct Caso {
                const char* texto;
                double digitado; // -1: the cell keeps its value
            };
            for (const Caso& k : {Caso{"abc", -1}, Caso{"dois mil", -1}, Caso{"800abc", -1}, Caso{"0-2", -1},
                                  Caso{"-5", -1}, Caso{"=1+1", -1}, Caso{"1e3", -1},
                                  Caso{"1.000.000.000.000,00", -1}, Caso{"99999999999999999999", -1}}) {
                g.Pasta().setValue(g.Pasta().Sheet(), r, c, antes);
                digita(g, r, c, QString::fromUtf8(k.texto));
                EXPECT_EQ(valor(g, r, c), k.digitado < 0 ? antes : Value::fromNumber(k.digitado))
                    << "typed " << k.texto;
                g.Pasta().setValue(g.Pasta().Sheet(), r, c, antes);
                EXPECT_FALSE(cola(g, r, c, QString::fromUtf8(k.texto))) << "pasted " << k.texto;
                EXPECT_EQ(valor(g, r, c), antes) << "pasted " << k.texto;
            }
            EXPECT_FALSE(g.UltimaDica().isEmpty());
            // A point for the decimals is no guess: the user is told how
            // the number is typed.
            digita(g, r, c, QStringLiteral("800.50"));
            EXPECT_EQ(valor(g, r, c), antes);
            EXPECT_EQ(g.UltimaDica(), QStringLiteral("Use a vírgula para os decimais: 800,50."));
            digita(g, r, c, QStringLiteral("800,50"));
            EXPECT_EQ(valor(g, r, c), Value::fromNumber(800.5));
            EXPECT_TRUE(cola(g, r, c, QStringLiteral("1.234,5\r\n")));
            EXPECT_EQ(valor(g, r, c), Value::fromNumber(1234.5));
            break;
        }
        case Tipo::NumeroComSinal:
            ADD_FAILURE() << "no grid column takes negative numbers";
            break;
        case Tipo::Inteiro:
            // Counts are whole: "12,5" is no count, typed or pasted.
            for (const char* texto : {"12,5", "800abc", "12.5"}) {
                g.Pasta().setValue(g.Pasta().Sheet(), r, c, antes);
                digita(g, r, c, QString::fromUtf8(texto));
                EXPECT_EQ(valor(g, r, c), antes) << "typed " << texto;
                EXPECT_FALSE(cola(g, r, c, QString::fromUtf8(texto))) << "pasted " << texto;
                EXPECT_EQ(valor(g, r, c), antes) << "pasted " << texto;
            }
            EXPECT_NE(g.UltimaDica().indexOf(QStringLiteral("inteiro")), -1) << g.UltimaDica().toStdString();
            digita(g, r, c, QStringLiteral("1.500"));
            EXPECT_EQ(valor(g, r, c), Value::fromNumber(1500));
            digita(g, r, c, QStringLiteral("13"));
            EXPECT_EQ(valor(g, r, c), Value::fromNumber(13));
            // A count an older plan stored with a fraction shows it, as
            // the total beside it counts it: never 2 for 1,5.
            g.Pasta().setValue(g.Pasta().Sheet(), r, c, Value::fromNumber(1.5));
            EXPECT_EQ(g.Texto(r, c).trimmed(), QStringLiteral("1,5"));
            digita(g, r, c, QStringLiteral("2"));
            EXPECT_EQ(g.Texto(r, c).trimmed(), QStringLiteral("2"));
            break;
        case Tipo::Percentual:
            // A rate: refused as any number is, with a per cent as the tip's
            // example (never an amount such as 1.234,56).
            for (const char* texto : {"abc", "800abc", "-5", "=1+1", "1.500"}) {
                g.Pasta().setValue(g.Pasta().Sheet(), r, c, antes);
                digita(g, r, c, QString::fromUtf8(texto));
                EXPECT_EQ(valor(g, r, c), antes) << "typed " << texto;
            }
            digita(g, r, c, QStringLiteral("abc"));
            EXPECT_EQ(g.UltimaDica(),
                      QStringLiteral("\u201C"
                                     "abc"
                                     "\u201D não é um número aceito aqui. "
                                     "Informe um percentual maior ou igual a zero, como 12,5."));
            digita(g, r, c, QStringLiteral("12,5"));
            EXPECT_EQ(valor(g, r, c), Value::fromNumber(12.5));
            EXPECT_TRUE(cola(g, r, c, QStringLiteral("7,25\r\n")));
            EXPECT_EQ(valor(g, r, c), Value::fromNumber(7.25));
            ++percentuais;
            break;
        case Tipo::Data:
            digita(g, r, c, QStringLiteral("abc"));
            EXPECT_EQ(valor(g, r, c), antes);
            digita(g, r, c, QStringLiteral("01/2027"));
            EXPECT_EQ(valor(g, r, c), Value::fromNumber(bv::sheet::dateToSerial(QDate(2027, 1, 1))));
            break;
        }
        g.Pasta().setValue(g.Pasta().Sheet(), r, c, antes);
    }

    // Every grid of every screen of a family with the largest figure the
    // screen takes (999.999.999,99; 100 per cent) in every number cell the
    // program does not compute: each figure shown, the months and years
    // that repeat it and the totals included, fits its column, never
    // "###". Answers how many figures were seen.
    int numerosInteiros(const QString& modelo, const std::vector<TelaED>& telas)
    {
        abre(modelo, 3, 4);
        int vistos = 0;
        emCadaTela(telas, [&](const QString& chave, QWidget* w) {
            // Typed: every open number cell, and every number the program put
            // in a cell; the screen then copies and repeats them as it does
            // after the user's changes.
            emCadaFolha(w, [&](GradeED& g, int s) {
                bv::sheet::Workbook& wb = g.Pasta();
                for (int r = 1; r <= wb.maxRow(s); ++r)
                    for (int c = 1; c <= wb.maxCol(s); ++c) {
                        const Tipo tipo = g.TipoCelula(r, c);
                        const Value v = wb.value(s, r, c);
                        if (wb.hasFormula(s, r, c) || tipo == Tipo::Data || tipo == Tipo::Texto ||
                            !(v.isNumber() || (v.isEmpty() && !wb.style(s, r, c).locked)))
                            continue;
                        wb.SetNumberSRC(s, r, c,
                                        tipo == Tipo::Percentual ? 100
                                        : tipo == Tipo::Inteiro  ? 999999999
                                                                 : 999999999.99);
                    }
                emit g.alteradaPeloUsuario();
            });
            QApplication::processEvents();
            emCadaFolha(w, [&](GradeED& g, int s) {
                const bv::sheet::Workbook& wb = g.Pasta();
                mostraPagina(&g);
                QApplication::processEvents();
                QTableView* tabela = g.Grade().table();
                for (int r = 1; r <= wb.maxRow(s); ++r)
                    for (int c = 1; c <= wb.maxCol(s); ++c) {
                        const Value v = wb.value(s, r, c);
                        if (!v.isNumber() || wb.isRowHidden(s, r) || wb.isColHidden(s, c))
                            continue;
                        // As the grid draws it: its font, a padding of 3 on each side.
                        const bv::sheet::CellStyle estilo = g.Grade().currentSheetAccess()->style(r, c);
                        const QString texto =
                            bv::sheet::formatValue(
                                v, bv::sheet::cellFormat(estilo.numFmt, estilo.keepFraction, v))
                                .text;
                        const int largura = tabela->horizontalHeader()->sectionSize(c - 1);
                        EXPECT_LE(QFontMetrics(bv::sheet::fontFor(estilo, 1.0)).horizontalAdvance(texto) +
                                      2 * 3,
                                  largura)
                            << chave.toStdString() << " " << g.objectName().toStdString() << " sheet " << s
                            << " row " << r << " column " << c << ": " << texto.toStdString();
                        ++vistos;
                    }
            });
        });
        return vistos;
    }
    // The staff screens of a family (the names grid "F1Cargos" on top of
    // the values grid): the largest count and amount typed into the first
    // row of the names grid widen the columns that show them; deleted, they
    // leave every column of every grid of the screen at its designed width.
    // Answers how many screens were tried.
    int colunasVoltamAoDesenho(const QString& modelo, const std::vector<const char*>& chaves)
    {
        abre(modelo, 3, 4);
        int telas = 0;
        for (const char* c : chaves) {
            const QString chave = QString::fromLatin1(c);
            SCOPED_TRACE(chave.toStdString());
            QWidget* w = exibe(chave);
            if (!w)
                continue;
            auto* nomes = w->findChild<GradeED*>(QStringLiteral("F1Cargos"));
            if (!nomes) {
                ADD_FAILURE() << "no names grid";
                continue;
            }
            const auto larguras = [w] {
                // In pixels: the column that gives way to the others may come
                // back a pixel apart from where the first layout left it.
                std::map<std::tuple<GradeED*, int, int>, int> l;
                for (GradeED* g : w->findChildren<GradeED*>())
                    for (int s = 1; s <= g->Pasta().NumSheets(); ++s)
                        for (int col = 1; col <= g->Pasta().maxCol(s); ++col)
                            l[{g, s, col}] = bv::sheet::units::columnPixels(g->Pasta().colWidth(s, col));
                return l;
            };
            const auto desenho = larguras();
            std::vector<int> numeros;
            for (int col = 2; col <= nomes->Pasta().maxCol(1); ++col) {
                const std::vector<int> abertas = linhasAbertas(*nomes, col);
                const Tipo tipo = abertas.empty() ? Tipo::Texto : nomes->TipoCelula(abertas.front(), col);
                if (abertas.empty() || abertas.front() != 1 || tipo == Tipo::Texto || tipo == Tipo::Data)
                    continue;
                numeros.push_back(col);
                digita(*nomes, 1, col,
                       tipo == Tipo::Inteiro      ? QStringLiteral("9999999")
                       : tipo == Tipo::Percentual ? QStringLiteral("100")
                                                  : QStringLiteral("999999999,99"));
            }
            if (numeros.empty()) {
                ADD_FAILURE() << "no number column in the names grid's first row";
                continue;
            }
            QApplication::processEvents();
            const auto largas = larguras();
            int alargadas = 0;
            for (const auto& [onde, largura] : largas)
                if (largura > desenho.at(onde) + 1)
                    ++alargadas;
            EXPECT_GT(alargadas, 0) << "the figures fit the designed columns: nothing to narrow";
            for (const int col : numeros) {
                nomes->Grade().setActiveCell(1, col);
                nomes->Grade().table()->setFocus();
                QTest::keyClick(nomes->Grade().table(), Qt::Key_Delete);
            }
            QApplication::processEvents();
            for (const auto& [onde, largura] : larguras()) {
                const auto& [g, s, col] = onde;
                EXPECT_NEAR(largura, desenho.at(onde), 1)
                    << g->objectName().toStdString() << " sheet " << s << " column " << col;
            }
            w->hide();
            ++telas;
        }
        return telas;
    }
};

} // namespace

// A month of 1.000.000,00, and any figure up to 999.999.999,99, shows whole
// in its column and in the totals it makes, on every grid of both families.
TEST_F(EntradaGrades, CadaNumeroCabeNaSuaColuna)
{
    EXPECT_GT(numerosInteiros(QStringLiteral("UNIVERSAL"), TelasDetalhado()), 500);
}

TEST_F(EntradaGrades, CadaNumeroCabeNaSuaColunaSimplificado)
{
    EXPECT_GT(numerosInteiros(QStringLiteral("SIMPLIFICADO"), TelasSimplificado()), 100);
}

// A column widened for a figure too wide for it narrows again once the
// figure is gone, down to its designed width and no further.
TEST_F(EntradaGrades, ColunasVoltamALarguraDesenhada)
{
    EXPECT_EQ(colunasVoltamAoDesenho(QStringLiteral("UNIVERSAL"), {"ENTMOI", "AUTONOMOS", "DIRETORIA"}), 3);
}

TEST_F(EntradaGrades, ColunasVoltamALarguraDesenhadaSimplificado)
{
    EXPECT_EQ(colunasVoltamAoDesenho(QStringLiteral("SIMPLIFICADO"), {"ENTMOI", "AUTONOMOS"}), 2);
}

TEST_F(EntradaGrades, TelasDetalhadas)
{
    EXPECT_GE(confereFamilia(QStringLiteral("UNIVERSAL"), TelasDetalhado()), 40);
    // Investments and expansions, staff, third parties, sales.
    EXPECT_GE(quantidades, 5);
    // Receipt and purchase terms, taxes, tax credits, depreciation.
    EXPECT_GE(percentuais, 10);
    // "Total Ano I" between the months and the years of every monthly grid.
    EXPECT_GE(linhasComCinza, 10);
}

TEST_F(EntradaGrades, TelasSimplificadas)
{
    EXPECT_GE(confereFamilia(QStringLiteral("SIMPLIFICADO"), TelasSimplificado()), 8);
}

// A pasted block goes in whole, names as texts and amounts as numbers, or
// not at all when one of its cells does not belong in its column.
TEST_F(EntradaGrades, BlocoColadoEntraInteiroOuNada)
{
    abre();
    QWidget* w = exibe(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(w, nullptr);
    auto* itens = w->findChild<GradeED*>(QStringLiteral("F1Cargos"));
    ASSERT_NE(itens, nullptr);
    const std::vector<int> abertas = linhasAbertas(*itens, 1);
    ASSERT_FALSE(abertas.empty());
    const int r = abertas.front();

    EXPECT_FALSE(cola(*itens, r, 1, QStringLiteral("Seguro\t1.500,00\r\nContador\tduzentos\r\n")));
    EXPECT_TRUE(valor(*itens, r, 1).isEmpty());
    EXPECT_TRUE(valor(*itens, r + 1, 1).isEmpty());
    EXPECT_NE(itens->UltimaDica().indexOf(QStringLiteral("duzentos")), -1);

    EXPECT_FALSE(cola(*itens, r, 1, QStringLiteral("Seguro\t1.500,00\r\n007\t800.50\r\n")));
    EXPECT_TRUE(valor(*itens, r, 1).isEmpty());
    EXPECT_TRUE(cola(*itens, r, 1, QStringLiteral("Seguro\t1.500,00\r\n007\t800,50\r\n")));
    EXPECT_EQ(valor(*itens, r, 1), Value::fromText(QStringLiteral("Seguro")));
    EXPECT_EQ(valor(*itens, r, 2), Value::fromNumber(1500));
    EXPECT_EQ(valor(*itens, r + 1, 1), Value::fromText(QStringLiteral("007")));
    EXPECT_EQ(valor(*itens, r + 1, 2), Value::fromNumber(800.5));

    // Copied from a grid and pasted into another column: a name is no amount.
    itens->Grade().setSelection(QList<QRect>{QRect(1, r, 1, 1)});
    ASSERT_TRUE(itens->Grade().copy());
    itens->Grade().setSelection(QList<QRect>{QRect(2, r, 1, 1)});
    EXPECT_FALSE(itens->Grade().paste());
    EXPECT_EQ(valor(*itens, r, 2), Value::fromNumber(1500));
}

// The investments' date column: a month and year is the first day of that
// month, a date in the user's form goes in as a date, and what is no date
// is refused as it is typed, with the form asked for; its heading shows
// that form. A stored text that is no date is still reported by the check.
TEST_F(EntradaGrades, DatasDosInvestimentos)
{
    abre();
    auto* t = dynamic_cast<AddUni_frmEntinvIni*>(exibe(QStringLiteral("ENTINVINI")));
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1InvIni(1);
    const int col = AddUni_frmEntinvIni::ColData;
    EXPECT_NE(TituloColuna(g.Pasta(), 1, col).indexOf(QStringLiteral("dd/mm/aaaa")), -1);

    const auto serial = [](int a, int m, int d) {
        return Value::fromNumber(bv::sheet::dateToSerial(QDate(a, m, d)));
    };
    struct Caso {
        const char* digitado;
        Value esperado;
    };
    const Caso casos[] = {
        {"01/2027", serial(2027, 1, 1)},
        {"3/2028", serial(2028, 3, 1)},
        {"15/3/27", serial(2027, 3, 15)},
        {"15/03/2027", serial(2027, 3, 15)},
        {"20022027", serial(2027, 2, 20)},
        {"31/02/2027", Value()},
        {"31022027", Value()},
        {"2002202", Value()},
        {"13/2027", Value()},
        {"abc", Value()},
        {"2027", Value()},
        {"/2027", Value()},
    };
    for (const Caso& k : casos) {
        g.Pasta().setValue(1, 1, col, Value());
        digita(g, 1, col, QString::fromLatin1(k.digitado));
        EXPECT_EQ(valor(g, 1, col), k.esperado) << k.digitado;
    }
    digita(g, 1, col, QStringLiteral("31/02/2027"));
    EXPECT_NE(g.UltimaDica().indexOf(QStringLiteral("dd/mm/aaaa")), -1) << g.UltimaDica().toStdString();

    // A wrong date keeps its editor open, so that it can be put right.
    g.Grade().setActiveCell(2, col);
    g.Grade().table()->setFocus();
    QTest::keyClicks(g.Grade().table(), QStringLiteral("3"));
    QTest::keyClicks(foco(g.Grade().table()), QStringLiteral("1/02/2027"));
    QTest::keyClick(foco(g.Grade().table()), Qt::Key_Return);
    EXPECT_TRUE(g.Grade().isEditing());
    QTest::keyClick(foco(g.Grade().table()), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(foco(g.Grade().table()), QStringLiteral("03/2027"));
    QTest::keyClick(foco(g.Grade().table()), Qt::Key_Return);
    EXPECT_FALSE(g.Grade().isEditing());
    EXPECT_EQ(valor(g, 2, col), serial(2027, 3, 1));

    EXPECT_TRUE(cola(g, 3, col, QStringLiteral("06/2027")));
    EXPECT_EQ(valor(g, 3, col), serial(2027, 6, 1));

    // The check stays for what a plan stored.
    g.Pasta().setValue(1, 1, col, Value::fromText(QStringLiteral("01/2027")));
    g.Pasta().setValue(1, 1, AddUni_frmEntinvIni::ColDescricao, Value::fromText(QStringLiteral("Forno")));
    TInconsistencia lista;
    t->ConsistenciaCompleta(true, &lista);
    bool achou = false;
    for (long k = 1; k <= lista.Count(); ++k)
        achou =
            achou || lista.Item(k)->Descricao == QStringLiteral("Investimentos: Data inválida na linha 1.");
    EXPECT_TRUE(achou);
}

// A count below zero, as an older plan may hold it (typing no longer lets
// it in), is reported by the screen's check: silently into the list, named
// after the part of the screen and the column, and aloud in a box.
namespace {

struct Guardado {
    int linha, coluna;
    Value valor;
};
struct ContagemNegativa {
    const char* modelo;
    const char* chave;
    std::vector<Guardado> guardados; // the stored cells, of a plan selling quantities
    const char* mensagem;
};

Value texto(const char* t)
{
    return Value::fromText(QString::fromUtf8(t));
}

const ContagemNegativa ContagensNegativas[] = {
    {"UNIVERSAL",
     "ENTMOI",
     {{112, 1, texto("Cabeleireira")}, {112, 18, Value::fromNumber(-1)}, {112, 19, Value::fromNumber(1500)}},
     "Equipe: O valor da coluna [Qtde.] na 1ª linha deve ser maior ou igual a ZERO. Verifique."},
    {"UNIVERSAL",
     "AUTONOMOS",
     {{140, 1, texto("Contador")}, {140, 18, Value::fromNumber(-2)}, {140, 19, Value::fromNumber(300)}},
     "Terceiros: O valor da coluna [Qtde.] na 1ª linha deve ser maior ou igual a ZERO. Verifique."},
    {"UNIVERSAL",
     "ENTINVINI",
     {{3, 1, Value::fromNumber(bv::sheet::dateToSerial(QDate(2026, 1, 10)))},
      {3, 2, texto("Cadeira")},
      {3, 3, Value::fromNumber(-4)},
      {3, 4, Value::fromNumber(100)}},
     "Investimentos: O valor da coluna [Qtde.] na 1ª linha deve ser maior ou igual a ZERO. Verifique."},
    {"UNIVERSAL",
     "ENTREC",
     {{191, 2, Value::fromNumber(-30)}},
     "Produtos/Serviços: O valor da coluna [Quantidade Inicial] na 1ª linha deve ser maior ou igual a ZERO. "
     "Verifique."},
    {"SIMPLIFICADO",
     "ENTREC",
     {{101, 9, Value::fromNumber(-30)}},
     "Vendas: O valor da coluna [Média Mensal] na 1ª linha deve ser maior ou igual a ZERO. Verifique."},
};

class ContagemNegativaRelatada : public EntradaGrades, public ::testing::WithParamInterface<ContagemNegativa> {};

} // namespace

TEST_P(ContagemNegativaRelatada, NaListaENaCaixa)
{
    const ContagemNegativa& k = GetParam();
    abre(QString::fromLatin1(k.modelo), 2, 4);
    main->Plano()->setReceitaPorFaturamento(false);
    for (const Guardado& g : k.guardados)
        defineED(g.linha, g.coluna, g.valor);
    IFormularioED* f = mostra(QString::fromLatin1(k.chave));
    ASSERT_NE(f, nullptr);
    TInconsistencia lista;
    EXPECT_FALSE(f->ConsistenciaCompleta(true, &lista));
    QStringList achados;
    for (long i = 1; i <= lista.Count(); ++i)
        achados << lista.Item(i)->Descricao;
    EXPECT_TRUE(achados.contains(QString::fromUtf8(k.mensagem))) << achados.join(QLatin1Char('\n')).toStdString();

    const qsizetype antes = caixas().size();
    EXPECT_FALSE(f->ConsistenciaCompleta(false, nullptr));
    bool caixa = false;
    for (qsizetype i = antes; i < caixas().size(); ++i)
        caixa = caixa || caixas()[i].texto.contains(QStringLiteral("deve ser maior ou igual a ZERO"));
    EXPECT_TRUE(caixa) << "aloud, a box says it";
}

INSTANTIATE_TEST_SUITE_P(Telas, ContagemNegativaRelatada, ::testing::ValuesIn(ContagensNegativas),
                         [](const auto& i) { return std::string(i.param.modelo) + "_" + i.param.chave; });
