// The yearly screens of the simplified family (own staff, contractors, fixed
// costs) on real SIMPLIFICADO plans: reading by value, typing, the modes,
// the planning period, writing back cell by cell and the checks.
#include "ApoioSimp.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/simplified/AddSimp_frmEntCusfix.h"
#include "dataentry/simplified/AddSimp_frmEntMOI.h"
#include "dataentry/simplified/AddSimp_frmEntTer.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using bv::sheet::Value;

namespace {

// One yearly screen's place in the data-entry store: the topic key, the store row of item 1, how
// many item rows follow, the row whose column 2 holds the mode letter ("F" or "V" in these tests),
// and the sheet name that titles the items grid and prefixes every check message.
struct Bloco {
    const char* chave;
    int linha1;   // store row of item 1
    int linhas;   // item rows
    int linhaModo;
    const char* planilha;
};

// Item rows run 26–45 with the mode on 46, 50–54 with the mode on 60, and 66–78 with the mode on
// 79. Each parameterised test below runs once per entry.
const Bloco Blocos[] = {
    {"ENTMOI", 26, 20, 46, "Equipe Própria"},
    {"AUTONOMOS", 50, 5, 60, "Terceiros"},
    {"ENTCUSFIX", 66, 13, 79, "Despesas Administrativas"},
};

class Anual : public SimpTeste, public ::testing::WithParamInterface<Bloco> {
protected:
    // The period is passed on to abreTela; the default 4 keeps every year column of the values
    // grid visible, while a period of 1 hides years III to V.
    AddSimp_TelaAnual* abreAnual(int periodo = 4)
    {
        return abreTela<AddSimp_TelaAnual>(QString::fromUtf8(GetParam().chave), 2, periodo);
    }
    // The tests clear the status to StatusLimpo before acting, so a set modified bit can only come
    // from what the screen did afterwards.
    bool modificado() { return (main->Plano()->Status() & TPlano::StatusModificado) != 0; }
    // The lock is read from sheet 1's cell style. Cells the screen computes or copies are locked,
    // and cells the user may type into are not.
    static bool bloqueada(GradeED& g, int linha, int coluna)
    {
        return g.Pasta().style(1, linha, coluna).locked;
    }
    // No item named: the fixed costs come with eight names.
    static void semNomes(AddSimp_TelaAnual& t)
    {
        // Column 1 is cleared over every item row, so the checks see only the names a test types,
        // not the eight template names the fixed-cost screen starts with.
        for (int r = 1; r <= t.Par().Linhas(); ++r)
            t.F1Cargos()->Pasta().setValue(1, r, 1, Value::empty());
    }
};

std::string nome(const ::testing::TestParamInfo<Bloco>& i)
{
    // Each instantiated test name ends with the screen's key instead of an index.
    return i.param.chave;
}

} // namespace

