// The detailed fixed-costs screen ("Custos Fixos") on a real UNIVERSAL
// plan: preset items, values and tax-credit rates written cell by cell,
// the constant mode, the planning period and the checks of every item.
#include "ApoioDetalhado.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "platform/sheetview/GridView.h"

using bv::sheet::Value;

namespace {

class CustosFixos : public TelaDetalhadaTeste {
protected:
    void TearDown() override
    {
        bv::sheet::GridView::setBeepHandler({});
        TelaDetalhadaTeste::TearDown();
    }
    AddUni_frmEntCusfix* abreCustos(int periodo = 4)
    {
        return abreTela<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"), periodo);
    }
    QStringList verifica(AddUni_frmEntCusfix& t, bool* ok)
    {
        TInconsistencia lista;
        *ok = t.ConsistenciaCompleta(true, &lista);
        return mensagens(lista);
    }
};

} // namespace

TEST_F(CustosFixos, ItensPreConfiguradosVemDaPlanilhaETrancados)
{
    int bipes = 0;
    bv::sheet::GridView::setBeepHandler([&] { ++bipes; });
    auto* t = abreCustos();
    ASSERT_NE(t, nullptr);
    GradeED& itens = *t->F1Cargos();
    EXPECT_EQ(itens.Texto(4, 1, 1), textoED(91, 1));
    EXPECT_EQ(itens.Texto(4, 1, 1), QStringLiteral("Aluguéis, Condomínios e IPTU"));
    EXPECT_EQ(t->F1Valores()->Texto(8, 1, 1), textoED(95, 1)) << "names reach the values grid on reading";
    EXPECT_EQ(t->F1Avan()->Texto(8, 1, 1), textoED(95, 1));
    EXPECT_TRUE(bloqueada(itens, 8, 1));
    EXPECT_FALSE(bloqueada(itens, 9, 1));
    digita(*t, itens, 2, 1, QStringLiteral("Outro nome"));
    EXPECT_GE(bipes, 1);
    EXPECT_EQ(itens.Texto(2, 1, 1), textoED(89, 1));

    digita(*t, itens, 9, 1, QStringLiteral("Contador"));
    EXPECT_EQ(t->F1Valores()->Texto(9, 1, 1), QStringLiteral("Contador")) << "at once";
    EXPECT_EQ(t->F1Avan()->Texto(9, 1, 1), QStringLiteral("Contador"));
}

TEST_F(CustosFixos, ConstanteRepeteOPrimeiroMesEmTodoOPeriodo)
{
    auto* t = abreCustos();
    ASSERT_NE(t, nullptr);
    digita(*t, *t->F1Cargos(), 4, 2, QStringLiteral("1000"));
    digita(*t, *t->F1Cargos(), 9, 1, QStringLiteral("Contador"));
    digita(*t, *t->F1Cargos(), 9, 2, QStringLiteral("350,25"));
    clica(*t, *t->oValFix());
    digita(*t, *t->F1Avan(), 4, 2, QStringLiteral("12,5"));
    GradeED& v = *t->F1Valores();
    EXPECT_EQ(numero(v, 4, 13), 1000);
    EXPECT_EQ(numero(v, 4, 14), 12000);
    EXPECT_EQ(numero(v, 4, 15), 12000);
    EXPECT_EQ(numero(v, 4, 18), 12000);

    ASSERT_TRUE(t->EscreveDadosPlanilha());
    for (int c = 2; c <= 13; ++c)
        EXPECT_EQ(numeroED(91, c), 1000) << c;
    for (int c = 14; c <= 17; ++c)
        EXPECT_EQ(numeroED(91, c), 12000) << c;
    EXPECT_EQ(numeroED(91, 18), 0.125);
    EXPECT_EQ(textoED(96, 1), QStringLiteral("Contador"));
    EXPECT_EQ(numeroED(96, 7), 350.25);
    EXPECT_EQ(textoED(107, 1), QStringLiteral("F"));
    EXPECT_EQ(textoED(88, 1), QStringLiteral("Manutenção & Conservação")) << "preset names written unchanged";

    // Read again: the rate comes back in per cent.
    ASSERT_TRUE(t->LeDadosPlanilha());
    EXPECT_EQ(numero(*t->F1Avan(), 4, 2), 12.5);
    EXPECT_TRUE(t->oValFix()->isChecked());
}

TEST_F(CustosFixos, PeriodoZeroEscondeELimpaOsAnos)
{
    abre(QStringLiteral("UNIVERSAL"), 2, 0);
    for (int c = 14; c <= 17; ++c)
        defineED(90, c, Value::fromNumber(5000));
    defineED(107, 1, Value::fromText(QStringLiteral("F")));
    defineED(90, 2, Value::fromNumber(300));
    auto* t = mostraTela<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(t, nullptr);
    GradeED& v = *t->F1Valores();
    for (int c = 15; c <= 18; ++c) {
        EXPECT_TRUE(v.Pasta().isColHidden(1, c)) << c;
        EXPECT_EQ(numero(v, 3, c), 0) << c;
    }
    EXPECT_EQ(numero(v, 3, 14), 3600);
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    for (int c = 14; c <= 17; ++c)
        EXPECT_TRUE(valorED(90, c).isEmpty()) << c;

    // The period grows to two years: in constant mode the years shown
    // repeat month 1 again instead of keeping the zeros of hiding.
    main->Plano()->setPeriodoPlanejamento(2);
    t->RefreshEntDad();
    EXPECT_FALSE(v.Pasta().isColHidden(1, 16));
    EXPECT_TRUE(v.Pasta().isColHidden(1, 17));
    EXPECT_EQ(numero(v, 3, 15), 3600);
    EXPECT_EQ(numero(v, 3, 16), 3600);
    EXPECT_EQ(numero(v, 3, 17), 0);
}

