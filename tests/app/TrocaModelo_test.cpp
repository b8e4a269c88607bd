// Moving an open plan to another template: the template change command with
// the conversion of the data-entry store between the two families.
#include "ApoioApp.h"
#include "ApoioSimp.h"
#include "UsuarioComum.h"
#include "app/ConversaoRoteiros.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/simplified/AddSimp_frmEntCusVar.h"
#include "dataentry/simplified/AddSimp_frmEntCusfix.h"
#include "dataentry/simplified/AddSimp_frmEntMOI.h"
#include "dataentry/simplified/AddSimp_frmEntTer.h"
#include "dataentry/simplified/AddSimp_frmEntinvIni.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/mdlPlanFunc.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/IFormularioED.h"
#include "model/PeriodosSeguidos.h"
#include "model/PlanilhaPlano.h"
#include "model/TDAOBravento.h"
#include "model/TInconsistencia.h"
#include "model/TItem.h"
#include "model/TItemSumario.h"
#include "model/TModelo.h"
#include "model/TModeloEscolha.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/Workbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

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
        main->ItemStatusEdicao(*main->ItemAtual(), StatusTopico::Concluido, true);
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

// There and back, with nothing typed in between: the texts, the statuses and
// every value come back, those the simplified family has no place for too.
TEST_F(TrocaModeloTeste, IdaEVoltaAoSimplificadoGuardaTextosStatusEValores)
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
    // The months of year I become their average: the user is told before
    // anything is written, and "No" keeps the plan as it is.
    const QString mudanca =
        QStringLiteral("\n\n• os valores mês a mês do ano I viram a média mensal de cada "
                       "item.\n\nO arquivo guarda os dados de agora: se o plano voltar ao "
                       "roteiro UNIVERSAL, volta cada parte deles que não mudar até lá.\n\nAs "
                       "projeções serão calculadas com os dados convertidos. Deseja trocar o "
                       "roteiro assim mesmo?");
    prompt->respostas.push_back(Resposta::Nao);
    janelas.trocas.push_back(modelo(QStringLiteral("SIMPLIFICADO")));
    EXPECT_TRUE(main->PlanoTrocarModelo());
    ASSERT_EQ(textosCaixas().size(), 1);
    EXPECT_TRUE(textosCaixas().front().endsWith(mudanca)) << textosCaixas().front().toStdString();
    EXPECT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("UNIVERSAL"));
    EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado)) << "nothing saved nor discarded";
    confere({{"A112", QStringLiteral("Padeiro")}, {"B112", 2000.0}, {"M112", 4000.0}});
    prompt->caixas.clear();

    // Unsaved values count: the change carries what is on screen, even when
    // the save question is answered No.
    prompt->respostas.push_back(Resposta::Sim);
    prompt->respostas.push_back(Resposta::Nao);
    ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("SIMPLIFICADO")));
    ASSERT_FALSE(textosCaixas().isEmpty());
    EXPECT_TRUE(textosCaixas().front().endsWith(mudanca));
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
    EXPECT_EQ(main->ItemAtual()->StatusEdicao(), StatusTopico::Concluido);

    prompt->caixas.clear();
    ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("UNIVERSAL")));
    EXPECT_TRUE(textosCaixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    confere({{"A112", QStringLiteral("Padeiro")},
             {"B112", 2000.0},
             {"M112", 4000.0},
             {"N112", 54000.0},
             {"Q112", 57000.0},
             {"R112", QVariant()},
             {"S112", QVariant()},
             {"A136", QStringLiteral("V")},
             {"B132", 0.3},
             {"C220", 50000.0},
             {"C225", 1.0},
             {"A228", QStringLiteral("Banco do bairro")},
             {"B228", 80000.0},
             {"H228", 0.0},
             {"A239", QStringLiteral("Pão francês")},
             {"I239", 0.8},
             {"M239", QVariant()},
             // partners have no place in the simplified store: kept for the way back
             {"A150", QStringLiteral("Sócio sem lugar no simplificado")}});
    EXPECT_EQ(textoDoTopico(topico), QStringLiteral("Uma padaria artesanal no centro."));
    EXPECT_EQ(main->ItemAtual()->StatusEdicao(), StatusTopico::Concluido);
}

// A loan's date that an older simplified plan kept as text, in each form
// the screens read as a date (two-digit years 00 to 29 are 2000 to 2029), is
// that date after the change to a detailed template, not the plan's start
// (2031-03-01), which stands in for a loan without a date.
TEST_F(TrocaModeloTeste, DataDoEmprestimoEmTextoChegaComoAsTelasALeem)
{
    ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("SIMPLIFICADO")));
    const QDate data(2029, 3, 15);
    for (const char* texto :
         {"15/03/2029", "15/3/2029", "15/03/29", "15/3/29", " 15/03/2029 ", "2029-03-15"}) {
        SCOPED_TRACE(texto);
        escreve({{"B125", QStringLiteral("S")},
                 {"B128", QStringLiteral("Banco do bairro")},
                 {"B129", 80000.0},
                 {"B130", QString::fromLatin1(texto)}});
        ASSERT_TRUE(main->PlanoSalvar(true));
        EXPECT_EQ(DataArmazenada(main->Planilha()->value(entradaDados(), 130, 2)), data)
            << "as the screens read it";
        ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("UNIVERSAL")));
        confere(
            {{"A228", QStringLiteral("Banco do bairro")}, {"C228", double(bv::sheet::dateToSerial(data))}});
        ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("SIMPLIFICADO")));
    }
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

