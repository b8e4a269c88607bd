/*
 * Tests TTopico and TParametro: how a topic splits its parameters into inputs and outputs, how a
 * parameter's cell text is split, its values and validity, and constant parameters read from the
 * open plan. ParametroTeste loads the TESTE template and keeps topic 30, whose inputs the tests
 * use. A parameter reached through one topic is the same object as through another, so a change
 * made through the consumer shows at the producer.
 */
#include "BaseTeste.h"
#include "foundation/Objetos.h"
#include "model/TParametro.h"
#include "model/TTopico.h"

#include <QLocale>

namespace {
class ParametroTeste : public BaseModelo {
protected:
    void SetUp() override
    {
        BaseModelo::SetUp();
        ASSERT_TRUE(dao->Carrega_Modelo("TESTE"));
        ASSERT_NE(dao->Topicos(), nullptr);
        // codigo answers the code as text, so topic 30 gives "30" and the key 30T..
        planilha = dao->Topicos()->Item("30T.");
    }
    std::shared_ptr<TTopico> planilha;
};
} // namespace

TEST_F(ParametroTeste, TopicSplitsOutputsAndInputs)
{
    EXPECT_EQ(planilha->codigo(), "30");
    EXPECT_EQ(planilha->Key(), "30T.");
    auto* entrada = planilha->Entrada();
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->Count(), 3); // an absent TpaSai counts as input
    // Existe finds vendasPR. for the stored VendasPR., so these keys are compared without case.
    EXPECT_TRUE(entrada->Existe("vendasPR."));
    EXPECT_EQ(planilha->Saida()->Count(), 0);
    auto* saida = dao->Topicos()->Item("1T.")->Saida();
    ASSERT_NE(saida, nullptr);
    EXPECT_EQ(saida->Count(), 1);
    EXPECT_EQ(dao->Topicos()->Item("3T.")->Entrada()->Count(), 0); // none: empty, not nothing
}

