// The row validators and grid helpers every screen shares: the exact
// messages, their order, the silent list and the loud box with its active
// cell, and the constant-mode formulas.
#include "PromptRoteirizado.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/mdlRegional.h"
#include "model/TInconsistencia.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"

#include <QLocale>
#include <gtest/gtest.h>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

// A screen grid of `linhas` x `colunas` whose sheet is named as its tab.
struct Grade {
    Workbook wb;
    explicit Grade(int linhas = 10, int colunas = 5, const QString& nome = QStringLiteral("Equipe"))
    {
        wb.SetSheetName(1, nome);
        wb.SetMaxRow(linhas);
        wb.SetMaxCol(colunas);
    }
    // Cells of a row given as texts: "" blank, "=..." a formula, a number as
    // typed in Portuguese, "'..." the text after the quote as stored, anything
    // else a text.
    void linha(int r, const QStringList& celulas)
    {
        for (int c = 0; c < celulas.size(); ++c)
            if (celulas[c].startsWith(QLatin1Char('\'')))
                wb.setValue(1, r, c + 1, Value::fromText(celulas[c].mid(1)));
            else if (!celulas[c].isEmpty())
                wb.SetEntrySRC(1, r, c + 1, celulas[c]);
    }
};

QStringList textos(const TInconsistencia& l)
{
    QStringList r;
    for (long k = 1; k <= l.Count(); ++k)
        r << l.Item(k)->Descricao;
    return r;
}

class Validacao : public ::testing::Test {
protected:
    void SetUp() override { DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    PromptInstalado prompt;
};

} // namespace

TEST_F(Validacao, VerPreenchiLinUmZeroContaComoPreenchido)
{
    struct Caso {
        QStringList celulas;
        bool passa;
    };
    const Caso casos[] = {
        {{"0", "", ""}, true},    // zeros and blanks ask for nothing
        {{"5", "", "0"}, false},  // something typed: all must be filled
        {{"5", "0", "0"}, true},  // a zero counts as filled
        {{"", "", ""}, true},     // an empty row
        {{"Ana", "", ""}, false}, // a name alone
        {{"0,00", "", ""}, true}, // a zero typed with decimals is a zero
        // kept as text, as an older plan may hold them ('...'): a zero is a
        // zero however it is written, a word is something typed
        {{"'0,0", "", ""}, true},
        {{"' 0 ", "'0,00", ""}, true},
        {{"'0,0", "", "Ana"}, false},
        {{"'abc", "0", "0"}, true},
    };
    for (const Caso& c : casos) {
        Grade g;
        g.linha(3, c.celulas);
        TInconsistencia lista;
        EXPECT_EQ(VerPreenchiLin(g.wb, QStringLiteral("1;2;3"), 3, 1, 1, true, &lista), c.passa)
            << c.celulas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lista.Count(), c.passa ? 0 : 1);
    }
}

