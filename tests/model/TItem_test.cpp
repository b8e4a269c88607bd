/*
 * Tests TItem, the entries of a template's outline and of a plan, against the database loaded by
 * BaseModelo. ItemTeste loads the TESTE template for each test and keeps its Itens collection, and
 * item() looks an entry up by the key ChaveTopico builds from a topic code. The tests cover
 * outline order, parent, child, ancestor and root relations, the template row columns, guidance
 * and example texts, and the notices reported on misuse. They also load a plan item from an
 * Informacao table in a temporary database. Two tests edit a copy of the database to store NULLs
 * or odd kind letters, then load it through a separate TDAOBravento.
 */
#include "BaseTeste.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TTopico.h"

namespace {

// Turns a collection into its codes as strings for list comparison; a null collection gives an
// empty list, so null and empty results compare alike.
QStringList codigos(ColecaoItens* c)
{
    QStringList l;
    if (c)
        for (const auto& i : *c)
            l << QString::number(i->codigo());
    return l;
}

class ItemTeste : public BaseModelo {
protected:
    void SetUp() override
    {
        BaseModelo::SetUp();
        // An ASSERT in SetUp stops the test when the template fails to load, before itens is used.
        ASSERT_TRUE(dao->Carrega_Modelo("TESTE"));
        modelo = dao->ModeloAtual();
        itens = modelo->Itens();
        ASSERT_NE(itens, nullptr);
    }
    // ChaveTopico(1) is 1T., the key form the collection is indexed by.
    std::shared_ptr<TItem> item(int cod) { return itens->Item(TDAOBravento::ChaveTopico(cod)); }
    std::shared_ptr<TModelo> modelo;
    ColecaoItens* itens = nullptr;
};

} // namespace

TEST_F(ItemTeste, OutlineIsInOrderAndKeyedByTopicCode)
{
    EXPECT_EQ(codigos(itens), QStringList({"1", "2", "3", "4", "5", "30"}));
    EXPECT_EQ(itens->Chave(1), "1T.");
    EXPECT_EQ(modelo->Itens(), itens); // served from the cache
    // NumeroTopicos agrees with the six outline entries listed above.
    EXPECT_EQ(modelo->NumeroTopicos(), 6);
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join(',').toStdString();
}

TEST_F(ItemTeste, TreeRelationsFollowOrderAndLevel)
{
    struct Caso {
        int cod;
        QStringList descendentes, ascendentes;
        int raiz;
    };
    // Topic 1 spans 2, 3 and 4, while 5 has no ancestor and is its own root; ancestors are listed
    // nearest first, so 3 gives 2 then 1.
    const Caso casos[] = {
        {1, {"2", "3", "4"}, {}, 1}, {2, {"3"}, {"1"}, 1}, {3, {}, {"2", "1"}, 1},
        {4, {}, {"1"}, 1},           {5, {}, {}, 5},
    };
    for (const Caso& c : casos) {
        auto i = item(c.cod);
        EXPECT_EQ(codigos(i->Descendentes()), c.descendentes) << c.cod;
        EXPECT_EQ(codigos(i->Ascendentes()), c.ascendentes) << c.cod;
        ASSERT_NE(i->Raiz(), nullptr);
        EXPECT_EQ(i->Raiz()->codigo(), c.raiz) << c.cod;
    }
    // Filhos holds only direct children: 3 sits under 2, so topic 1's children are 2 and 4.
    EXPECT_EQ(codigos(item(1)->Filhos()), QStringList({"2", "4"}));
    // A top-level item answers a null parent without a notice, as the empty avisos check below
    // shows.
    EXPECT_EQ(item(1)->Pai(), nullptr);
    EXPECT_EQ(item(3)->Pai()->codigo(), 2);
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join(',').toStdString();
}

