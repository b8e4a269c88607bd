/*
 * Tests small model pieces and database start-up: the inconsistency list, the status-bit helpers,
 * the template choice descriptor read from the fixture, and InicializaBanco against a missing,
 * empty, corrupt or valid database file. The LogOn fixture points the program folder at a
 * temporary directory and restores it afterwards. It calls FinalizaBanco first, so no open
 * database carries into the next test. The counter behind criaControle shows whether start-up went
 * as far as creating the interface controller.
 */
#include "BaseTeste.h"
#include "foundation/FonteMensagens.h"
#include "foundation/InicializaBanco.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "model/TInconsistencia.h"
#include "model/TModeloEscolha.h"

#include <QFile>

// Items are numbered from 1 with the newest first, so F1, added first, ends up at position 3.
TEST(TInconsistencia, NewEntriesGoInFront)
{
    TInconsistencia lista;
    EXPECT_EQ(lista.Count(), 0);
    // One checked screen with two findings F1, F2, then its heading.
    lista.AddInconsistencia("Equipe: F1");
    lista.AddInconsistencia("Equipe: F2");
    // The four-argument form sets key and code. The one-argument form leaves key empty and code 0,
    // with ImageIndex 3.
    lista.AddInconsistencia("Equipe Própria", "201", 201, 1);
    ASSERT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista.Item(1)->Key, "201");
    EXPECT_EQ(lista.Item(1)->codigo, 201);
    EXPECT_EQ(lista.Item(2)->Descricao, "Equipe: F2");
    EXPECT_EQ(lista.Item(3)->Descricao, "Equipe: F1");
    EXPECT_EQ(lista.Item(3)->Key, "");
    EXPECT_EQ(lista.Item(3)->codigo, 0);
    EXPECT_EQ(lista.Item(3)->ImageIndex, 3);
    // An index outside 1..Count throws ErroNumerado, and the count stays as it was.
    EXPECT_THROW(lista.Item(0), ErroNumerado);
    EXPECT_THROW(lista.Item(4), ErroNumerado);
    EXPECT_EQ(lista.Count(), 3);
    TItemInconsistencia direto;
    // A default-built item has ImageIndex 1, unlike the 3 given by the one-argument add.
    EXPECT_EQ(direto.ImageIndex, 1);
    EXPECT_EQ(direto.Key, "");
}

namespace {
// This minimal type offers only Status and setStatus, which are what the status helpers call.
struct ComStatus {
    StatusObjeto s;
    StatusObjeto Status() const { return s; }
    void setStatus(StatusObjeto v) { s = v; }
};
} // namespace

TEST(StatusBits, SetTestAndDefine)
{
    using enum StatusBits;
    ComStatus o{Gravado};
    // Turning on a bit that is already on leaves the value unchanged.
    LigaStatus(o, Alterado);
    EXPECT_EQ(o.s, Gravado | Alterado);
    LigaStatus(o, Alterado);
    EXPECT_EQ(o.s, Gravado | Alterado);
    ComStatus q{Alterado};
    // TestaStatus is true when any of the given bits is set: Alterado matches Novo|Alterado but
    // not Novo|Gravado.
    EXPECT_TRUE(TestaStatus(q, Novo | Alterado));
    EXPECT_FALSE(TestaStatus(q, Novo | Gravado));
    ComStatus r{Novo | Alterado};
    // DefineStatus replaces all the bits; it doesn't add to them.
    DefineStatus(r, Gravado);
    EXPECT_EQ(r.s, Gravado);
}

TEST_F(BaseModelo, TemplateChoiceDescriptor)
{
    TModeloEscolha e;
    // From the fixture: Periodo comes from MaxAnos 4, the default product count from ModMaxpro 10,
    // and the workbook topic from ModTopPla 30.
    e.load(bd, "TESTE");
    EXPECT_EQ(e.Nome, "TESTE");
    EXPECT_EQ(e.QtDProdutoDefault, 10);
    EXPECT_EQ(e.Periodo, 4);
    EXPECT_EQ(e.TopicoPlanilha, 30);
    EXPECT_EQ(e.Planilha, "Teste.bwb");
    EXPECT_EQ(e.Icone, "icone.png");
    EXPECT_EQ(e.DescricaoResumida, "Resumo de TESTE");
    TModeloEscolha sem;
    // SEMMAX has no MaxAnos row, and its descriptor stays unloaded, with an empty Nome.
    sem.load(bd, "SEMMAX");
    EXPECT_EQ(sem.Nome, "");
    TModeloEscolha nulo;
    // A NULL description loads as empty text, and the rest of the row still loads.
    nulo.load(bd, "SIMPLES"); // ModDsc Null
    EXPECT_EQ(nulo.Nome, "SIMPLES");
    EXPECT_EQ(nulo.Descricao, "");
    TModeloEscolha hostil;
    // The quotes are taken as part of the name, so nothing matches, nothing loads and no error is
    // reported.
    hostil.load(bd, "X' OR '1'='1");
    EXPECT_EQ(hostil.Nome, "");
    EXPECT_TRUE(avisos().isEmpty());
}