// "CONSTANTES" asks first when the fill would replace a later period's
// value: the cell read as the store takes it (a blank is 0, a number kept as
// text is its number) differs from the first period's, or is a text that is
// no number.
TEST_F(Validacao, ModoConstanteSoPerguntaPeloQueMudaria)
{
    const struct {
        const char* nome;
        Value celula;
        double esperado;
        bool difere;
    } casos[] = {
        {"the same number", Value::fromNumber(1500), 1500, false},
        {"twelve months, rounded", Value::fromNumber(0.1 * 3 * 12), 0.3 * 12, false},
        {"another number", Value::fromNumber(1400), 1500, true},
        {"blank for 0", Value::empty(), 0, false},
        {"blank for a number", Value::fromText(QStringLiteral("  ")), 1500, true},
        {"the number kept as text", Value::fromText(QStringLiteral("1.500,00")), 1500, false},
        {"another number kept as text", Value::fromText(QStringLiteral("12,5")), 1500, true},
        {"a word", Value::fromText(QStringLiteral("muito")), 0, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModoValoresED::Difere(c.celula, c.esperado), c.difere) << c.nome;
}

TEST_F(Validacao, PlaVerPreenchiLinSilenciosoListaCadaLinhaAltoParaNaPrimeira)
{
    Grade g(19, 3);
    g.linha(12, {"Ana", "", ""});
    g.linha(15, {"", "1.500,00", ""});
    TInconsistencia lista;
    EXPECT_FALSE(PlaVerPreenchiLin(g.wb, QStringLiteral("1;2;3"), 10, 1, true, -1, &lista));
    // Newest first: the 6th line (row 15) stands before the 3rd (row 12).
    EXPECT_EQ(textos(lista), (QStringList{QStringLiteral("Equipe: Entre com todas as informações para a 6ª linha."),
                                          QStringLiteral("Equipe: Entre com todas as informações para a 3ª linha.")}));
    EXPECT_TRUE(prompt->caixas.isEmpty());

    EXPECT_FALSE(PlaVerPreenchiLin(g.wb, QStringLiteral("1;2;3"), 10, 1, false));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Equipe"));
    EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Entre com todas as informações para a 3ª linha."));
    EXPECT_EQ(prompt->caixas[0].icone, Icone::Atencao);
    EXPECT_EQ(g.wb.activeCell().row, 12);
    EXPECT_EQ(g.wb.activeCell().col, 1);
}

TEST_F(Validacao, PlaVerColRecusaLinhaEmBrancoEntreInformacoes)
{
    struct Caso {
        QList<int> preenchidas;
        int falhaEm; // 0: passes
    };
    const Caso casos[] = {{{1, 2, 4}, 3}, {{1, 2, 3}, 0}, {{2}, 1}, {{}, 0}, {{5}, 4}};
    for (const Caso& c : casos) {
        Grade g(5, 2);
        for (int r : c.preenchidas)
            g.linha(r, {QStringLiteral("Item %1").arg(r)});
        TInconsistencia lista;
        EXPECT_EQ(PlaVerCol(g.wb, 1, true, 1, 5, &lista), c.falhaEm == 0);
        EXPECT_EQ(lista.Count(), c.falhaEm == 0 ? 0 : 1);
        if (c.falhaEm) {
            EXPECT_EQ(lista.Item(1)->Descricao,
                      QStringLiteral("Equipe: Não podem existir linhas em branco entre as informações.\nPor favor, "
                                     "entre com as informações em seqüência."));
            prompt->caixas.clear();
            EXPECT_FALSE(PlaVerCol(g.wb, 1, false, 1, 5));
            EXPECT_EQ(g.wb.activeCell().row, c.falhaEm);
            EXPECT_EQ(prompt->caixas.size(), 1);
        }
    }
}

TEST_F(Validacao, PlaVerValNumNomeiaColunaENuncaEscreveNaGrade)
{
    Grade g(4, 3);
    g.wb.SetColText(2, QStringLiteral("  Salário  "));
    g.linha(1, {"Ana", "1.200,50"});
    g.linha(2, {"Beto", "mil reais"});
    g.linha(4, {"Caio", "abc"});
    TInconsistencia lista;
    EXPECT_FALSE(PlaVerValNum(g.wb, 1, 2, 1, false, -1, &lista));
    EXPECT_EQ(textos(lista),
              (QStringList{QStringLiteral("Equipe: O valor da coluna [Salário] na 4ª linha deve ser numérico. Verifique."),
                           QStringLiteral("Equipe: O valor da coluna [Salário] na 2ª linha deve ser numérico. Verifique.")}));
    // A check never shows a box and never writes: row 3 stays blank.
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_TRUE(g.wb.value(1, 3, 2).isEmpty());
    EXPECT_TRUE(PlaVerValNum(g.wb, 1, 2, 1, true, 1, &lista));
}

TEST_F(Validacao, PlaVerPerAceitaDeZeroACem)
{
    struct Caso {
        const char* entrada;
        bool passa;
    };
    const Caso casos[] = {{"0", true}, {"100", true}, {"-0,5", false}, {"100,5", false}, {"abc", true}, {"", true}};
    for (const Caso& c : casos) {
        Grade g(1, 2, QStringLiteral("Custos"));
        g.wb.SetColText(2, QStringLiteral("Crédito (%)"));
        g.linha(1, {"Aluguel", QString::fromUtf8(c.entrada)});
        TInconsistencia lista;
        EXPECT_EQ(PlaVerPer(g.wb, 1, 2, 1, true, -1, &lista), c.passa) << c.entrada;
        if (!c.passa) {
            EXPECT_EQ(lista.Item(1)->Descricao, QStringLiteral("Custos: O valor da coluna [Crédito (%)] na 1ª linha "
                                                               "deve estar entre Zero e 100. Verifique."));
        }
    }
    // Aloud: one box per failing cell, the last one left active.
    Grade g(3, 2, QStringLiteral("Custos"));
    g.linha(1, {"a", "150"});
    g.linha(3, {"b", "-1"});
    EXPECT_FALSE(PlaVerPer(g.wb, 1, 2, 1, false));
    ASSERT_EQ(prompt->caixas.size(), 2);
    EXPECT_TRUE(prompt->caixas[0].texto.startsWith(QStringLiteral("Custos: O valor da coluna [B]")));
    EXPECT_EQ(g.wb.activeCell().row, 3);
    EXPECT_EQ(g.wb.activeCell().col, 2);
}

TEST_F(Validacao, CarValFixRepeteAColunaAnteriorEFechaOAno)
{
    Grade g(2, 18);
    g.linha(1, {"Aluguel", "1000"});
    g.linha(2, {"Luz", "200"});
    CarValFix(g.wb, true, 1, 0);
    EXPECT_EQ(g.wb.FormulaSRC(1, 1, 3), QStringLiteral("B1"));
    EXPECT_EQ(g.wb.FormulaSRC(1, 1, 13), QStringLiteral("L1"));
    EXPECT_EQ(g.wb.FormulaSRC(1, 2, 14), QStringLiteral("M2*12"));
    EXPECT_EQ(g.wb.FormulaSRC(1, 2, 15), QStringLiteral("N2"));
    EXPECT_DOUBLE_EQ(g.wb.NumberSRC(1, 1, 14), 12000);
    EXPECT_DOUBLE_EQ(g.wb.NumberSRC(1, 1, 18), 12000);

    CarValFix(g.wb, false, 2, 2);
    EXPECT_EQ(g.wb.FormulaSRC(1, 2, 14).toUpper(), QStringLiteral("SUM(B2:M2)"));
    EXPECT_DOUBLE_EQ(g.wb.NumberSRC(1, 2, 14), 2400);

    Grade anual(2, 7);
    anual.linha(1, {"Aluguel", "12000"});
    CarValFixAno(anual.wb);
    EXPECT_EQ(anual.wb.FormulaSRC(1, 1, 3), QStringLiteral("B1"));
    EXPECT_EQ(anual.wb.FormulaSRC(1, 2, 7), QStringLiteral("F2"));
    EXPECT_DOUBLE_EQ(anual.wb.NumberSRC(1, 1, 7), 12000);
}

TEST_F(Validacao, ValorOuZeroTrocaBrancoPorZero)
{
    EXPECT_EQ(ValorOuZero(Value::empty()), Value::fromNumber(0));
    EXPECT_EQ(ValorOuZero(Value::fromText(QStringLiteral("   "))), Value::fromNumber(0));
    EXPECT_EQ(ValorOuZero(Value::fromNumber(-3.5)), Value::fromNumber(-3.5));
    EXPECT_EQ(ValorOuZero(Value::fromText(QStringLiteral("007"))), Value::fromText(QStringLiteral("007")));
}

// The clipboard keys of a screen grid: Ctrl alone with C, V or X; Delete
// with anything but Ctrl; a handled key is swallowed; locked cells refuse.
TEST_F(Validacao, TeclasDaGradeDeEntrada)
{
    GradeED g;
    g.DefineExtensao(3, 3);
    g.Bloqueia(1, 1, 3, 2, false); // columns A and B take entries, C is computed
    g.DefineNumero(1, 1, 5);
    g.DefineNumero(1, 3, 7);
    bv::sheet::GridView& v = g.Grade();

    struct Caso {
        int tecla;
        Qt::KeyboardModifiers mods;
        bool engolida;
    };
    const Caso casos[] = {{Qt::Key_C, Qt::ControlModifier, true},
                          {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false},
                          {Qt::Key_Delete, Qt::ShiftModifier, true},
                          {Qt::Key_Delete, Qt::ControlModifier, false},
                          {Qt::Key_A, Qt::NoModifier, false}};
    for (const Caso& c : casos) {
        v.setActiveCell(2, 2);
        int tecla = c.tecla;
        Qt::KeyboardModifiers mods = c.mods;
        TeclaPlanilhaED(v, tecla, mods);
        EXPECT_EQ(tecla == 0, c.engolida) << c.tecla << " " << int(c.mods);
    }
    // Delete clears an editable cell and refuses (with a beep) a locked one.
    v.setActiveCell(1, 1);
    int tecla = Qt::Key_Delete;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    TeclaPlanilhaED(v, tecla, mods);
    EXPECT_TRUE(g.Pasta().value(1, 1, 1).isEmpty());
    int beeps = 0;
    bv::sheet::GridView::setBeepHandler([&] { ++beeps; });
    v.setActiveCell(1, 3);
    tecla = Qt::Key_Delete;
    TeclaPlanilhaED(v, tecla, mods);
    bv::sheet::GridView::setBeepHandler({});
    EXPECT_DOUBLE_EQ(g.Numero(1, 3), 7);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(tecla, 0);
}