TEST_P(Anual, LeOArmazemPorValorSemAlteraLo)
{
    const Bloco& b = GetParam();
    abre(QStringLiteral("SIMPLIFICADO"));
    valoresVariaveis(); // a plan stored with the years typed
    const int r = b.linha1;
    defineED(r, 1, Value::fromText(QStringLiteral("Item")));
    defineED(r, 2, Value::fromNumber(1000));
    defineED(r, 3, Value::fromNumber(999)); // never read: year I follows the average
    // Store columns 4 to 7 (years II to V) get 13000 to 16000. Column 4 holds 1000 × (9 + 4) =
    // 13000.
    for (int c = 4; c <= 7; ++c)
        defineED(r, c, Value::fromNumber(1000 * (9 + c)));
    defineED(r + 1, 2, Value::empty());
    main->Plano()->setStatus(TPlano::StatusLimpo);

    auto* t = dynamic_cast<AddSimp_TelaAnual*>(mostra(QString::fromUtf8(b.chave)));
    ASSERT_NE(t, nullptr);
    GradeED& itens = *t->F1Cargos();
    GradeED& valores = *t->F1Valores();
    EXPECT_EQ(itens.Pasta().SheetName(1), QString::fromUtf8(b.planilha));
    EXPECT_EQ(itens.Texto(1, 1, 1), QStringLiteral("Item"));
    EXPECT_EQ(itens.Numero(1, 2, 1), 1000);
    // The year-I total is the average times twelve, 1000 × 12 = 12000, worked out on reading; the
    // 999 stored in column 3 is not used.
    EXPECT_EQ(itens.Numero(1, 3, 1), 12000);
    EXPECT_EQ(itens.Pasta().value(1, 2, 2), Value::fromNumber(0)) << "a blank average reads as 0";
    EXPECT_EQ(valores.Texto(1, 1, 1), QStringLiteral("Item"));
    EXPECT_EQ(valores.Numero(1, 2, 1), 12000);
    // Values-grid column c shows store column c + 1. For c = 3 the expected 1000 × (10 + 3) =
    // 13000 is what store column 4 was given.
    for (int c = 3; c <= 6; ++c)
        EXPECT_EQ(valores.Numero(1, c, 1), 1000 * (10 + c)) << c;
    EXPECT_TRUE(t->Modo()->oCreVar()->isChecked()) << "the plan stores V";
    EXPECT_FALSE(bloqueada(valores, 1, 3));
    EXPECT_TRUE(bloqueada(valores, 1, 2)) << "year I is a copy";
    EXPECT_TRUE(bloqueada(itens, 1, 3)) << "the year-I total is computed";
    EXPECT_FALSE(bloqueada(itens, 1, 2));

    EXPECT_EQ(numeroED(r, 3), 999) << "reading never writes";
    EXPECT_FALSE(modificado()) << "looking at a screen marks nothing";
}

TEST_P(Anual, MediaDigitadaNoModoConstanteGravaCelulaACelula)
{
    const Bloco& b = GetParam();
    abre(QStringLiteral("SIMPLIFICADO"));
    // "F" in the mode row puts the screen in constant mode, with every year locked to the average.
    defineED(b.linhaModo, 2, Value::fromText(QStringLiteral("F")));
    main->Plano()->setStatus(TPlano::StatusLimpo);
    auto* t = dynamic_cast<AddSimp_TelaAnual*>(mostra(QString::fromUtf8(b.chave)));
    ASSERT_NE(t, nullptr);
    exibe(t);
    EXPECT_TRUE(t->Modo()->oValFix()->isChecked());
    EXPECT_TRUE(bloqueada(*t->F1Valores(), 1, 3));
    // Locked cells also carry the locked fill colour, so the user can see they are not editable.
    EXPECT_EQ(t->F1Valores()->Pasta().style(1, 1, 4).fill, QString::fromLatin1(GradeED::CorBloqueada));

    digita(*t->F1Cargos(), 2, 1, QStringLiteral("007"));
    digita(*t->F1Cargos(), 2, 2, QStringLiteral("1.000,00"));
    EXPECT_TRUE(modificado());
    // 1.000,00 × 12 gives a year-I total of 12000. In constant mode, every year column from 2 to 6
    // repeats that total.
    EXPECT_EQ(t->F1Cargos()->Numero(2, 3, 1), 12000);
    EXPECT_EQ(t->F1Valores()->Texto(2, 1, 1), QStringLiteral("007"));
    for (int c = 2; c <= 6; ++c)
        EXPECT_EQ(t->F1Valores()->Numero(2, c, 1), 12000) << c;

    ASSERT_TRUE(t->EscreveDadosPlanilha());
    // Grid row 2 is written to store row linha1 + 1.
    const int r = b.linha1 + 1;
    EXPECT_EQ(valorED(r, 1), Value::fromText(QStringLiteral("007"))) << "a name of digits stays a text";
    EXPECT_EQ(valorED(r, 2), Value::fromNumber(1000));
    EXPECT_EQ(valorED(r, 3), Value::fromNumber(12000));
    for (int c = 4; c <= 7; ++c)
        EXPECT_EQ(valorED(r, c), Value::fromNumber(12000)) << c;
    EXPECT_EQ(valorED(b.linhaModo, 2), Value::fromText(QStringLiteral("F")));
    // an empty row, shown as zeros, stays empty
    const int ultima = b.linha1 + b.linhas - 1;
    // The last item row was never typed into. The zeros it shows are not written back over its
    // blank cells, so the row stays empty.
    EXPECT_TRUE(valorED(ultima, 1).isEmpty());
    for (int c = 2; c <= 7; ++c)
        EXPECT_TRUE(valorED(ultima, c).isEmpty()) << c;
}

