/*
 * Builds and dismantles the fixture that drives the real MDI window. SetUp makes the plan file
 * from the fixture's file name, template and products, then builds TMain, the application object
 * and the window and links them to one another. TearDown closes any open plan, then clears those
 * links before each object is released.
 */
#include "ApoioJanela.h"

#include "PlanoTeste.h"
#include "foundation/Pastas.h"
#include "model/AddIn_IEntDadProxy.h"

#include <QSettings>

void JanelaReal::SetUp()
{
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    caminho = CriaPlanoTeste(pasta.path(), m_arquivo,
                             {.modelo = m_modelo, .produtos = m_produtos, .nome = QStringLiteral("Padaria Pão Quente")});
    ASSERT_FALSE(caminho.isEmpty());

    main = std::make_unique<TMain>();
    aplicacao = std::make_unique<AplicacaoPrincipal>(*main);
    janela = std::make_unique<MDIBravento>(main.get(), std::make_unique<FabricaFormulariosPlano>(*aplicacao));
    aplicacao->DefineJanela(janela.get());
    main->DefineJanelas(aplicacao.get());
    main->SetBDBravento(
        bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
    DefinePrincipal(main.get());
}

void JanelaReal::TearDown()
{
    if (main->PlanoAberto()) {
        // Queued first so that, if closing asks whether to save, the answer is No and the file is
        // left as the test left it.
        prompt->respostas.push_back(Resposta::Nao);
        main->PlanoFechar();
    }
    // The window's links are cleared before it is destroyed, and main outlives aplicacao, which
    // was built from it.
    aplicacao->DefineJanela(nullptr);
    janela.reset();
    main->DefineJanelas(nullptr);
    DefinePrincipal(nullptr);
    aplicacao.reset();
    main.reset();
    DefineFabricaEntDad({});
}
