// The start page: new plans, recent plans, documentation and web buttons.
#include "AbridorTeste.h"
#include "AplicacaoFalsa.h"
#include "PromptRoteirizado.h"
#include "Recentes.h"
#include "foundation/Comando.h"
#include "shell/MDIBravento.h"
#include "shell/ServicosShell.h"
#include "shell/frmPainelTarefas.h"
#include "shell/mdlCommandBars.h"
#include "shell/sobre.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the documents and addresses opened, for the life of the object.
struct ServicosGravados {
    // Copied before the constructor replaces the three hooks, so the destructor can put back
    // whatever services were installed; without it, later tests such as ServicosShellPadrao would
    // still record instead of opening.
    ServicosShell anterior = Servicos();
    QStringList arquivos, enderecos;
    ServicosGravados()
    {
        // The hooks capture this, so they must not run after the object is gone; the destructor
        // swaps them out before that can happen.
        Servicos().AbreArquivo = [this](const QString& c) { arquivos << c; };
        Servicos().AbreURL = [this](const QString& e) { enderecos << e; };
        // A fixed program folder makes every document path predictable, e.g. the guide becomes
        // "/opt/bravento/Documentacao/Guia do Usuário.pdf".
        Servicos().PastaPrograma = [] { return QStringLiteral("/opt/bravento"); };
    }
    ~ServicosGravados() { Servicos() = anterior; }
};

// Each of the four new-plan buttons hands one word to the application, in click order:
// Simplificado gives SIMPLIFICADO, PN gives UNIVERSAL, EVTEC gives EVTEC and Inovacao gives PIC.
TEST(PainelTarefas, BotoesDosQuatroRoteirosChamamPlanoNovo)
{
    AplicacaoFalsa app;
    MDIBravento j(&app);
    frmPainelTarefas* p = j.PainelTarefas();
    for (const char* nome :
         {"bNovoPlano_Simplificado", "bNovoPlano_PN", "bNovoPlano_EVTEC", "bNovoPlano_Inovacao"}) {
        QPushButton* b = p->Botao(QLatin1String(nome));
        // ASSERT stops the test at the first missing button and names it, instead of clicking
        // through a null pointer.
        ASSERT_NE(b, nullptr) << nome;
        b->click();
    }
    // app.argumentos accumulates across the clicks, so the list's order is the loop's order.
    EXPECT_EQ(app.argumentos, (QStringList{"SIMPLIFICADO", "UNIVERSAL", "EVTEC", "PIC"}));
    EXPECT_EQ(p->Botao(QStringLiteral("bNovoPlano_EVTEC"))->text(),
              QStringLiteral(" Estudo de Viabilidade Técnica, Econômica e Comercial"));
}

TEST(PainelTarefas, PlanosRecentesVemDasAcoes)
{
    AplicacaoFalsa app;
    MDIBravento j(&app);
    frmPainelTarefas* p = j.PainelTarefas();
    // Before the list is read, no placeholder shows.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(p->btnArquivoRecente(i)->isHidden()) << i;
    // One entry is enough to show slot 0; the empty list that follows must hide every slot and the
    // heading again.
    DefineRecentes({QStringLiteral("/tmp/a.plnx")});
    EXPECT_FALSE(p->btnArquivoRecente(0)->isHidden());
    DefineRecentes({});
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(p->btnArquivoRecente(i)->isHidden()) << i;
    EXPECT_TRUE(p->lblRecentes()->isHidden());

    // A long path is shortened on the button, "/home/ana/Planos/Loja.plnx" showing as "
    // /home/.../Loja.plnx" with the whole path in the tooltip, while the shorter
    // "/home/ana/Oficina.plnx" shows whole.
    DefineRecentes({QStringLiteral("/home/ana/Planos/Loja.plnx"), QStringLiteral("/home/ana/Oficina.plnx")});
    EXPECT_FALSE(p->lblRecentes()->isHidden());
    EXPECT_EQ(p->btnArquivoRecente(0)->text(), QStringLiteral(" /home/.../Loja.plnx"));
    EXPECT_EQ(p->btnArquivoRecente(0)->toolTip(), QStringLiteral("/home/ana/Planos/Loja.plnx"));
    EXPECT_EQ(p->btnArquivoRecente(1)->text(), QStringLiteral(" /home/ana/Oficina.plnx"));
    // With two entries, slots 2 and 3 are both hidden and disabled.
    for (int i = 2; i < 4; ++i) {
        EXPECT_TRUE(p->btnArquivoRecente(i)->isHidden());
        EXPECT_FALSE(p->btnArquivoRecente(i)->isEnabled());
    }
    // A click passes the full path, not the shortened text shown on the button.
    p->btnArquivoRecente(1)->click();
    EXPECT_EQ(app.argumentos, (QStringList{"/home/ana/Oficina.plnx"}));
}