TEST_F(ItemTeste, ColumnsOfTheTemplateRow)
{
    auto a = item(1);
    EXPECT_EQ(a->Tipo(), "P");
    EXPECT_EQ(a->Ordem(), 1);
    EXPECT_EQ(a->Nivel(), 1);
    EXPECT_EQ(a->Titulo(), "Título 1");
    EXPECT_EQ(a->ContextID(), "T1");
    EXPECT_EQ(a->TipoItem(), "M");
    // An outline item's key is its topic key, and a template item's TimeStamp is empty.
    EXPECT_EQ(a->Key(), "1T.");
    EXPECT_EQ(a->TimeStamp(), "");
    EXPECT_EQ(a->Topico()->Classe(), ClasseTopico::Texto);
    EXPECT_EQ(a->Modelo(), modelo);
    EXPECT_EQ(item(30)->Pasta().toInt(), 1);
    EXPECT_EQ(item(5)->MinimoProduto(), -1);
    // Topic 30, whose Pasta is 1, is the template's spreadsheet topic.
    EXPECT_EQ(modelo->TopicoPlanilha(), item(30));
}

TEST_F(ItemTeste, GuidanceAndExampleTexts)
{
    EXPECT_EQ(item(1)->Orientacao(), "{\\rtf1 Orientação}");
    EXPECT_EQ(item(1)->Exemplo(), "{\\rtf1 Exemplo}");
    EXPECT_EQ(item(1)->Orientacao(), "{\\rtf1 Orientação}"); // from the remembered row
    // Absent numbers: empty, no report.
    EXPECT_EQ(item(2)->Orientacao(), "");
    EXPECT_EQ(item(2)->Exemplo(), "");
    EXPECT_TRUE(avisos().isEmpty());
    // A number without a row: reported on each call.
    EXPECT_EQ(item(3)->Orientacao(), "");
    EXPECT_EQ(item(3)->Orientacao(), "");
    EXPECT_EQ(item(3)->Exemplo(), "");
    // Orientacao reports CarOri on both calls because nothing is remembered when the row is
    // missing, and Exemplo reports its own CarExe.
    EXPECT_EQ(avisos(), QStringList({"Bravento.TItem.CarOri.1.1", "Bravento.TItem.CarOri.1.1",
                                     "Bravento.TItem.CarExe.1.1"}));
}

TEST_F(ItemTeste, UnloadedItemReportsMisuse)
{
    // A default TItem has no row: codigo answers 0 silently, Titulo, Nivel and Exemplo report
    // misuse, and Orientacao stays silent, so there are three notices.
    TItem novo;
    EXPECT_EQ(novo.codigo(), 0);
    EXPECT_EQ(novo.Titulo(), "");
    EXPECT_EQ(novo.Nivel(), 0);
    EXPECT_EQ(novo.Orientacao(), ""); // silently
    EXPECT_EQ(novo.Exemplo(), "");
    EXPECT_EQ(avisos(), QStringList({"Bravento.TItem.GetTit.1.2", "Bravento.TItem.GetNivel.1.2",
                                     "Bravento.TItem.GetExe.1.2"}));
}

TEST_F(ItemTeste, PlanMembersOnTemplateItemReportWrongKind)
{
    auto a = item(1);
    // Valor and SetTitulo belong to plan items; on a template item each reports a .1.8 notice, and
    // the title stays unchanged.
    EXPECT_EQ(a->Valor(), QVariant());
    a->SetTitulo("outro");
    EXPECT_EQ(a->Titulo(), "Título 1");
    EXPECT_EQ(avisos(), QStringList({"Bravento.TItem.GetValor.1.8", "Bravento.TItem.LetTit.1.8"}));
}

TEST_F(ItemTeste, MissingParentIsReportedAndNotCached)
{
    ASSERT_TRUE(dao->Carrega_Modelo("QUEBRADO"));
    auto m = dao->ModeloAtual();
    ASSERT_NE(m->Itens(), nullptr);
    auto filho = m->Itens()->Item("2T.");
    // Drops the loading notices so that only those from Pai are counted.
    limpaAvisos();
    EXPECT_EQ(filho->Pai(), nullptr);
    EXPECT_EQ(filho->Pai(), nullptr); // tried again
    // Each call reports CarPai again, since a failed parent look-up is not remembered.
    EXPECT_EQ(avisos(), QStringList({"Bravento.TItem.CarPai.1.7", "Bravento.TItem.CarPai.1.7"}));
}

