#include "print/ImpressaoPlano.h"

#include "app/TMain.h"
#include "foundation/ServicoMensagens.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "platform/richtext/PageLayout.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/Workbook.h"
#include "print/CapaIndice.h"
#include "print/ComandosImpressao.h"
#include "print/CopiaPlano.h"
#include "print/ExportacaoPlano.h"
#include "print/MontagemImpressao.h"
#include "print/SaidaImpressao.h"

#include <QTextCursor>
#include <QTextDocument>

namespace Impressao {

namespace {

// A topic printed alone: the text page and the footer of the plan.
void preparaAvulso(LayoutImpressao& layout, const TPlano& plano, const QPageLayout& pagina)
{
    layout.Geometria = GeometriaPagina::Para(pagina);
    layout.Rodape = plano.Cabecalho();
    layout.NumeroPagina = plano.NumeroPagina();
}

} // namespace

OpcoesImpressao::Periodo PeriodoPadrao(const QString& nomeModelo, int periodoPlanejamento)
{
    if (nomeModelo.trimmed().toUpper() == QLatin1String("SIMPLIFICADO"))
        return OpcoesImpressao::Periodo::Anos;
    return periodoPlanejamento > 0 ? OpcoesImpressao::Periodo::MesesAnos : OpcoesImpressao::Periodo::Meses;
}

ImpressaoPlano::ImpressaoPlano(TMain& principal, std::unique_ptr<IDialogosImpressao> dialogos)
    : m_main(principal), m_dialogos(std::move(dialogos)), m_visualizacao(principal),
      m_pagina(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))
{}

ImpressaoPlano::~ImpressaoPlano() = default;

std::optional<OpcoesImpressao> ImpressaoPlano::PedeOpcoes(const PedidoOpcoesImpressao& pedido)
{
    std::shared_ptr<TPlano> plano = m_main.Plano();
    if (!plano || !m_dialogos)
        return std::nullopt;
    return m_dialogos->Opcoes(*plano, pedido, m_pagina);
}

bool ImpressaoPlano::EscolheImpressora()
{
    if (!m_dialogos)
        return false;
    std::shared_ptr<TPlano> plano = m_main.Plano();
    m_saida = m_dialogos->EscolheSaida(m_pagina, plano ? plano->Nome() : QString());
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
    const OpcoesImpressao::Periodo periodo = m_periodo.value_or(
        PeriodoPadrao(plano->Modelo() ? plano->Modelo()->Nome() : QString(), plano->PeriodoPlanejamento()));
    return m_visualizacao.MontarImpressao(nivelQuebra, funcao, periodo, m_pagina);
}

std::unique_ptr<ISaidaImpressao> ImpressaoPlano::saida()
{
    return std::move(m_saida);
}

bool ImpressaoPlano::PlanoImpressao()
{
    std::unique_ptr<ISaidaImpressao> s = saida();
    std::shared_ptr<LayoutImpressao> layout = m_visualizacao.Layout();
    if (!s || !layout)
        return false;
    return ImpPln(*layout, *s);
}

bool ImpressaoPlano::PlanoImprimirPartes(const OpcoesImpressao& opcoes)
{
    std::unique_ptr<ISaidaImpressao> s = saida();
    std::shared_ptr<LayoutImpressao> layout = m_visualizacao.Layout();
    if (!s || !layout)
        return false;
    return ImpPar(*layout, opcoes, *s);
}

bool ImpressaoPlano::PlanoVisualizar(const std::function<void()>& imprimir)
{
    std::shared_ptr<LayoutImpressao> layout = m_visualizacao.Layout();
    if (!layout || layout->Secoes.empty()) {
        MsgBox(QStringLiteral("Não existem itens para a visualização de impressão."), Botoes::Ok,
               Icone::Atencao, QStringLiteral("Atenção"));
        return false;
    }
    if (!m_dialogos)
        return false;
    m_dialogos->Visualiza(layout, imprimir);
    return true;
}

bool ImpressaoPlano::PlanoExportarTextos(const QString& caminho)
{
    std::shared_ptr<LayoutImpressao> layout = m_visualizacao.Layout();
    if (!layout)
        return false;
    return ExportaTextos(*layout, caminho, m_main.Janelas());
}