TEST_F(ParametroTeste, CellsAreSplitAtSemicolons)
{
    auto vendas = planilha->Entrada()->Item("VendasPR.");
    const QStringList* celulas = vendas->Celulas();
    ASSERT_NE(celulas, nullptr);
    EXPECT_EQ(*celulas, QStringList({"B3", "C3"}));
    struct Caso {
        QString texto;
        QStringList celulas;
    };
    // Only a trailing empty piece is dropped; leading and inner empty pieces are kept, blanks are
    // not trimmed, and empty text gives an empty list.
    const Caso casos[] = {
        {"B3;C3", {"B3", "C3"}}, {"B3;C3;", {"B3", "C3"}}, {"B3;;C3", {"B3", "", "C3"}},
        {";B3", {"", "B3"}},     {" B3 ", {" B3 "}},       {"", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SeparaCelulas(c.texto), c.celulas) << c.texto.toStdString();
}

TEST_F(ParametroTeste, EmptyCellListWarnsOnEveryRead)
{
    auto vazio = planilha->Entrada()->Item("VazioPR.");
    limpaAvisos();
    // An empty cell list gives null and shows the warning box on every read, with no error notice.
    EXPECT_EQ(vazio->Celulas(), nullptr);
    EXPECT_EQ(vazio->Celulas(), nullptr);
    ASSERT_EQ((*prompt)->caixas.size(), 2);
    EXPECT_EQ((*prompt)->caixas[0].texto, "Parâmetro de planilha necessita de células.");
    EXPECT_EQ((*prompt)->caixas[0].titulo, "Atenção");
    EXPECT_TRUE(avisos().isEmpty());
}

TEST_F(ParametroTeste, ValuesAndValidity)
{
    auto vendas = planilha->Entrada()->Item("VendasPR.");
    // Until the parameter is marked valid Valores is null; SetValorValido(true) empties the list
    // and false keeps it.
    EXPECT_FALSE(vendas->ValorValido());
    EXPECT_EQ(vendas->Valores(), nullptr);
    vendas->SetValorValido(true);
    ASSERT_NE(vendas->Valores(), nullptr);
    vendas->Valores()->append("10");
    // The producer (topic 1) shares the same parameter object.
    auto produtor = dao->Topicos()->Item("1T.")->Saida()->Item("VendasPR.");
    EXPECT_TRUE(produtor->ValorValido());
    EXPECT_EQ(produtor->Valores()->size(), 1);
    vendas->SetValorValido(false); // keeps the values
    EXPECT_EQ(produtor->Valores()->size(), 1);
    vendas->SetValorValido(true); // empties them
    EXPECT_EQ(produtor->Valores()->size(), 0);
    EXPECT_FALSE(vendas->Constante());
}

TEST_F(ParametroTeste, ConstantParameterIsValidAndReadsTheOpenPlan)
{
    // The date reads the Brazilian way whatever Qt's default locale.
    const QLocale anterior;
    // Sets the default locale to US English to show that the date format does not follow it; the
    // old locale is restored at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto empresa = planilha->Entrada()->Item("ConNomEmpPR.");
    EXPECT_TRUE(empresa->Constante());
    EXPECT_TRUE(empresa->ValorValido());
    EXPECT_TRUE(empresa->Valores()->isEmpty()); // no plan open
    // Installs a source for the open plan's values, from which the company name and the start date
    // are taken.
    DefineFonteValoresPlano([] {
        return ValoresPlano{QDate(2011, 3, 17), "Padaria Pão Dourado", QVariant()};
    });
    auto v = empresa->Valores();
    ASSERT_EQ(v->size(), 1);
    EXPECT_EQ(v->at(0).toString(), "Padaria Pão Dourado");
    EXPECT_NE(empresa->Valores(), v); // a new list each read
    // The start date field answers the first of the given month, so 17 March 2011 gives
    // 01/03/2011; a non-constant parameter gives an empty list.
    EXPECT_EQ(ColecaoCampo("CONDATINIPR."), QVariantList({"01/03/2011"}));
    EXPECT_TRUE(ColecaoCampo("VendasPR.").isEmpty());
    // An empty source is set again so later tests see no open plan.
    DefineFonteValoresPlano({});
    QLocale::setDefault(anterior);
}

TEST_F(ParametroTeste, ParameterTopicsAreSeparateCopies)
{
    auto p = dao->Parametros()->Item("VendasPR.");
    ASSERT_NE(p->Origem(), nullptr);
    EXPECT_EQ(p->Origem()->Count(), 1);
    EXPECT_TRUE(p->Origem()->Existe("1T."));
    EXPECT_EQ(p->Dependentes()->Count(), 1);
    // Origem holds topic 1 under the same key, but as a different object from the topic cache.
    EXPECT_NE(p->Origem()->Item("1T."), dao->Topicos()->Item("1T."));
}

TEST_F(ParametroTeste, UnknownParameterStaysInTheCacheUnloaded)
{
    auto* parametros = dao->Parametros();
    ASSERT_NE(parametros, nullptr);
    // FantasmaPR. has a cache entry even though nothing loads for it, so reading its name reports
    // misuse.
    ASSERT_TRUE(parametros->Existe("FantasmaPR."));
    auto f = parametros->Item("FantasmaPR.");
    EXPECT_FALSE(f->carregado());
    limpaAvisos();
    EXPECT_EQ(f->Nome(), "");
    EXPECT_EQ(avisos(), QStringList({"Bravento.TParametro.GetNom.1.2"}));
}

TEST_F(BaseModelo, MissingTopicRowFailsTheLoad)
{
    TTopico t;
    // Code 777 has no row: the load reports Posiciona, and codigo then answers empty with a misuse
    // notice.
    EXPECT_FALSE(t.load(dao.get(), 777));
    EXPECT_EQ(t.codigo(), "");
    EXPECT_EQ(avisos(), QStringList({"Bravento.TTopico.Posiciona.1.1", "Bravento.TTopico.GetCod.1.2"}));
}
