#pragma once
// The real windows of printing: the print options dialog, the system print
// and page set-up dialogs on the program's current printer, the export
// dialog and the preview window.
#include "print/ImpressaoPlano.h"

class QPrinter;
class QWidget;

namespace Impressao {

// The program's current printer: the system's default printer with A4
// paper until the user chooses another one; it keeps the choices of the
// print and page set-up dialogs while the program runs.
std::shared_ptr<QPrinter> ImpressoraAtual();

class DialogosImpressaoQt final : public IDialogosImpressao {
public:
    std::optional<OpcoesImpressao> Opcoes(TPlano& plano, const PedidoOpcoesImpressao& pedido,
                                          QPageLayout& pagina) override;
    std::unique_ptr<ISaidaImpressao> EscolheSaida(QPageLayout& pagina, const QString& documento) override;
    std::optional<OpcoesExportacao> Exportacao(const OpcoesExportacao& inicial) override;
    std::optional<QPageLayout> ConfiguraPagina(const QPageLayout& atual) override;
    void Visualiza(std::shared_ptr<LayoutImpressao> layout, const std::function<void()>& imprimir) override;

private:
    // The program's main window, null before it shows.
    static QWidget* principal();
    static QWidget* pai();
};

} // namespace Impressao