TEST_F(CustosFixos, TodoItemEVerificadoComSeuNumero)
{
    auto* t = abreCustos();
    ASSERT_NE(t, nullptr);
    bool ok = false;
    EXPECT_TRUE(verifica(*t, &ok).isEmpty());
    EXPECT_TRUE(ok);

    digita(*t, *t->F1Avan(), 5, 2, QStringLiteral("150"));
    // What typing no longer lets in, as an older plan may hold it.
    t->F1Avan()->DefineNumero(2, 2, -1);
    t->F1Cargos()->DefineTexto(7, 2, QStringLiteral("muito"));
    emit t->F1Cargos()->alteradaPeloUsuario(); // the values grid follows
    clica(*t, *t->oCreVar());                  // a new plan starts constant
    // the last month (a month not typed repeats the one before it); not
    // reached: the items fail first
    t->F1Valores()->DefineTexto(1, 13, QStringLiteral("x"));
    EXPECT_EQ(verifica(*t, &ok),
              (QStringList{
                  QStringLiteral("Avançado: O valor da coluna [Crédito Tributário (%)] na 5ª linha deve estar entre "
                                 "Zero e 100. Verifique."),
                  QStringLiteral("Avançado: O valor da coluna [Crédito Tributário (%)] na 2ª linha deve estar entre "
                                 "Zero e 100. Verifique."),
                  QStringLiteral("Itens de Despesa: O valor da coluna [Valor Inicial (mensal)] na 7ª linha deve ser "
                                 "numérico. Verifique.")}));
    EXPECT_FALSE(ok);

    // A value that is not a number is not stored: the cell keeps its number.
    defineED(94, 2, Value::fromNumber(120));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_TRUE(valorED(94, 2).isNumber());
    EXPECT_EQ(numeroED(94, 2), 120);
    EXPECT_EQ(numeroED(92, 18), 1.5) << "out of range is reported, not refused";

    digita(*t, *t->F1Avan(), 5, 2, QStringLiteral("10"));
    digita(*t, *t->F1Avan(), 2, 2, QStringLiteral("1"));
    digita(*t, *t->F1Cargos(), 7, 2, QStringLiteral("70"));
    EXPECT_EQ(verifica(*t, &ok),
              QStringList{QStringLiteral("Valores: O valor da coluna [Mês 12] na 1ª linha deve ser numérico. "
                                         "Verifique.")});
}

// A grid cell is a number only as a user types one: a text "1.234,5" (as a
// paste may leave it) is 1234,5 and is stored; a boolean is no number, even
// though a stored one reads as 1: the check names the cell and the store
// keeps its number.
TEST_F(CustosFixos, CelulaDaGradeENumeroComoOUsuarioDigita)
{
    auto* t = abreCustos();
    ASSERT_NE(t, nullptr);
    const QString naoNumerico = QStringLiteral("Itens de Despesa: O valor da coluna [Valor Inicial (mensal)] "
                                               "na 7ª linha deve ser numérico. Verifique.");
    bool ok = false;

    t->F1Cargos()->DefineTexto(7, 2, QStringLiteral("1.234,5"));
    emit t->F1Cargos()->alteradaPeloUsuario();
    EXPECT_FALSE(verifica(*t, &ok).contains(naoNumerico));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_TRUE(valorED(94, 2).isNumber());
    EXPECT_EQ(numeroED(94, 2), 1234.5);

    t->F1Cargos()->Pasta().setValue(1, 7, 2, Value::fromBool(true));
    emit t->F1Cargos()->alteradaPeloUsuario();
    EXPECT_TRUE(verifica(*t, &ok).contains(naoNumerico));
    EXPECT_FALSE(ok);
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(numeroED(94, 2), 1234.5);
}

// A stored figure reaches the grid as a number cell shows it: a number an
// older plan kept as text is that number, a boolean is the 1 or 0 the store
// reads it as, an error is 0, and a word stays for the check to name.
TEST_F(CustosFixos, ValorArmazenadoChegaAGradeComoNumero)
{
    abre(QStringLiteral("UNIVERSAL"));
    const struct {
        Value armazenado, naGrade;
    } casos[] = {
        {Value::fromBool(true), Value::fromNumber(1)},
        {Value::fromText(QStringLiteral("1.234,5")), Value::fromNumber(1234.5)},
        {Value::fromError(bv::sheet::ErrorCode::Div0), Value::fromNumber(0)},
        {Value::fromText(QStringLiteral("muito")), Value::fromText(QStringLiteral("muito"))},
        {Value::empty(), Value::fromNumber(0)},
    };
    int linhaED = 96; // items 9 to 13, the first column of values
    for (const auto& c : casos)
        defineED(linhaED++, 2, c.armazenado);
    auto* t = mostraTela<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(t, nullptr);
    int linha = 9;
    for (const auto& c : casos)
        EXPECT_EQ(t->F1Cargos()->Pasta().value(1, linha++, 2), c.naGrade) << linha - 1;
}
