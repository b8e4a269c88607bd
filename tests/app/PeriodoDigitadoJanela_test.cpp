// On every grid with the "VARIÁVEIS" mode of both families, a later period
// either follows the period before it or holds what the user typed, and a
// save, a close and two reopenings keep which:
//  - igual: a period typed with the value it already shows stays what was
//    typed when the first period changes afterwards;
//  - apaga: a huge value typed into the second period and removed with
//    Delete leaves every later period and the figures the projections read;
//  - zero: a 0 typed after an empty first period stays 0 when the first
//    period gets a value.
// The file holds a typed period as its value and a following one as a
// formula; a visit that types nothing marks nothing modified.
//
// And a plan saved before the store said which (values only) is read once
// as it always was: a period equal to the one before follows it.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntDiv.h"
#include "dataentry/detailed/AddUni_frmEntImp.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/simplified/AddSimp_TelaAnual.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "model/PeriodosSeguidos.h"
#include "model/TModelo.h"
#include "platform/db/Database.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <cmath>

// Named: the test files of this program are compiled together.
namespace periodo_digitado {

using F = FormularioDetalhado;

struct Grades {
    GradeED* itens = nullptr; // where the first period is typed (may be the values grid)
    GradeED* valores = nullptr;
    ModoValoresED* modo = nullptr;
};

struct Caso {
    const char* nome;
    const char* chave;
    std::function<Grades(QWidget*)> grades;
    bool primeiroNosValores;                          // the first period is typed on the values grid
    int colunaPrimeiro;                               // the first period's column where it is typed
    std::vector<std::pair<int, const char*>> preparo; // typed into each row first (items grid)
    int linhaIgual, linhaApaga, linhaZero;            // 0: not on this grid
    int segundo, periodo; // values grid: "Mês 2" / "Ano II", "Mês 3" / "Ano III"
    const char *valor1, *valor2, *grande;
    // The store cell of a values grid cell.
    std::function<std::pair<int, int>(int linha, int coluna)> armazem;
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

// A row of the month layout stored from `primeira` on.
std::function<std::pair<int, int>(int, int)> mensal(int primeira)
{
    return [primeira](int r, int c) { return std::pair{primeira + r - 1, c < F::ColunaAnoI ? c : c - 1}; };
}

std::vector<Caso> detalhados(bool porFaturamento)
{
    const int receita = porFaturamento ? AddUni_frmEntrec::ColFaturamento : AddUni_frmEntrec::ColQuantidade;
    const int mes2 = F::PrimeiroMes + 1, mes3 = F::PrimeiroMes + 2;
    return {
        {"custos fixos",
         "ENTCUSFIX",
         [](QWidget* w) {
             auto* t = como<AddUni_frmEntCusfix>(w);
             return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
         },
         false,
         2,
         {},
         4,
         6,
         5,
         mes2,
         mes3,
         "1200",
         "1500",
         "999999999,99",
         mensal(88)},
        {"equipe",
         "ENTMOI",
         pessoas,
         false,
         3,
         {{2, "1"}},
         1,
         2,
         3,
         mes2,
         mes3,
         "1200",
         "1500",
         "999999,99",
         mensal(112)},
        {"alimentação e transporte",
         "ENTMOI",
         [](QWidget* w) {
             auto* t = como<AddUni_frmEntMOI>(w);
             return t ? Grades{t->F1Encargos(), t->F1Encargos(), t->ModoAuxilios()} : Grades{};
         },
         true,
         F::PrimeiroMes,
         {},
         AddUni_frmEntMOI::Alimentacao,
         AddUni_frmEntMOI::Transporte,
         0,
         mes2,
         mes3,
         "300",
         "320",
         "999999,99",
         [](int r, int c) {
             return std::pair{r == AddUni_frmEntMOI::Alimentacao ? AddUni_frmEntMOI::LinhaAlimentacao
                                                                 : AddUni_frmEntMOI::LinhaTransporte,
                              c < F::ColunaAnoI ? c : c - 1};
         }},
        {"terceiros",
         "AUTONOMOS",
         pessoas,
         false,
         3,
         {{2, "1"}},
         1,
         2,
         3,
         mes2,
         mes3,
         "500",
         "550",
         "999999,99",
         mensal(140)},
        {"sócios",
         "DIRETORIA",
         pessoas,
         false,
         2,
         {},
         1,
         2,
         3,
         mes2,
         mes3,
         "1000",
         "1100",
         "999999,99",
         mensal(150)},
        {"receitas",
         "ENTREC",
         [](QWidget* w) {
             auto* t = como<AddUni_frmEntrec>(w);
             return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
         },
         false,
         receita,
         {},
         1,
         2,
         AddUni_frmEntrec::LinhaOutras,
         mes2,
         mes3,
         "300",
         "310",
         "999999",
         [porFaturamento](int r, int c) {
             const int linha = r == AddUni_frmEntrec::LinhaOutras ? AddUni_frmEntrec::LinhaOutrasED
                               : porFaturamento                   ? AddUni_frmEntrec::LinhaFaturamento + r - 1
                                                                  : AddUni_frmEntrec::LinhaQuantidade + r - 1;
             return std::pair{linha, c < F::ColunaAnoI ? c : c - 1};
         }},
        {"impostos",
         "ENTIMP",
         [](QWidget* w) {
             auto* t = como<AddUni_frmEntImp>(w);
             return t ? Grades{t->F1Valores(), t->F1Valores(), t->Modo()} : Grades{};
         },
         true,
         2,
         {},
         AddUni_frmEntImp::LinhaLucro,
         AddUni_frmEntImp::PrimeiroProduto,
         AddUni_frmEntImp::PrimeiroProduto + 1,
         3,
         4,
         "12",
         "15",
         "95",
         [](int r, int c) {
             return std::pair{r + AddUni_frmEntImp::DeslocamentoED, c};
         }},
    };
}

std::vector<Caso> simplificados(bool porFaturamento)
{
    const auto anual = [](QWidget* w) {
        auto* t = como<AddSimp_TelaAnual>(w);
        return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
    };
    const auto linhas = [](int primeira) {
        return [primeira](int r, int c) { return std::pair{primeira + r - 1, c + 1}; };
    };
    return {
        {"custos fixos",
         "ENTCUSFIX",
         anual,
         false,
         2,
         {},
         1,
         2,
         3,
         3,
         4,
         "1200",
         "1500",
         "999999999,99",
         linhas(66)},
        {"equipe", "ENTMOI", anual, false, 2, {}, 1, 2, 3, 3, 4, "2000", "2100", "999999999,99", linhas(26)},
        {"terceiros",
         "AUTONOMOS",
         anual,
         false,
         2,
         {},
         1,
         2,
         3,
         3,
         4,
         "500",
         "520",
         "999999999,99",
         linhas(50)},
        {"receitas",
         "ENTREC",
         [](QWidget* w) {
             auto* t = como<AddSimp_frmEntrec>(w);
             return t ? Grades{t->F1Cargos(), t->F1Valores(), t->Modo()} : Grades{};
         },
         false,
         3,
         {},
         1,
         2,
         3,
         3,
         4,
         "100",
         "120",
         "9999999",
         [porFaturamento](int r, int c) {
             return std::pair{100 + r, porFaturamento ? c + 2 : c + 8};
         }},
    };
}

class PeriodoDigitadoJanela : public TelasJanela {
protected:
    explicit PeriodoDigitadoJanela(QString modelo = QStringLiteral("UNIVERSAL"))
        : TelasJanela(QStringLiteral("Periodos.plnx"), std::move(modelo), 3)
    {}

