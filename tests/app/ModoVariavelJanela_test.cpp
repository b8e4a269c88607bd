// The same keys give the same figures before a save and after the plan is
// saved, closed and opened again (twice): on every grid with the
// "VARIÁVEIS" mode of both families, a value typed into a period carries
// into the following periods of its row that showed what the period before
// them showed, up to the first that showed something else. Rows A and B of
// each grid are typed alike; the change is typed into row A before the
// first save and into row B after it, and both rows must then read the
// same, on screen and from the file.
//
// And what the user left empty stays empty after reopening: an investment
// typed without a date, a simplified loan whose date was cleared, on
// screen, in the file and in the consistency report.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntDiv.h"
#include "dataentry/detailed/AddUni_frmEntImp.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/detailed/AddUni_frmEntinvIni.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlConsistenciaED.h"
#include "dataentry/simplified/AddSimp_TelaAnual.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "model/TDAOBravento.h"
#include "model/TInconsistencia.h"
#include "platform/sheet/Workbook.h"

#include <vector>

namespace {

using F = FormularioDetalhado;

// What a case types into, found on its screen.
struct Grades {
    GradeED* itens = nullptr;   // where the first period comes from (may be the values grid)
    GradeED* valores = nullptr; // the periods
    ModoValoresED* modo = nullptr;
};

enum class Em { Itens, Valores };

struct Tecla {
    Em grade;
    int coluna;
    const char* texto;
};

struct Caso {
    const char* nome;
    const char* chave;
    std::function<Grades(QWidget*)> grades;
    int linhaA, linhaB;          // the same rows in both grids
    std::vector<Tecla> inicio;   // both rows, in the constant mode a new plan starts in
    std::vector<Tecla> variavel; // both rows, once "VARIÁVEIS" is chosen
    Tecla mudanca;               // row A before the first save, row B after it
    Tecla outra;                 // both rows, after the second reopening
    // Where every period follows the change: each month shows `mes` (none
    // on yearly grids) and each later column `ano`; 0: not checked.
    double mes = 0, ano = 0;
};

template <typename Tela> Tela* como(QWidget* w)
{
    return dynamic_cast<Tela*>(w);
}

Grades pessoas(QWidget* w)
{
    auto* t = como<FormularioPessoas>(w);
    return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
}

std::vector<Caso> casosDetalhados(bool porFaturamento)
{
    const int receita = porFaturamento ? AddUni_frmEntrec::ColFaturamento : AddUni_frmEntrec::ColQuantidade;
    const auto custos = [](QWidget* w) {
        auto* t = como<AddUni_frmEntCusfix>(w);
        return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
    };
    return {
        // "Seguros" and the next preset item: the first month from the items grid.
        {"custos fixos, valor inicial",
         "ENTCUSFIX",
         custos,
         4,
         5,
         {{Em::Itens, 2, "130"}},
         {},
         {Em::Itens, 2, "140"},
         {Em::Itens, 2, "150"},
         140,
         12 * 140},
        // A month typed on the values grid carries from there on.
        {"custos fixos, mês 3",
         "ENTCUSFIX",
         custos,
         6,
         7,
         {{Em::Itens, 2, "200"}},
         {},
         {Em::Valores, F::PrimeiroMes + 2, "260"},
         {Em::Valores, F::PrimeiroMes + 4, "300"}},
        // A month typed apart stops the carry of a new first month.
        {"custos fixos, mês 6 à parte",
         "ENTCUSFIX",
         custos,
         9,
         10,
         {{Em::Itens, 2, "100"}},
         {{Em::Valores, F::PrimeiroMes + 5, "500"}},
         {Em::Itens, 2, "120"},
         {Em::Valores, F::UltimoMes, "700"}},
        {"equipe, salário",
         "ENTMOI",
         pessoas,
         1,
         2,
         {{Em::Itens, 2, "1"}, {Em::Itens, 3, "2000"}},
         {},
         {Em::Itens, 3, "2200"},
         {Em::Itens, 2, "2"},
         2200,
         12 * 2200},
        {"equipe, alimentação e transporte",
         "ENTMOI",
         [](QWidget* w) {
             auto* t = como<AddUni_frmEntMOI>(w);
             return t ? Grades{t->F1Encargos(), t->F1Encargos(), t->ModoAuxilios()} : Grades{};
         },
         AddUni_frmEntMOI::Alimentacao,
         AddUni_frmEntMOI::Transporte,
         {{Em::Itens, F::PrimeiroMes, "300"}},
         {},
         {Em::Itens, F::PrimeiroMes, "320"},
         {Em::Valores, F::PrimeiroAno, "5000"}},
        {"terceiros",
         "AUTONOMOS",
         pessoas,
         1,
         2,
         {{Em::Itens, 2, "1"}, {Em::Itens, 3, "500"}},
         {},
         {Em::Itens, 3, "550"},
         {Em::Valores, F::PrimeiroMes + 6, "600"}},
        {"sócios",
         "DIRETORIA",
         pessoas,
         1,
         2,
         {{Em::Itens, 2, "1000"}},
         {},
         {Em::Itens, 2, "1100"},
         {Em::Valores, F::PrimeiroAno + 1, "9000"}},
        // Product 1 and "Outras receitas".
        {"receitas",
         "ENTREC",
         [](QWidget* w) {
             auto* t = como<AddUni_frmEntrec>(w);
             return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
         },
         1,
         AddUni_frmEntrec::LinhaOutras,
         {{Em::Itens, receita, "300"}},
         {},
         {Em::Itens, receita, "310"},
         {Em::Valores, F::PrimeiroMes + 1, "400"},
         310,
         12 * 310},
        // Years: the profit tax and product 1's sales tax.
        {"impostos",
         "ENTIMP",
         [](QWidget* w) {
             auto* t = como<AddUni_frmEntImp>(w);
             return t ? Grades{t->F1Valores(), t->F1Valores(), t->Modo()} : Grades{};
         },
         AddUni_frmEntImp::LinhaLucro,
         AddUni_frmEntImp::PrimeiroProduto,
         {{Em::Itens, 2, "10"}},
         {},
         {Em::Itens, 2, "15"},
         {Em::Valores, 4, "20"},
         0,
         15},
    };
}

std::vector<Caso> casosSimplificados()
{
    const auto anual = [](QWidget* w) {
        auto* t = como<AddSimp_TelaAnual>(w);
        return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
    };
    const auto receitas = [](QWidget* w) {
        auto* t = como<AddSimp_frmEntrec>(w);
        return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
    };
    return {
        {"custos fixos",
         "ENTCUSFIX",
         anual,
         1,
         2,
         {{Em::Itens, 2, "130"}},
         {},
         {Em::Itens, 2, "140"},
         {Em::Valores, 4, "2000"},
         0,
         12 * 140},
        {"custos fixos, ano III à parte",
         "ENTCUSFIX",
         anual,
         4,
         5,
         {{Em::Itens, 2, "100"}},
         {{Em::Valores, 4, "1500"}},
         {Em::Itens, 2, "110"},
         {Em::Valores, 3, "1300"}},
        {"equipe",
         "ENTMOI",
         anual,
         1,
         2,
         {{Em::Itens, 2, "2000"}},
         {},
         {Em::Itens, 2, "2100"},
         {Em::Valores, 5, "30000"}},
        {"terceiros",
         "AUTONOMOS",
         anual,
         1,
         2,
         {{Em::Itens, 2, "500"}},
         {},
         {Em::Valores, 3, "6500"},
         {Em::Itens, 2, "520"}},
        {"receitas",
         "ENTREC",
         receitas,
         1,
         2,
         {{Em::Itens, 3, "100"}},
         {},
         {Em::Itens, 3, "120"},
         {Em::Valores, 3, "1500"}},
    };
}

class ModoVariavelJanela : public TelasJanela {
protected:
    explicit ModoVariavelJanela(QString modelo = QStringLiteral("UNIVERSAL"))
        : TelasJanela(QStringLiteral("Variavel.plnx"), std::move(modelo))
    {}