TEST_P(Anual, ModosTrocamBloqueioEVariaveisGuardamValores)
{
    auto* t = abreAnual();
    ASSERT_NE(t, nullptr);
    GradeED& v = *t->F1Valores();
    digita(*t->F1Cargos(), 1, 1, QStringLiteral("Item"));
    // An average of 100 makes a yearly total of 100 × 12 = 1200, which the constant mode spreads
    // over the years.
    digita(*t->F1Cargos(), 1, 2, QStringLiteral("100"));
    EXPECT_TRUE(t->Modo()->oValFix()->isChecked()) << "a new plan starts constant";
    clica(t->Modo()->oCreVar());
    digita(v, 1, 4, QStringLiteral("5000"));
    EXPECT_EQ(v.Numero(1, 4, 1), 5000);

    // The typed year would be replaced: the user is asked and agrees.
    prompt->respostas.push_back(Resposta::Sim);
    // Leaving variable mode would overwrite the 5000 typed in year III, so exactly one question
    // box is expected. The queued Sim answer lets the switch go ahead.
    clica(t->Modo()->oValFix());
    ASSERT_EQ(prompt->caixas.size(), 1u);
    EXPECT_TRUE(prompt->caixas.front().texto.startsWith(QStringLiteral("Com a opção CONSTANTES")));
    // After the switch, years II to V are formulas locked at 1200, and the typed 5000 is gone.
    for (int c = 3; c <= 6; ++c) {
        EXPECT_EQ(v.Numero(1, c, 1), 1200) << c;
        EXPECT_TRUE(v.Pasta().hasFormula(1, 1, c));
        EXPECT_TRUE(bloqueada(v, 1, c));
    }
    // Back in variable mode, the year is unlocked and loses its fill, but it keeps its formula and
    // so still reads 1200 until the user types over it.
    clica(t->Modo()->oCreVar());
    EXPECT_FALSE(bloqueada(v, 1, 4));
    EXPECT_TRUE(v.Pasta().style(1, 1, 4).fill.isEmpty());
    // The years follow the year before them until typed over, as a
    // reopened plan reads them.
    EXPECT_TRUE(v.Pasta().hasFormula(1, 1, 4));
    EXPECT_EQ(v.Numero(1, 4, 1), 1200);
    // Typing 2000 in year III replaces that cell's formula. Year IV, which follows the year before
    // it, becomes 2000, while year II keeps its 1200.
    digita(v, 1, 4, QStringLiteral("2000"));
    EXPECT_FALSE(v.Pasta().hasFormula(1, 1, 4)) << "typed";
    EXPECT_EQ(v.Numero(1, 5, 1), 2000) << "a typed year reaches the later ones";
    EXPECT_EQ(v.Numero(1, 3, 1), 1200);
}

