// Moving an open plan to another template: the template change command with
// the conversion of the data-entry store between the two families.
#include "ApoioApp.h"
#include "app/ConversaoRoteiros.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/mdlPlanFunc.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TModeloEscolha.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"
#include "platform/sheet/Workbook.h"

#include <QDir>
#include <QFile>

namespace {

using bv::sheet::Value;

// One store cell: "B26" style address and its expected or written value.
struct Celula {
    const char* endereco;
    QVariant valor; // double, QString, or invalid for an empty cell
};

int linhaDe(const char* e)
{
    return QString::fromLatin1(e).mid(1).toInt();
}
int colunaDe(const char* e)
{
    return e[0] - 'A' + 1;
}

class TrocaModeloTeste : public AppTeste {
protected:
    void SetUp() override
    {
        AppTeste::SetUp();
        abrePlano(QStringLiteral("Troca"));
    }
    TModeloEscolha modelo(const QString& nome)
    {
        bv::db::Database bd = main->BDBravento();
        TModeloEscolha m;
        m.load(bd, nome);
        return m;
    }
    // The template change command, the user choosing that template.
    void trocaPara(const QString& nome)
    {
        janelas.trocas.push_back(modelo(nome));
        EXPECT_TRUE(main->PlanoTrocarModelo());
        ASSERT_TRUE(main->PlanoAberto());
        EXPECT_EQ(main->Plano()->Modelo()->Nome(), nome);
    }
    int entradaDados() { return folha(QStringLiteral("EntradaDados")); }
    void escreve(const std::vector<Celula>& celulas)
    {
        bv::sheet::Workbook* w = main->Planilha();
        for (const Celula& c : celulas) {
            if (c.valor.typeId() == QMetaType::Double)
                w->setValue(entradaDados(), linhaDe(c.endereco), colunaDe(c.endereco),
                            Value::fromNumber(c.valor.toDouble()));
            else
                w->setValue(entradaDados(), linhaDe(c.endereco), colunaDe(c.endereco),
                            Value::fromText(c.valor.toString()));
        }
        // As a data-entry screen does: the store counts as changed.
        LigaStatus(*main->Sumario()->Item(main->ChaveTopicoPlanilha()), TPlano::StatusModificado);
        main->Plano()->Marca(TPlano::StatusModificado);
    }
    void confere(const std::vector<Celula>& celulas)
    {
        bv::sheet::Workbook* w = main->Planilha();
        for (const Celula& c : celulas) {
            const Value v = w->value(entradaDados(), linhaDe(c.endereco), colunaDe(c.endereco));
            if (!c.valor.isValid())
                EXPECT_TRUE(v.isEmpty() || (v.isText() && v.text.isEmpty())) << c.endereco;
            else if (c.valor.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(v.number, c.valor.toDouble()) << c.endereco;
            else
                EXPECT_EQ(v.text, c.valor.toString()) << c.endereco;
        }
    }
    // Types into the first text topic, which counts as edited; answers its
    // code.
    qint32 escreveTexto(const QString& texto)
    {
        const qint32 codigo = editaTexto(texto);
        main->ItemStatusEdicao(*main->ItemAtual(), 1, true);
        return codigo;
    }
    QString textoDoTopico(qint32 codigo)
    {
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->ItemModelo()->codigo() == codigo) {
                EXPECT_TRUE(main->NavegadorMoverPara(static_cast<int>(k)));
                return janelas.TextoSimples();
            }
        return QString();
    }
};

} // namespace