TEST_F(ItemTeste, TopicMissingFromTheCacheFailsSilently)
{
    TItem x;
    // A code absent from the topic cache fails the load with no notice and leaves the item
    // unloaded.
    EXPECT_FALSE(x.load(dao.get(), 999, "M", modelo));
    EXPECT_TRUE(avisos().isEmpty());
    EXPECT_FALSE(x.carregado());
}

TEST_F(ItemTeste, PlanItemReadsItsRowFromTheGivenTable)
{
    QTemporaryDir d;
    auto plano = bv::db::Database::create(d.filePath("p.plnx"));
    // Builds an Informacao table in a temporary file, keyed by sigla and topic code, with the
    // sigla compared without regard to case.
    plano.executeScript("CREATE TABLE Informacao (PlnSig TEXT COLLATE NOCASE, TopCod INTEGER, InfSta INTEGER,"
                        " InfTopTit TEXT, infval TEXT, PRIMARY KEY (PlnSig, TopCod))");
    plano.execute("INSERT INTO Informacao VALUES ('SIGLA', 1, 4, 'Meu título', '{\\rtf1 texto}')");
    plano.execute("INSERT INTO Informacao VALUES ('SIGLA', 4, 1, '', 'ignorado')");
    bv::db::Table info = plano.openTable("Informacao");
    TItem p;
    // The last argument names the table and the sigla, so the SIGLA row of topic 1 is read, and
    // its stored status 4 comes back as Ignorado.
    ASSERT_TRUE(p.load(dao.get(), 1, "P", modelo, nullptr, {&info, "SIGLA"}));
    EXPECT_EQ(p.StatusEdicao(), StatusTopico::Ignorado);
    EXPECT_EQ(p.Titulo(), "Meu título");
    EXPECT_EQ(p.Valor().toString(), "{\\rtf1 texto}");
    TItem e;
    ASSERT_TRUE(e.load(dao.get(), 4, "P", modelo, nullptr, {&info, "SIGLA"}));
    EXPECT_EQ(e.Valor(), QVariant(QString())); // data-entry: the stored column is not read
    TItem falta;
    // There is no row for topic 2 under SIGLA, so the load fails with one Posiciona notice.
    EXPECT_FALSE(falta.load(dao.get(), 2, "P", modelo, nullptr, {&info, "SIGLA"}));
    EXPECT_EQ(avisos(), QStringList({"Bravento.TItem.Posiciona.1.1"}));
    limpaAvisos();
    // Template-only members on a plan item.
    EXPECT_EQ(p.Nivel(), 0);
    EXPECT_EQ(p.Filhos(), nullptr);
    EXPECT_EQ(p.Descendentes(), nullptr);
    // Descendentes reports under the GetFilhos code, so two GetFilhos notices follow the GetNivel
    // one.
    EXPECT_EQ(avisos(), QStringList({"Bravento.TItem.GetNivel.1.8", "Bravento.TItem.GetFilhos.1.8",
                                     "Bravento.TItem.GetFilhos.1.8"}));
    // Changing the title marks the item modified once.
    p.setStatus(StatusBits::Gravado);
    p.SetTitulo("Novo");
    p.SetTitulo("Novo 2");
    // Starting from Gravado, the first title change adds Alterado and the second leaves the bits
    // as they are.
    EXPECT_EQ(p.Status(), StatusBits::Gravado | StatusBits::Alterado);
}

TEST_F(ItemTeste, RelationsSurviveGapsInTheStoredOrder)
{
    // LACUNA keeps its order values with gaps, yet the relations must come out as for an unbroken
    // outline.
    ASSERT_TRUE(dao->Carrega_Modelo("LACUNA"));
    auto m = dao->ModeloAtual();
    ColecaoItens* l = m->Itens();
    ASSERT_NE(l, nullptr);
    auto a = l->Item("1T.");
    auto c = l->Item("3T.");
    EXPECT_EQ(codigos(a->Descendentes()), QStringList({"2", "3"}));
    EXPECT_EQ(codigos(c->Ascendentes()), QStringList({"2", "1"}));
    // Raiz returns the very object held in the collection, so pointer equality holds.
    EXPECT_EQ(c->Raiz(), a);
    EXPECT_EQ(codigos(l->Item("4T.")->Descendentes()), QStringList());
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join(',').toStdString();
}

