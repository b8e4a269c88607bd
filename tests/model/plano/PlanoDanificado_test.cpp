// Damaged plan files: a file that fails SQLite's integrity check, and values
// that no plan holds (planning period, product count, the plan key of the
// stored topics and notes), are refused with a message before anything is
// read into the program or written over; sound limits still open.
#include "ApoioPlano.h"
#include "ArquivoDanificado.h"
#include "model/TDAOBravento.h"

#include <QFile>

namespace {

class PlanoDanificado : public PlanoTeste {
protected:
    void SetUp() override
    {
        PlanoTeste::SetUp();
        bdModelo = bv::db::Database::open(QStringLiteral(BV_PROGRAM_DIR "/Bin/BraventoX.mdb"),
                                          bv::db::OpenMode::ReadOnly);
        dao = std::make_unique<TDAOBravento>();
        dao->load(bdModelo);
    }

    // A UNIVERSAL plan (at most 10 products) with two stored topics.
    QString planoUniversal(const QString& nome)
    {
        TPropriedadesPlano p;
        p.modelo = QStringLiteral("UNIVERSAL");
        p.dataInicioPlano = QDate(2031, 3, 1);
        p.qtdProdutos = 2;
        p.periodo = 2;
        const QString caminho = criaPlano(nome, &p);
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        for (int codigo : {1, 2})
            bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', ?, "
                                      "1, 'texto')"),
                       {codigo});
        return caminho;
    }

    bool carrega(const QString& caminho)
    {
        TPlano plano;
        plano.setBDPlano(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
        return plano.load(dao.get());
    }

    bv::db::Database bdModelo;
    std::unique_ptr<TDAOBravento> dao;
};

// The key column without its NOT NULL, so that a row can lose its key.
const char* const ChaveSemNotNull = R"SQL(
create table Copia as select * from Informacao;
drop table Informacao;
create table Informacao (PlnSig TEXT COLLATE NOCASE, TopCod INTEGER NOT NULL, InfSta INTEGER NOT NULL DEFAULT 2,
  InfTopTit TEXT, infval TEXT, CONSTRAINT PrimaryKey PRIMARY KEY (PlnSig, TopCod));
insert into Informacao select * from Copia;
drop table Copia;
update Informacao set PlnSig = null;
)SQL";

} // namespace

TEST_F(PlanoDanificado, ValoresQueNenhumPlanoTemSaoRecusadosComMensagem)
{
    struct Caso {
        const char* alteracao; // SQL script
        const char* trecho;    // of the message, "" when the plan opens
    };
    const Caso casos[] = {
        {"update Plano set PlnQtdPro = -1", "produtos/serviços gravada neste plano (-1) não está entre 1 e 10"},
        {"update Plano set PlnQtdPro = 0", "(0) não está entre 1 e 10"},
        {"update Plano set PlnQtdPro = 11", "(11) não está entre 1 e 10"},
        {"update Plano set PlnQtdPro = 1000", "(1000) não está entre 1 e 10"},
        {"update Plano set PlnPeriodo = -1", "período de planejamento gravado neste plano (-1)"},
        {"update Plano set PlnPeriodo = 99", "período de planejamento gravado neste plano (99)"},
        {"update Informacao set PlnSig = 'OUTRA'", "não trazem a identificação do plano"},
        {ChaveSemNotNull, "não trazem a identificação do plano"},
        {"update Anotacao set PlnSig = 'OUTRA'", "não trazem a identificação do plano"},
        // The limits themselves, and a row of another key beside the plan's.
        {"update Plano set PlnQtdPro = 1, PlnPeriodo = 0", ""},
        {"update Plano set PlnQtdPro = 10, PlnPeriodo = 4", ""},
        {"update Informacao set PlnSig = 'OUTRA' where TopCod = 2", ""},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alteracao);
        const QString caminho = planoUniversal(QStringLiteral("Plano%1").arg(++n));
        bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive).executeScript(QString::fromUtf8(c.alteracao));
        const QByteArray antes = BytesArquivo(caminho);
        prompt->caixas.clear();
        const bool abriu = carrega(caminho);
        const QString trecho = QString::fromUtf8(c.trecho);
        EXPECT_EQ(abriu, trecho.isEmpty());
        if (trecho.isEmpty()) {
            EXPECT_TRUE(prompt->caixas.isEmpty());
            continue;
        }
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_TRUE(prompt->caixas[0].texto.contains(trecho)) << prompt->caixas[0].texto.toStdString();
        EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("danificado")));
        EXPECT_EQ(prompt->caixas[0].icone, Icone::Critico);
        EXPECT_EQ(BytesArquivo(caminho), antes);
    }
}

// A page of the stored topics' key index destroyed: nothing that loading
// reads touches it, yet the plan is refused before it could be saved over.
TEST_F(PlanoDanificado, ArquivoQueFalhaNaVerificacaoDeIntegridadeERecusado)
{
    const QString caminho = planoUniversal(QStringLiteral("Corrompido"));
    qint64 pagina = 0, tamanho = 0;
    {
        auto bd = leitura(caminho);
        pagina = bv::db::asLong(bd.scalar(QStringLiteral(
            "select rootpage from sqlite_master where type = 'index' and tbl_name = 'Informacao'")));
        tamanho = bv::db::asLong(bd.scalar(QStringLiteral("pragma page_size")));
    }
    ASSERT_GT(pagina, 1);
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((pagina - 1) * tamanho);
        f.write(QByteArray(tamanho, '\0'));
    }
    const QByteArray antes = BytesArquivo(caminho);
    prompt->caixas.clear();
    EXPECT_FALSE(carrega(caminho));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("verificação de integridade")));
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("danificado")));
    EXPECT_EQ(BytesArquivo(caminho), antes);
}

// The stored topics' key index lost a row: every page and tree is sound, but
// a seek for that topic finds nothing, and the plan would open without its
// text and write a second row for it. The plan is refused as damaged.
TEST_F(PlanoDanificado, IndiceQuePerdeuUmaLinhaERecusado)
{
    const QString caminho = planoUniversal(QStringLiteral("IndiceIncompleto"));
    ASSERT_TRUE(TiraLinhasDoIndice(caminho, QStringLiteral("sqlite_autoindex_Informacao_1"),
                                   QStringLiteral("delete from Informacao where TopCod = 2")));
    {
        auto bd = leitura(caminho);
        ASSERT_EQ(bv::db::asLong(bd.scalar(QStringLiteral("select count(*) from Informacao not indexed"))),
                  2);
        ASSERT_TRUE(bv::db::isNull(bd.scalar(
            QStringLiteral("select TopCod from Informacao where PlnSig = 'SIGLA' and TopCod = 2"))));
    }
    const QByteArray antes = BytesArquivo(caminho);
    prompt->caixas.clear();
    EXPECT_FALSE(carrega(caminho));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("verificação de integridade")));
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("danificado")));
    EXPECT_EQ(BytesArquivo(caminho), antes);
}
