/*
 * Implements the application's print interface for the open plan: the windows go through
 * IDialogosImpressao, the page set-up lives in TMain, and the numbered layout is built and cached
 * by TVisualizacao. A print call needs EscolheImpressora first, which stores the chosen sink in
 * m_saida; the next print takes it, so each sink serves one print. The period picked in the
 * options dialog is remembered for later assemblies. A single topic prints through a throwaway
 * one-section layout, and the spreadsheet export works on two workbook copies, one plain and one
 * with the print-hidden rows.
 */
#include "print/ImpressaoPlano.h"

#include "app/TMain.h"
#include "foundation/Objetos.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/Sumario.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "platform/richtext/PageLayout.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/Workbook.h"
#include "print/CapaIndice.h"
#include "print/ComandosImpressao.h"
#include "print/CopiaPlano.h"
#include "print/ErroImpressao.h"
#include "print/ExportacaoPlano.h"
#include "print/MontagemImpressao.h"
#include "print/SaidaImpressao.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <map>

namespace Impressao {

namespace {

// A topic printed alone: the pages in force, without running text or page
// numbers (it belongs to no numbered whole).
void preparaAvulso(LayoutImpressao& layout, const QPageLayout& pagina)
{
    // Same geometry rules as the full layout, so a topic printed alone has the body width it has
    // in the plan.
    layout.Geometria = GeometriaPagina::Para(pagina);
    layout.Rodapes = false;
    layout.NumeroPagina = false;
}

} // namespace

OpcoesImpressao::Periodo PeriodoPadrao(const QString& nomeModelo, int periodoPlanejamento)
{
    // Case and surrounding spaces are ignored, so " Simplificado" also gets yearly totals. Other
    // templates go by the planning period: 0 or less gives Meses, 3 gives MesesAnos.
    if (nomeModelo.trimmed().toUpper() == QLatin1String("SIMPLIFICADO"))
        return OpcoesImpressao::Periodo::Anos;
    return periodoPlanejamento > 0 ? OpcoesImpressao::Periodo::MesesAnos : OpcoesImpressao::Periodo::Meses;
}

// Null dialogs are accepted: every method that needs a window then returns false or nullopt.
ImpressaoPlano::ImpressaoPlano(TMain& principal, std::unique_ptr<IDialogosImpressao> dialogos)
    : m_main(principal), m_dialogos(std::move(dialogos)), m_visualizacao(principal)
{}

ImpressaoPlano::~ImpressaoPlano() = default;

QPageLayout ImpressaoPlano::PaginaAtual() const
{
    return m_main.PaginaImpressao();
}

void ImpressaoPlano::DefinePaginaAtual(const QPageLayout& pagina)
{
    m_main.DefinePaginaImpressao(pagina);
}

std::optional<OpcoesImpressao> ImpressaoPlano::PedeOpcoes(const PedidoOpcoesImpressao& pedido)
{
    std::shared_ptr<TPlano> plano = m_main.Plano();
    if (!plano || !m_dialogos)
        return std::nullopt;
    // Its "Configurar..." sets up the page for the rest of the run.
    QPageLayout pagina = PaginaAtual();
    std::optional<OpcoesImpressao> opcoes = m_dialogos->Opcoes(*plano, pedido, pagina);
    // Written back even when the dialog is cancelled, so a page set-up changed before cancelling
    // still holds.
    DefinePaginaAtual(pagina);
    return opcoes;
}

bool ImpressaoPlano::EscolheImpressora()
{
    if (!m_dialogos)
        return false;
    std::shared_ptr<TPlano> plano = m_main.Plano();
    // The paper and orientation the print dialog chose; the margins stay
    // those of the page set-up.
    const QPageLayout atual = PaginaAtual();
    QPageLayout escolhida = atual;
    // A file that is there is replaced only when the user says so; "Não"
    // asks again for where to print, as the export asks for another name.
    for (;;) {
        m_saida = m_dialogos->EscolheSaida(escolhida, plano ? plano->Nome() : QString());
        if (!m_saida)
            return false;
        const QString arquivo = m_saida->Arquivo();
        // No question is asked for an empty file name, a file not there yet, or a sink whose
        // dialog already confirmed the replacement.
        if (arquivo.isEmpty() || !QFileInfo::exists(arquivo) || m_saida->SubstituicaoConfirmada())
            break;
        const Resposta r = MsgBox(
            FormataMensagem(QStringLiteral("O arquivo %1% já existe. Deseja substituí-lo ?"),
                            QDir::toNativeSeparators(arquivo)),
            Botoes::SimNaoCancelar, Icone::Pergunta, QStringLiteral("Bravento"), Resposta::Cancelar);
        if (r == Resposta::Sim)
            break;
        // The refused sink is dropped whatever the answer; any answer but Sim or Nao ends without
        // a sink.
        m_saida.reset();
        if (r != Resposta::Nao)
            return false;
        // Each new attempt starts from the set-up in force, not from the paper of the refused
        // dialog.
        escolhida = atual;
    }
    // Only paper and orientation come from the dialog; the margins are copied in millimetres from
    // the set-up in force.
    if (m_saida && escolhida.isValid())
        DefinePaginaAtual(QPageLayout(escolhida.pageSize(), escolhida.orientation(),
                                      atual.margins(QPageLayout::Millimeter), QPageLayout::Millimeter));
    return m_saida != nullptr;
}

std::optional<OpcoesExportacao> ImpressaoPlano::PedeExportacao(const OpcoesExportacao& anterior)
{
    return m_dialogos ? m_dialogos->Exportacao(anterior) : std::nullopt;
}

std::optional<QPageLayout> ImpressaoPlano::ConfiguraPagina(const QPageLayout& atual)
{
    return m_dialogos ? m_dialogos->ConfiguraPagina(atual) : std::nullopt;
}

bool ImpressaoPlano::MontarImpressao(int nivelQuebra, const QString& funcao, const OpcoesImpressao* opcoes)
{
    std::shared_ptr<TPlano> plano = m_main.Plano();
    if (!plano)
        return false;
    if (opcoes)
        m_periodo = opcoes->periodo;
    // Options given now replace the remembered period; until some are given, the template's
    // default is worked out afresh on each call.
    const OpcoesImpressao::Periodo periodo = m_periodo.value_or(
        PeriodoPadrao(plano->Modelo() ? plano->Modelo()->Nome() : QString(), plano->PeriodoPlanejamento()));
    return m_visualizacao.MontarImpressao(nivelQuebra, funcao, periodo, PaginaAtual());
}

std::unique_ptr<ISaidaImpressao> ImpressaoPlano::saida()
{
    // Moves the sink out and leaves m_saida empty, so a second print without a new
    // EscolheImpressora gets null and returns false.
    return std::move(m_saida);
}

bool ImpressaoPlano::PlanoImpressao()
{
    // The sink is taken before the layout is checked, so it is released even when no layout has
    // been assembled.
    std::unique_ptr<ISaidaImpressao> s = saida();
    std::shared_ptr<LayoutImpressao> layout = m_visualizacao.Layout();
    if (!s || !layout)
        return false;
    return Protegido(ModuloImpressao, "ImpPln", [&] { return ImpPln(*layout, *s); });
}

bool ImpressaoPlano::PlanoImprimirPartes(const OpcoesImpressao& opcoes)
{
    std::unique_ptr<ISaidaImpressao> s = saida();
    std::shared_ptr<LayoutImpressao> layout = m_visualizacao.Layout();
    if (!s || !layout)
        return false;
    return Protegido(ModuloImpressao, "ImpPar", [&] { return ImpPar(*layout, opcoes, *s); });
}

bool ImpressaoPlano::PlanoVisualizar(const std::function<void()>& imprimir)
{
    std::shared_ptr<LayoutImpressao> layout = m_visualizacao.Layout();
    // An empty layout is reported before the dialogs are checked, so the message appears even
    // without windows.
    if (!layout || layout->Secoes.empty()) {
        MsgBox(QStringLiteral("Não existem itens para a visualização de impressão."), Botoes::Ok,
               Icone::Atencao, QStringLiteral("Atenção"));
        return false;
    }
    if (!m_dialogos)
        return false;
    return Protegido(ModuloImpressao, "VisualizarPlano", [&] {
        m_dialogos->Visualiza(layout, imprimir);
        return true;
    });
}

bool ImpressaoPlano::PlanoExportarTextos(const QString& caminho)
{
    std::shared_ptr<LayoutImpressao> layout = m_visualizacao.Layout();
    if (!layout)
        return false;
    return Protegido(ModuloImpressao, "Export",
                     [&] { return ExportaTextos(*layout, caminho, m_main.Janelas()); });
}

bool ImpressaoPlano::descreveExportacao(PlanilhaExportacao& e)
{
    std::shared_ptr<TPlano> plano = m_main.Plano();
    e.planilha = CopiaPlanilhaPlano(m_main);
    // False also makes PlanoExportarPlanilha warn that there is nothing to export.
    if (!plano || !plano->Modelo() || !e.planilha || e.planilha->NumSheets() == 0)
        return false;
    PlanilhasExportacao& p = e.descricao;
    p.primeiraEntradaDados = plano->Modelo()->EntradaDadosPasta();
    p.tamanho = OpcoesTamanho{plano->ImprimirFitToPage(), plano->ZoomMinimo()};
    p.tituloPlano = plano->TituloPlano();
    // The years of the period side by side, as the plan's workbook shows
    // them, and none of the rows that printing hides (items and placeholders
    // the plan does not use); the title rows, which the screen hides, say
    // whose figures a file read elsewhere holds.
    e.forma = CopiaPlanilhaPlano(m_main);
    // Without the data-entry contract, the shaping copy keeps every row as the workbook has it.
    if (AddIn_IEntDadProxy* contrato = ContratoEntradaDados(m_main)) {
        contrato->EscondeLinhasImpressaoPlanilha(*e.forma);
        contrato->EscondeTituloVisualizacao(*e.forma, false);
    }
    // A raw pointer into e.forma, valid only while e holds that copy.
    p.forma = e.forma.get();
    auto oculta = [&](int pasta) {
        // Sheet numbers are 1-based; an out-of-range number counts as not hidden.
        return e.forma && pasta >= 1 && pasta <= e.forma->NumSheets() && e.forma->sheetData(pasta).hidden;
    };
    // The sheets of the spreadsheet topics that the plan prints, under the
    // titles its navigator shows: a product beyond the plan's count has no
    // topic, and one the plan leaves without name and figures prints no
    // page; their sheets stay out of the file.
    std::map<int, QString> topicos;
    if (TSumario* sumario = m_main.Sumario()) {
        int nivelPulo = 99;
        for (const auto& linha : *sumario) {
            // Left out as the layout leaves them: the screens, and an
            // ignored topic with its subtopics.
            if (linha->Classe() == ClasseTopico::EntradaDados)
                continue;
            const int nivel = linha->Nivel();
            if (nivel > nivelPulo)
                continue;
            // An ignored topic sets the skip level to its own, and deeper lines are passed over
            // until one at that level or higher (99 means no skip). E.g. with a level-2 topic
            // ignored, its level-3 children are skipped and the next level-2 line is tested again.
            nivelPulo = linha->StatusEdicao() == StatusTopico::Ignorado ? nivel : 99;
            if (nivelPulo == 99 && linha->Classe() == ClasseTopico::Planilha && !oculta(linha->Pasta()))
                topicos.emplace(linha->Pasta(), linha->Titulo());
        }
    }
    for (const auto& [pasta, titulo] : topicos)
        p.planilhas.emplace_back(pasta, titulo);
    return true;
}

std::unique_ptr<bv::sheet::Workbook> ImpressaoPlano::CopiaExportacaoPlano()
{
    PlanilhaExportacao e;
    if (!descreveExportacao(e))
        return nullptr;
    // The description's shaping pointer refers to e.forma, still alive here.
    return CopiaExportacao(*e.planilha, e.descricao);
}

bool ImpressaoPlano::PlanoExportarPlanilha(const QString& caminho)
{
    return Protegido(ModuloImpressao, "ExpPla", [&] {
        PlanilhaExportacao e;
        if (!descreveExportacao(e)) {
            MsgBox(QStringLiteral("Este plano não tem planilhas a exportar."), Botoes::Ok, Icone::Atencao,
                   QStringLiteral("Atenção"));
            return false;
        }
        return ExportaPlanilha(*e.planilha, e.descricao, caminho, m_main.Janelas());
    });
}

bool ImpressaoPlano::ImprimeTopico(TItemSumario& topico)
{
    return Protegido(ModuloImpressao, "ImpTop", [&] {
        // Synchronised before the topic's class and value are read.
        m_main.ItemSincroniza();
        const ClasseTopico classe = topico.Classe();
        if (classe == ClasseTopico::Texto)
            return imprimeTopicoTexto(topico);
        if (classe == ClasseTopico::Planilha)
            return imprimeTopicoPlanilha(topico);
        // Any other class prints nothing and reports false.
        return false;
    });
}

bool ImpressaoPlano::imprimeTopicoTexto(TItemSumario& topico)
{
    std::shared_ptr<TPlano> plano = m_main.Plano();
    if (!plano || !EscolheImpressora())
        return false;
    std::unique_ptr<ISaidaImpressao> s = saida();
    LayoutImpressao layout;
    // A local layout living only for this call, so the assembled plan layout is left as it was.
    preparaAvulso(layout, PaginaAtual());
    auto secao = std::make_unique<TSecaoImpressao>();
    secao->Documento = NovoDocumentoSecao(*plano, layout.Geometria);
    QTextCursor c(secao->Documento.get());
    // Alone, the topic is headed by its title without a number.
    const PosicaoTopico p =
        RenderizaTopicoTexto(c, *plano, topico.Nivel(), topico.Titulo(), topico.Valor().toString());
    PaginaCorpoTexto(*secao, layout.Geometria, {p});
    // Numbered from 1 as a whole of its own; page numbers and running text are already off.
    secao->PaginaInicial = 1;
    secao->NumeroPaginas = secao->Paginas->pageCount();
    const bool ok = ImpSec(layout, *secao, *s);
    // Conclui is evaluated first, so the sink is finished even when ImpSec returned false; success
    // needs both.
    return s->Conclui() && ok;
}

bool ImpressaoPlano::imprimeTopicoPlanilha(TItemSumario& topico)
{
    std::shared_ptr<TPlano> plano = m_main.Plano();
    if (!plano)
        return false;
    PedidoOpcoesImpressao pedido;
    pedido.intervalo = false;
    const std::optional<OpcoesImpressao> opcoes = PedeOpcoes(pedido);
    // Options are asked before the printer, and cancelling either one prints nothing.
    if (!opcoes || !EscolheImpressora())
        return false;
    std::unique_ptr<ISaidaImpressao> s = saida();
    LayoutImpressao layout;
    preparaAvulso(layout, PaginaAtual());
    // A fresh copy, so the period and title set below never reach the plan's own workbook.
    layout.Copia = CopiaPlanilhaPlano(m_main);
    if (!layout.Copia)
        return false;
    // A sheet the workbook lacks fails in the workbook, and is reported.
    const int pasta = topico.Pasta();
    // The period chosen just now, on this copy only.
    FormaCopiaImpressao(*layout.Copia, ContratoEntradaDados(m_main), plano->PeriodoPlanejamento(),
                        opcoes->periodo);
    // The sheet shows the topic's title as the summary names it, on the copy only.
    layout.Copia->SetTextSRC(pasta, 3, 1, topico.Titulo());
    ConfiguraPlanilhaImpressao(*layout.Copia, pasta,
                               OpcoesTamanho{plano->ImprimirFitToPage(), plano->ZoomMinimo()});
    // Access and paginator read the shaped copy, which the local layout keeps alive until the
    // print ends.
    layout.Acesso = std::make_unique<bv::sheet::EngineWorkbookAccess>(*layout.Copia);
    auto secao = std::make_unique<TSecaoImpressao>();
    secao->Tipo = QStringLiteral("P");
    secao->Pasta = pasta;
    secao->PaginasPlanilha = std::make_unique<bv::sheet::SheetPaginator>(*layout.Acesso->sheet(pasta));
    secao->PaginaInicial = 1;
    // Counted after the sheet was sized, so the count matches the pages ImpSec paints.
    secao->NumeroPaginas = secao->PaginasPlanilha->pageCount();
    auto t = std::make_unique<TTopicoImpressao>();
    t->Titulo = topico.Titulo();
    secao->Topicos.push_back(std::move(t));
    layout.Secoes.push_back(std::move(secao));
    const bool ok = ImpSec(layout, *layout.Secoes.front(), *s);
    return s->Conclui() && ok;
}

void InstalaImpressao(std::function<std::unique_ptr<IDialogosImpressao>()> dialogos)
{
    // Each ImpressaoPlano gets its dialogs from its own call of the maker; an empty maker leaves
    // it without windows.
    DefineFabricaImpressao([dialogos](TMain& principal) -> std::unique_ptr<IImpressaoPlano> {
        return std::make_unique<ImpressaoPlano>(principal, dialogos ? dialogos() : nullptr);
    });
}

} // namespace Impressao