TEST_F(ItemTeste, AbsentRequiredColumnFailsTheLoad)
{
    QTemporaryDir d;
    const QString arq = d.filePath("nulos.mdb");
    // The new database is closed at once so that it can be reopened exclusively.
    CriaBancoTeste(arq).close();
    {
        auto w = bv::db::Database::open(arq, bv::db::OpenMode::Exclusive);
        // writable_schema lets the stored CREATE statements be rewritten to drop NOT NULL; SQLite
        // reads the changed schema only on a new connection, hence the second block.
        w.execute("PRAGMA writable_schema=ON");
        // Drop the NOT NULL of TopContextID and Topsis, as an older file might have.
        w.execute(
            "UPDATE sqlite_master SET sql = replace(sql, 'TopContextID TEXT NOT NULL', 'TopContextID TEXT')"
            " WHERE name = 'TopicoModelo'");
        // replace must match the stored text exactly, including the run of blanks after Topsis, or
        // the schema is left as it was.
        w.execute(
            "UPDATE sqlite_master SET sql = replace(sql, 'Topsis       INTEGER NOT NULL', 'Topsis INTEGER')"
            " WHERE name = 'Topico'");
    }
    {
        auto w = bv::db::Database::open(arq, bv::db::OpenMode::Exclusive);
        // Topic 2 of TESTE loses its context id, and topic 31 loses its Topsis.
        w.execute("UPDATE TopicoModelo SET TopContextID = NULL WHERE ModNom = 'TESTE' AND TopCod = 2");
        w.execute("UPDATE Topico SET Topsis = NULL WHERE TopCod = 31");
    }
    TDAOBravento outro;
    outro.load(bv::db::Database::open(arq, bv::db::OpenMode::ReadOnly));
    ASSERT_TRUE(outro.Carrega_Modelo("TESTE"));
    // The template still loads, but one item with a NULL required column makes Itens null,
    // reported as TItem.Load.0.94.
    EXPECT_EQ(outro.ModeloAtual()->Itens(), nullptr);
    TTopico t;
    // Topic 31 fails the same way, under its own TTopico notice.
    EXPECT_FALSE(t.load(&outro, 31));
    EXPECT_EQ(avisos(), QStringList({"Bravento.TItem.Load.0.94", "Bravento.TTopico.Load.0.94"}));
}

// The template database keeps a topic's kind as one letter, compared
// without regard to case; a letter the program does not know keeps its
// value and is none of the kinds, and anything but one letter is none.
TEST_F(ItemTeste, ClasseDoTopicoNoBanco)
{
    struct Caso {
        int cod;
        const char* letra;
        ClasseTopico classe;
    };
    // u'X' keeps the unknown letter's character code as the enum value, and ' e ' matches, so
    // blanks around the letter are dropped before it is checked.
    const Caso casos[] = {{1, "T", ClasseTopico::Texto},          {2, "p", ClasseTopico::Planilha},
                          {3, " e ", ClasseTopico::EntradaDados}, {4, "X", static_cast<ClasseTopico>(u'X')},
                          {5, "", ClasseTopico::Nenhuma},         {30, "TP", ClasseTopico::Nenhuma}};
    QTemporaryDir d;
    const QString arq = d.filePath("classes.mdb");
    CriaBancoTeste(arq).close();
    {
        auto w = bv::db::Database::open(arq, bv::db::OpenMode::Exclusive);
        for (const Caso& c : casos)
            w.execute("UPDATE Topico SET TopTip = ? WHERE TopCod = ?", {QString::fromUtf8(c.letra), c.cod});
    }
    TDAOBravento outro;
    outro.load(bv::db::Database::open(arq, bv::db::OpenMode::ReadOnly));
    for (const Caso& c : casos) {
        TTopico t;
        ASSERT_TRUE(t.load(&outro, c.cod)) << c.letra;
        EXPECT_EQ(t.Classe(), c.classe) << c.letra;
    }
}