    Grades abre(const Caso& c)
    {
        QWidget* t = vaiPara(QString::fromLatin1(c.chave));
        const Grades g = t ? c.grades(t) : Grades{};
        EXPECT_TRUE(g.itens && g.valores && g.modo) << c.nome;
        return g;
    }
    static void digita(GradeED& g, int linha, int coluna, const QString& texto)
    {
        digitaCelula(g, linha, coluna, texto);
        QApplication::processEvents();
    }
    static void primeiro(const Caso& c, const Grades& g, int linha, const char* valor)
    {
        digita(*g.itens, linha, c.colunaPrimeiro, QString::fromLatin1(valor));
    }
    // Delete on a cell of the values grid, as the user presses it.
    static void apaga(GradeED& g, int linha, int coluna)
    {
        mostraPagina(&g);
        g.Grade().setActiveCell(linha, coluna);
        g.Grade().table()->setFocus();
        QTest::keyClick(g.Grade().table(), Qt::Key_Delete);
        QApplication::processEvents();
    }
    static double mostra(const Grades& g, int linha, int coluna)
    {
        return std::round(g.valores->Numero(linha, coluna) * 100) / 100;
    }
    // A figure as the user types it ("14400", "12,5").
    static QString comoDigitado(double v)
    {
        QString t = QString::number(v, 'f', 2);
        if (t.endsWith(QLatin1String(".00")))
            t.chop(3);
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    static double numero(const char* texto)
    {
        return QString::fromLatin1(texto)
            .remove(QLatin1Char('.'))
            .replace(QLatin1Char(','), QLatin1Char('.'))
            .toDouble();
    }

    // The plan's store as its file holds it (a copy of the file is read:
    // the program keeps the file itself to itself).
    QStringList armazemNoArquivo()
    {
        const QString copia = pasta.filePath(QStringLiteral("lido.plnx"));
        QFile::remove(copia);
        if (!QFile::copy(caminho, copia)) {
            ADD_FAILURE() << "the plan's file could not be copied";
            return {};
        }
        QString tsv;
        {
            auto bd = bv::db::Database::open(copia, bv::db::OpenMode::ReadOnly);
            tsv = bv::db::asText(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"),
                                           {main->Plano()->Modelo()->CodigoTopicoPlanilha()}));
        }
        QFile::remove(copia);
        return tsv.split(QStringLiteral("\r\n"));
    }
    static QString campo(const QStringList& armazem, std::pair<int, int> celula)
    {
        if (celula.first > armazem.size())
            return QString();
        const QStringList campos = armazem.at(celula.first - 1).split(QLatin1Char('\t'));
        return celula.second <= campos.size() ? campos.at(celula.second - 1) : QString();
    }