// What the plan keeps for the change back, damaged or taken out of its file
// in each way while the plan is SIMPLIFICADO: one that cannot be read
// whole, of the other family's layout, with a formula where the store
// holds values, or written under another map is left aside; one missing is
// missed. Either way the list before the change back says that the kept
// parts cannot come back as they were and what the conversion gives, and
// the plan comes back as the rules convert it. A following period kept as
// the formula naming the one before it is no damage.
TEST_F(TrocaModeloTeste, GuardadoDanificadoOuAusenteEDitoAntesDaVolta)
{
    escreve({{"A112", QStringLiteral("Padeiro")},
             {"A150", QStringLiteral("Sócia Ana")},
             {"B150", 3000.0},
             {"A239", QStringLiteral("Pão francês")},
             {"I239", 0.8},
             {"B191", 1000.0}});
    for (int c = 2; c <= 13; ++c) // months of year I: 2001 to 2012
        main->Planilha()->setValue(entradaDados(), 112, c, Value::fromNumber(1999 + c));
    // the turnover the Receitas screen derives from the quantity and price
    main->Planilha()->SetFormulaSRC(entradaDados(), 180, 2, QStringLiteral("I239*B191"));
    ASSERT_TRUE(main->PlanoSalvar(true));
    prompt->respostas.push_back(Resposta::Sim); // the list on the way out
    ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("SIMPLIFICADO")));
    ASSERT_TRUE(main->PlanoSalvar(true));
    ASSERT_TRUE(main->PlanoFechar());
    const QString base = pasta.filePath(QStringLiteral("Base.plnx"));
    ASSERT_TRUE(QFile::copy(caminho, base));

    const QString danificado = QStringLiteral(
        "• o que a última troca de roteiro guardou deste plano está danificado no arquivo: as "
        "partes guardadas não podem voltar como eram, e os dados deste plano vêm só convertidos;");
    const QString ausente =
        QStringLiteral("• o arquivo não traz o que a última troca de roteiro guardou deste plano: as partes "
                       "guardadas não podem voltar como eram, e os dados deste plano vêm só convertidos;");
    const QString versao =
        QStringLiteral("• o que a última troca de roteiro guardou deste plano foi gravado por "
                       "outra versão do programa, que o guarda de outra forma:");
    struct Caso {
        const char* nome;
        QStringList sql; // on the file, before it is opened again
        QString motivo;  // the line of the list; none: no list
        bool volta;      // what was kept comes back
        double mes2;     // the second month of the team row
    };
    const QString guardado = QStringLiteral(" where TopCod = -300");
    const Caso casos[] = {
        {"intacto", {}, QString(), true, 2002},
        {"arquivo de antes da versão",
         {QStringLiteral("delete from Informacao where TopCod = -302")},
         QString(),
         true,
         2002},
        {"mês que segue o anterior",
         {QStringLiteral("update Informacao set infval = replace(infval, char(9) || '2002' || char(9), "
                         "char(9) || '=B112' || char(9))") +
          guardado},
         QString(),
         true,
         2001},
        {"plano que nunca guardou",
         {QStringLiteral("delete from Informacao where TopCod < -299")},
         QString(),
         false,
         2006.5},
        {"lixo",
         {QStringLiteral("update Informacao set infval = 'garbage'") + guardado},
         danificado,
         false,
         2006.5},
        {"blob de zeros",
         {QStringLiteral("update Informacao set infval = zeroblob(4000)") + guardado},
         danificado,
         false,
         2006.5},
        {"número",
         {QStringLiteral("update Informacao set infval = 12345") + guardado},
         danificado,
         false,
         2006.5},
        {"cortado ao meio",
         {QStringLiteral("update Informacao set infval = substr(infval, 1, length(infval) / 2)") + guardado},
         danificado,
         false,
         2006.5},
        {"fórmula onde há valores",
         {QStringLiteral("update Informacao set infval = replace(infval, 'Sócia Ana', '=1/0')") + guardado},
         danificado,
         false,
         2006.5},
        {"outra fórmula nas receitas",
         {QStringLiteral("update Informacao set infval = replace(infval, '=I239*B191', '=I239*B191*2')") +
          guardado},
         danificado,
         false,
         2006.5},
        {"mês que nomeia outra linha",
         {QStringLiteral("update Informacao set infval = replace(infval, char(9) || '2002' || char(9), "
                         "char(9) || '=B113' || char(9))") +
          guardado},
         danificado,
         false,
         2006.5},
        {"armazém da outra família",
         {QStringLiteral(
              "update Informacao set infval = (select infval from Informacao where TopCod = -301)") +
          guardado},
         danificado,
         false,
         2006.5},
        {"convertido danificado",
         {QStringLiteral("update Informacao set infval = 'garbage' where TopCod = -301")},
         danificado,
         false,
         2006.5},
        {"versão ilegível",
         {QStringLiteral("update Informacao set infval = 'abc' where TopCod = -302")},
         danificado,
         false,
         2006.5},
        {"outra versão do mapa",
         {QStringLiteral("update Informacao set infval = '2' where TopCod = -302")},
         versao,
         false,
         2006.5},
        {"sem o guardado", {QStringLiteral("delete from Informacao") + guardado}, ausente, false, 2006.5},
        {"sem o convertido",
         {QStringLiteral("delete from Informacao where TopCod = -301")},
         ausente,
         false,
         2006.5},
        {"sem os dois",
         {QStringLiteral("delete from Informacao where TopCod in (-300, -301)")},
         ausente,
         false,
         2006.5},
        {"guardado nulo",
         {QStringLiteral("update Informacao set infval = null") + guardado},
         ausente,
         false,
         2006.5},
        {"guardado de outra pasta",
         {QStringLiteral("update Informacao set InfTopTit = 'Outro.bwb'") + guardado},
         ausente,
         false,
         2006.5},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(QFile::remove(caminho));
        ASSERT_TRUE(QFile::copy(base, caminho));
        {
            bv::db::Database bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
            for (const QString& sql : caso.sql)
                bd.execute(sql);
            bd.close();
        }
        ASSERT_TRUE(main->PlanoAbrir(caminho));
        prompt->caixas.clear();
        prompt->respostas.push_back(Resposta::Sim);
        ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("UNIVERSAL")));
        const QStringList listas = textosCaixas();
        if (caso.motivo.isEmpty()) {
            EXPECT_TRUE(listas.isEmpty()) << listas.join(QLatin1Char('\n')).toStdString();
            prompt->respostas.clear();
        } else {
            EXPECT_EQ(listas.size(), 1) << "nothing said";
            const QString lista = listas.value(0);
            EXPECT_TRUE(lista.contains(caso.motivo)) << lista.toStdString();
            // what the conversion gives in place of what the plan had there
            EXPECT_TRUE(lista.contains(QStringLiteral("• cada mês do ano I recebe a média mensal do item;")))
                << lista.toStdString();
        }
        confere({{"A112", QStringLiteral("Padeiro")},
                 {"C112", caso.mes2},
                 {"A150", caso.volta ? QVariant(QStringLiteral("Sócia Ana")) : QVariant()},
                 {"I239", 0.8}});
        // Nothing of a refused store reaches the plan: formulas only where
        // the screens keep them (the revenue series, a period following the
        // one before it).
        const bv::sheet::Workbook& w = *main->Planilha();
        const auto segue = [&w, this](int l, int c) {
            for (bool porFaturamento : {false, true})
                for (const periodos::Serie& s : periodos::Series(false, porFaturamento))
                    if (l >= s.linha1 && l <= s.linha2 && c >= s.primeira && c <= s.ultima)
                        return periodos::MesmaFormula(w.FormulaSRC(entradaDados(), l, c),
                                                      periodos::Formula(false, l, c));
            return false;
        };
        for (int l = 1; l <= 400; ++l)
            for (int c = 1; c <= 20; ++c)
                if (w.hasFormula(entradaDados(), l, c) && !(l >= 180 && l <= 200) && !segue(l, c))
                    ADD_FAILURE() << "fórmula em " << l << "," << c << ": "
                                  << w.FormulaSRC(entradaDados(), l, c).toStdString();
        ASSERT_TRUE(main->PlanoFechar());
        // The change back kept the simplified store afresh, under this map.
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
        EXPECT_EQ(
            bv::db::asText(bd.scalar(QStringLiteral("select InfTopTit from Informacao where TopCod = -300"))),
            QStringLiteral("Simplificado.bwb"));
        EXPECT_EQ(
            bv::db::asText(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = -302"))),
            QStringLiteral("1"));
    }
}

// ------------------------------------------------------------- the rules

