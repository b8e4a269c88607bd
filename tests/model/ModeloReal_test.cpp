// The template database that the build makes (Bin/BraventoX.mdb) and the
// generator's refusal of broken sources.
#include "PromptRoteirizado.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TModeloEscolha.h"
#include "model/TParametro.h"
#include "model/TTopico.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These are the four templates the built database has to hold.
const char* const Modelos[] = {"SIMPLIFICADO", "UNIVERSAL", "EVTEC", "PIC"};

class ModeloReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opens the built database in the program folder read-only, so the tests can't change the
        // shipped file.
        bd = bv::db::Database::open(QStringLiteral(BV_PROGRAM_DIR "/Bin/BraventoX.mdb"),
                                    bv::db::OpenMode::ReadOnly);
        // Each test loads the data-access object once, from that file.
        dao.load(bd);
    }
    QStringList avisos() const
    {
        QStringList a;
        // This collects only raised errors, as the notice numbers that failure messages print.
        for (const auto& r : prompt->erros)
            a << r.numeroAvisoOriginal;
        return a;
    }
    PromptInstalado prompt;
    bv::db::Database bd;
    TDAOBravento dao;
};

} // namespace

TEST_F(ModeloReal, EveryTemplateLoadsWithItsWholeOutline)
{
    for (const char* nome : Modelos) {
        SCOPED_TRACE(nome);
        // Loading has to succeed before ModeloAtual is read.
        ASSERT_TRUE(dao.Carrega_Modelo(nome));
        auto m = dao.ModeloAtual();
        ColecaoItens* itens = m->Itens();
        ASSERT_NE(itens, nullptr);
        // A real outline holds more than 30 items; anything less means the outline was cut short.
        EXPECT_GT(itens->Count(), 30);
        ASSERT_NE(dao.Topicos(), nullptr);
        ASSERT_NE(dao.Parametros(), nullptr);
        auto planilha = m->TopicoPlanilha();
        ASSERT_NE(planilha, nullptr);
        EXPECT_EQ(planilha->Topico()->Classe(), ClasseTopico::Planilha);
        // The workbook topic's folder is 1 in every template.
        EXPECT_EQ(planilha->Pasta().toInt(), 1);
        EXPECT_EQ(m->NumeroMaximoProdutos(), 10);
        EXPECT_EQ(m->Propriedades("MaxAnos").toInt(), 4);
        // The workbook topic is the first spreadsheet topic; the data-entry
        // topics stand together right before its heading.
        long posicao = 0;
        // Item positions count from 1. Ordem has to equal the position, so the stored order has no
        // gaps.
        for (long p = 1; p <= itens->Count(); ++p) {
            auto i = itens->Item(p);
            EXPECT_EQ(i->Ordem(), p);
            if (i->Nivel() > 1) {
                EXPECT_NE(i->Pai(), nullptr) << i->codigo();
            }
            // An item's minimum product is never below its parent's; top-level items only need to
            // be at least 0.
            EXPECT_GE(i->MinimoProduto(), i->Nivel() > 1 ? i->Pai()->MinimoProduto() : 0);
            // Keeps the position of the first spreadsheet-class item.
            if (i->Topico()->Classe() == ClasseTopico::Planilha && posicao == 0)
                posicao = p;
        }
        EXPECT_EQ(posicao, planilha->Ordem());
        // Two places before the workbook topic is a data-entry topic; just before it is the
        // heading, which isn't one.
        EXPECT_EQ(itens->Item(posicao - 2)->Topico()->Classe(), ClasseTopico::EntradaDados);
        EXPECT_NE(itens->Item(posicao - 1)->Topico()->Classe(), ClasseTopico::EntradaDados);
        // Items are also looked up by key, such as "115T.", and that topic has to have children.
        EXPECT_TRUE(itens->Item("115T.")->Descendentes()->Count() > 0);
        // Guidance and example texts are RTF.
        EXPECT_TRUE(itens->Item("10T.")->Orientacao().startsWith("{\\rtf1"));
        EXPECT_TRUE(itens->Item("10T.")->Exemplo().startsWith("{\\rtf1"));
        // Constant parameters of the workbook topic: one cell each.
        ColecaoTopicoParametros* entrada = planilha->Topico()->Entrada();
        ASSERT_NE(entrada, nullptr);
        // Each constant parameter is looked up by its key with the "PR." suffix, and holds exactly
        // one cell.
        for (const char* par : {"ConDatIniPR.", "ConNomEmpPR.", "ConDatImpPR."}) {
            ASSERT_TRUE(entrada->Existe(par)) << par;
            EXPECT_TRUE(entrada->Item(par)->Constante());
            ASSERT_NE(entrada->Item(par)->Celulas(), nullptr);
            EXPECT_EQ(entrada->Item(par)->Celulas()->size(), 1);
        }
        EXPECT_NE(dao.EntradasDeDados(), nullptr);
    }
    // Joining the notice numbers prints every unexpected error in one failure message.
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join(',').toStdString();
}

