// The plan's own state of a topic: changes, statuses and its Informacao row.
#include "ApoioPlano.h"
#include "foundation/Pastas.h"

#include <QFile>
#include <optional>

using Natureza = EstadoItemPlano::Natureza;

namespace {
// Reads one column of topic topcod's Informacao row in plan 'SIGLA'. The column name is put into
// the SQL text rather than bound, so callers pass only fixed names written in the tests; the topic
// code is bound as a parameter.
QVariant coluna(bv::db::Database& bd, long topcod, const char* col)
{
    return bd.scalar(QStringLiteral("select %1 from Informacao where PlnSig = 'SIGLA' and TopCod = ?")
                         .arg(QLatin1String(col)),
                     {static_cast<qlonglong>(topcod)});
}
} // namespace

// Changing an item's edit status marks the item and the plan as modified and refreshes the plan's
// last-change stamp. Creating the item or setting its value does neither.
TEST_F(PlanoTeste, MudancasDoItemMarcamOPlano)
{
    auto plano = abre(criaPlano());
    EstadoItemPlano item;
    // A created item starts as StatusNovo with an empty string as its value, and creating it
    // leaves the plan's status StatusLimpo.
    item.criaNovo(*plano, 10, Natureza::Texto, StatusTopico::EmEdicao);
    EXPECT_EQ(item.Status(), TPlano::StatusNovo);
    EXPECT_EQ(item.Valor(), QVariant(QString()));
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);

    item.setValor(QStringLiteral("{\\rtf1 x}"));
    EXPECT_EQ(item.Status(), TPlano::StatusNovo); // the value alone marks nothing

    // The stamp is set to a fixed old value so the check below can tell whether the status change
    // wrote a fresh one.
    plano->setUltimaAlteracao(QStringLiteral("2000-01-01T00:00:00"));
    item.setStatusEdicao(StatusTopico::Concluido);
    EXPECT_EQ(item.Status(), TPlano::StatusNovo | TPlano::StatusModificado);
    // The plan keeps StatusLimpo and gains StatusModificado, so the item's change adds a flag
    // rather than replacing the plan's status.
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo | TPlano::StatusModificado);
    EXPECT_NE(plano->UltimaAlteracao(), QStringLiteral("2000-01-01T00:00:00"));

    // A title on an item already modified changes no status and no stamp.
    plano->setUltimaAlteracao(QStringLiteral("2000-01-01T00:00:00"));
    item.setTitulo(QStringLiteral("Meu título"));
    EXPECT_EQ(item.Status(), TPlano::StatusNovo | TPlano::StatusModificado);
    EXPECT_EQ(plano->UltimaAlteracao(), QStringLiteral("2000-01-01T00:00:00"));

    // Statuses without bit 4 leave the plan alone.
    EstadoItemPlano outro;
    outro.criaNovo(*plano, 11, Natureza::Texto, StatusTopico::EmEdicao);
    // The plan is put back to StatusLimpo first, so any mark made by the two status changes on
    // outro would show in the check below.
    plano->setStatus(TPlano::StatusLimpo);
    outro.setStatus(TPlano::StatusLimpo);
    outro.setStatus(TPlano::StatusNovo);
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);
}

// An item that was never created or loaded still accepts calls. Each setter and Update records one
// misuse notice in call order, and Update returns false.
TEST_F(PlanoTeste, ItemNaoCarregadoRelataUsoIndevido)
{
    EstadoItemPlano item;
    item.setStatusEdicao(StatusTopico::Concluido);
    item.setTitulo(QStringLiteral("x"));
    EXPECT_FALSE(item.Update());
    EXPECT_EQ(Avisos(prompt), (QStringList{QStringLiteral("Bravento.TItem.LetStatusEdi.1.2"),
                                           QStringLiteral("Bravento.TItem.LetTit.1.2"),
                                           QStringLiteral("Bravento.TItem.UpDate.1.2")}));
}

