// The print, preview and export commands of the application object. They
// check the data-entry screens, ask for the options, have the plan laid out
// and hand the layout to its outputs, all through the print subsystem's
// interface, so they run without a window.
#include "app/TMain.h"
#include "foundation/MTrataErro.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "model/ErroModelo.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"

namespace {
const QString TituloBravento = QStringLiteral("Bravento");

QString nomePapel(const QPageLayout& pagina)
{
    switch (pagina.pageSize().id()) {
    case QPageSize::Letter:
        return QStringLiteral("Letter");
    case QPageSize::Legal:
        return QStringLiteral("Legal");
    default:
        return QStringLiteral("A4");
    }
}
} // namespace

IImpressaoPlano* TMain::Impressao()
{
    if (!m_planoAberto || !m_plano)
        return nullptr;
    if (!m_impressao)
        m_impressao = CriaImpressao(*this);
    return m_impressao.get();
}

bool TMain::PlanoImprimirTopico()
{
    IJanelasPlano* j = m_janelas;
    if (!m_planoAberto || !m_itemAtual) {
        ServicoMensagens().beep();
        return false;
    }
    // A screen's figures are printed by the projections that use them.
    if (m_itemAtual->Classe() == ClasseTopico::EntradaDados) {
        MsgBox(QStringLiteral("Os tópicos de entrada de dados não são impressos isoladamente: seus valores "
                              "aparecem nas planilhas de projeção do plano."),
               Botoes::Ok, Icone::Informacao, QStringLiteral("Atenção"));
        return false;
    }
    if (j)
        j->ShowMsg(QStringLiteral("Imprimindo tópico atual do Plano de Negócios..."));
    IImpressaoPlano* impressao = Impressao();
    const bool ok = impressao && impressao->ImprimeTopico(*m_itemAtual);
    if (j)
        j->ShowMsg(ok ? QStringLiteral("Tópico impresso com sucesso.")
                      : QStringLiteral("Não foi possível imprimir o tópico."));
    return ok;
}

bool TMain::PlanoImprimir(bool P_Dialogo, bool P_JaMontou)
{
    IImpressaoPlano* impressao = Impressao();
    if (!impressao) {
        ServicoMensagens().beep();
        return false;
    }
    if (!P_JaMontou && (!ItemSincroniza() || !ConsisteTodasEntradaDeDados(AcaoConsistencia::Imprimir)))
        return false;
    OpcoesImpressao opcoes;
    if (P_Dialogo || !P_JaMontou) {
        PedidoOpcoesImpressao pedido;
        pedido.intervalo = true;
        pedido.planilhas = !P_JaMontou;
        pedido.ultimaPaginaCorpo = P_JaMontou ? impressao->UltimaPaginaCorpo() : 0;
        const std::optional<OpcoesImpressao> escolha = impressao->PedeOpcoes(pedido);
        if (!escolha)
            return false;
        opcoes = *escolha;
    }
    if (!impressao->EscolheImpressora())
        return false;
    // From the preview the layout is kept as it is; it is built again only
    // when the printer chosen just now has another paper.
    if (!impressao->MontarImpressao(m_plano->NivelQuebra(),
                                    QStringLiteral("Repaginando") + QStringLiteral(" ..."),
                                    P_JaMontou ? nullptr : &opcoes))
        return false;
    const bool ok =
        opcoes.todasPaginas ? impressao->PlanoImpressao() : impressao->PlanoImprimirPartes(opcoes);
    if (m_janelas)
        m_janelas->ProcessaEventos();
    return ok;
}

bool TMain::PlanoVisualizarImpressao()
{
    IImpressaoPlano* impressao = Impressao();
    if (!impressao) {
        ServicoMensagens().beep();
        return false;
    }
    if (!ItemSincroniza() || !ConsisteTodasEntradaDeDados(AcaoConsistencia::Imprimir))
        return false;
    PedidoOpcoesImpressao pedido;
    pedido.intervalo = false;
    const std::optional<OpcoesImpressao> opcoes = impressao->PedeOpcoes(pedido);
    if (!opcoes)
        return false;
    if (!impressao->MontarImpressao(m_plano->NivelQuebra(), QStringLiteral("Visualizar Impressão ..."),
                                    &*opcoes))
        return false;
    const bool ok = impressao->PlanoVisualizar([this] { PlanoImprimir(true, true); });
    if (m_janelas)
        m_janelas->ProcessaEventos();
    return ok;
}