namespace {
QString tabela(const QString& linhas)
{
    return QStringLiteral("Sentido;Origem;Destino;Regra;Nota\n") + linhas;
}

// A store given by its first cells as the program writes a whole one.
QString inteiro(const QString& inicio)
{
    bv::sheet::Workbook w;
    w.setTabbedText(1, 1, 1, inicio);
    return w.tabbedText(1, 1, 1, 400, 20);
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
    // a date as the screens store it: its serial number
    EXPECT_EQ(w->value(1, 6, 6), Value::fromNumber(bv::sheet::dateToSerial(QDate(2031, 3, 1))));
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
    EXPECT_EQ(w->value(1, 2, 5), Value::fromNumber(bv::sheet::dateToSerial(QDate(2031, 3, 1))));
    EXPECT_EQ(w->value(1, 2, 6), Value::fromNumber(bv::sheet::dateToSerial(QDate(2032, 7, 15))));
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
    QString para = QStringLiteral("intocado");
    for (const char* linha :
         {"S>U;A1;B1;inventada;", "U=S;A1:A2;B1;linhas;linhas diferentes", "U=S;A1;B1;inventada;parte",
          "U=S;;;todo;sem células", "U=S;A1;B1:Z9;todo;fora", "formulas;A1;B1;inventada;fórmula",
          "produtos;A1:A2;B1:B10;linhas;produtos em duas linhas", "versao;x;;;versão"}) {
        SCOPED_TRACE(linha);
        ConversaoRoteiros c(mapa(QString::fromUtf8(linha) + QLatin1Char('\n')),
                            pasta.filePath(QStringLiteral("Modelo.bwb")), QDate(2031, 3, 1));
        EXPECT_FALSE(c.ConverteRoteiros(QStringLiteral("x"), para));
        EXPECT_EQ(para, QStringLiteral("intocado"));
    }
    ConversaoRoteiros semModelo(pasta.filePath(QStringLiteral("mapa-inexistente.csv")),
                                pasta.filePath(QStringLiteral("Modelo.bwb")), QDate());
    EXPECT_FALSE(semModelo.ConverteRoteiros(QStringLiteral("x"), para));
    EXPECT_EQ(para, QStringLiteral("intocado"));
}

// Sums and averages of figures typed with cents give those figures, without
// the binary neighbour the arithmetic leaves.
TEST_F(Conversao, SomasSemRuidoBinario)
{
    const auto w =
        converte(QStringLiteral("S>U;A1:A2;B4;soma;\nS>U;A1:A3;C4;media;\nS>U;A1:B1;D4;produto;\n"),
                 QStringLiteral("14.72\t3\r\n0.3\r\n0.1"));
    EXPECT_EQ(w->value(1, 4, 2), Value::fromNumber(15.02));
    EXPECT_EQ(w->value(1, 4, 3), Value::fromNumber(5.04));
    EXPECT_EQ(w->value(1, 4, 4), Value::fromNumber(44.16));
}

// A change back brings what the last change kept, part by part: a part the
// plan still holds as that change wrote it comes back as it was kept; a
// part changed since is converted, and named when it held more than the
// rules bring; nothing comes back under another revenue basis.
TEST_F(Conversao, GuardadoVoltaNasPartesQueNaoMudaram)
{
    // Detailed: a name and two amounts in row 1, a note in row 2 that the
    // simplified layout has no place for, and row 3 that it holds whole.
    const QString regras = QStringLiteral("U>S;A1;A1;copia;\n"
                                          "U>S;B1:C1;B1;soma;\n"
                                          "U>S;A3;A3;copia;\n"
                                          "S>U;A1;A1;copia;\n"
                                          "S>U;B1;B1;copia;\n"
                                          "S>U;A3;A3;copia;\n"
                                          "U=S;A1:C1;A1:B1;todo;a linha 1\n"
                                          "U=S;A2;;todo;a nota\n"
                                          "U=S;A3;A3;todo;a linha 3\n");
    const QString detalhado = inteiro(QStringLiteral("Ana\t2\t3\r\nnota\r\nBia"));
    ConversaoRoteiros ida(mapa(regras), pasta.filePath(QStringLiteral("Modelo.bwb")), QDate(2031, 3, 1));
    QString simplificado;
    ASSERT_TRUE(ida.ConverteRoteiros(detalhado, simplificado, false));

    struct Caso {
        const char* nome;
        std::vector<std::tuple<int, int, QString>> mudancas; // typed in the simplified store
        bool porFaturamento;
        const char* linha1;
        const char* nota;
        QStringList perdas;
    };
    const QString mudou =
        QStringLiteral(": mudou depois da última troca de roteiro e fica como está, sem o que só o "
                       "outro roteiro guardava");
    const Caso casos[] = {
        {"nada mudou", {}, false, "Ana\t2\t3", "nota", {}},
        {"a linha 3 mudou", {{3, 1, QStringLiteral("Caio")}}, false, "Ana\t2\t3", "nota", {}},
        {"a linha 1 mudou",
         {{1, 2, QStringLiteral("6")}},
         false,
         "Ana\t6\t",
         "nota",
         {QStringLiteral("a linha 1") + mudou}},
        {"um 0 digitado sobre o vazio", {{2, 2, QStringLiteral("0")}}, false, "Ana\t2\t3", "nota", {}},
        {"outra base das receitas",
         {},
         true,
         "Ana\t5\t",
         "",
         {QStringLiteral("o que a última troca de roteiro guardou deste plano não volta, porque a forma de "
                         "informar as receitas mudou desde então")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        bv::sheet::Workbook s;
        s.setTabbedText(1, 1, 1, simplificado);
        for (const auto& [l, c, texto] : caso.mudancas)
            s.SetEntrySRC(1, l, c, texto);
        ConversaoRoteiros volta(mapa(regras), pasta.filePath(QStringLiteral("Modelo.bwb")), QDate(2031, 3, 1),
                                10, caso.porFaturamento);
        volta.DefineGuardado({detalhado, simplificado, false, QStringLiteral("Modelo.bwb")});
        QString para;
        ASSERT_TRUE(volta.ConverteRoteiros(s.tabbedText(1, 1, 1, 400, 20), para, true));
        bv::sheet::Workbook d;
        d.setTabbedText(1, 1, 1, para);
        EXPECT_EQ(d.tabbedText(1, 1, 1, 1, 3), QString::fromUtf8(caso.linha1));
        EXPECT_EQ(d.TextSRC(1, 2, 1), QString::fromUtf8(caso.nota));
        EXPECT_EQ(d.TextSRC(1, 3, 1), caso.mudancas.empty() || std::get<0>(caso.mudancas.front()) != 3
                                          ? QStringLiteral("Bia")
                                          : QStringLiteral("Caio"));
        EXPECT_EQ(volta.Perdas(), caso.perdas);
    }
    // A kept store that no sheet holds is left aside, and said.
    ConversaoRoteiros volta(mapa(regras), pasta.filePath(QStringLiteral("Modelo.bwb")), QDate(2031, 3, 1));
    volta.DefineGuardado({QStringLiteral("x\t").repeated(bv::sheet::kMaxCols + 1), simplificado, false,
                          QStringLiteral("Modelo.bwb")});
    QString para;
    ASSERT_TRUE(volta.ConverteRoteiros(simplificado, para, true));
    EXPECT_TRUE(para.startsWith(QStringLiteral("Ana\t5\t"))) << para.left(40).toStdString();
    ASSERT_FALSE(volta.Perdas().isEmpty());
    EXPECT_TRUE(volta.Perdas().front().contains(QStringLiteral("está danificado no arquivo")))
        << volta.Perdas().front().toStdString();
}

// The program's own map converts every field the two families share and
// back: a value that goes to the simplified store and returns is intact.
TEST_F(Conversao, MapaDoProgramaIdaEVolta)
{
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    const QString mapa = PastaBin() + QStringLiteral("/ConversaoRoteiros.csv");
    // The plan types its turnover.
    ConversaoRoteiros paraSimplificado(mapa, PastaBin() + QStringLiteral("/Simplificado.bwb"),
                                       QDate(2031, 3, 1), 10, true);
    ConversaoRoteiros paraDetalhado(mapa, PastaBin() + QStringLiteral("/Detalhado.bwb"), QDate(2031, 3, 1),
                                    10, true);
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
    EXPECT_EQ(d.value(1, 3, 1), Value::fromNumber(bv::sheet::dateToSerial(QDate(2031, 3, 1))));
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 3, 6), 0.1);
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 88, 7), 1500);
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 256, 2), 0.5); // input 1, freight
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 180, 13), 9000);
    EXPECT_DOUBLE_EQ(d.NumberSRC(1, 173, 6), 0.06);
    // The quantities sold are the detailed screens' formulas over the price.
    EXPECT_EQ(d.FormulaSRC(1, 191, 13), QStringLiteral("IF(I239>0,M180/I239,0)"));
    EXPECT_TRUE(d.FormulaSRC(1, 191, 17).isEmpty()) << "no turnover, no quantity";
    EXPECT_EQ(d.value(1, 239, 7), Value::fromText(QStringLiteral("F")));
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
    EXPECT_EQ(v.FormulaSRC(1, 101, 9), QStringLiteral("IF(G84>0,C101/G84,0)"));
    EXPECT_DOUBLE_EQ(v.NumberSRC(1, 115, 2), 0.06);
}