TEST(PainelTarefas, DocumentosEPaginasAbremOsEnderecosCertos)
{
    // Declared before the window, so the window is destroyed first, while the recording hooks are
    // still in place.
    ServicosGravados s;
    MDIBravento j;
    frmPainelTarefas* p = j.PainelTarefas();
    // Each document button calls AbreArquivo once with a PDF under the program folder's
    // Documentacao, in click order.
    for (const char* nome : {"bManual", "bRoteiros", "bNovidades", "bFAQ"})
        p->Botao(QLatin1String(nome))->click();
    EXPECT_EQ(s.arquivos,
              (QStringList{"/opt/bravento/Documentacao/Guia do Usuário.pdf",
                           "/opt/bravento/Documentacao/Informacao sobre Roteiros.pdf",
                           "/opt/bravento/Documentacao/Novidades da versão 10!.pdf",
                           "/opt/bravento/Documentacao/FAQ - Perguntas e Dúvidas mais Frequentes.pdf"}));
    // Each web button calls AbreURL once; the expected list follows this order.
    for (const char* nome : {"bVideoRecursos", "btnWebsite", "btnExemplos", "btnBibliotecaBravento",
                             "btnBibliotecaQuelmar", "btnSuporteTecnico"})
        p->Botao(QLatin1String(nome))->click();
    // The base addresses come from SiteProduto and SiteAcademia, so only the paths after them are
    // fixed here.
    const QString produto = SiteProduto();
    const QString academia = SiteAcademia();
    EXPECT_EQ(s.enderecos, (QStringList{academia + "/#!/items/20111228195121375", produto,
                                        produto + "/index.php/exemplos-completos/",
                                        academia + "/#!/gallery?type=domains&domain=Bravento10",
                                        academia + "/#!/gallery", produto + "/index.php/contato/"}));
    // The Help menu reaches the same guide and the support page.
    j.ExecutaAcao(Comando::GuiaUsuario);
    // Both menu commands are checked through .last(), since the button clicks above already filled
    // both lists.
    j.ExecutaAcao(Comando::SuporteTecnico);
    EXPECT_EQ(s.arquivos.last(), QStringLiteral("/opt/bravento/Documentacao/Guia do Usuário.pdf"));
    EXPECT_EQ(s.enderecos.last(), produto + QStringLiteral("/?page_id=287"));
}

TEST(PainelTarefas, OsDocumentosQueOsBotoesAbremExistemNaPastaDoPrograma)
{
    // The build makes these PDFs from data/ajuda/documentacao; a name that
    // drifts on either side leaves a button that opens nothing.
    ServicosGravados s;
    // Set after ServicosGravados' constructor, so its destructor still restores the previous
    // services; BV_PROGRAM_DIR is where the build puts the real documents.
    Servicos().PastaPrograma = [] { return QStringLiteral(BV_PROGRAM_DIR); };
    MDIBravento j;
    for (const char* nome : {"bManual", "bRoteiros", "bNovidades", "bFAQ"})
        j.PainelTarefas()->Botao(QLatin1String(nome))->click();
    j.ExecutaAcao(Comando::GuiaUsuario);
    // Four buttons plus the menu's guide make five; asserting the count first keeps an empty list
    // from passing the loop below.
    ASSERT_EQ(s.arquivos.size(), 5);
    for (const QString& arquivo : s.arquivos)
        EXPECT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
}

