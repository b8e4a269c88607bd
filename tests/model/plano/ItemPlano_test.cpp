// The plan's own state of a topic: changes, statuses and its Informacao row.
#include "ApoioPlano.h"
#include "foundation/Pastas.h"

#include <QFile>

using Natureza = EstadoItemPlano::Natureza;

namespace {
QVariant coluna(bv::db::Database& bd, long topcod, const char* col)
{
    return bd.scalar(QStringLiteral("select %1 from Informacao where PlnSig = 'SIGLA' and TopCod = ?")
                         .arg(QLatin1String(col)),
                     {static_cast<qlonglong>(topcod)});
}
} // namespace

TEST_F(PlanoTeste, MudancasDoItemMarcamOPlano)
{
    auto plano = abre(criaPlano());
    EstadoItemPlano item;
    item.criaNovo(*plano, 10, Natureza::Texto, 2);
    EXPECT_EQ(item.Status(), TPlano::StatusNovo);
    EXPECT_EQ(item.Valor(), QVariant(QString()));
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);

    item.setValor(QStringLiteral("{\\rtf1 x}"));
    EXPECT_EQ(item.Status(), TPlano::StatusNovo); // the value alone marks nothing

    plano->setUltimaAlteracao(QStringLiteral("2000-01-01T00:00:00"));
    item.setStatusEdicao(1);
    EXPECT_EQ(item.Status(), 5);
    EXPECT_EQ(plano->Status(), 6);
    EXPECT_NE(plano->UltimaAlteracao(), QStringLiteral("2000-01-01T00:00:00"));

    // A title on an item already modified changes no status and no stamp.
    plano->setUltimaAlteracao(QStringLiteral("2000-01-01T00:00:00"));
    item.setTitulo(QStringLiteral("Meu título"));
    EXPECT_EQ(item.Status(), 5);
    EXPECT_EQ(plano->UltimaAlteracao(), QStringLiteral("2000-01-01T00:00:00"));

    // Statuses without bit 4 leave the plan alone.
    EstadoItemPlano outro;
    outro.criaNovo(*plano, 11, Natureza::Texto, 2);
    plano->setStatus(TPlano::StatusLimpo);
    outro.setStatus(2);
    outro.setStatus(1);
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);
}

TEST_F(PlanoTeste, ItemNaoCarregadoRelataUsoIndevido)
{
    EstadoItemPlano item;
    item.setStatusEdicao(1);
    item.setTitulo(QStringLiteral("x"));
    EXPECT_FALSE(item.Update());
    EXPECT_EQ(Avisos(prompt), (QStringList{QStringLiteral("Bravento.TItem.LetStatusEdi.1.2"),
                                           QStringLiteral("Bravento.TItem.LetTit.1.2"),
                                           QStringLiteral("Bravento.TItem.UpDate.1.2")}));
}

TEST_F(PlanoTeste, GravacaoDoItemPorNatureza)
{
    const QString caminho = criaPlano();
    {
        auto plano = abre(caminho);
        plano->DefineLeitorEntradaDados(
            [] { return std::optional<QString>(QStringLiteral("1\t2,5\r\nx\t")); });
        EstadoItemPlano texto, semValor, planilha, entrada, intocado;
        texto.criaNovo(*plano, 1, Natureza::Texto, 2);
        texto.setValor(QStringLiteral("{\\rtf1 um}"));
        texto.setStatusEdicao(1);
        semValor.criaNovo(*plano, 2, Natureza::Texto, 2);
        semValor.setValor(QVariant());
        semValor.setTitulo(QStringLiteral("Sem valor"));
        planilha.criaNovo(*plano, 3, Natureza::Planilha, 2);
        planilha.setValor(QStringLiteral("valor lido na abertura"));
        planilha.setStatus(planilha.Status() | TPlano::StatusModificado);
        entrada.criaNovo(*plano, 4, Natureza::EntradaDados, 2);
        entrada.setStatusEdicao(4);
        intocado.criaNovo(*plano, 5, Natureza::Texto, 2);

        EXPECT_TRUE(texto.Update(true));
        EXPECT_EQ(texto.Status(), 5); // the caller cleans it
        EXPECT_TRUE(semValor.Update());
        EXPECT_EQ(semValor.Status(), TPlano::StatusLimpo);
        EXPECT_TRUE(planilha.Update());
        EXPECT_TRUE(entrada.Update());
        EXPECT_TRUE(intocado.Update()); // new but never changed: no row
    }
    auto bd = leitura(caminho);
    EXPECT_EQ(coluna(bd, 1, "infval").toString(), QStringLiteral("{\\rtf1 um}"));
    EXPECT_EQ(coluna(bd, 1, "InfSta").toInt(), 1);
    EXPECT_TRUE(bv::db::isNull(coluna(bd, 2, "infval")));
    EXPECT_EQ(coluna(bd, 2, "InfTopTit").toString(), QStringLiteral("Sem valor"));
    EXPECT_EQ(coluna(bd, 3, "infval").toString(), QStringLiteral("1\t2,5\r\nx\t"));
    EXPECT_TRUE(bv::db::isNull(coluna(bd, 4, "infval")));
    EXPECT_EQ(coluna(bd, 4, "InfSta").toInt(), 4);
    EXPECT_EQ(bd.scalar(QStringLiteral("select count(*) from Informacao where TopCod = 5")).toInt(), 0);
}

TEST_F(PlanoTeste, CargaDoItemPorNatureza)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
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
    const Caso casos[] = {
        {1, Natureza::Texto, QStringLiteral("guardado")},
        {2, Natureza::EntradaDados, QString()},
        {3, Natureza::OutraPlanilha, QVariant()},
    };
    for (const Caso& c : casos) {
        EstadoItemPlano item;
        ASSERT_TRUE(item.carrega(*plano, c.cod, c.natureza));
        EXPECT_EQ(item.Valor(), c.valor);
        EXPECT_EQ(item.Status(), 0);
        EXPECT_EQ(item.StatusEdicao(), 1);
        EXPECT_EQ(item.Titulo(), QStringLiteral("T"));
    }
    EstadoItemPlano ausente;
    EXPECT_FALSE(ausente.carrega(*plano, 99, Natureza::Texto));
    EXPECT_EQ(Avisos(prompt), QStringList{QStringLiteral("Bravento.TItem.Posiciona.1.1")});
}

TEST_F(PlanoTeste, ChaveDuplicadaViraEdicaoDaLinha)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral(
            "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 7, 2, 'velho')"));
    }
    {
        auto plano = abre(caminho);
        EstadoItemPlano item;
        item.criaNovo(*plano, 7, Natureza::Texto, 2);
        item.setValor(QStringLiteral("novo"));
        item.setStatusEdicao(1);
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
    texto.criaNovo(*plano, 8, Natureza::Texto, 2);
    planilha.criaNovo(*plano, 9, Natureza::Planilha, 2);
    const QString velho = ArquivoTemporario(QStringLiteral("A"), 9);
    const QString novo = ArquivoTemporario(QStringLiteral("B"), 9);
    QFile f(novo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(texto.TrocaTemp(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_TRUE(QFile::exists(novo));
    EXPECT_TRUE(planilha.TrocaTemp(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_FALSE(QFile::exists(novo)); // no old file: the new name is cleared
    QFile g(velho);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    EXPECT_TRUE(planilha.TrocaTemp(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_TRUE(QFile::exists(novo));
    EXPECT_FALSE(QFile::exists(velho));
}