// ------------------------------------------- a plan filled through the screens

namespace {

// Figures both families compute the same way: (row of the simplified
// sheet, row of the detailed one), years I to V.
struct Comparadas {
    const char* simplificada;
    const char* detalhada;
    std::vector<std::pair<int, int>> linhas;
};
const std::vector<std::pair<int, int>> LinhasCenario = {{6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10},
                                                        {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16},
                                                        {17, 18}, {18, 19}, {19, 20}, {20, 21}};
const std::vector<Comparadas> Projecoes = {
    {"Projeção dos Resultados",
     "Projeção dos Resultados",
     {{6, 6},
      {7, 7},
      {8, 8},
      {9, 12},
      {10, 13},
      {12, 16},
      {13, 18},
      {15, 19},
      {16, 20},
      {17, 21},
      {19, 24},
      {21, 26},
      {23, 27},
      {24, 28}}},
    {"Projeção Fluxo de Caixa",
     "Projeção Fluxo de Caixa",
     {{8, 8},
      {9, 10},
      {10, 12},
      {13, 13},
      {15, 15},
      {17, 18},
      {18, 19},
      {19, 20},
      {20, 21},
      {21, 22},
      {22, 23},
      {28, 28}}},
};
const std::vector<Comparadas> Cenarios = {
    {"Projeções - Cenario A", "Cenário A", LinhasCenario},
    {"Projeções - Cenario B", "Cenário B", LinhasCenario},
};

// A small bakery typed into the screens of a SIMPLIFICADO plan, then moved
// to each template of the detailed family and back.
class TrocaPelasTelas : public SimpTeste {
protected:
    template <typename Tela> Tela* topico(const char* chave)
    {
        auto* t = dynamic_cast<Tela*>(mostra(QString::fromLatin1(chave)));
        if (t)
            exibe(t);
        return t;
    }
    // A yearly screen set to constant years, its items typed in.
    template <typename Tela> void anual(const char* chave, const QList<std::pair<QString, QString>>& itens)
    {
        auto* t = topico<Tela>(chave);
        ASSERT_NE(t, nullptr) << chave;
        clica(t->Modo()->oValFix());
        int r = 1;
        for (const auto& [nome, media] : itens) {
            if (!nome.isEmpty())
                digita(*t->F1Cargos(), r, 1, nome);
            digita(*t->F1Cargos(), r, 2, media);
            ++r;
        }
    }
    void preenche();
    // The template change command, the user choosing that template.
    void trocaPara(const char* nome)
    {
        bv::db::Database bd = main->BDBravento();
        TModeloEscolha m;
        m.load(bd, QString::fromLatin1(nome));
        janelas.trocas.push_back(m);
        EXPECT_TRUE(main->PlanoTrocarModelo());
        ASSERT_TRUE(main->PlanoAberto());
        ASSERT_EQ(main->Plano()->Modelo()->Nome(), QString::fromLatin1(nome));
    }
    bool simplificado() const { return main->Plano()->Modelo()->Nome() == QLatin1String("SIMPLIFICADO"); }
    // The compared figures of the open plan, in the order of the table.
    std::vector<double> figuras(const std::vector<Comparadas>& tabela)
    {
        std::vector<double> r;
        for (const Comparadas& c : tabela) {
            const QString nome = QString::fromUtf8(simplificado() ? c.simplificada : c.detalhada);
            for (const auto& [s, d] : c.linhas)
                for (int ano = 0; ano < 5; ++ano)
                    r.push_back(projecao(nome, simplificado() ? s : d, (simplificado() ? 2 : 14) + ano));
        }
        return r;
    }
    void confereFiguras(const std::vector<Comparadas>& tabela, const std::vector<double>& esperadas)
    {
        const std::vector<double> obtidas = figuras(tabela);
        ASSERT_EQ(obtidas.size(), esperadas.size());
        std::size_t k = 0;
        for (const Comparadas& c : tabela)
            for (const auto& [s, d] : c.linhas)
                for (int ano = 1; ano <= 5; ++ano, ++k)
                    EXPECT_NEAR(obtidas[k], esperadas[k], 0.005)
                        << c.detalhada << " linha " << (simplificado() ? s : d) << " ano " << ano;
    }
    // Cells of the computed sheets (every sheet but the store) holding an
    // error value, per sheet.
    QStringList erros()
    {
        QStringList r;
        const bv::sheet::Workbook& w = planilha();
        for (int s = 1; s <= w.NumSheets(); ++s) {
            if (s == pastaED())
                continue;
            int n = 0;
            const auto& d = w.sheetData(s);
            d.forEachStored(1, 1, d.storedRows(), std::max(1, d.widest),
                            [&n](int, int, const bv::sheet::Cell& c) {
                                n += c.value.isError();
                                return true;
                            });
            if (n)
                r << QStringLiteral("%1: %2").arg(w.SheetName(s)).arg(n);
        }
        return r;
    }
    // Each screen of the plan reads the store and writes it back: a stored
    // value of another type than the screen writes comes back changed.
    QStringList tiposQueAsTelasMudam()
    {
        QStringList r;
        auto tipos = [this] {
            std::vector<bv::sheet::Value> v;
            for (int l = 1; l <= 400; ++l)
                for (int c = 1; c <= 20; ++c)
                    v.push_back(valorED(l, c));
            return v;
        };
        auto vazio = [](const bv::sheet::Value& v) {
            return v.isEmpty() || (v.isText() && v.text.isEmpty());
        };
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k) {
            if (s->Item(k)->Classe() != ClasseTopico::EntradaDados)
                continue;
            const QString chave = s->Item(k)->EntradaDadosKey();
            const auto antes = tipos();
            IFormularioED* t = mostra(chave);
            if (!t || !t->EscreveDadosPlanilha()) {
                r << chave + QStringLiteral(": não gravou");
                continue;
            }
            const auto depois = tipos();
            for (std::size_t i = 0; i < antes.size(); ++i)
                if (!vazio(antes[i]) && !vazio(depois[i]) && antes[i].type != depois[i].type)
                    r << QStringLiteral("%1: linha %2, coluna %3").arg(chave).arg(i / 20 + 1).arg(i % 20 + 1);
        }
        return r;
    }
    // Findings of every screen's check that name a sheet's error values.
    QStringList achadosDeErro()
    {
        QStringList r;
        auto lista = main->DaoBravento()->EntradasDeDados()->ConsisteTodasED();
        EXPECT_NE(lista, nullptr);
        for (long k = 1; lista && k <= lista->Count(); ++k)
            if (lista->Item(k)->Descricao.contains(QStringLiteral("valor de erro")))
                r << lista->Item(k)->Descricao;
        return r;
    }
};