TEST_P(Anual, PeriodoEscondeOsAnosEGravacaoLimpaOsDemais)
{
    const Bloco& b = GetParam();
    auto* t = abreAnual(1);
    ASSERT_NE(t, nullptr);
    GradeED& v = *t->F1Valores();
    // With a period of 1, year II stays visible; years III to V (columns 4 to 6) are hidden and
    // read 0.
    EXPECT_FALSE(v.Pasta().isColHidden(1, 3)) << "Ano II is within a period of 1";
    for (int c = 4; c <= 6; ++c) {
        EXPECT_TRUE(v.Pasta().isColHidden(1, c)) << c;
        EXPECT_EQ(v.Pasta().value(1, 1, c), Value::fromNumber(0));
    }
    // Store columns 4 to 7 are given 50 so the write can be seen clearing the years outside the
    // period.
    for (int c = 4; c <= 7; ++c)
        defineED(b.linha1, c, Value::fromNumber(50));
    digita(*t->F1Cargos(), 1, 1, QStringLiteral("Item"));
    digita(*t->F1Cargos(), 1, 2, QStringLiteral("10"));
    // Writing stores the year-I total 10 × 12 = 120 and empties store columns 5 to 7 (years III to
    // V) on every item row of the block, not only the typed one.
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(b.linha1, 3), Value::fromNumber(120));
    for (int r = b.linha1; r < b.linha1 + b.linhas; ++r)
        for (int c = 5; c <= 7; ++c)
            EXPECT_TRUE(valorED(r, c).isEmpty()) << r << "," << c;

    // a longer period shows the years again
    main->Plano()->setPeriodoPlanejamento(4);
    // Once the period is raised, RefreshEntDad has to run before the hidden year columns show
    // again.
    t->RefreshEntDad();
    for (int c = 3; c <= 6; ++c)
        EXPECT_FALSE(v.Pasta().isColHidden(1, c)) << c;
}

TEST_P(Anual, VerificacaoSilenciosaComAsMensagensExatas)
{
    const Bloco& b = GetParam();
    auto* t = abreAnual();
    ASSERT_NE(t, nullptr);
    TInconsistencia vazia;
    // A freshly opened screen passes the silent check with no messages. The stream text lists them
    // if any appear.
    EXPECT_TRUE(t->ConsistenciaCompleta(true, &vazia)) << mensagens(vazia).join(" | ").toStdString();

    semNomes(*t);
    GradeED& i = *t->F1Cargos();
    // Row 1 is complete, row 2 is left blank between names, and row 4 has a non-numeric average
    // but no name. That row produces both the "4ª linha" incomplete message and the [Média Mensal]
    // message.
    i.DefineTexto(1, 1, QStringLiteral("Primeiro"), 1);
    i.DefineNumero(1, 2, 100, 1);
    i.DefineTexto(3, 1, QStringLiteral("Terceiro"), 1); // row 2 blank between names
    i.DefineTexto(4, 2, QStringLiteral("abc"), 1);      // an average without a name
    // the last year, which no other repeats
    t->F1Valores()->DefineTexto(1, 6, QStringLiteral("xyz"), 1);
    TInconsistencia lista;
    EXPECT_FALSE(t->ConsistenciaCompleta(true, &lista));
    const QString p = QString::fromUtf8(b.planilha) + QStringLiteral(": ");
    const QString incompleta = p + QStringLiteral("Entre com todas as informações para a 4ª linha.");
    const QString emBranco = p + QStringLiteral("Não podem existir linhas em branco entre as informações.\n"
                                                "Por favor, entre com as informações em seqüência.");
    const QString media = p + QStringLiteral("O valor da coluna [Média Mensal] na 4ª linha deve ser numérico. Verifique.");
    const QString ano = p + QStringLiteral("O valor da coluna [Ano V] na 1ª linha deve ser numérico. Verifique.");
    QStringList esperadas;
    // The two message orders differ. For the fixed-cost screen the values-grid message about Ano V
    // is not expected at all.
    if (QString::fromUtf8(b.chave) == QStringLiteral("ENTCUSFIX"))
        esperadas = {incompleta, media, emBranco}; // the values grid waits for the items grid
    else
        esperadas = {incompleta, emBranco, media, ano};
    EXPECT_EQ(mensagens(lista), esperadas);
    EXPECT_TRUE(caixas().isEmpty());
}

