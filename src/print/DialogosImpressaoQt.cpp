#include "print/DialogosImpressaoQt.h"

#include "foundation/ServicoMensagens.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "print/PrintPreview.h"
#include "print/SaidaImpressao.h"
#include "print/SelDir.h"
#include "print/frmOpcImpressao.h"

#include <QApplication>
#include <QCheckBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

namespace Impressao {

std::shared_ptr<QPrinter> ImpressoraAtual()
{
    static std::shared_ptr<QPrinter> impressora = [] {
        auto p = std::make_shared<QPrinter>(QPrinter::HighResolution);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
        return p;
    }();
    return impressora;
}

QWidget* DialogosImpressaoQt::pai()
{
    return QApplication::activeWindow();
}

std::optional<OpcoesImpressao> DialogosImpressaoQt::Opcoes(TPlano& plano, const PedidoOpcoesImpressao& pedido,
                                                           QPageLayout& pagina)
{
    frmOpcImpressao dialogo(plano, pai());
    dialogo.OpcoesPlanilha(pedido.planilhas);
    dialogo.OpcoesIntervalo(pedido.intervalo);
    dialogo.DefineUltimaPaginaCorpo(pedido.ultimaPaginaCorpo);
    if (pedido.marcaNumeroPagina)
        dialogo.cPlnNumPag->setChecked(true);
    // The printer's paper, orientation and margins.
    dialogo.Configurar = [&dialogo, &pagina] {
        std::shared_ptr<QPrinter> impressora = ImpressoraAtual();
        impressora->setPageLayout(pagina);
        QPageSetupDialog configura(impressora.get(), &dialogo);
        configura.setWindowTitle(QStringLiteral("Configurar Impressão"));
        if (configura.exec() == QDialog::Accepted)
            pagina = impressora->pageLayout();
    };
    dialogo.exec();
    if (dialogo.F_selecao != 4)
        return std::nullopt;
    return dialogo.Opcoes();
}

std::unique_ptr<ISaidaImpressao> DialogosImpressaoQt::EscolheSaida(QPageLayout& pagina,
                                                                   const QString& documento)
{
    std::shared_ptr<QPrinter> impressora = ImpressoraAtual();
    impressora->setDocName(documento.isEmpty() ? QStringLiteral("Plano de Negócio") : documento);
    QPrintDialog dialogo(impressora.get(), pai());
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    // The page range is the plan's own (the options dialog's).
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialogo.exec() != QDialog::Accepted)
        return nullptr;
    pagina = impressora->pageLayout();
    return std::make_unique<SaidaImpressora>(impressora);
}

std::optional<OpcoesExportacao> DialogosImpressaoQt::Exportacao(const OpcoesExportacao& inicial)
{
    SelDir dialogo(inicial, pai());
    dialogo.exec();
    if (dialogo.F_Resultado != 4)
        return std::nullopt;
    return dialogo.Opcoes();
}

std::optional<QPageLayout> DialogosImpressaoQt::ConfiguraPagina(const QPageLayout& atual)
{
    std::shared_ptr<QPrinter> impressora = ImpressoraAtual();
    impressora->setPageLayout(atual);
    QPageSetupDialog dialogo(impressora.get(), pai());
    dialogo.setWindowTitle(QStringLiteral("Configurar Impressão"));
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return impressora->pageLayout();
}

void DialogosImpressaoQt::Visualiza(std::shared_ptr<LayoutImpressao> layout,
                                    const std::function<void()>& imprimir)
{
    PrintPreview janela(std::move(layout), imprimir, pai());
    if (!janela.Valido()) {
        MsgBox(QStringLiteral("Não foi possível preparar a visualização da impressão."), Botoes::Ok,
               Icone::Atencao, QStringLiteral("Atenção"));
        return;
    }
    // The whole screen, also where no window manager maximises it.
    if (QScreen* tela = pai() ? pai()->screen() : QGuiApplication::primaryScreen())
        janela.setGeometry(tela->availableGeometry());
    janela.showMaximized();
    janela.exec();
}

} // namespace Impressao
