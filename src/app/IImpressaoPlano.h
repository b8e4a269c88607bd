#pragma once
// What the application object needs of printing, preview and export: the
// open plan's print layout and its outputs, and the dialogs that choose
// them. The print layer provides it (a factory installed at start-up);
// tests install the real one with scripted dialogs, so the print, preview
// and export commands of TMain run without a window.
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TItemSumario;
class TMain;

// The choices of the print options dialog.
struct OpcoesImpressao {
    // What the spreadsheet pages show: the first twelve months only, the
    // months and the later years, or the yearly totals only.
    enum class Periodo { Meses, MesesAnos, Anos };
    Periodo periodo = Periodo::Anos;
    // All pages, or cover, contents and a range of body pages.
    bool todasPaginas = true;
    int paginaInicial = 0; // 0: not given
    int paginaFinal = 0;
    bool capa = false;
    bool indice = false;

    bool operator==(const OpcoesImpressao&) const = default;
};

// What the print options dialog is shown for.
struct PedidoOpcoesImpressao {
    bool intervalo = true; // the page range frame
    bool planilhas = true; // the period and size frames
    // The last body page of the layout the range applies to; 0 when the
    // plan is laid out only after the dialog (the range is checked then).
    int ultimaPaginaCorpo = 0;
};

// What the export dialog answers: the path without extension and the
// files to write.
struct OpcoesExportacao {
    bool textos = false;
    bool planilhas = false;
    QString pasta;
    QString nome;
    QString Caminho() const { return pasta.isEmpty() ? nome : pasta + QLatin1Char('/') + nome; }
};

class IImpressaoPlano {
public:
    virtual ~IImpressaoPlano() = default;

    // --- dialogs -------------------------------------------------------
    // The print options dialog; nullopt when cancelled. Its OK has written
    // the size and page-number choices into the open plan (and stamped it
    // when they changed).
    virtual std::optional<OpcoesImpressao> PedeOpcoes(const PedidoOpcoesImpressao& pedido) = 0;
    // The system print dialog: chooses the printer (or the PDF file) the
    // next print goes to; false when cancelled.
    virtual bool EscolheImpressora() = 0;
    // The export dialog, filled with the previous answer; nullopt when
    // cancelled.
    virtual std::optional<OpcoesExportacao> PedeExportacao(const OpcoesExportacao& anterior) = 0;
    // The page set-up dialog of the printer; nullopt when cancelled.
    virtual std::optional<QPageLayout> ConfiguraPagina(const QPageLayout& atual) = 0;
    // Paper and margins that text pages are laid out on.
    virtual QPageLayout PaginaAtual() const = 0;
    virtual void DefinePaginaAtual(const QPageLayout& pagina) = 0;

    // --- the layout and its outputs --------------------------------------
    // Lays the plan out (or keeps the layout when nothing it depends on
    // changed). `opcoes` is null for the export layout, which has neither
    // cover, contents nor page numbers. False when the layout failed or
    // was cancelled; the previous layout then stays.
    virtual bool MontarImpressao(int nivelQuebra, const QString& funcao, const OpcoesImpressao* opcoes) = 0;
    // The last body page of the current layout (0 without one).
    virtual int UltimaPaginaCorpo() const = 0;
    virtual bool PlanoImpressao() = 0;
    virtual bool PlanoImprimirPartes(const OpcoesImpressao& opcoes) = 0;
    // The preview window on the current layout; `imprimir` runs its print
    // button.
    virtual bool PlanoVisualizar(const std::function<void()>& imprimir) = 0;
    virtual bool PlanoExportarTextos(const QString& caminho) = 0;
    virtual bool PlanoExportarPlanilha(const QString& caminho) = 0;
    // Prints one text or spreadsheet topic alone, without the layout.
    virtual bool ImprimeTopico(TItemSumario& topico) = 0;
};

// Makes the print subsystem of an application object.
using FabricaImpressao = std::function<std::unique_ptr<IImpressaoPlano>(TMain& principal)>;
void DefineFabricaImpressao(FabricaImpressao fabrica);
// Null when none is installed.
std::unique_ptr<IImpressaoPlano> CriaImpressao(TMain& principal);