TEST_F(ModeloReal, ChoiceDescriptorsOfTheFourTemplates)
{
    for (const char* nome : Modelos) {
        TModeloEscolha e;
        e.load(bd, nome);
        EXPECT_EQ(e.Nome, nome);
        EXPECT_EQ(e.Periodo, 4);
        // In every template the workbook topic is 300 and Periodo is 4.
        EXPECT_EQ(e.TopicoPlanilha, 300);
        // SIMPLIFICADO uses Simplificado.bwb, and the other three use Detalhado.bwb.
        EXPECT_EQ(e.Planilha, QString(nome) == "SIMPLIFICADO" ? "Simplificado.bwb" : "Detalhado.bwb");
        EXPECT_TRUE(e.Descricao.startsWith("{\\rtf1"));
        EXPECT_FALSE(e.DescricaoResumida.isEmpty());
    }
}

TEST_F(ModeloReal, MessageTableHoldsTheProgramMessages)
{
    // Each of these type-1 message numbers has to have a non-empty text.
    for (int n : {1, 2, 7, 8, 100, 101, 102, 103, 104, 105, 106, 214}) {
        const QVariant texto =
            bd.scalar("SELECT MsgDes FROM Msgerro WHERE MsgErrTip = 1 AND MsgErrNum = ?", {n});
        // asText turns the scalar into text; a missing row gives empty text, so the check fails.
        EXPECT_FALSE(bv::db::asText(texto).isEmpty()) << n;
    }
}

namespace {

// Runs the generator on a copy of the sources changed by `muda`; answers
// the exit code and the error text.
std::pair<int, QString> geraCom(const std::function<void(QDir)>& muda)
{
    // Each call gets its own temporary folder, removed on return, so the cases don't see each
    // other's edits.
    QTemporaryDir tmp;
    const QString origem = QStringLiteral(BV_SOURCE_DIR "/data/modelo");
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // Subfolders such as textos/ keep their relative paths under fontes/.
        const QString destino = tmp.filePath("fontes/" + QDir(origem).relativeFilePath(f));
        QDir().mkpath(QFileInfo(destino).path());
        QFile::copy(f, destino);
    }
    // The change is applied to the copy, never to the source tree.
    muda(QDir(tmp.filePath("fontes")));
    QProcess p;
    // Runs the copied generator script with the configured Python interpreter, writing into
    // saida/.
    p.start(QStringLiteral(BV_PYTHON),
            {tmp.filePath("fontes/gerar_modelo.py"), "--fontes", tmp.filePath("fontes"), "--saida",
             tmp.filePath("saida/BraventoX.mdb")});
    // Waits at most 60 seconds for the generator to finish.
    p.waitForFinished(60000);
    const bool gerou = QFile::exists(tmp.filePath("saida/BraventoX.mdb"));
    const int rc = p.exitCode();
    // A nonzero exit that still wrote the database becomes -1. For example, exit 1 with an output
    // file gives -1, so the rc == 1 check fails unless the refusal also left no output.
    return {rc != 0 && gerou ? -1 : rc, QString::fromUtf8(p.readAllStandardError())};
}