TEST_P(Anual, VerificacaoEmVozAltaMostraACaixaEFocaACelula)
{
    const Bloco& b = GetParam();
    auto* t = abreAnual();
    ASSERT_NE(t, nullptr);
    semNomes(*t);
    t->F1Cargos()->DefineNumero(2, 2, 50, 1); // an average without a name in row 2
    QWidget* outro = t->F1Valores()->Grade().table();
    outro->setFocus();
    // Check with message boxes (false and no list): the first box carries the sheet name as its
    // title and the warning icon, and the items grid's active cell is set to row 2, column 1 (the
    // missing name).
    EXPECT_FALSE(t->ConsistenciaCompleta(false, nullptr));
    ASSERT_FALSE(caixas().isEmpty());
    EXPECT_EQ(caixas().first().titulo, QString::fromUtf8(b.planilha));
    EXPECT_EQ(caixas().first().texto, QStringLiteral("Entre com todas as informações para a 2ª linha."));
    EXPECT_EQ(caixas().first().icone, Icone::Atencao);
    EXPECT_EQ(t->F1Cargos()->Grade().activeRow(), 2);
    EXPECT_EQ(t->F1Cargos()->Grade().activeColumn(), 1);
    EXPECT_TRUE(t->F1Cargos()->isAncestorOf(QApplication::focusWidget()));
}

// Instantiates the Anual tests once for each of the three blocks, named by key.
INSTANTIATE_TEST_SUITE_P(Simplificado, Anual, ::testing::ValuesIn(Blocos), nome);

// ------------------------------------------------------------- own staff

class TelasAnuais : public SimpTeste {};

TEST_F(TelasAnuais, TresChavesUmaTela)
{
    abre(QStringLiteral("SIMPLIFICADO"));
    // The keys ENTMOD, ENTMOI and the lower-case entprod all map to the same screen instance.
    IFormularioED* a = tela(QStringLiteral("ENTMOD"));
    ASSERT_NE(dynamic_cast<AddSimp_frmEntMOI*>(a), nullptr);
    EXPECT_EQ(tela(QStringLiteral("ENTMOI")), a);
    EXPECT_EQ(tela(QStringLiteral("entprod")), a);
}