// Five items, one per case, are saved in one session. The brace then closes the plan, and a
// separate connection reads what reached the file.
TEST_F(PlanoTeste, GravacaoDoItemPorNatureza)
{
    const QString caminho = criaPlano();
    {
        auto plano = abre(caminho);
        // The reader stub supplies the text saved for the Planilha topic. The check on topic 3
        // expects this text, not the value given with setValor.
        plano->DefineLeitorEntradaDados(
            [] { return std::optional<QString>(QStringLiteral("1\t2,5\r\nx\t")); });
        EstadoItemPlano texto, semValor, planilha, entrada, intocado;
        texto.criaNovo(*plano, 1, Natureza::Texto, StatusTopico::EmEdicao);
        texto.setValor(QStringLiteral("{\\rtf1 um}"));
        texto.setStatusEdicao(StatusTopico::Concluido);
        semValor.criaNovo(*plano, 2, Natureza::Texto, StatusTopico::EmEdicao);
        semValor.setValor(QVariant());
        semValor.setTitulo(QStringLiteral("Sem valor"));
        planilha.criaNovo(*plano, 3, Natureza::Planilha, StatusTopico::EmEdicao);
        planilha.setValor(QStringLiteral("valor lido na abertura"));
        // Nothing else here marks the sheet item, so StatusModificado is added by hand to make
        // Update write it.
        planilha.setStatus(planilha.Status() | TPlano::StatusModificado);
        entrada.criaNovo(*plano, 4, Natureza::EntradaDados, StatusTopico::EmEdicao);
        entrada.setStatusEdicao(StatusTopico::Ignorado);
        intocado.criaNovo(*plano, 5, Natureza::Texto, StatusTopico::EmEdicao);

        EXPECT_TRUE(texto.Update(true));
        // Update(true) keeps both flags on the item.
        EXPECT_EQ(texto.Status(), TPlano::StatusNovo | TPlano::StatusModificado); // the caller cleans it
        EXPECT_TRUE(semValor.Update());
        // A plain Update clears both StatusNovo and StatusModificado, leaving StatusLimpo.
        EXPECT_EQ(semValor.Status(), TPlano::StatusLimpo);
        EXPECT_TRUE(planilha.Update());
        EXPECT_TRUE(entrada.Update());
        EXPECT_TRUE(intocado.Update()); // new but never changed: no row
    }
    // The plan was closed at the brace above, so this connection sees only what Update wrote.
    auto bd = leitura(caminho);
    EXPECT_EQ(coluna(bd, 1, "infval").toString(), QStringLiteral("{\\rtf1 um}"));
    EXPECT_EQ(StatusTopicoDoArquivo(coluna(bd, 1, "InfSta").toInt()), StatusTopico::Concluido);
    // A null QVariant value is stored as SQL NULL, not as empty text.
    EXPECT_TRUE(bv::db::isNull(coluna(bd, 2, "infval")));
    EXPECT_EQ(coluna(bd, 2, "InfTopTit").toString(), QStringLiteral("Sem valor"));
    EXPECT_EQ(coluna(bd, 3, "infval").toString(), QStringLiteral("1\t2,5\r\nx\t"));
    // The data-entry topic stores NULL in infval even though its row is written with status
    // Ignorado.
    EXPECT_TRUE(bv::db::isNull(coluna(bd, 4, "infval")));
    EXPECT_EQ(StatusTopicoDoArquivo(coluna(bd, 4, "InfSta").toInt()), StatusTopico::Ignorado);
    // Topic 5 was created but never changed, so no row exists for it at all.
    EXPECT_EQ(bd.scalar(QStringLiteral("select count(*) from Informacao where TopCod = 5")).toInt(), 0);
}

// The file keeps a topic's status as a number, as the plans of earlier
// versions hold it: 1 concluded, 2 pending, 4 ignored. Each reads as its
// status and is written back as that number; a number the program never
// writes (0 for a topic the template lacks, or any other) comes back as it
// was after the item was saved again.
TEST_F(PlanoTeste, StatusDoTopicoNoArquivo)
{
    // Each case pairs the number placed in InfSta with the program status it must read as, if any.
    struct Caso {
        int noArquivo;
        std::optional<StatusTopico> status; // none: no status of the program
    };
    const Caso casos[] = {
        {1, StatusTopico::Concluido}, {2, StatusTopico::EmEdicao}, {4, StatusTopico::Ignorado},
        {0, StatusTopico::Nenhum},    {3, std::nullopt},           {-1, std::nullopt}};
    const QString caminho = criaPlano();
    {
        // Raw SQL inserts the rows with codes 1 to 6 in case order, so numbers the program never
        // writes can be stored.
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        long cod = 1;
        for (const Caso& c : casos)
            bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval) "
                                      "values ('SIGLA', ?, ?, 'T', '')"),
                       {static_cast<qlonglong>(cod++), c.noArquivo});
    }
    {
        auto plano = abre(caminho);
        long cod = 1;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.noArquivo);
            EstadoItemPlano lido;
            ASSERT_TRUE(lido.carrega(*plano, cod, Natureza::Texto));
            if (c.status) {
                EXPECT_EQ(lido.StatusEdicao(), *c.status);
            }
            // For each of the three program statuses, the loaded item matches it exactly when the
            // case expects it. For 0, 3 and -1 it matches none.
            for (StatusTopico s : {StatusTopico::Concluido, StatusTopico::EmEdicao, StatusTopico::Ignorado})
                EXPECT_EQ(lido.StatusEdicao() == s, c.status == s);
            // Changing the title makes Update rewrite the row, so the later check shows that the
            // stored number survived a save.
            lido.setTitulo(QStringLiteral("Salvo de novo"));
            EXPECT_TRUE(lido.Update());
            if (c.status) { // the same status written by a new item
                EstadoItemPlano novo;
                // The new items use codes 101 to 106. They start as Nenhum and are set to the
                // case's status, which checks that a fresh write gives the same number the file
                // held.
                novo.criaNovo(*plano, 100 + cod, Natureza::Texto, StatusTopico::Nenhum);
                novo.setStatusEdicao(*c.status);
                EXPECT_TRUE(novo.Update());
            }
            ++cod;
        }
    }
    auto bd = leitura(caminho);
    long cod = 1;
    for (const Caso& c : casos) {
        // Every rewritten row still holds its original number, including 3 and -1.
        EXPECT_EQ(coluna(bd, cod, "InfSta").toInt(), c.noArquivo);
        EXPECT_EQ(coluna(bd, cod, "InfTopTit").toString(), QStringLiteral("Salvo de novo"));
        if (c.status) {
            EXPECT_EQ(coluna(bd, 100 + cod, "InfSta").toInt(), c.noArquivo);
        }
        ++cod;
    }
    EXPECT_TRUE(Avisos(prompt).isEmpty());
}

