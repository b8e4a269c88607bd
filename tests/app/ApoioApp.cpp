#include "ApoioApp.h"

#include "foundation/ArquivosRecentes.h"
#include "foundation/Pastas.h"
#include "platform/db/Database.h"

#include <QSettings>

void AppTeste::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    main = std::make_unique<TMain>();
    main->DefineJanelas(&janelas);
    main->SetBDBravento(bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"),
                                               bv::db::OpenMode::ReadOnly));
    main->load();
    ASSERT_TRUE(main->Carregado());
    DefinePrincipal(main.get());
}

void AppTeste::TearDown()
{
    DefinePrincipal(nullptr);
    main.reset();
}

QString AppTeste::criaPlano(const QString& nome, const QString& modelo, const QString& senha)
{
    TPropriedadesPlano p;
    p.pasta = pasta.path();
    p.arquivo = nome + QStringLiteral(".plnx");
    p.modelo = modelo;
    p.dataInicioPlano = QDate(2031, 3, 1);
    p.qtdProdutos = 2;
    p.periodo = 4;
    if (!senha.isEmpty())
        p.senhaNova = senha;
    bv::db::Database bd = CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb"));
    EXPECT_TRUE(bd.isOpen());
    bd.close();
    return CaminhoNovoPlano(p.pasta, p.arquivo);
}

int AppTeste::contaLinhas(const QString& caminho, const QString& tabela)
{
    auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
    // The table name comes from the test itself, never from data.
    return bd.scalar(QStringLiteral("select count(*) from ") + tabela).toInt();
}

QStringList AppTeste::textosCaixas() const
{
    QStringList r;
    for (const auto& c : prompt->caixas)
        r << c.texto;
    return r;
}

QList<CaixaMostrada> AppTeste::caixas() const
{
    QList<CaixaMostrada> r;
    for (const auto& c : prompt->caixas)
        if (!c.texto.contains(QStringLiteral("1024 X 768")))
            r << c;
    return r;
}