void TrocaPelasTelas::preenche()
{
    auto* inv = topico<AddSimp_frmEntinvIni>("ENTINVINI");
    ASSERT_NE(inv, nullptr);
    digita(*inv->F1Investimentos(), 1, 1, QStringLiteral("Forno e equipamentos"));
    digita(*inv->F1Investimentos(), 1, 2, QStringLiteral("60.000,00"));
    digita(*inv->F1Investimentos(), 2, 1, QStringLiteral("Balcao"));
    digita(*inv->F1Investimentos(), 2, 2, QStringLiteral("8.000,00"));
    ASSERT_NO_FATAL_FAILURE(
        anual<AddSimp_frmEntMOI>("ENTMOI", {{QStringLiteral("Padeiro"), QStringLiteral("2000")},
                                            {QStringLiteral("Atendente"), QStringLiteral("1.500")}}));
    digita(topico<AddSimp_frmEntMOI>("ENTMOI")->tEncargos(), QStringLiteral("20"));
    ASSERT_NO_FATAL_FAILURE(
        anual<AddSimp_frmEntTer>("AUTONOMOS", {{QStringLiteral("Contador"), QStringLiteral("500")}}));
    // the fixed costs come named: only the rent (item 4) is typed
    ASSERT_NO_FATAL_FAILURE(anual<AddSimp_frmEntCusfix>("ENTCUSFIX", {{QString(), QStringLiteral("0")},
                                                                      {QString(), QStringLiteral("0")},
                                                                      {QString(), QStringLiteral("0")},
                                                                      {QString(), QStringLiteral("2000")}}));
    auto* cv = topico<AddSimp_frmEntCusVar>("ENTCUSVAR");
    ASSERT_NE(cv, nullptr);
    digita(cv->TxtNomeProd(), QStringLiteral("Pao"));
    digita(cv->TxtUnidade(), QStringLiteral("kg"));
    clica(cv->Opt_fab());
    digita(cv->txtEmbalagem(), QStringLiteral("0,10"));
    digita(cv->txtFretes(), QStringLiteral("0,20"));
    digita(cv->txtCompraCustos(), QStringLiteral("4"));
    digita(cv->txtVenda(), QStringLiteral("12"));
    cv->TabEd()->setCurrentIndex(1);
    digita(cv->TxtNomeProd(), QStringLiteral("Bolo"));
    digita(cv->TxtUnidade(), QStringLiteral("un"));
    clica(cv->Opt_com());
    digita(cv->txtEmbalagem(), QStringLiteral("0,50"));
    digita(cv->txtFretes(), QStringLiteral("0"));
    digita(cv->txtCompraCustos(), QStringLiteral("10"));
    digita(cv->txtVenda(), QStringLiteral("25"));
    auto* rec = topico<AddSimp_frmEntrec>("ENTREC");
    ASSERT_NE(rec, nullptr);
    clica(rec->Modo()->oValFix());
    digita(*rec->F1Cargos(), 1, 3, QStringLiteral("3000"));
    digita(*rec->F1Cargos(), 2, 3, QStringLiteral("400"));
    digita(rec->txtComissao(), QStringLiteral("2"));
    digita(rec->txtImpostoFat(), QStringLiteral("6"));
    digita(rec->txtLucroApurado(), QStringLiteral("15"));
    auto* cap = topico<AddSimp_frmEstCap>("ESTCAP");
    ASSERT_NE(cap, nullptr);
    digita(cap->tCapital(0), QStringLiteral("50000"));
    digita(cap->txtAtratividade(), QStringLiteral("12"));
    clica(cap->chkEmprestimo());
    digita(cap->txtDescricao(), QStringLiteral("Banco do Bairro"));
    digita(cap->txtDatEnt(), QStringLiteral("01/05/2031"));
    digita(cap->txtValorFin(), QStringLiteral("40000"));
    digita(cap->txtPerCarencia(), QStringLiteral("3"));
    digita(cap->txtPerAmortizacao(), QStringLiteral("24"));
    cap->cmbJurosAmortiz()->setCurrentIndex(1); // PRICE
    digita(cap->txtTaxa(), QStringLiteral("1"));
    // Scenario A: sales 20 % lower, variable costs 10 % higher; B: staff
    // 5 % higher and investments 10 % lower.
    auto* cen = topico<AddSimp_frmCenarios>("CENARIOS");
    ASSERT_NE(cen, nullptr);
    digita(cen->txtIndice(0), QStringLiteral("-20"));
    digita(cen->txtIndice(2), QStringLiteral("10"));
    cen->tabED()->setCurrentIndex(1);
    digita(cen->txtIndice(4), QStringLiteral("5"));
    digita(cen->txtIndice(8), QStringLiteral("-10"));
    // leaving the topic stores the last screen
    ASSERT_NE(mostra(QStringLiteral("ENTINVINI")), nullptr);
}

} // namespace