bool ImpressaoPlano::PlanoExportarPlanilha(const QString& caminho)
{
    std::shared_ptr<TPlano> plano = m_main.Plano();
    std::unique_ptr<bv::sheet::Workbook> copia = CopiaPlanilhaPlano(m_main);
    if (!plano || !plano->Modelo() || !copia || copia->NumSheets() == 0) {
        MsgBox(QStringLiteral("Este plano não tem planilhas a exportar."), Botoes::Ok, Icone::Atencao,
               QStringLiteral("Atenção"));
        return false;
    }
    // The titles the screen hides belong in a file read elsewhere.
    if (AddIn_IEntDadProxy* contrato = ContratoEntradaDados(m_main))
        contrato->EscondeTituloVisualizacao(*copia, false);
    return ExportaPlanilha(*copia, plano->Modelo()->EntradaDadosPasta(), caminho, m_main.Janelas());
}

bool ImpressaoPlano::ImprimeTopico(TItemSumario& topico)
{
    m_main.ItemSincroniza();
    const QString classe = topico.Classe();
    if (classe == QLatin1String("T"))
        return imprimeTopicoTexto(topico);
    if (classe == QLatin1String("P"))
        return imprimeTopicoPlanilha(topico);
    return false;
}

bool ImpressaoPlano::imprimeTopicoTexto(TItemSumario& topico)
{
    std::shared_ptr<TPlano> plano = m_main.Plano();
    if (!plano || !EscolheImpressora())
        return false;
    std::unique_ptr<ISaidaImpressao> s = saida();
    LayoutImpressao layout;
    preparaAvulso(layout, *plano, m_pagina);
    auto secao = std::make_unique<TSecaoImpressao>();
    secao->Documento = NovoDocumentoSecao(*plano, layout.Geometria);
    QTextCursor c(secao->Documento.get());
    // Alone, the topic is headed by its title without a number.
    RenderizaTopicoTexto(c, *plano, topico.Nivel(), topico.Titulo(), topico.Valor().toString());
    PaginaSecaoTexto(*secao, layout.Geometria);
    secao->PaginaInicial = 1;
    secao->NumeroPaginas = secao->Paginas->pageCount();
    const bool ok = ImpSec(layout, *secao, *s);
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
    if (!opcoes || !EscolheImpressora())
        return false;
    std::unique_ptr<ISaidaImpressao> s = saida();
    LayoutImpressao layout;
    preparaAvulso(layout, *plano, m_pagina);
    // A sheet printed alone is not part of the numbered plan.
    layout.NumeroPagina = false;
    layout.Copia = CopiaPlanilhaPlano(m_main);
    const int pasta = topico.Pasta();
    if (!layout.Copia || pasta < 1 || pasta > layout.Copia->NumSheets())
        return false;
    // The period chosen just now, on this copy only.
    FormaCopiaImpressao(*layout.Copia, ContratoEntradaDados(m_main), plano->PeriodoPlanejamento(),
                        opcoes->periodo);
    layout.Copia->SetTextSRC(pasta, 3, 1, topico.Titulo());
    ConfiguraPlanilhaImpressao(*layout.Copia, pasta,
                               OpcoesTamanho{plano->ImprimirFitToPage(), plano->ZoomMinimo()});
    layout.Acesso = std::make_unique<bv::sheet::EngineWorkbookAccess>(*layout.Copia);
    auto secao = std::make_unique<TSecaoImpressao>();
    secao->Tipo = QStringLiteral("P");
    secao->Pasta = pasta;
    secao->PaginasPlanilha = std::make_unique<bv::sheet::SheetPaginator>(*layout.Acesso->sheet(pasta));
    secao->PaginaInicial = 1;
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
    DefineFabricaImpressao([dialogos](TMain& principal) -> std::unique_ptr<IImpressaoPlano> {
        return std::make_unique<ImpressaoPlano>(principal, dialogos ? dialogos() : nullptr);
    });
}

} // namespace Impressao
