/*
 * Tests TModelo, the record of one template read from the template database: its row columns, its
 * properties looked up by name, and the notices reported when the row is missing or property names
 * repeat. Each test loads its own TModelo, through BaseModelo's dao or through a TDAOBravento
 * opened on a changed copy of the database.
 */
#include "BaseTeste.h"
#include "model/TModelo.h"

TEST_F(BaseModelo, TemplateReadsItsRowAndProperties)
{
    TModelo m;
    // The row is found without regard to case, but Nome and Key keep the name as passed, so
    // lowercase teste gives testeM..
    ASSERT_TRUE(m.load(dao.get(), "teste"));
    EXPECT_EQ(m.Nome(), "teste");
    EXPECT_EQ(m.Key(), "testeM.");
    EXPECT_EQ(m.DescricaoResumida(), "Resumo de TESTE");
    EXPECT_EQ(m.CodigoTopicoPlanilha(), 30);
    EXPECT_EQ(m.EntradaDadosPasta(), 5);
    EXPECT_EQ(m.Planilha(), "Teste.bwb");
    EXPECT_EQ(m.ClasseActivex(), "AddUni_clsEntDadProxy");
    EXPECT_EQ(m.NumeroMaximoProdutos(), 10);
    EXPECT_TRUE(m.Sistema());
    // Property names match without case, and an unknown name answers an invalid QVariant.
    EXPECT_EQ(m.Propriedades("maxanos").toInt(), 4);
    EXPECT_FALSE(m.Propriedades("Nada").isValid());
    EXPECT_EQ(m.Descricao(), "  Descrição"); // leading blanks kept
    EXPECT_EQ(m.Figura().toString(), "icone.png");
    EXPECT_NE(m.TopicoModelo(), nullptr);
    EXPECT_TRUE(avisos().isEmpty());
}

TEST_F(BaseModelo, BlankDescriptionIsEmpty)
{
    TModelo m;
    ASSERT_TRUE(m.load(dao.get(), "SEMMAX"));
    EXPECT_EQ(m.Descricao(), "");
    TModelo s;
    ASSERT_TRUE(s.load(dao.get(), "SIMPLES"));
    EXPECT_EQ(s.Descricao(), "");
}

TEST_F(BaseModelo, MissingTemplateReportsPositionAndThenMisuse)
{
    TModelo m;
    // After the Posiciona notice of the failed load, each getter reports its own misuse notice.
    EXPECT_FALSE(m.load(dao.get(), "NENHUM"));
    EXPECT_EQ(m.Nome(), "");
    EXPECT_EQ(m.Itens(), nullptr);
    EXPECT_EQ(avisos(), QStringList({"Bravento.TModelo.Posiciona.1.1", "Bravento.TModelo.GetNom.1.2",
                                     "Bravento.TModelo.GetItens.1.2"}));
}

TEST_F(BaseModelo, DuplicatePropertyNamesFailTheLoad)
{
    QTemporaryDir d;
    const QString arq = d.filePath("dup.mdb");
    {
        auto b = CriaBancoTeste(arq);
        b.close();
        auto w = bv::db::Database::open(arq, bv::db::OpenMode::Exclusive);
        // Recreate the property table without the key so that names may repeat.
        w.executeScript(
            "DROP TABLE ModeloPropriedade; CREATE TABLE ModeloPropriedade (ModNom TEXT, PrpNom TEXT,"
            " PrpVal);");
        // Two names differing only in case are taken as duplicates, so the load fails with
        // LoadProp.
        w.execute("INSERT INTO ModeloPropriedade VALUES ('TESTE', 'MaxAnos', 4)");
        w.execute("INSERT INTO ModeloPropriedade VALUES ('TESTE', 'MAXANOS', 3)");
    }
    TDAOBravento outro;
    outro.load(bv::db::Database::open(arq, bv::db::OpenMode::ReadOnly));
    TModelo m;
    EXPECT_FALSE(m.load(&outro, "TESTE"));
    EXPECT_EQ(avisos(), QStringList({"Bravento.TModelo.LoadProp.0.457"}));
}