// The plan keeps computing after each change of family: every value of the
// store has the type its new screen writes, no computed sheet shows an error
// value (the check of the screens finds none), and the yearly results and
// cash flow stay the same to the cent, there and back.
TEST_F(TrocaPelasTelas, SimplificadoTrocadoParaCadaRoteiroDetalhadoEDeVoltaCalculaOMesmo)
{
    abre(QStringLiteral("SIMPLIFICADO"), 2, 4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(preenche());
    ASSERT_TRUE(main->PlanoSalvar(true));
    ASSERT_TRUE(erros().isEmpty()) << erros().join(QLatin1Char('\n')).toStdString();
    const std::vector<double> simplificadas = figuras(Projecoes);

    for (const char* detalhado : {"UNIVERSAL", "EVTEC", "PIC"}) {
        SCOPED_TRACE(detalhado);
        for (const char* alvo : {detalhado, "SIMPLIFICADO"}) {
            SCOPED_TRACE(alvo);
            ASSERT_NO_FATAL_FAILURE(trocaPara(alvo));
            EXPECT_TRUE(textosCaixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            prompt->caixas.clear();
            EXPECT_TRUE(erros().isEmpty()) << erros().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(achadosDeErro().isEmpty()) << achadosDeErro().join(QLatin1Char('\n')).toStdString();
            confereFiguras(Projecoes, simplificadas);
            const QStringList tipos = tiposQueAsTelasMudam();
            EXPECT_TRUE(tipos.isEmpty()) << tipos.join(QLatin1Char('\n')).toStdString();
            // the screens wrote back what they read: the figures stay
            confereFiguras(Projecoes, simplificadas);
            ASSERT_TRUE(main->PlanoSalvar(true));
        }
    }
}

// A scenario gives the same result in both families: sales 20 % lower and
// variable costs 10 % higher raise the costs of inputs and goods, while the
// commissions follow the sales alone.
TEST_F(TrocaPelasTelas, CenariosDaoOMesmoResultadoNasDuasFamilias)
{
    abre(QStringLiteral("SIMPLIFICADO"), 2, 4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(preenche());
    ASSERT_TRUE(main->PlanoSalvar(true));
    const std::vector<double> simplificadas = figuras(Cenarios);
    const double liquidoA = projecao(QStringLiteral("Projeções - Cenario A"), 20, 2);
    ASSERT_GT(liquidoA, 1000);
    ASSERT_LT(liquidoA, projecao(QStringLiteral("Projeção dos Resultados"), 24, 2) - 1000);
    ASSERT_GT(projecao(QStringLiteral("Projeção dos Resultados"), 9, 2), 0) << "the plan pays commissions";

    ASSERT_NO_FATAL_FAILURE(trocaPara("UNIVERSAL"));
    EXPECT_NEAR(projecao(QStringLiteral("Cenário A"), 21, 14), liquidoA, 0.005);
    confereFiguras(Cenarios, simplificadas);
    ASSERT_NO_FATAL_FAILURE(trocaPara("SIMPLIFICADO"));
    confereFiguras(Cenarios, simplificadas);
}

namespace {

// A chain of template changes from the bakery's SIMPLIFICADO plan, with its
// revenue typed as quantities sold or as turnover.
struct Cadeia {
    const char* nome;
    std::vector<const char*> roteiros;
    bool porFaturamento;
};

void PrintTo(const Cadeia& c, std::ostream* os)
{
    *os << c.nome;
}

class TrocaEmCadeia : public TrocaPelasTelas, public ::testing::WithParamInterface<Cadeia> {
protected:
    // The store as the plan saves it: values and formulas, tab separated.
    QStringList armazem()
    {
        PlanilhaPlano p(planilha(), QString());
        return p.EntradaDados().value_or(QString()).split(QStringLiteral("\r\n"));
    }
    // The cells of two stores that differ, "L<row>C<col>: before -> after".
    static QStringList diferencas(const QStringList& antes, const QStringList& depois)
    {
        QStringList r;
        for (qsizetype l = 0; l < std::max(antes.size(), depois.size()); ++l) {
            const QStringList a = antes.value(l).split(QLatin1Char('\t'));
            const QStringList d = depois.value(l).split(QLatin1Char('\t'));
            for (qsizetype c = 0; c < std::max(a.size(), d.size()); ++c)
                if (a.value(c) != d.value(c))
                    r << QStringLiteral("L%1C%2: %3 -> %4").arg(l + 1).arg(c + 1).arg(a.value(c), d.value(c));
        }
        return r;
    }
    long primeiroTexto()
    {
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == ClasseTopico::Texto)
                return k;
        return 0;
    }
    // Every data-entry topic opened, the plan saved there (a screen shown
    // writes its values back on each save and on leaving it afterwards) and
    // the topic left for a text topic: the store cells that changed and the
    // topics after which the plan counts as modified.
    QStringList visitasQueMudamOArmazem()
    {
        QStringList r;
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k) {
            if (s->Item(k)->Classe() != ClasseTopico::EntradaDados)
                continue;
            const QString chave = s->Item(k)->EntradaDadosKey();
            const QStringList antes = armazem();
            EXPECT_TRUE(main->NavegadorMoverPara(int(k))) << chave.toStdString();
            EXPECT_TRUE(main->PlanoSalvar(true)) << chave.toStdString();
            EXPECT_TRUE(main->NavegadorMoverPara(int(primeiroTexto()))) << chave.toStdString();
            for (const QString& d : diferencas(antes, armazem()))
                r << chave + QStringLiteral(" ") + d;
            if (modificado())
                r << chave + QStringLiteral(": plano modificado");
        }
        return r;
    }
    // The first product's price typed on the products screen of either
    // family, the topic then left for a text topic.
    void mudaPreco(const QString& preco)
    {
        if (simplificado()) {
            auto* cv = topico<AddSimp_frmEntCusVar>("ENTCUSVAR");
            ASSERT_NE(cv, nullptr);
            cv->TabEd()->setCurrentIndex(0);
            digita(cv->txtVenda(), preco);
        } else {
            auto* cv = topico<AddUni_frmEntCusVar>("ENTCUSVAR");
            ASSERT_NE(cv, nullptr);
            ASSERT_FALSE(cv->produto(1).chkPreco->isChecked()) << "one price for every year";
            digita(cv->produto(1).TxtValVenda[0], preco);
        }
        ASSERT_TRUE(main->NavegadorMoverPara(int(primeiroTexto())));
    }
    bool modificado() const { return TestaStatus(*main->Plano(), TPlano::StatusModificado); }
    void salvaFechaReabre()
    {
        ASSERT_TRUE(main->PlanoSalvar(true));
        ASSERT_TRUE(main->PlanoFechar());
        ASSERT_TRUE(main->PlanoAbrir(caminho));
        ASSERT_FALSE(modificado());
    }
};

} // namespace

// After any chain of template changes, each one saved and the plan opened
// again, the store holds what the screens of the template it ends on write:
// visiting every screen changes no cell and leaves the plan unmodified (no
// question on closing), and a price raised afterwards moves the revenue as
// it does in the plan that never changed its template.
TEST_P(TrocaEmCadeia, ReceitasSeguemOPrecoComoNoPlanoQueNaoMudou)
{
    const Cadeia& cadeia = GetParam();
    abre(QStringLiteral("SIMPLIFICADO"), 2, 4);
    ASSERT_FALSE(HasFatalFailure());
    main->Plano()->setReceitaPorFaturamento(cadeia.porFaturamento);
    ASSERT_NO_FATAL_FAILURE(preenche());
    ASSERT_TRUE(main->PlanoSalvar(true));
    ASSERT_TRUE(erros().isEmpty()) << erros().join(QLatin1Char('\n')).toStdString();
    const std::vector<double> antes = figuras(Projecoes);
    // With quantities typed the revenue follows the price, with turnover
    // typed the units sold (and their variable costs) do.
    const QString resultados = QStringLiteral("Projeção dos Resultados");
    const int segue = cadeia.porFaturamento ? 9 : 6;
    const double anoI = projecao(resultados, segue, 2);

    // The plan that never changes, the bread's price raised from 12 to 15.
    ASSERT_NO_FATAL_FAILURE(mudaPreco(QStringLiteral("15")));
    const std::vector<double> esperadas = figuras(Projecoes);
    ASSERT_GT(std::abs(projecao(resultados, segue, 2) - anoI), 1000) << "the price moves the projections";
    prompt->respostas.push_back(Resposta::Nao); // closing: not saved
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(main->PlanoAbrir(caminho));
    confereFiguras(Projecoes, antes);
    const QStringList armazemInicial = armazem();

    for (const char* roteiro : cadeia.roteiros) {
        SCOPED_TRACE(roteiro);
        ASSERT_NO_FATAL_FAILURE(trocaPara(roteiro));
        prompt->caixas.clear();
        ASSERT_NO_FATAL_FAILURE(salvaFechaReabre());
        const QStringList mudancas = visitasQueMudamOArmazem();
        EXPECT_TRUE(mudancas.isEmpty()) << mudancas.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(modificado()) << "nothing typed";
        if (modificado()) {
            ASSERT_NO_FATAL_FAILURE(salvaFechaReabre());
        }
    }
    // Back on the template it started on, the plan holds what it held.
    if (simplificado()) {
        const QStringList mudadas = diferencas(armazemInicial, armazem());
        EXPECT_TRUE(mudadas.isEmpty()) << mudadas.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(mudaPreco(QStringLiteral("15")));
    confereFiguras(Projecoes, esperadas);
    // and so after saving and opening it again
    ASSERT_NO_FATAL_FAILURE(salvaFechaReabre());
    confereFiguras(Projecoes, esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Cadeias, TrocaEmCadeia,
    ::testing::Values(
        Cadeia{"SimplificadoUniversalSimplificado", {"UNIVERSAL", "SIMPLIFICADO"}, false},
        Cadeia{"SimplificadoUniversalSimplificado_Faturamento", {"UNIVERSAL", "SIMPLIFICADO"}, true},
        Cadeia{"SimplificadoEvtecSimplificado", {"EVTEC", "SIMPLIFICADO"}, false},
        Cadeia{"SimplificadoPicSimplificado_Faturamento", {"PIC", "SIMPLIFICADO"}, true},
        Cadeia{"SimplificadoUniversal", {"UNIVERSAL"}, false},
        Cadeia{"SimplificadoPic_Faturamento", {"PIC"}, true},
        Cadeia{
            "SimplificadoUniversalSimplificadoUniversal", {"UNIVERSAL", "SIMPLIFICADO", "UNIVERSAL"}, false},
        Cadeia{"PorTodosOsRoteiros", {"UNIVERSAL", "EVTEC", "PIC", "SIMPLIFICADO", "EVTEC"}, false},
        Cadeia{"PorTodosOsRoteiros_Faturamento",
               {"PIC", "UNIVERSAL", "SIMPLIFICADO", "EVTEC", "SIMPLIFICADO"},
               true}),
    [](const ::testing::TestParamInfo<Cadeia>& i) { return std::string(i.param.nome); });

// What the user is told before the change: a line for each thing of the
// plan the other family drops or computes another way, and only for what
// the plan holds. Each case starts from the template's own store.
TEST_F(Conversao, PerdasDizemSoOQueOPlanoTem)
{
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    const QString mapa = PastaBin() + QStringLiteral("/ConversaoRoteiros.csv");
    const double mes1 = bv::sheet::dateToSerial(QDate(2031, 3, 20)),
                 mes4 = bv::sheet::dateToSerial(QDate(2031, 6, 1));
    struct Caso {
        const char* nome;
        bool doDetalhado;
        std::vector<std::tuple<int, int, double>> celulas;
        const char* linha; // the one line told, or none
    };
    // an investment of 1.000,00 depreciated at 10 % a year
    auto item = [](int r, const std::vector<std::tuple<int, int, double>>& mais = {}) {
        std::vector<std::tuple<int, int, double>> celulas{{r, 3, 1.0}, {r, 4, 1000.0}, {r, 6, 0.1}};
        celulas.insert(celulas.end(), mais.begin(), mais.end());
        return celulas;
    };
    const Caso casos[] = {
        {"modelo detalhado", true, {}, nullptr},
        {"meses diferentes",
         true,
         {{112, 2, 1000}, {112, 3, 2000}},
         "os valores mês a mês do ano I viram a média mensal de cada item"},
        {"meses iguais", true, {{180, 2, 500}, {180, 3, 500}}, nullptr},
        {"transporte",
         true,
         {{134, 2, 150}},
         "a alimentação e o transporte da equipe deixam de ser contados"},
        {"sócios", true, {{150, 2, 3000}}, "a remuneração dos sócios se perde"},
        {"custo fixo 14", true, {{101, 14, 100}}, "os custos fixos 14 a 18 se perdem"},
        {"crédito das despesas", true, {{88, 18, 0.1}}, "os créditos tributários das despesas se perdem"},
        {"compra no mês 4", true, item(3, {{3, 1, mes4}}),
         "os investimentos comprados depois do início do plano passam a ser comprados no início"},
        {"compra no mês 1", true, item(3, {{3, 1, mes1}}), nullptr},
        {"depreciação de 20 %", true, item(4, {{4, 6, 0.2}}),
         "todos os investimentos passam a depreciar 10% ao ano"},
        {"crédito do investimento", true, item(5, {{5, 5, 0.05}}),
         "o crédito de impostos dos investimentos deixa de ser descontado"},
        {"investimento 21", true, item(23), "os investimentos além do 20º e as ampliações se perdem"},
        {"duas unidades de um investimento",
         true,
         {{3, 3, 2.0}, {3, 4, 500.0}, {3, 6, 0.1}},
         "a quantidade e o valor unitário de cada investimento viram um valor só"},
        {"cargo de duas pessoas",
         true,
         {{112, 18, 2.0}, {112, 19, 2000.0}},
         "a quantidade de pessoas e o salário de cada cargo e de cada contrato de terceiros viram o gasto "
         "mensal "
         "do item"},
        {"contrato de duas pessoas",
         true,
         {{140, 18, 2.0}, {140, 19, 500.0}},
         "a quantidade de pessoas e o salário de cada cargo e de cada contrato de terceiros viram o gasto "
         "mensal "
         "do item"},
        {"cargo de uma pessoa", true, {{112, 18, 1.0}, {112, 19, 2000.0}}, nullptr},
        {"quarto insumo",
         true,
         {{259, 2, 0.3}},
         "os insumos de cada produto passam a ser fretes, embalagens e \"Compras ou custos de produção\", "
         "este "
         "com a soma dos demais, sem os nomes dados a eles"},
        {"terceiro insumo", true, {{258, 2, 14.72}}, nullptr},
        {"quarto insumo de um produto fora do plano", true, {{283, 2, 0.3}}, nullptr},
        {"ampliação", true, item(55), "os investimentos além do 20º e as ampliações se perdem"},
        {"imposto sobre o lucro que muda",
         true,
         {{162, 2, 0.15}, {162, 3, 0.2}},
         "o imposto sobre o lucro do ano I passa a valer para todos os anos"},
        {"imposto sobre vendas do produto 2",
         true,
         {{164, 2, 0.06}, {165, 2, 0.08}},
         "o imposto sobre vendas do produto 1 no ano I passa a valer para todos os produtos e anos"},
        {"receita não operacional", true, {{201, 5, 100}}, "as receitas não operacionais se perdem"},
        {"venda a prazo",
         true,
         {{203, 2, 0.5}, {203, 3, 0.5}},
         "os prazos de recebimento e de pagamento se perdem: tudo passa a ser à vista"},
        {"compra a prazo",
         true,
         {{252, 1, 0.5}, {252, 2, 0.5}},
         "os prazos de recebimento e de pagamento se perdem: tudo passa a ser à vista"},
        {"capital de giro", true, {{218, 3, 5000}}, "o capital de giro reservado se perde"},
        {"dois empréstimos", true, {{225, 3, 2}}, "os empréstimos 2 a 5 se perdem"},
        {"correção do empréstimo",
         true,
         {{225, 3, 1}, {228, 9, 0.005}},
         "a correção monetária do empréstimo deixa de ser calculada"},
        {"correção sem empréstimo", true, {{225, 3, 0}, {228, 9, 0.005}}, nullptr},
        {"comissões diferentes",
         true,
         {{239, 4, 0.05}, {240, 4, 0.02}},
         "a comissão do produto 1 passa a valer para todos os produtos"},
        {"comissões iguais, um produto fora do plano",
         true,
         {{239, 4, 0.05}, {240, 4, 0.05}, {241, 4, 0.0}},
         nullptr},
        {"markup",
         true,
         {{240, 5, 0.5}},
         "a margem de lucro (markup) dos produtos de revenda se perde, e com ela a compra das mercadorias"},
        {"crédito sobre compras", true, {{239, 6, 0.1}}, "o crédito de impostos sobre as compras se perde"},
        {"preço que muda",
         true,
         {{239, 9, 10}, {239, 10, 11}},
         "o preço de venda do ano I passa a valer para todos os anos"},
        {"preço de produto fora do plano", true, {{241, 9, 10}, {241, 10, 11}}, nullptr},
        {"cenário das receitas não operacionais",
         true,
         {{384, 3, 1.1}},
         "o item \"Receitas não operacionais\" dos cenários se perde"},
        {"modelo simplificado", false, {}, nullptr},
        {"cenário das comissões",
         false,
         {{149, 2, 0.9}},
         "o item \"Comissões\" dos cenários se perde: no novo roteiro as comissões seguem as receitas"},
        {"cenário das despesas", false, {{143, 2, 0.9}}, nullptr},
    };
    // the templates' own stores
    QString modelos[2];
    for (int f = 0; f < 2; ++f) {
        bv::sheet::Workbook w;
        ASSERT_TRUE(LoadWBook(
            PastaBin() + (f ? QStringLiteral("/Detalhado.bwb") : QStringLiteral("/Simplificado.bwb")), w));
        modelos[f] = TAGsFromDPP(w, QStringLiteral("EntradaDados"));
    }
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        bv::sheet::Workbook ed;
        ed.SetMaxRow(400);
        ed.SetMaxCol(20);
        ed.setTabbedText(1, 1, 1, modelos[caso.doDetalhado]);
        for (const auto& [r, c, v] : caso.celulas)
            ed.SetNumberSRC(1, r, c, v);
        // what the plan loses does not depend on where it goes
        ConversaoRoteiros conversao(mapa, pasta.filePath(QStringLiteral("Modelo.bwb")), QDate(2031, 3, 1), 2);
        QString para;
        ASSERT_TRUE(conversao.ConverteRoteiros(ed.tabbedText(1, 1, 1, 400, 20), para, !caso.doDetalhado));
        EXPECT_EQ(conversao.Perdas(),
                  caso.linha ? QStringList{QString::fromUtf8(caso.linha)} : QStringList());
    }
}

// The change rewrites the plan's file: a plan its user may not write is
// first saved into another file, after a word, and the change goes on there;
// without another file nothing changes, and the file is never written.
TEST_F(TrocaModeloTeste, PlanoSemPermissaoDeGravacaoTrocaNumOutroArquivo)
{
    if (RodouComoUsuarioComum())
        return;
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(QFile::setPermissions(caminho, QFileDevice::ReadOwner));
    ASSERT_TRUE(main->PlanoAbrir(caminho));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();

    prompt->caixas.clear();
    janelas.arquivos.push_back(std::nullopt);
    EXPECT_TRUE(main->PlanoTrocarModelo());
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("não permite gravação")));
    EXPECT_TRUE(janelas.trocasPedidas.isEmpty());
    EXPECT_EQ(main->Plano()->Path(), caminho);

    const QString novo = pasta.filePath(QStringLiteral("Copia.plnx"));
    janelas.arquivos.push_back(novo);
    trocaPara(QStringLiteral("SIMPLIFICADO"));
    EXPECT_EQ(main->Plano()->Path(), novo);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), antes);
    for (const RelatorioErro& e : prompt->erros)
        ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
}