    Grades abreCaso(const Caso& c)
    {
        QWidget* t = vaiPara(QString::fromLatin1(c.chave));
        EXPECT_NE(t, nullptr) << c.chave;
        const Grades g = t ? c.grades(t) : Grades{};
        EXPECT_TRUE(g.itens && g.valores && g.modo) << c.nome;
        return g;
    }
    static void digita(const Grades& g, const Tecla& k, int linha)
    {
        digitaCelula(k.grade == Em::Itens ? *g.itens : *g.valores, linha, k.coluna,
                     QString::fromLatin1(k.texto));
        QApplication::processEvents();
    }
    // The periods of a row as the values grid shows them (hidden years left out).
    static std::vector<double> linha(const Grades& g, int r)
    {
        const bv::sheet::Workbook& wb = g.valores->Pasta();
        const int s = wb.Sheet();
        std::vector<double> v;
        for (int c = 2; c <= wb.maxCol(s); ++c)
            if (!wb.isColHidden(s, c))
                v.push_back(std::round(g.valores->Numero(r, c) * 100) / 100);
        return v;
    }
    static std::string texto(const std::vector<double>& v)
    {
        QStringList l;
        for (double d : v)
            l << QString::number(d, 'f', 2);
        return l.join(QLatin1Char(' ')).toStdString();
    }

