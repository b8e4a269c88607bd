#pragma once
// The print tests' set-up: the application object of the app tests with the
// real data-entry families and the real print subsystem, whose dialogs
// answer from a script and whose prints go to a recording or a PDF file.
#include "ApoioApp.h"
#include "print/ImpressaoPlano.h"
#include "print/SaidaImpressao.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// What the scripted dialogs answer and what they were asked.
struct RoteiroImpressao {
    // Options dialog: the next answers (nullopt cancels); when none is
    // scripted it answers the presets of a fresh dialog.
    std::deque<std::optional<OpcoesImpressao>> opcoes;
    std::vector<PedidoOpcoesImpressao> pedidosOpcoes;
    // Print dialog: cancels when false; prints into `pdf` when it is set,
    // else into the recording; `papel` is the chosen printer's paper.
    bool aceitaImpressora = true;
    bool dispositivoFalha = false; // the device throws at its first page
    QString pdf;
    std::optional<QPageLayout> papel;
    int impressorasPedidas = 0;
    std::shared_ptr<Impressao::SaidaGravacao> gravacao = std::make_shared<Impressao::SaidaGravacao>();
    // Export dialog.
    std::deque<std::optional<OpcoesExportacao>> exportacoes;
    std::vector<OpcoesExportacao> pedidosExportacao;
    // Page set-up: what it showed each time (it answers `papel`).
    std::vector<QPageLayout> paginasMostradas;
    // Preview.
    int visualizacoes = 0;
    std::shared_ptr<LayoutImpressao> visualizado;
    std::function<void()> imprimirDaVisualizacao;
};

class DialogosRoteiro final : public Impressao::IDialogosImpressao {
public:
    explicit DialogosRoteiro(RoteiroImpressao& r) : m_r(r) {}
    std::optional<OpcoesImpressao> Opcoes(TPlano& plano, const PedidoOpcoesImpressao& pedido,
                                          QPageLayout& pagina) override;
    std::unique_ptr<Impressao::ISaidaImpressao> EscolheSaida(QPageLayout& pagina,
                                                             const QString& documento) override;
    std::optional<OpcoesExportacao> Exportacao(const OpcoesExportacao& inicial) override;
    std::optional<QPageLayout> ConfiguraPagina(const QPageLayout& atual) override;
    void Visualiza(std::shared_ptr<LayoutImpressao> layout, const std::function<void()>& imprimir) override;

private:
    RoteiroImpressao& m_r;
};

class ImpressaoTeste : public AppTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the bakery plan; with texts and figures when `cheio`.
    void abrePadaria(bool cheio = true, const QString& modelo = QStringLiteral("UNIVERSAL"), int periodo = 4,
                     int produtos = 3);
    Impressao::ImpressaoPlano& impressao();
    TVisualizacao& visualizacao() { return impressao().Visualizacao(); }
    // Lays the open plan out for print with the plan's break level.
    bool monta(OpcoesImpressao::Periodo periodo = OpcoesImpressao::Periodo::MesesAnos);
    std::shared_ptr<LayoutImpressao> layout() { return visualizacao().Layout(); }
    // The summary line of a template topic code.
    std::shared_ptr<TItemSumario> linha(int codigo);
    // Every body topic of the layout in order.
    std::vector<const TTopicoImpressao*> topicosCorpo();

    RoteiroImpressao roteiro;
};

// Whether pdftotext and pdfinfo are installed (the PDF readings below).
bool TemPdftotext();
// pdftotext of one page of a PDF (an empty text when the tool is absent).
QString TextoPaginaPdf(const QString& pdf, int pagina);
int PaginasPdf(const QString& pdf);
// The size in points of one page of a PDF (empty when unknown).
QSizeF TamanhoPaginaPdf(const QString& pdf, int pagina);
// The boxes in points, from the page's top left corner, of the words of
// one page of a PDF.
QList<QRectF> PalavrasPdf(const QString& pdf, int pagina);
// The same with each word's text.
struct PalavraPdf {
    QString texto;
    QRectF caixa;
};
QList<PalavraPdf> PalavrasComTextoPdf(const QString& pdf, int pagina);

// The year a column heading names: 1 for "Ano I" ... 5 for "Ano V"; 0 for
// any other text.
int AnoDoCabecalho(const QString& texto);