// A plan opened through a symbolic link changes template where the link
// points: the link stays a link, the file it names gets the new template,
// and later saves go on into that file.
TEST_F(TrocaModeloTeste, PlanoAbertoPorLigacaoTrocaNoArquivoApontado)
{
    const qint32 topico = escreveTexto(QStringLiteral("Uma oficina de bicicletas."));
    ASSERT_TRUE(main->PlanoSalvar(true));
    ASSERT_TRUE(main->PlanoFechar());
    const QString atalhos = pasta.filePath(QStringLiteral("atalhos"));
    ASSERT_TRUE(QDir().mkpath(atalhos));
    const QString ligacao = QDir(atalhos).filePath(QStringLiteral("Oficina.plnx"));
    ASSERT_TRUE(QFile::link(caminho, ligacao));
    ASSERT_TRUE(main->PlanoAbrir(ligacao));

    ASSERT_NO_FATAL_FAILURE(trocaPara(QStringLiteral("EVTEC")));
    EXPECT_EQ(main->Plano()->Path(), ligacao);
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
    EXPECT_EQ(QFileInfo(ligacao).symLinkTarget(), caminho);
    EXPECT_FALSE(QFile::exists(caminho + QStringLiteral(".troca")));
    EXPECT_FALSE(QFile::exists(ligacao + QStringLiteral(".troca")));

    escreveTexto(QStringLiteral(" Depois da troca."));
    prompt->caixas.clear();
    ASSERT_TRUE(main->PlanoSalvar(true));
    EXPECT_TRUE(caixas().isEmpty());
    ASSERT_TRUE(main->PlanoFechar());
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
    auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
    EXPECT_EQ(bv::db::asText(bd.scalar(QStringLiteral("select ModNom from Plano"))), QStringLiteral("EVTEC"));
    EXPECT_TRUE(
        bv::db::asText(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"), {topico}))
            .contains(QStringLiteral("Depois da troca.")));
    for (const RelatorioErro& e : prompt->erros)
        ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
}