namespace {
class LogOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programa.isValid());
        // The database is expected in the program folder's Bin subfolder.
        QDir(programa.path()).mkpath("Bin");
        arquivo = programa.filePath("Bin/BraventoX.mdb");
        // The current program folder is saved so TearDown can put it back.
        anterior = PastaPrograma();
        DefinePastaPrograma(programa.path());
    }
    void TearDown() override
    {
        // The database is closed before the folder is restored, while the temporary files still
        // exist.
        FinalizaBanco();
        DefinePastaPrograma(anterior);
    }
    QString anterior;
    QTemporaryDir programa;
    QString arquivo;
    PromptInstalado prompt;
    int controles = 0;
    // Each call counts one creation of the interface controller.
    std::function<void()> criaControle = [this] { ++controles; };
};
} // namespace

TEST_F(LogOn, MissingOrEmptyDatabaseIsNotFound)
{
    // The first pass has no file; the second creates a zero-byte file. Both must give the same
    // not-found box.
    for (bool vazio : {false, true}) {
        prompt->caixas.clear();
        controles = 0;
        if (vazio) {
            // Opening for writing creates the empty file, which is closed at the end of the scope.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_FALSE(InicializaBanco(criaControle));
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto,
                  "Banco de Dados do Bravento não foi encontrado. A execução do Bravento não será possível.");
        EXPECT_EQ(prompt->caixas[0].titulo, "Atenção");
        EXPECT_EQ(prompt->caixas[0].icone, Icone::Critico);
        EXPECT_EQ(controles, 1); // the interface controller is still created
    }
}

TEST_F(LogOn, CorruptDatabaseCannotInitialise)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 0x7f, which don't form a database.
    f.write(QByteArray(8192, '\x7f'));
    f.close();
    EXPECT_FALSE(InicializaBanco(criaControle));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(
        prompt->caixas[0].texto,
        "Não foi possível inicializar o Bravento, Favor entrar em contado com seu fornecedor. \n ERRO 3343");
    // After this failure, no controller was created, no message source is set and no database is
    // left open.
    EXPECT_EQ(controles, 0);
    EXPECT_EQ(FonteMensagens(), nullptr);
    EXPECT_FALSE(BancoModelos().isOpen());
}

TEST_F(LogOn, OpensTheTemplateDatabaseAndServesMessages)
{
    // The fixture is built at the path start-up expects, and closed so InicializaBanco can open it
    // itself.
    CriaBancoTeste(arquivo).close();
    EXPECT_TRUE(InicializaBanco(criaControle));
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_EQ(controles, 1);
    ASSERT_NE(FonteMensagens(), nullptr);
    const auto m = FonteMensagens()->busca(1, 2);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->texto, "Usado antes de carregar.");
    EXPECT_EQ(m->ajuda, "Ajuda");
    // An unknown message number gives an empty optional, not an error.
    EXPECT_FALSE(FonteMensagens()->busca(1, 9999).has_value());
    // Read-only: the database cannot be written through the kept handle.
    EXPECT_THROW(BancoModelos().execute("DELETE FROM Msgerro"), bv::db::Error);
    FinalizaBanco();
    // FinalizaBanco also clears the message source.
    EXPECT_EQ(FonteMensagens(), nullptr);
}

TEST_F(LogOn, ReportsDescribeTheEngineLastError)
{
    CriaBancoTeste(arquivo).close();
    ASSERT_TRUE(InicializaBanco(criaControle));
    try {
        BancoModelos().openTable("Inexistente");
    } catch (const bv::db::Error& e) {
        // Given the engine's error number, the recorded notice number embeds module, method and
        // that number (3011 here). The original message names the missing table.
        TrataErro(e.number(), "Teste", "Abre");
    }
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].mensagemOriginal.contains("Inexistente"))
        << prompt->erros[0].mensagemOriginal.toStdString();
    EXPECT_EQ(prompt->erros[0].numeroAvisoOriginal, "Bravento.Teste.Abre.0.3011");
}