    void executa(const std::function<std::vector<Caso>(bool)>& lista)
    {
        abreNaJanela();
        ASSERT_EQ(main->Plano()->PeriodoPlanejamento(), 4);
        const std::vector<Caso> casos = lista(main->Plano()->ReceitaPorFaturamento());
        // What each row shows after the first reopening, for the second.
        std::vector<std::map<int, std::vector<double>>> depois(casos.size());

        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            const Grades g = abre(c);
            ASSERT_TRUE(g.modo);
            for (int r : {c.linhaIgual, c.linhaApaga, c.linhaZero})
                if (r > 0)
                    for (const auto& [coluna, texto] : c.preparo)
                        digita(*g.itens, r, coluna, QString::fromLatin1(texto));
            if (g.modo->Constante())
                clicaOpcao(*g.modo->oCreVar());
            ASSERT_FALSE(g.modo->Constante());

            // igual: the period typed with what it shows.
            primeiro(c, g, c.linhaIgual, c.valor1);
            const double mostrado = mostra(g, c.linhaIgual, c.periodo);
            ASSERT_NE(mostrado, 0);
            digita(*g.valores, c.linhaIgual, c.periodo, comoDigitado(mostrado));
            EXPECT_EQ(mostra(g, c.linhaIgual, c.periodo), mostrado);

            // apaga: a huge second period, then Delete on it.
            primeiro(c, g, c.linhaApaga, c.valor1);
            const double seguinte = mostra(g, c.linhaApaga, c.segundo + 1);
            digita(*g.valores, c.linhaApaga, c.segundo, QString::fromLatin1(c.grande));
            EXPECT_EQ(mostra(g, c.linhaApaga, c.segundo + 1), std::round(numero(c.grande) * 100) / 100)
                << "the periods after it follow it";
            apaga(*g.valores, c.linhaApaga, c.segundo);
            EXPECT_EQ(mostra(g, c.linhaApaga, c.segundo + 1), seguinte) << "Delete: the value leaves them";
            EXPECT_EQ(mostra(g, c.linhaApaga, c.segundo), mostra(g, c.linhaApaga, c.segundo - 1))
                << "and the period follows the one before it again";

            // zero: a 0 typed after an empty first period.
            if (c.linhaZero > 0) {
                EXPECT_EQ(mostra(g, c.linhaZero, c.periodo), 0);
                digita(*g.valores, c.linhaZero, c.periodo, QStringLiteral("0"));
            }
            saiDoTopico();
            // What the projections read: the store, as the screen left it.
            bv::sheet::Workbook* wb = main->Planilha();
            const int ed = wb->findSheet(QStringLiteral("EntradaDados"));
            const auto [l, col] = c.armazem(c.linhaApaga, c.segundo + 1);
            EXPECT_LT(std::fabs(wb->value(ed, l, col).number), numero(c.grande) / 2) << "in the store";
        }

        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            salvaFechaReabre();
            ASSERT_TRUE(AtivaJanela(janela.get()));
            const QStringList arquivo = armazemNoArquivo();
            for (std::size_t i = 0; i < casos.size(); ++i) {
                const Caso& c = casos[i];
                SCOPED_TRACE(c.nome);
                // The file: the typed periods as values, the emptied one as
                // the formula following the one before it.
                const QString igual = campo(arquivo, c.armazem(c.linhaIgual, c.periodo));
                EXPECT_FALSE(igual.isEmpty() || igual.startsWith(QLatin1Char('='))) << igual.toStdString();
                const QString apagado = campo(arquivo, c.armazem(c.linhaApaga, c.segundo));
                EXPECT_TRUE(apagado.startsWith(QLatin1Char('='))) << apagado.toStdString();
                if (c.linhaZero > 0) {
                    EXPECT_EQ(campo(arquivo, c.armazem(c.linhaZero, c.periodo)), QStringLiteral("0"));
                }

                const Grades g = abre(c);
                ASSERT_TRUE(g.modo);
                EXPECT_FALSE(g.modo->Constante());
                if (vez == 1) {
                    const double tipado = mostra(g, c.linhaIgual, c.periodo);
                    EXPECT_EQ(mostra(g, c.linhaApaga, c.segundo + 1), mostra(g, c.linhaApaga, c.segundo));
                    EXPECT_LT(mostra(g, c.linhaApaga, c.segundo + 1), numero(c.grande) / 2);
                    // The first period changes: the typed periods stay.
                    primeiro(c, g, c.linhaIgual, c.valor2);
                    EXPECT_NE(mostra(g, c.linhaIgual, c.segundo), tipado) << "the second period follows";
                    EXPECT_EQ(mostra(g, c.linhaIgual, c.periodo), tipado) << "typed as shown, kept";
                    EXPECT_EQ(mostra(g, c.linhaIgual, c.periodo + 1), tipado) << "and followed";
                    if (c.linhaZero > 0) {
                        primeiro(c, g, c.linhaZero, c.valor1);
                        EXPECT_NE(mostra(g, c.linhaZero, c.segundo), 0);
                        EXPECT_EQ(mostra(g, c.linhaZero, c.periodo), 0) << "0 typed, kept";
                        EXPECT_EQ(mostra(g, c.linhaZero, c.periodo + 1), 0);
                    }
                    for (int r : {c.linhaIgual, c.linhaApaga, c.linhaZero})
                        if (r > 0)
                            for (int col = c.segundo; col <= c.periodo + 1; ++col)
                                depois[i][r].push_back(mostra(g, r, col));
                } else {
                    for (const auto& [r, antes] : depois[i]) {
                        std::vector<double> agora;
                        for (int col = c.segundo; col <= c.periodo + 1; ++col)
                            agora.push_back(mostra(g, r, col));
                        EXPECT_EQ(agora, antes) << "row " << r;
                    }
                }
                saiDoTopico();
            }
            if (vez == 2) {
                EXPECT_FALSE(modificado()) << "every screen visited, nothing typed";
            }
        }
    }
};