// Replaces text in one copied source file, in UTF-8.
void troca(const QDir& d, const QString& arquivo, const QString& de, const QString& para)
{
    QFile f(d.filePath(arquivo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(f.readAll());
    f.close();
    // The text has to be present first, so a case whose text no longer appears fails instead of
    // running on unchanged sources.
    ASSERT_TRUE(texto.contains(de)) << de.toStdString();
    // Every occurrence is replaced, not only the first.
    texto.replace(de, para);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

} // namespace

TEST(GeradorModelo, SourcesAsShippedBuild)
{
    // An unchanged copy has to generate and exit with 0.
    const auto [rc, erro] = geraCom([](QDir) {});
    EXPECT_EQ(rc, 0) << erro.toStdString();
}

TEST(GeradorModelo, BrokenSourcesFailNamingTheRow)
{
    struct Caso {
        const char* nome;
        QString arquivo, de, para, mensagem;
    };
    const Caso casos[] = {
        {"lacuna na ordem", "sumario-universal.csv", "\n14;;5;10;2;0;Objetivos e Metas;T0014;0;\n", "\n",
         "sumario-universal.csv:7: TmdOrd 6 do tópico 20 fora de sequência"},
        {"pai ausente", "sumario-pic.csv", "\n11;;2;10;2;", "\n11;;2;999;2;", "sumario-pic.csv:4: o pai 999"},
        {"chave desconhecida", "topicos.csv", ";E;DIRETORIA", ";E;DIRETORX",
         "chave de entrada de dados 'DIRETORX'"},
        {"chave de outra família", "sumario-simplificado.csv", "\n204;;", "\n203;;",
         "não é conhecida pela família simplificada"},
        {"nível que salta", "sumario-evtec.csv", "\n130;;2;10;2;", "\n130;;2;10;3;",
         "sumario-evtec.csv:4: nível 3"},
        {"célula compartilhada", "topicoparametro.csv", "ConDatImp;0;B5", "ConDatImp;0;B4",
         "a célula B4 já é usada"},
        // Help texts: every topic of every outline has guidance and an example,
        // each filed under the right code, in markup the panes can show.
        {"tópico sem exemplo", "textos/exemplo/pic.md", "## 167 Impactos Sociais e Ambientais",
         "## 999 Impactos Sociais e Ambientais", "o tópico 999 não está no sumário do modelo PIC"},
        {"exemplo ausente", "textos/exemplo/evtec.md", "## 147 Parecer Conclusivo", "<!-- 147 -->",
         "o tópico 147 (Parecer Conclusivo) do modelo EVTEC não tem exemplo"},
        {"orientação no código errado", "textos/orientacao/04-mercado.md", "## 43 Concorrentes",
         "## 43 Fornecedores", "o título 'Fornecedores' (texto de orientação) não é o do tópico 43"},
        {"link que o painel não mostra", "textos/orientacao/01-apresentacao.md",
         "Escreva-o por último, quando", "Veja [o guia](https://exemplo.invalid). Escreva-o por último, quando",
         "links de Markdown não são mostrados no painel"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The lambda captures the case by reference, and the case outlives the geraCom call.
        const auto [rc, erro] = geraCom([&](QDir d) { troca(d, c.arquivo, c.de, c.para); });
        // Only exactly 1 passes: 0 means the generator accepted the broken source, and -1 means it
        // reported the error but still wrote a database.
        EXPECT_EQ(rc, 1) << erro.toStdString();
        EXPECT_TRUE(erro.contains(c.mensagem)) << erro.toStdString();
    }
}
