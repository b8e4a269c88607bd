/*
 * Builds the fixture for the model tests: a new database file made from the schema script in the
 * source tree, filled with a few templates, an outline for TESTE, and defective rows for other
 * templates, then reopened read-only. BaseModelo::SetUp builds this file in a temporary folder,
 * installs the scripted prompt and loads the data-access object from the file. TearDown releases
 * the object before the prompt. avisos reads back the notice numbers that the prompt recorded.
 */
#include "BaseTeste.h"

#include <QFile>
#include <tuple>

namespace {
QString leEsquema()
{
    // The path is fixed at build time from the source folder. If the file is missing, a throw
    // occurs instead of an empty database being built.
    QFile f(QStringLiteral(BV_SOURCE_DIR "/data/modelo/esquema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("esquema.sql não encontrado");
    return QString::fromUtf8(f.readAll());
}
} // namespace

bv::db::Database CriaBancoTeste(const QString& arquivo)
{
    using bv::db::Database;
    // The file is created with exclusive access, only for the time it takes to fill it.
    Database bd = Database::create(arquivo, bv::db::OpenMode::Exclusive);
    bd.executeScript(leEsquema());
    bd.execute("PRAGMA foreign_keys=OFF"); // the fixture holds broken rows on purpose
    // All inserts share one transaction, which takes effect only at t.commit() below.
    bv::db::Transaction t(bd);
    // Every template gets the same icon, workbook, sheet topic 30, entry topic 5 and product limit
    // 10, and a description of two blanks. MaxAnos is stored only when given.
    const auto modelo = [&](const QString& nome, const QString& classe, QVariant maxAnos) {
        bd.execute("INSERT INTO Modelo (ModNom, ModSis, ModDscRes, ModDsc, ModIco, ModTopPla, ModEntDadPla, "
                   "ModWBNom,"
                   " ModClsNom, ModMaxpro) VALUES (?, 1, ?, ?, 'icone.png', 30, 5, 'Teste.bwb', ?, 10)",
                   {nome, "Resumo de " + nome, "  ", classe});
        // An invalid QVariant leaves SEMMAX without a MaxAnos row.
        if (maxAnos.isValid())
            bd.execute("INSERT INTO ModeloPropriedade VALUES (?, 'MaxAnos', ?)", {nome, maxAnos});
    };
    modelo("TESTE", "AddUni_clsEntDadProxy", 4);
    modelo("SIMPLES", "addsimp_clsentdadproxy", 2);
    modelo("SEMMAX", "AddUni_clsEntDadProxy", QVariant());
    modelo("SEMCLASSE", "OutraClasse", 1);
    modelo("QUEBRADO", "AddUni_clsEntDadProxy", 1);
    modelo("LACUNA", "AddUni_clsEntDadProxy", 1);
    // These replace the blank description, to cover a NULL and a value with leading blanks.
    bd.execute("UPDATE Modelo SET ModDsc = NULL WHERE ModNom = 'SIMPLES'");
    bd.execute("UPDATE Modelo SET ModDsc = '  Descrição' WHERE ModNom = 'TESTE'");
    // Topics 30 and 31 get class P, topic 4 gets class E with the key ENTMOI, and the rest get T.
    for (int cod : {1, 2, 3, 4, 5, 30, 31})
        bd.execute("INSERT INTO Topico VALUES (?, 1, ?, ?, ?)",
                   {cod, QStringLiteral("Tópico %1").arg(cod), cod >= 30 ? "P" : (cod == 4 ? "E" : "T"),
                    cod == 4 ? QVariant("ENTMOI") : QVariant()});
    // A(1) B(2) C(3) D(2) E(1), then the workbook topic 30 at level 1.
    struct Linha {
        // These hold code, stored order, parent code, level and minimum product; ori and exe point
        // at guidance and example rows, and sta is the default status.
        int cod, ord, pai, niv, minpro;
        QVariant ori, exe, sta;
    };
    // Topic 1 points at guidance and example 1, which exist below. Topic 3 points at 99, which has
    // no row. Topic 5 has minimum product -1, and topic 2 has default status 4.
    const Linha linhas[] = {
        {1, 1, 0, 1, 0, 1, 1, QVariant()},
        {2, 2, 1, 2, 0, QVariant(), QVariant(), 4},
        {3, 3, 2, 3, 0, 99, 99, QVariant()},
        {4, 4, 1, 2, 0, QVariant(), QVariant(), QVariant()},
        {5, 5, 0, 1, -1, QVariant(), QVariant(), QVariant()},
        {30, 6, 0, 1, 0, QVariant(), QVariant(), QVariant()},
    };
    // Only topic 1 gets type P, and only topic 30 is flagged as the workbook topic.
    for (const Linha& l : linhas)
        bd.execute(
            "INSERT INTO TopicoModelo (ModNom, TopCod, TmdTip, TmdOrd, TMdPai, TMdNiv, TMdMinPro, toptit,"
            " TopContextID, TopPlaInd, orinum, Exenum, TopStaDef) VALUES ('TESTE', ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?,"
            " ?, ?)",
            {l.cod, l.cod == 1 ? QVariant("P") : QVariant(), l.ord, l.pai, l.niv, l.minpro,
             QStringLiteral("Título %1").arg(l.cod), QStringLiteral("T%1").arg(l.cod), l.cod == 30 ? 1 : 0,
             l.ori, l.exe, l.sta});
    // QUEBRADO: a level-2 item whose parent code is 0.
    bd.execute(
        "INSERT INTO TopicoModelo (ModNom, TopCod, TmdOrd, TMdPai, TMdNiv) VALUES ('QUEBRADO', 1, 1, 0, 1)");
    // This is the level-2 row with parent 0, the defect that QUEBRADO exists to hold.
    bd.execute(
        "INSERT INTO TopicoModelo (ModNom, TopCod, TmdOrd, TMdPai, TMdNiv) VALUES ('QUEBRADO', 2, 2, 0, 2)");
    // LACUNA: stored order with gaps (1, 3, 4, 9).
    for (const auto& [cod, ord, pai, niv] :
         {std::tuple{1, 1, 0, 1}, {2, 3, 1, 2}, {3, 4, 2, 3}, {4, 9, 0, 1}})
        bd.execute(
            "INSERT INTO TopicoModelo (ModNom, TopCod, TmdOrd, TMdPai, TMdNiv) VALUES ('LACUNA', ?, ?, ?, ?)",
            {cod, ord, pai, niv});
    // Row 1 matches orinum and Exenum of TESTE's topic 1, and its text is RTF.
    bd.execute("INSERT INTO Orientacao VALUES (1, ?)", {"{\\rtf1 Orientação}"});
    bd.execute("INSERT INTO Exemplo VALUES (1, ?)", {"{\\rtf1 Exemplo}"});
    bd.execute("INSERT INTO Parametro VALUES ('ConNomEmp', 'Empresa', 1)");
    bd.execute("INSERT INTO Parametro VALUES ('Vendas', 'Vendas do ano', 0)");
    bd.execute("INSERT INTO Parametro VALUES ('Vazio', 'Sem células', 0)");
    // The workbook topic 30 gets one constant parameter, with the single cell B3.
    bd.execute("INSERT INTO TopicoParametro VALUES (30, 'ConNomEmp', 0, 'B3')");
    // The cell list ends in a separator, and the constant flag is NULL.
    bd.execute("INSERT INTO TopicoParametro VALUES (30, 'Vendas', NULL, 'B3;C3;')");
    bd.execute("INSERT INTO TopicoParametro VALUES (1, 'Vendas', 1, 'D4')");
    // This row has an empty cell list.
    bd.execute("INSERT INTO TopicoParametro VALUES (30, 'Vazio', 0, '')");
    // Fantasma has no Parametro row, and topic 2 isn't topic 30.
    bd.execute("INSERT INTO TopicoParametro VALUES (2, 'Fantasma', 0, 'A1')");
    // Message type 1, number 2, which the start-up test looks up through the message source.
    bd.execute("INSERT INTO Msgerro VALUES (1, 2, 'Usado antes de carregar.', 'Ajuda')");
    t.commit();
    // The build handle is closed and the file is reopened read-only, so no test can change the
    // fixture it reads.
    bd.close();
    return Database::open(arquivo, bv::db::OpenMode::ReadOnly);
}

void BaseModelo::SetUp()
{
    // The temporary folder, and the database in it, are removed when the fixture is destroyed.
    ASSERT_TRUE(pasta.isValid());
    bd = CriaBancoTeste(pasta.filePath("BraventoX.mdb"));
    prompt = std::make_unique<PromptInstalado>();
    dao = std::make_unique<TDAOBravento>();
    dao->load(bd);
}

void BaseModelo::TearDown()
{
    // The data-access object is released first, while the prompt it may report to still exists.
    dao.reset();
    prompt.reset();
}

QStringList BaseModelo::avisos() const
{
    QStringList a;
    // Only raised errors are collected; boxes in caixas are left out.
    for (const auto& r : (*prompt)->erros)
        a << r.numeroAvisoOriginal;
    return a;
}