TEST(Sobre, ExibirCreditosAumentaACaixaEANovaCaixaVoltaPequena)
{
    MDIBravento j;
    int mostradas = 0;
    // The hook stands in for showing the box: each call builds a new box on the stack, checks it
    // and closes it.
    j.MostraSobre = [&](QWidget* pai) {
        ++mostradas;
        sobre caixa(pai);
        EXPECT_EQ(caixa.windowTitle(), QStringLiteral("Sobre"));
        // Checked on both calls, so the second box starting with its credits hidden shows that a
        // new box comes back small.
        EXPECT_TRUE(caixa.GroupBox1()->isHidden());
        caixa.show();
        // Measured after show and before the credits click, so the comparison below is against the
        // collapsed box.
        const int altura = caixa.sizeHint().height();
        caixa.bExibirCreditos()->click();
        EXPECT_TRUE(caixa.bExibirCreditos()->isHidden());
        EXPECT_FALSE(caixa.GroupBox1()->isHidden());
        EXPECT_GT(caixa.sizeHint().height(), altura);
        caixa.bOk()->click();
        // Ok must close the box, not just hide the credits.
        EXPECT_FALSE(caixa.isVisible());
    };
    // Two commands must reach the hook twice.
    j.ExecutaAcao(Comando::Sobre);
    j.ExecutaAcao(Comando::Sobre);
    EXPECT_EQ(mostradas, 2);
}

} // namespace

// A missing document is explained to the user and nothing is started.
TEST(ServicosShellPadrao, DocumentoAusenteAvisa)
{
    // PromptInstalado records message boxes instead of showing them; no ServicosGravados is
    // present, so the default AbreArquivo runs.
    PromptInstalado prompt;
    Servicos().AbreArquivo(QStringLiteral("/nao/existe/Guia do Usuário.pdf"));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(prompt->caixas[0].texto,
              QStringLiteral("O arquivo /nao/existe/Guia do Usuário.pdf não foi encontrado.\n\nEste arquivo foi "
                             "apagado ou a instalação do software não foi concluída com sucesso."));
}

// The help menu's guide (and any help PDF) on a machine with no program for
// PDF files: the user is told so, with where the file is, whether there is
// no opener at all or the opener finds no reader; with a reader, no message.
TEST(ServicosShellPadrao, SemLeitorDePdfAvisaOndeEstaOArquivo)
{
    // A real file in a temporary folder keeps the missing-file warning from firing, so only the
    // opener varies between cases.
    QTemporaryDir pasta;
    const QString guia = pasta.filePath(QStringLiteral("Guia do Usuário.pdf"));
    QFile f(guia);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    const QString aviso = QStringLiteral("Não foi encontrado neste computador um programa para abrir arquivos PDF.\n\n"
                                         "O arquivo está em:\n%1\n\nInstale um leitor de PDF para abri-lo.")
                              .arg(guia);
    // saida empty puts no xdg-open on PATH, 3 gives an opener that ends with exit code 3, and 0
    // one that ends with success.
    const struct {
        const char* caso;
        std::optional<int> saida;
        bool avisa;
    } casos[] = {{"sem xdg-open", std::nullopt, true}, {"xdg-open sem leitor", 3, true}, {"com leitor", 0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both objects are made per case, so PATH and the prompt recorder are restored before the
        // next case.
        PromptInstalado prompt;
        AbridorTeste abridor(c.saida);
        Servicos().AbreArquivo(guia);
        // The warning comes only after the opener process ends, so the checks wait for it.
        AbridorTeste::Espera();
        if (c.avisa) {
            ASSERT_EQ(prompt->caixas.size(), 1);
            EXPECT_EQ(prompt->caixas[0].texto, aviso);
            EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Atenção"));
        } else {
            EXPECT_TRUE(prompt->caixas.isEmpty());
        }
        // Only when an opener exists can it record the path it was handed, which must be the guide
        // itself.
        if (c.saida) {
            EXPECT_EQ(abridor.Argumento(), guia);
        }
    }
}
