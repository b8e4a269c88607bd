#pragma once
// The print subsystem of the open plan as the application object uses it:
// the layout, the print commands, the preview and the export, with the
// dialogs behind an interface of their own so that everything runs in
// tests with scripted answers.
#include "app/IImpressaoPlano.h"
#include "print/ExportacaoPlano.h"
#include "print/TVisualizacao.h"

#include <QPageLayout>
#include <functional>
#include <memory>
#include <optional>

class TMain;
class TPlano;

namespace Impressao {

class ISaidaImpressao;

// The windows of printing: the real ones (DialogosImpressaoQt) or a
// script.
class IDialogosImpressao {
public:
    virtual ~IDialogosImpressao() = default;
    // The print options dialog on the open plan; its OK writes the size and
    // page-number choices into the plan, and its printer set-up changes
    // `pagina`. Nullopt when cancelled.
    virtual std::optional<OpcoesImpressao> Opcoes(TPlano& plano, const PedidoOpcoesImpressao& pedido,
                                                  QPageLayout& pagina) = 0;
    // The system print dialog: where the print goes; `pagina` receives the
    // chosen printer's paper. Null when cancelled.
    virtual std::unique_ptr<ISaidaImpressao> EscolheSaida(QPageLayout& pagina, const QString& documento) = 0;
    virtual std::optional<OpcoesExportacao> Exportacao(const OpcoesExportacao& inicial) = 0;
    virtual std::optional<QPageLayout> ConfiguraPagina(const QPageLayout& atual) = 0;
    // The modal preview of a layout; `imprimir` runs its print button.
    virtual void Visualiza(std::shared_ptr<LayoutImpressao> layout,
                           const std::function<void()>& imprimir) = 0;
};

// The period option a template and planning period start with: the yearly
// totals for the simplified template, else the twelve months alone without
// later years and the months with the later years otherwise.
OpcoesImpressao::Periodo PeriodoPadrao(const QString& nomeModelo, int periodoPlanejamento);

class ImpressaoPlano final : public IImpressaoPlano {
public:
    ImpressaoPlano(TMain& principal, std::unique_ptr<IDialogosImpressao> dialogos);
    ~ImpressaoPlano() override;

    std::optional<OpcoesImpressao> PedeOpcoes(const PedidoOpcoesImpressao& pedido) override;
    bool EscolheImpressora() override;
    std::optional<OpcoesExportacao> PedeExportacao(const OpcoesExportacao& anterior) override;
    std::optional<QPageLayout> ConfiguraPagina(const QPageLayout& atual) override;
    QPageLayout PaginaAtual() const override;
    void DefinePaginaAtual(const QPageLayout& pagina) override;

    bool MontarImpressao(int nivelQuebra, const QString& funcao, const OpcoesImpressao* opcoes) override;
    int UltimaPaginaCorpo() const override { return static_cast<int>(m_visualizacao.UltimaPagina()); }
    bool PlanoImpressao() override;
    bool PlanoImprimirPartes(const OpcoesImpressao& opcoes) override;
    bool PlanoVisualizar(const std::function<void()>& imprimir) override;
    bool PlanoExportarTextos(const QString& caminho) override;
    bool PlanoExportarPlanilha(const QString& caminho) override;
    bool ImprimeTopico(TItemSumario& topico) override;

    TVisualizacao& Visualizacao() { return m_visualizacao; }
    // The plan's workbook as its export file holds it (null without one).
    std::unique_ptr<bv::sheet::Workbook> CopiaExportacaoPlano();

private:
    // What the spreadsheet export writes: the plan workbook's copy, the
    // copy shaped as the file hides it, and how the plan reads its sheets.
    struct PlanilhaExportacao {
        std::unique_ptr<bv::sheet::Workbook> planilha;
        std::unique_ptr<bv::sheet::Workbook> forma;
        PlanilhasExportacao descricao;
    };
    bool descreveExportacao(PlanilhaExportacao& e);
    // The sink chosen last, taken by the print that follows.
    std::unique_ptr<ISaidaImpressao> saida();
    bool imprimeTopicoTexto(TItemSumario& topico);
    bool imprimeTopicoPlanilha(TItemSumario& topico);

    TMain& m_main;
    std::unique_ptr<IDialogosImpressao> m_dialogos;
    TVisualizacao m_visualizacao;
    std::optional<OpcoesImpressao::Periodo> m_periodo;
    std::unique_ptr<ISaidaImpressao> m_saida;
};

// Installs the print subsystem with the given dialogs' maker into the
// application layer's factory (the program installs the real windows).
void InstalaImpressao(std::function<std::unique_ptr<IDialogosImpressao>()> dialogos);

} // namespace Impressao