    void executa(const std::function<std::vector<Caso>()>& lista)
    {
        abreNaJanela();
        ASSERT_GE(main->Plano()->PeriodoPlanejamento(), 2);
        const std::vector<Caso> casos = lista();
        std::vector<std::vector<double>> antes(casos.size());
        for (std::size_t i = 0; i < casos.size(); ++i) {
            const Caso& c = casos[i];
            SCOPED_TRACE(c.nome);
            const Grades g = abreCaso(c);
            ASSERT_TRUE(g.modo);
            for (const Tecla& k : c.inicio)
                for (int r : {c.linhaA, c.linhaB})
                    digita(g, k, r);
            if (g.modo->Constante())
                clicaOpcao(*g.modo->oCreVar());
            ASSERT_FALSE(g.modo->Constante());
            for (const Tecla& k : c.variavel)
                for (int r : {c.linhaA, c.linhaB})
                    digita(g, k, r);
            ASSERT_EQ(linha(g, c.linhaA), linha(g, c.linhaB)) << "typed alike";
            const std::vector<double> inicial = linha(g, c.linhaA);
            digita(g, c.mudanca, c.linhaA);
            antes[i] = linha(g, c.linhaA);
            EXPECT_NE(antes[i], inicial);
            if (c.ano != 0) {
                std::vector<double> todos(c.mes != 0 ? 12 : 0, c.mes);
                todos.resize(antes[i].size(), c.ano);
                EXPECT_EQ(antes[i], todos) << "every period follows: " << texto(antes[i]);
            }
            saiDoTopico();
        }
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            salvaFechaReabre();
            // The keys go to the window again, as after the user's click.
            ASSERT_TRUE(AtivaJanela(janela.get()));
            for (std::size_t i = 0; i < casos.size(); ++i) {
                const Caso& c = casos[i];
                SCOPED_TRACE(c.nome);
                const Grades g = abreCaso(c);
                ASSERT_TRUE(g.modo);
                EXPECT_FALSE(g.modo->Constante());
                EXPECT_EQ(linha(g, c.linhaA), antes[i]) << "as typed before the save";
                if (vez == 1) {
                    // The same change, after reopening.
                    digita(g, c.mudanca, c.linhaB);
                    EXPECT_EQ(linha(g, c.linhaB), antes[i])
                        << "row B " << texto(linha(g, c.linhaB)) << " against row A " << texto(antes[i]);
                } else {
                    EXPECT_EQ(linha(g, c.linhaB), antes[i]);
                    for (int r : {c.linhaA, c.linhaB})
                        digita(g, c.outra, r);
                    EXPECT_EQ(linha(g, c.linhaA), linha(g, c.linhaB));
                    EXPECT_NE(linha(g, c.linhaA), antes[i]);
                }
                saiDoTopico();
            }
        }
    }
};

class ModoVariavelSimplificado : public ModoVariavelJanela {
protected:
    ModoVariavelSimplificado() : ModoVariavelJanela(QStringLiteral("SIMPLIFICADO")) {}
};

// What the consistency report says of the plan's screens.
QStringList relatorio(TMain& main)
{
    QStringList l;
    const auto lista = ConEntDadTodas(*main.DaoBravento()->EntradasDeDados());
    if (lista)
        for (long k = 1; k <= lista->Count(); ++k)
            l << lista->Item(k)->Descricao;
    return l;
}

} // namespace

TEST_F(ModoVariavelJanela, Detalhado)
{
    // The revenue's typed column follows the plan's choice.
    executa([this] { return casosDetalhados(main->Plano()->ReceitaPorFaturamento()); });
}