TEST_F(PlanoTeste, CargaDoItemPorNatureza)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        // Three rows share status 1, title 'T' and stored text 'guardado'. They differ only in the
        // nature each is loaded with below.
        for (int cod : {1, 2, 3})
            bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval) "
                                      "values ('SIGLA', ?, 1, 'T', 'guardado')"),
                       {cod});
    }
    auto plano = abre(caminho);
    struct Caso {
        long cod;
        Natureza natureza;
        QVariant valor;
    };
    // Only a Texto item takes the stored text. EntradaDados loads an empty string and
    // OutraPlanilha a null QVariant, and the checks tell these two apart.
    const Caso casos[] = {
        {1, Natureza::Texto, QStringLiteral("guardado")},
        {2, Natureza::EntradaDados, QString()},
        {3, Natureza::OutraPlanilha, QVariant()},
    };
    for (const Caso& c : casos) {
        EstadoItemPlano item;
        ASSERT_TRUE(item.carrega(*plano, c.cod, c.natureza));
        EXPECT_EQ(item.Valor(), c.valor);
        // A loaded item carries no status flags (a default StatusObjeto), unlike a created item,
        // which starts as StatusNovo.
        EXPECT_EQ(item.Status(), StatusObjeto());
        EXPECT_EQ(item.StatusEdicao(), StatusTopico::Concluido);
        EXPECT_EQ(item.Titulo(), QStringLiteral("T"));
    }
    EstadoItemPlano ausente;
    // For a topic with no row, carrega returns false and records one positioning notice.
    EXPECT_FALSE(ausente.carrega(*plano, 99, Natureza::Texto));
    EXPECT_EQ(Avisos(prompt), QStringList{QStringLiteral("Bravento.TItem.Posiciona.1.1")});
}

TEST_F(PlanoTeste, ChaveDuplicadaViraEdicaoDaLinha)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        // This row already exists for topic 7, with no title and the stored number 2.
        bd.execute(QStringLiteral(
            "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 7, 2, 'velho')"));
    }
    {
        auto plano = abre(caminho);
        EstadoItemPlano item;
        // The item is created as new for a topic that already has a row. Update must then edit
        // that row: no notice is recorded and the table still holds one row.
        item.criaNovo(*plano, 7, Natureza::Texto, StatusTopico::EmEdicao);
        item.setValor(QStringLiteral("novo"));
        item.setStatusEdicao(StatusTopico::Concluido);
        EXPECT_TRUE(item.Update());
        EXPECT_TRUE(Avisos(prompt).isEmpty());
    }
    auto bd = leitura(caminho);
    EXPECT_EQ(coluna(bd, 7, "infval").toString(), QStringLiteral("novo"));
    EXPECT_EQ(bd.scalar(QStringLiteral("select count(*) from Informacao")).toInt(), 1);
}

TEST_F(PlanoTeste, TrocaTempSoMoveOArquivoDoTopicoPlanilha)
{
    auto plano = abre(criaPlano());
    EstadoItemPlano texto, planilha;
    texto.criaNovo(*plano, 8, Natureza::Texto, StatusTopico::EmEdicao);
    planilha.criaNovo(*plano, 9, Natureza::Planilha, StatusTopico::EmEdicao);
    // These are the temporary file names for topic 9 under the prefixes A and B. Only the B file
    // exists at first.
    const QString velho = ArquivoTemporario(QStringLiteral("A"), 9);
    const QString novo = ArquivoTemporario(QStringLiteral("B"), 9);
    QFile f(novo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // For a text topic, TrocaTemp returns true and leaves the B file as it was.
    EXPECT_TRUE(texto.TrocaTemp(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_TRUE(QFile::exists(novo));
    EXPECT_TRUE(planilha.TrocaTemp(QStringLiteral("A"), QStringLiteral("B")));
    // For a sheet topic with no A file, TrocaTemp still returns true.
    EXPECT_FALSE(QFile::exists(novo)); // no old file: the new name is cleared
    QFile g(velho);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    // With the A file present, the sheet topic moves it to the B name, and the A file is gone
    // afterwards.
    EXPECT_TRUE(planilha.TrocaTemp(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_TRUE(QFile::exists(novo));
    EXPECT_FALSE(QFile::exists(velho));
}