TEST_F(TrocaModeloTeste, IdaEVoltaAoSimplificadoGuardaTextosStatusEValoresComLugar)
{
    const qint32 topico = escreveTexto(QStringLiteral("Uma padaria artesanal no centro."));
    ASSERT_TRUE(main->PlanoSalvar(true));
    escreve({{"A112", QStringLiteral("Padeiro")},
             {"A136", QStringLiteral("V")},
             {"B132", 0.3},
             {"C220", 50000.0},
             {"C225", 1.0},
             {"A228", QStringLiteral("Banco do bairro")},
             {"B228", 80000.0},
             {"H228", 0.0},
             {"A150", QStringLiteral("Sócio sem lugar no simplificado")},
             {"A239", QStringLiteral("Pão francês")},
             {"I239", 0.8}});
    for (int c = 2; c <= 13; ++c) // months of year I: 2000 then 4000
        main->Planilha()->setValue(entradaDados(), 112, c, Value::fromNumber(c <= 7 ? 2000 : 4000));
    for (int c = 14; c <= 17; ++c)
        main->Planilha()->setValue(entradaDados(), 112, c, Value::fromNumber(40000 + 1000 * c));
    // Unsaved values count: the change carries what is on screen, even when
    // the save question is answered No.
    prompt->respostas.push_back(Resposta::Nao);

    ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("SIMPLIFICADO")));
    EXPECT_EQ(main->Plano()->QTDProdutos(), 2);
    EXPECT_EQ(main->Plano()->Modelo()->Planilha(), QStringLiteral("Simplificado.bwb"));
    confere({{"A26", QStringLiteral("Padeiro")},
             {"B26", 3000.0},   // the months' average
             {"C26", 36000.0},  // their sum
             {"D26", 54000.0},
             {"G26", 57000.0},
             {"B46", QStringLiteral("V")},
             {"B47", 0.3},
             {"B121", 50000.0},
             {"B125", QStringLiteral("S")},
             {"B128", QStringLiteral("Banco do bairro")},
             {"B129", 80000.0},
             {"B135", QStringLiteral("N")},
             {"A84", QStringLiteral("Pão francês")},
             {"G84", 0.8},
             // the fixed costs' mode, as the new plan had it (constant)
             {"B79", QStringLiteral("F")},
             // defaults of the simplified template stay where nothing maps
             {"A140", QStringLiteral("Receitas de vendas")}});
    EXPECT_EQ(textoDoTopico(topico), QStringLiteral("Uma padaria artesanal no centro."));
    EXPECT_EQ(main->ItemAtual()->StatusEdicao(), QStringLiteral("1"));

    ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("UNIVERSAL")));
    confere({{"A112", QStringLiteral("Padeiro")},
             {"B112", 3000.0},
             {"M112", 3000.0},
             {"N112", 54000.0},
             {"Q112", 57000.0},
             {"R112", 1.0},
             {"S112", 3000.0},
             {"A136", QStringLiteral("V")},
             {"B132", 0.3},
             {"C220", 50000.0},
             {"C225", 1.0},
             {"A228", QStringLiteral("Banco do bairro")},
             {"B228", 80000.0},
             {"H228", 0.0},
             {"A239", QStringLiteral("Pão francês")},
             {"I239", 0.8},
             {"M239", 0.8},
             {"A150", QVariant()}}); // partners have no place in the simplified store
    EXPECT_EQ(textoDoTopico(topico), QStringLiteral("Uma padaria artesanal no centro."));
    EXPECT_EQ(main->ItemAtual()->StatusEdicao(), QStringLiteral("1"));
}

TEST_F(TrocaModeloTeste, MesmaFamiliaLevaOsValoresSemConverter)
{
    escreve({{"A150", QStringLiteral("Sócia")}, {"B150", 1500.0}});
    ASSERT_TRUE(main->PlanoSalvar(true));
    ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("EVTEC")));
    confere({{"A150", QStringLiteral("Sócia")}, {"B150", 1500.0}});
}

TEST_F(TrocaModeloTeste, CancelarOuOMesmoRoteiroNaoMudaNada)
{
    janelas.trocas.push_back(std::nullopt);
    janelas.trocas.push_back(modelo(QStringLiteral("UNIVERSAL")));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(main->PlanoTrocarModelo());
        EXPECT_TRUE(main->PlanoAberto());
        EXPECT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("UNIVERSAL"));
    }
    EXPECT_EQ(janelas.trocasPedidas, QStringList({QStringLiteral("UNIVERSAL"), QStringLiteral("UNIVERSAL")}));
    EXPECT_TRUE(caixas().isEmpty());
}

TEST_F(TrocaModeloTeste, FalhaAoGravarDeixaOPlanoComoEstava)
{
    escreve({{"A112", QStringLiteral("Padeiro")}});
    ASSERT_TRUE(main->PlanoSalvar(true));
    // The copy the change writes cannot be made: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(caminho + QStringLiteral(".troca/x")));
    janelas.trocas.push_back(modelo(QStringLiteral("SIMPLIFICADO")));
    EXPECT_FALSE(main->PlanoTrocarModelo());
    ASSERT_TRUE(main->PlanoAberto());
    EXPECT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("UNIVERSAL"));
    confere({{"A112", QStringLiteral("Padeiro")}});
    EXPECT_TRUE(textosCaixas().contains(
        QStringLiteral("Não foi possível trocar o roteiro deste plano. O plano continua com o roteiro anterior.")));
    ASSERT_TRUE(main->PlanoFechar());
    auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
    EXPECT_EQ(bv::db::asText(bd.scalar(QStringLiteral("select ModNom from Plano"))), QStringLiteral("UNIVERSAL"));
}