TEST_F(ModoVariavelSimplificado, Simplificado)
{
    executa(casosSimplificados);
}

// Investimentos: a row typed without a date. The report asks for the date;
// after save, close and reopen (twice) the date cell is still empty on
// screen and in the file, the report still asks, and a save after visiting
// the screen stores no date either.
TEST_F(ModoVariavelJanela, InvestimentoSemDataFicaSemData)
{
    abreNaJanela();
    auto* t = vaiPara<AddUni_frmEntinvIni>(QStringLiteral("ENTINVINI"));
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1InvIni(1);
    digitaCelula(g, 1, AddUni_frmEntinvIni::ColData, QStringLiteral("01/03/2031"));
    digitaCelula(g, 1, AddUni_frmEntinvIni::ColDescricao, QStringLiteral("Forno"));
    digitaCelula(g, 1, AddUni_frmEntinvIni::ColQtde, QStringLiteral("1"));
    digitaCelula(g, 1, AddUni_frmEntinvIni::ColValor, QStringLiteral("15000"));
    digitaCelula(g, 2, AddUni_frmEntinvIni::ColDescricao, QStringLiteral("Balcao"));
    digitaCelula(g, 2, AddUni_frmEntinvIni::ColQtde, QStringLiteral("2"));
    digitaCelula(g, 2, AddUni_frmEntinvIni::ColValor, QStringLiteral("800"));
    const QString achado = QStringLiteral("Investimentos: Entre com todas as informações para a 2ª linha.");
    EXPECT_TRUE(relatorio(*main).contains(achado));
    saiDoTopico();
    bv::sheet::Workbook* wb = main->Planilha();
    const auto data = [&] { return wb->value(wb->findSheet(QStringLiteral("EntradaDados")), 4, 1); };
    EXPECT_TRUE(data().isBlank());
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        salvaFechaReabre();
        ASSERT_TRUE(AtivaJanela(janela.get()));
        wb = main->Planilha();
        EXPECT_TRUE(data().isBlank()) << "the file holds no date";
        EXPECT_TRUE(relatorio(*main).contains(achado)) << relatorio(*main).join(" | ").toStdString();
        t = vaiPara<AddUni_frmEntinvIni>(QStringLiteral("ENTINVINI"));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->F1InvIni(1)->Pasta().value(1, 2, AddUni_frmEntinvIni::ColData).isBlank())
            << "the screen shows none";
        EXPECT_EQ(t->F1InvIni(1)->Texto(2, AddUni_frmEntinvIni::ColDescricao), QStringLiteral("Balcao"));
        EXPECT_TRUE(relatorio(*main).contains(achado));
        saiDoTopico();
        EXPECT_TRUE(data().isBlank()) << "the screen stores none";
    }
}

// The simplified loan with its date cleared: the report asks for it, and
// after reopening (twice) the field is still empty and the report still
// asks; the file keeps the mark of an empty date.
TEST_F(ModoVariavelSimplificado, EmprestimoSemDataFicaSemData)
{
    auto* t = abreEmprestimoSimplificado();
    ASSERT_NE(t, nullptr);
    QLineEdit* data = t->txtDatEnt();
    mostraPagina(data);
    data->setFocus();
    data->selectAll();
    QTest::keyClick(data, Qt::Key_Delete);
    QTest::keyClick(data, Qt::Key_Tab);
    QApplication::processEvents();
    const QString achado = QStringLiteral("Informe a data de entrada do empréstimo.");
    EXPECT_TRUE(relatorio(*main).contains(achado));
    saiDoTopico();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        salvaFechaReabre();
        ASSERT_TRUE(AtivaJanela(janela.get()));
        bv::sheet::Workbook* wb = main->Planilha();
        EXPECT_EQ(wb->value(wb->findSheet(QStringLiteral("EntradaDados")), 130, 2),
                  bv::sheet::Value::fromText(QStringLiteral("1/1/1900")));
        EXPECT_TRUE(relatorio(*main).contains(achado)) << relatorio(*main).join(" | ").toStdString();
        t = vaiPara<AddSimp_frmEstCap>(QStringLiteral("ESTCAP"));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->txtDatEnt()->text().isEmpty()) << t->txtDatEnt()->text().toStdString();
        saiDoTopico();
    }
}