class PeriodoDigitadoSimplificado : public PeriodoDigitadoJanela {
protected:
    PeriodoDigitadoSimplificado() : PeriodoDigitadoJanela(QStringLiteral("SIMPLIFICADO")) {}
};

} // namespace periodo_digitado

using periodo_digitado::PeriodoDigitadoJanela;
using periodo_digitado::PeriodoDigitadoSimplificado;

TEST_F(PeriodoDigitadoJanela, Detalhado)
{
    executa(periodo_digitado::detalhados);
}

TEST_F(PeriodoDigitadoSimplificado, Simplificado)
{
    executa(periodo_digitado::simplificados);
}

// A plan saved when the store held values only: a month equal to the one
// before it follows it, one typed apart stays, as they always read; saved
// again, the store says so itself.
TEST_F(PeriodoDigitadoJanela, PlanoDeValoresLidoComoAntes)
{
    abreNaJanela();
    using F = FormularioDetalhado;
    auto* t = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(t, nullptr);
    clicaOpcao(*t->oCreVar());
    const int r = 4, mes5 = F::PrimeiroMes + 4;
    digita(*t->F1Cargos(), r, 2, QStringLiteral("1200"));
    digita(*t->F1Valores(), r, mes5, QStringLiteral("700"));
    saiDoTopico();
    const qint32 codigo = main->Plano()->Modelo()->CodigoTopicoPlanilha();
    janela->ExecutaAcao(Comando::Salvar);
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());

    // The store as an older program left it: values where it has formulas,
    // no version mark.
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        const QString texto = bv::db::asText(
            bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"), {codigo}));
        bv::sheet::Workbook w;
        w.SetSheetName(1, QStringLiteral("EntradaDados"));
        w.SetMaxRow(400);
        w.SetMaxCol(20);
        w.setTabbedText(1, 1, 1, texto);
        w.recalcAll();
        ASSERT_TRUE(periodos::Atual(w, 1));
        for (int l = 88; l <= 105; ++l)
            for (int c = 3; c <= 17; ++c)
                if (w.hasFormula(1, l, c))
                    w.setValue(1, l, c, w.value(1, l, c));
        w.setValue(1, periodos::LinhaVersao, periodos::ColunaVersao, bv::sheet::Value());
        EXPECT_EQ(w.value(1, 87 + r, 3).number, 1200);
        bd.execute(QStringLiteral("update Informacao set infval = ? where TopCod = ?"),
                   {w.tabbedText(1, 1, 1, 400, 20), codigo});
    }
    janela->ExecutaAcao(Comando::ArquivoRecente1);
    ASSERT_TRUE(main->PlanoAberto());
    ASSERT_TRUE(AtivaJanela(janela.get()));
    const auto mostrados = [&](AddUni_frmEntCusfix* tela) {
        std::vector<double> v;
        for (int c = F::PrimeiroMes; c <= F::UltimoMes; ++c)
            v.push_back(tela->F1Valores()->Numero(r, c));
        return v;
    };
    t = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->Modo()->Constante());
    digita(*t->F1Cargos(), r, 2, QStringLiteral("1500"));
    const std::vector<double> esperado = {1500, 1500, 1500, 1500, 700, 700, 700, 700, 700, 700, 700, 700};
    EXPECT_EQ(mostrados(t), esperado);
    EXPECT_EQ(t->F1Valores()->Numero(r, F::PrimeiroAno), 1500 * 4 + 700 * 8) << "year II follows the year";
    saiDoTopico();
    salvaFechaReabre();
    ASSERT_TRUE(AtivaJanela(janela.get()));
    const QStringList arquivo = armazemNoArquivo();
    EXPECT_EQ(campo(arquivo, {periodos::LinhaVersao, periodos::ColunaVersao}), QStringLiteral("2"));
    EXPECT_TRUE(campo(arquivo, {87 + r, 3}).startsWith(QLatin1Char('=')));
    EXPECT_EQ(campo(arquivo, {87 + r, mes5}), QStringLiteral("700"));
    t = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(mostrados(t), esperado);
}
