// A summary line whose template parent is left out of the plan hangs from
// its nearest included ascendant in the navigator.
#include "ApoioApp.h"
#include "foundation/Pastas.h"
#include "platform/db/Database.h"

#include <QFile>

namespace {
// Template RAMOS: 9101 heading, 9102 below it but never included
// (minimum product count -1), 9103 below 9102, 9104 the workbook topic.
const char* const Esquema = R"SQL(
insert into Modelo (ModNom, ModSis, ModDscRes, ModDsc, ModIco, ModTopPla, ModEntDadPla, ModWBNom, ModWBENom, ModClsNom, ModMaxpro, ModhelpFile)
  select 'RAMOS', ModSis, 'Ramos', ModDsc, ModIco, 9104, ModEntDadPla, ModWBNom, ModWBENom, ModClsNom, 3, ModhelpFile from Modelo where ModNom = 'UNIVERSAL';
insert into ModeloPropriedade select 'RAMOS', PrpNom, PrpVal from ModeloPropriedade where ModNom = 'UNIVERSAL';
insert into Topico (TopCod, Topsis, TopNom, TopTip) values
  (9101, 0, 'Empresa', 'T'), (9102, 0, 'Excluído', 'T'), (9103, 0, 'Neto', 'T'), (9104, 0, 'Projeções', 'P');
insert into TopicoModelo (ModNom, TopCod, TmdTip, TmdOrd, TMdPai, TMdNiv, TMdMinPro, toptit, TopContextID, TopPlaInd, TopStaDef) values
  ('RAMOS', 9101, 'P', 1, 0, 1, 0, 'Empresa', 'C1', 0, 2),
  ('RAMOS', 9102, 'P', 2, 9101, 2, -1, 'Excluído', 'C2', 0, 2),
  ('RAMOS', 9103, '', 3, 9102, 3, 0, 'Neto', 'C3', 0, 2),
  ('RAMOS', 9104, 'P', 4, 0, 1, 0, 'Projeções', 'C4', 2, 2);
)SQL";
} // namespace

// Builds the RAMOS template into a copy of the database, opens a plan from it and checks the
// navigator nodes that janelas records.
TEST_F(AppTeste, LinhaSemPaiNoSumarioPendeDoAscendenteIncluido)
{
    const QString copia = pasta.filePath(QStringLiteral("BraventoX.mdb"));
    ASSERT_TRUE(QFile::copy(PastaBin() + QStringLiteral("/BraventoX.mdb"), copia));
    // The copy can carry the source file's read-only flag, so owner write is added before the
    // script writes to it.
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    {
        // The exclusive handle lives only inside this block, so it is gone before the same file is
        // opened read-only below.
        auto bd = bv::db::Database::open(copia, bv::db::OpenMode::Exclusive);
        bd.executeScript(QString::fromUtf8(Esquema));
    }
    main = std::make_unique<TMain>();
    // janelas is set before the plan opens so it collects the navigator's nodes.
    main->DefineJanelas(&janelas);
    main->SetBDBravento(bv::db::Database::open(copia, bv::db::OpenMode::ReadOnly));
    main->load();
    ASSERT_TRUE(main->PlanoAbrirRecentFile(criaPlano(QStringLiteral("Ramos"), QStringLiteral("RAMOS"))));
    ASSERT_TRUE(main->PlanoAberto());
    // Three nodes are expected, 9101, 9103 and 9104, because 9102's minimum product count of -1
    // keeps it out of the plan.
    ASSERT_EQ(janelas.nos.size(), 3u);
    EXPECT_EQ(janelas.nos[0].titulo, QStringLiteral("Empresa"));
    EXPECT_EQ(janelas.nos[1].titulo, QStringLiteral("Neto"));
    // 9103's template parent 9102 is absent, so it hangs from 9101, its nearest included
    // ascendant.
    EXPECT_EQ(janelas.nos[1].chavePai, janelas.nos[0].chave);
    // Projeções has TMdPai 0, so it is a root with an empty parent key.
    EXPECT_TRUE(janelas.nos[2].chavePai.isEmpty());
}