TEST_F(TrocaModeloTeste, ProdutosEPeriodoCabemNoNovoRoteiro)
{
    const TModeloEscolha simplificado = modelo(QStringLiteral("SIMPLIFICADO"));
    TModeloEscolha apertado = simplificado;
    apertado.QtDProdutoDefault = 1;
    apertado.Periodo = 2;
    janelas.trocas.push_back(apertado);
    EXPECT_TRUE(main->PlanoTrocarModelo());
    ASSERT_TRUE(main->PlanoAberto());
    EXPECT_EQ(main->Plano()->QTDProdutos(), 1);
    EXPECT_EQ(main->Plano()->PeriodoPlanejamento(), 2);
}

// ------------------------------------------------------------- the rules

namespace {
QString tabela(const QString& linhas)
{
    return QStringLiteral("Sentido;Origem;Destino;Regra;Nota\n") + linhas;
}

// Converts a store given cell by cell with a one-off map, into a template
// workbook built by the test, and answers the output store as a workbook.
class Conversao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        bv::sheet::Workbook modelo;
        modelo.SetSheetName(1, QStringLiteral("EntradaDados"));
        modelo.SetMaxRow(400);
        modelo.SetMaxCol(20);
        modelo.SetTextSRC(1, 1, 1, QStringLiteral("padrão do modelo"));
        modelo.save(pasta.filePath(QStringLiteral("Modelo.bwb")));
    }
    // A map of rules, in a file of the test's folder.
    QString mapa(const QString& regras)
    {
        QFile f(pasta.filePath(QStringLiteral("mapa.csv")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tabela(regras).toUtf8());
        return f.fileName();
    }
    std::unique_ptr<bv::sheet::Workbook> converte(const QString& regras, const QString& de, bool paraUniversal = true)
    {
        ConversaoRoteiros c(mapa(regras), pasta.filePath(QStringLiteral("Modelo.bwb")), QDate(2031, 3, 1));
        QString para = QStringLiteral("intocado");
        EXPECT_TRUE(c.ConverteRoteiros(de, para, paraUniversal));
        auto w = std::make_unique<bv::sheet::Workbook>();
        w->setTabbedText(1, 1, 1, para);
        return w;
    }
    QTemporaryDir pasta;
    PromptInstalado prompt;
};
} // namespace

TEST_F(Conversao, RegrasDeLinha)
{
    // Row 2: B..M months, N the name; row 3: a revenue formula of the store.
    QString de = QStringLiteral("\r\n\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\tAna\r\n\t=B2*10");
    const auto w = converte(QStringLiteral("S>U;B2:M2;B5;soma;\n"
                                           "S>U;B2:M2;C5;media;\n"
                                           "S>U;B2:C2;D5;produto;\n"
                                           "S>U;B3;E5;copia;a fórmula dá o seu valor\n"
                                           "S>U;N2;A6:C6;repete;\n"
                                           "S>U;N2;D6;se_preenchido:1;\n"
                                           "S>U;N4;E6;se_preenchido:1;vazio\n"
                                           "S>U;N2;F6;data_inicio;\n"
                                           "S>U;N4;G6;padrao:1/1/1900;\n"
                                           "S>U;B2:M2;;sem_lugar;\n"
                                           "U>S;N2;H6;copia;outro sentido, não aplicado\n"),
                           de);
    EXPECT_DOUBLE_EQ(w->NumberSRC(1, 5, 2), 78);
    EXPECT_DOUBLE_EQ(w->NumberSRC(1, 5, 3), 6.5);
    EXPECT_DOUBLE_EQ(w->NumberSRC(1, 5, 4), 2);
    EXPECT_DOUBLE_EQ(w->NumberSRC(1, 5, 5), 10);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(w->TextSRC(1, 6, c), QStringLiteral("Ana"));
    EXPECT_DOUBLE_EQ(w->NumberSRC(1, 6, 4), 1);
    EXPECT_TRUE(w->value(1, 6, 5).isEmpty());
    EXPECT_EQ(w->TextSRC(1, 6, 6), QStringLiteral("01/03/2031"));
    EXPECT_EQ(w->TextSRC(1, 6, 7), QStringLiteral("1/1/1900"));
    EXPECT_TRUE(w->value(1, 6, 8).isEmpty());
    // What no rule writes keeps the template's default.
    EXPECT_EQ(w->TextSRC(1, 1, 1), QStringLiteral("padrão do modelo"));
}

TEST_F(Conversao, MapaEDatas)
{
    const QString de = QStringLiteral("S\tN\tX\t\t1/1/1900\t15/7/2032");
    const auto w = converte(QStringLiteral("S>U;A1:D1;A2:D2;mapa:S=1,=vazio,*=0;\n"
                                           "S>U;E1:F1;E2:F2;data_ou_inicio;\n"),
                            de);
    EXPECT_DOUBLE_EQ(w->NumberSRC(1, 2, 1), 1);
    EXPECT_DOUBLE_EQ(w->NumberSRC(1, 2, 2), 0);
    EXPECT_DOUBLE_EQ(w->NumberSRC(1, 2, 3), 0);
    EXPECT_EQ(w->TextSRC(1, 2, 4), QStringLiteral("vazio"));
    EXPECT_EQ(w->TextSRC(1, 2, 5), QStringLiteral("01/03/2031"));
    EXPECT_EQ(w->TextSRC(1, 2, 6), QStringLiteral("15/7/2032"));
}

