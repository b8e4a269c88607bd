#include "ApoioJanela.h"

#include "foundation/Pastas.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/NovoPlano.h"

#include <QSettings>

void JanelaReal::SetUp()
{
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    TPropriedadesPlano p;
    p.pasta = pasta.path();
    p.arquivo = m_arquivo;
    p.modelo = m_modelo;
    p.nome = QStringLiteral("Padaria Pão Quente");
    p.dataInicioPlano = QDate(2031, 3, 1);
    p.qtdProdutos = m_produtos;
    p.periodo = 4;
    bv::db::Database bd = CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb"));
    ASSERT_TRUE(bd.isOpen());
    bd.close();
    caminho = CaminhoNovoPlano(p.pasta, p.arquivo);

    main = std::make_unique<TMain>();
    aplicacao = std::make_unique<AplicacaoPrincipal>(*main);
    janela = std::make_unique<MDIBravento>(aplicacao.get(), std::make_unique<FabricaFormulariosPlano>(*aplicacao));
    aplicacao->DefineJanela(janela.get());
    main->DefineJanelas(aplicacao.get());
    main->SetBDBravento(
        bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
    DefinePrincipal(main.get());
}

void JanelaReal::TearDown()
{
    if (main->PlanoAberto()) {
        prompt->respostas.push_back(Resposta::Nao);
        main->PlanoFechar();
    }
    aplicacao->DefineJanela(nullptr);
    janela.reset();
    main->DefineJanelas(nullptr);
    DefinePrincipal(nullptr);
    aplicacao.reset();
    main.reset();
    DefineFabricaEntDad({});
}