TEST_F(TelasAnuais, EncargosSobreOsTotaisDeCadaAno)
{
    abre(QStringLiteral("SIMPLIFICADO"));
    // Charges are stored as a fraction: 0.2 shows as 20,00 in the charges field.
    defineED(47, 2, Value::fromNumber(0.2));
    auto* t = dynamic_cast<AddSimp_frmEntMOI*>(mostra(QStringLiteral("ENTMOI")));
    ASSERT_NE(t, nullptr);
    exibe(t);
    // Two decimals as read and as left: one number shows one way.
    EXPECT_EQ(t->tEncargos()->text(), QStringLiteral("20,00"));
    digita(t->tEncargos(), QStringLiteral("20"));
    EXPECT_EQ(t->tEncargos()->text(), QStringLiteral("20,00")) << "leaving the field shows two decimals";

    digita(*t->F1Cargos(), 1, 1, QStringLiteral("Padeiro"));
    digita(*t->F1Cargos(), 1, 2, QStringLiteral("10.000"));
    // The tag holds the yearly total without charges, 10.000 × 12 = 120.000. The label text adds
    // the 20% charges: 120.000 × 1,2 = 144.000.
    EXPECT_EQ(t->ltotGer(0)->property("tag").toString(), QStringLiteral("120.000,00"));
    EXPECT_EQ(t->ltotGer(0)->text(), QStringLiteral("144.000,00"));
    EXPECT_EQ(t->ltotGer(4)->text(), QStringLiteral("144.000,00")) << "a new plan repeats year I";

    // With the charges field empty, none of the five totals can be worked out, so each shows "-".
    digita(t->tEncargos(), QString());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t->ltotGer(i)->text(), QStringLiteral("-")) << i;

    digita(t->tEncargos(), QStringLiteral("12,5"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    // 12,5 typed is stored as 0.125. The store's year-I total of 120000 has no charges in it.
    EXPECT_DOUBLE_EQ(numeroED(47, 2), 0.125);
    EXPECT_DOUBLE_EQ(numeroED(26, 3), 120000);
}

// The totals under the years are yearly figures (twelve months of the
// average, with the charges), and their caption says so.
TEST_F(TelasAnuais, TotaisComEncargosDizemQueSaoDoAno)
{
    abre(QStringLiteral("SIMPLIFICADO"));
    auto* t = dynamic_cast<AddSimp_frmEntMOI*>(mostra(QStringLiteral("ENTMOI")));
    ASSERT_NE(t, nullptr);
    exibe(t);
    digita(*t->F1Cargos(), 1, 1, QStringLiteral("Mecânico"));
    digita(*t->F1Cargos(), 1, 2, QStringLiteral("5.000"));
    digita(t->tEncargos(), QStringLiteral("32"));
    EXPECT_EQ(t->ltotGer(0)->text(), QStringLiteral("79.200,00")); // 5.000 x 12 x 1,32
    QStringList legendas;
    // Only labels under ltotEnc that start with the staff caption are gathered. Exactly one is
    // expected, marked as yearly.
    for (const QLabel* l : t->findChild<QWidget*>(QStringLiteral("ltotEnc"))->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Total Equipe Própria")))
            legendas << l->text();
    EXPECT_EQ(legendas, QStringList{QStringLiteral("Total Equipe Própria c/ Encargos (ano):")});
}

TEST_F(TelasAnuais, TotaisAparecemAoLer)
{
    abre(QStringLiteral("SIMPLIFICADO"));
    defineED(26, 1, Value::fromText(QStringLiteral("Gerente")));
    defineED(26, 2, Value::fromNumber(3000));
    defineED(46, 2, Value::fromText(QStringLiteral("F")));
    defineED(47, 2, Value::fromNumber(0.3));
    auto* t = dynamic_cast<AddSimp_frmEntMOI*>(mostra(QStringLiteral("ENTMOI")));
    ASSERT_NE(t, nullptr);
    // The totals appear on reading alone, with nothing typed: 3000 × 12 × 1,3 = 46.800 in each of
    // the five years, since the stored "F" keeps them constant.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t->ltotGer(i)->text(), QStringLiteral("46.800,00")) << i;
}

TEST_F(TelasAnuais, EncargosVerificadosAntesDasGrades)
{
    abre(QStringLiteral("SIMPLIFICADO"));
    auto* t = dynamic_cast<AddSimp_frmEntMOI*>(mostra(QStringLiteral("ENTMOI")));
    ASSERT_NE(t, nullptr);
    struct Caso {
        const char* encargos;
        QStringList esperadas;
    };
    // An empty field gives both the "missing" and the "incorrect" message. "abc" gives only
    // "incorrect", "-5" breaks the zero floor, and "0" passes.
    const Caso casos[] = {
        {"", {QStringLiteral("Equipe Própria - Informe o valor dos encargos sociais."),
              QStringLiteral("Equipe Própria - O valor dos encargos sociais está incorreto. Verifique.")}},
        {"abc", {QStringLiteral("Equipe Própria - O valor dos encargos sociais está incorreto. Verifique.")}},
        {"-5", {QStringLiteral("Equipe Própria - O valor dos encargos sociais deve ser maior ou igual a ZERO. "
                               "Verifique.")}},
        {"0", {}},
    };
    // Row 1 gets a name and a non-numeric average, so the grid message follows the charges
    // messages in every case.
    t->F1Cargos()->DefineTexto(1, 1, QStringLiteral("x"), 1);
    t->F1Cargos()->DefineTexto(1, 2, QStringLiteral("y"), 1);
    const QString grade =
        QStringLiteral("Equipe Própria: O valor da coluna [Média Mensal] na 1ª linha deve ser numérico. Verifique.");
    for (const Caso& c : casos) {
        t->tEncargos()->setText(QString::fromUtf8(c.encargos));
        TInconsistencia lista;
        EXPECT_FALSE(t->ConsistenciaCompleta(true, &lista));
        QStringList esperadas = c.esperadas;
        esperadas << grade; // the grids are checked whatever the charges gave
        EXPECT_EQ(mensagens(lista), esperadas) << c.encargos;
    }
    // Not a number: stored as 0, never as text.
    t->tEncargos()->setText(QStringLiteral("abc"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(47, 2), Value::fromNumber(0));
}

// ----------------------------------------------------------- contractors

TEST_F(TelasAnuais, TerceirosLinhasIncompletasNumeradas)
{
    auto* t = abreTela<AddSimp_frmEntTer>(QStringLiteral("AUTONOMOS"));
    ASSERT_NE(t, nullptr);
    GradeED& i = *t->F1Cargos();
    i.DefineTexto(1, 1, QStringLiteral("Contador"), 1);
    i.DefineTexto(2, 1, QStringLiteral("Limpeza"), 1);
    i.DefineTexto(3, 1, QStringLiteral("Segurança"), 1);
    // Row 4 has an average but no name, and row 5 has a name whose average is cleared. Each is
    // reported by its row number.
    i.DefineNumero(4, 2, 300, 1);                      // an average without a name
    i.DefineTexto(5, 1, QStringLiteral("Jardineiro"), 1);
    i.Pasta().setValue(1, 5, 2, Value::empty());       // a name next to a cleared average
    TInconsistencia lista;
    EXPECT_FALSE(t->ConsistenciaCompleta(true, &lista));
    EXPECT_EQ(mensagens(lista),
              (QStringList{QStringLiteral("Terceiros: Entre com todas as informações para a 4ª linha."),
                           QStringLiteral("Terceiros: Entre com todas as informações para a 5ª linha."),
                           QStringLiteral("Terceiros: Não podem existir linhas em branco entre as informações.\n"
                                          "Por favor, entre com as informações em seqüência.")}));
    digita(i, 1, 2, QStringLiteral("500"));
    // The 300 in row 4 is counted in the total even though that row has no name.
    EXPECT_EQ(t->ltotGer(0)->text(), QStringLiteral("9.600,00")); // (500 + 300) x 12
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(50, 1), Value::fromText(QStringLiteral("Contador")));
    // Row 4 is store row 50 + 3 = 53, and its year total is 300 × 12 = 3600.
    EXPECT_EQ(valorED(53, 3), Value::fromNumber(3600));
    // Switching the contractors' screen to variable mode writes "V" only into its own mode row,
    // row 60.
    clica(t->Modo()->oCreVar());
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(60, 2), Value::fromText(QStringLiteral("V")));
    EXPECT_EQ(valorED(46, 2), Value::fromText(QStringLiteral("F"))) << "the staff's mode is not touched";
}

// ----------------------------------------------------------- fixed costs

TEST_F(TelasAnuais, DespesasComNomesDoModeloETotais)
{
    // A screen built without any plan already shows the template item names and column title.
    AddSimp_frmEntCusfix nova;
    EXPECT_EQ(nova.F1Cargos()->Texto(1, 1, 1), QStringLiteral("Manutenção & Conservação"));
    EXPECT_EQ(nova.F1Cargos()->Texto(8, 1, 1), QStringLiteral("Treinamentos e Viagens"));
    EXPECT_EQ(TituloColuna(nova.F1Cargos()->Pasta(), 1, 1), QStringLiteral("Item de Despesa"));

    abre(QStringLiteral("SIMPLIFICADO"));
    // Store row 69 is item 4 of this block (66 + 3). Its 3000 average alone gives the totals 3.000
    // per month and 36.000 per year.
    defineED(69, 2, Value::fromNumber(3000));
    // Store row 70, column 4 is item 5's year II. It appears in values-grid row 5, column 3, where
    // the stored text reads as 0.
    defineED(70, 4, Value::fromText(QStringLiteral("abc"))); // a year stored as text reads as 0
    auto* t = dynamic_cast<AddSimp_frmEntCusfix*>(mostra(QStringLiteral("ENTCUSFIX")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->F1Cargos()->Texto(4, 1, 1), QStringLiteral("Aluguéis, Condomínios e IPTU"));
    EXPECT_EQ(t->F1Valores()->Pasta().value(1, 5, 3), Value::fromNumber(0));
    EXPECT_EQ(t->lbltotalMedia(0)->text(), QStringLiteral("3.000,00"));
    EXPECT_EQ(t->lbltotalMedia(1)->text(), QStringLiteral("36.000,00"));
    EXPECT_EQ(t->lblTotal(0)->text(), QStringLiteral("36.000,00"));
}