TEST_F(Conversao, UmaFonteDeUmaLinhaValeParaTodasAsLinhasDoDestino)
{
    const auto w = converte(QStringLiteral("S>U;A1;B2:C4;repete;\n"), QStringLiteral("0.07"));
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 3; ++c)
            EXPECT_DOUBLE_EQ(w->NumberSRC(1, r, c), 0.07);
}

TEST_F(Conversao, MapaIlegivelFalhaSemTocarNaSaida)
{
    ConversaoRoteiros c(mapa(QStringLiteral("S>U;A1;B1;inventada;\n")), pasta.filePath(QStringLiteral("Modelo.bwb")),
                        QDate(2031, 3, 1));
    QString para = QStringLiteral("intocado");
    EXPECT_FALSE(c.ConverteRoteiros(QStringLiteral("x"), para));
    EXPECT_EQ(para, QStringLiteral("intocado"));
    ConversaoRoteiros semModelo(pasta.filePath(QStringLiteral("mapa-inexistente.csv")),
                                pasta.filePath(QStringLiteral("Modelo.bwb")), QDate());
    EXPECT_FALSE(semModelo.ConverteRoteiros(QStringLiteral("x"), para));
    EXPECT_EQ(para, QStringLiteral("intocado"));
}

// The program's own map converts every field the two families share and
// back: a value that goes to the simplified store and returns is intact.
TEST_F(Conversao, MapaDoProgramaIdaEVolta)
{
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    const QString mapa = PastaBin() + QStringLiteral("/ConversaoRoteiros.csv");
    ConversaoRoteiros paraSimplificado(mapa, PastaBin() + QStringLiteral("/Simplificado.bwb"), QDate(2031, 3, 1));
    ConversaoRoteiros paraDetalhado(mapa, PastaBin() + QStringLiteral("/Detalhado.bwb"), QDate(2031, 3, 1));
    // Simplified store: an investment, a fixed cost, a product and its revenue.
    bv::sheet::Workbook s;
    s.SetMaxRow(400);
    s.SetMaxCol(20);
    s.SetTextSRC(1, 3, 1, QStringLiteral("Forno"));
    s.SetNumberSRC(1, 3, 2, 12000);
    s.SetTextSRC(1, 66, 1, QStringLiteral("Aluguel"));
    s.SetNumberSRC(1, 66, 2, 1500);
    s.SetTextSRC(1, 84, 1, QStringLiteral("Bolo"));
    s.SetNumberSRC(1, 84, 5, 0.5); // freight
    s.SetNumberSRC(1, 84, 7, 30);  // price
    s.SetNumberSRC(1, 101, 3, 9000);
    s.SetNumberSRC(1, 115, 2, 0.06);
    const QString simplificado = s.tabbedText(1, 1, 1, 400, 20);
    QString detalhado, devolta;
    ASSERT_TRUE(paraDetalhado.ConverteRoteiros(simplificado, detalhado, true));
    bv::sheet::Workbook d;
    d.setTabbedText(1, 1, 1, detalhado);
    EXPECT_EQ(d.TextSRC(1, 3, 2), QStringLiteral("Forno"));
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 3, 3), 1);
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 3, 4), 12000);
    EXPECT_EQ(d.TextSRC(1, 3, 1), QStringLiteral("01/03/2031"));
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 3, 6), 0.1);
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 88, 7), 1500);
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 256, 2), 0.5); // input 1, freight
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 180, 13), 9000);
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 173, 6), 0.06);
    // An unused investment row stays empty, not dated nor counted.
    EXPECT_TRUE(d.value(1, 4, 1).isEmpty());
    EXPECT_TRUE(d.value(1, 4, 3).isEmpty());
    ASSERT_TRUE(paraSimplificado.ConverteRoteiros(detalhado, devolta, false));
    bv::sheet::Workbook v;
    v.setTabbedText(1, 1, 1, devolta);
    EXPECT_EQ(v.TextSRC(1, 3, 1), QStringLiteral("Forno"));
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 3, 2), 12000);
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 66, 2), 1500);
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 66, 3), 18000);
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 84, 5), 0.5);
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 84, 7), 30);
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 101, 3), 9000);
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 101, 4), 108000);
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 115, 2), 0.06);
}