bool TMain::PlanoExportar()
{
    IImpressaoPlano* impressao = Impressao();
    if (!impressao) {
        ServicoMensagens().beep();
        return false;
    }
    if (!ItemSincroniza())
        return false;
    try {
        // The files are named after the plan's file, else its title; a plan
        // saved under another name since proposes its new name.
        const QString arquivo = m_plano->NomeArquivo();
        if (m_exportacao.nome.isEmpty() || arquivo != m_exportacaoArquivo) {
            m_exportacao.nome =
                NomeArquivoDeTitulo(arquivo, NomeArquivoDeTitulo(m_plano->Nome(), QStringLiteral("Plano")));
            m_exportacaoArquivo = arquivo;
        }
        if (m_exportacao.pasta.isEmpty())
            m_exportacao.pasta = PastaInicial(PastaPlanos());
        // "No" to the replace question asks again for another name.
        QString caminho;
        for (;;) {
            if (!ConsisteTodasEntradaDeDados(AcaoConsistencia::Exportar))
                return false;
            const std::optional<OpcoesExportacao> escolha = impressao->PedeExportacao(m_exportacao);
            if (!escolha)
                return true;
            m_exportacao = *escolha;
            LembraPasta(m_exportacao.pasta);
            caminho = m_exportacao.Caminho();
            // Only the files about to be written are asked about; they are
            // replaced whole when the new ones are complete.
            const bool existe = (m_exportacao.textos && ArquivoExiste(caminho + QStringLiteral(".rtf"))) ||
                                (m_exportacao.planilhas && ArquivoExiste(caminho + QStringLiteral(".xlsx")));
            if (!existe)
                break;
            const Resposta r =
                MsgBox(QStringLiteral("Os arquivos de exportação já existem. Deseja substituí-los ?"),
                       Botoes::SimNaoCancelar, Icone::Pergunta, TituloBravento, Resposta::Cancelar);
            if (r == Resposta::Sim)
                break;
            if (r != Resposta::Nao)
                return true;
        }
        if (!impressao->MontarImpressao(m_plano->NivelQuebra(), QStringLiteral("Exportação..."), nullptr))
            return false;
        if (m_exportacao.textos) {
            if (!impressao->PlanoExportarTextos(caminho))
                return false;
            MsgBox(FormataMensagem(
                       QStringLiteral("Os textos foram exportados com sucesso ! %nl%Veja o arquivo %1%.rtf"),
                       caminho),
                   Botoes::Ok, Icone::Informacao, TituloBravento);
        }
        if (m_exportacao.planilhas) {
            if (!impressao->PlanoExportarPlanilha(caminho))
                return false;
            MsgBox(
                FormataMensagem(
                    QStringLiteral("As planilhas foram exportadas com sucesso !%nl%Veja o arquivo %1%.xlsx"),
                    caminho),
                Botoes::Ok, Icone::Nenhum, TituloBravento);
        }
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("PlnExp"), 0, NumeroErro(e));
        return false;
    }
}

void TMain::ConfImp()
{
    IImpressaoPlano* impressao = Impressao();
    if (!impressao) {
        ServicoMensagens().beep();
        return;
    }
    try {
        const QPageLayout atual = impressao->PaginaAtual();
        const std::optional<QPageLayout> pagina = impressao->ConfiguraPagina(atual);
        // The page set-up is the run's, not the plan's: the plan is never
        // marked modified by it, and a page left as it was is not even a
        // reason to lay the plan out again.
        if (!pagina || pagina->isEquivalentTo(atual))
            return;
        impressao->DefinePaginaAtual(*pagina);
        // Every sheet prints on the chosen paper; each keeps its own
        // orientation, which its print set-up relies on.
        if (m_planilhaCarregada) {
            for (int s = 1; s <= m_planilha->NumSheets(); ++s) {
                bv::sheet::PageSetup p = m_planilha->pageSetup(s);
                p.paper = nomePapel(*pagina);
                m_planilha->setPageSetup(s, p);
            }
        }
        m_plano->setUltimaAlteracao(TPlano::Agora());
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("ConfImp"), 0, NumeroErro(e));
    }
}
