#include "print/DialogosImpressaoQt.h"

#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "print/PrintPreview.h"
#include "print/SaidaImpressao.h"
#include "print/SelDir.h"
#include "print/frmConfiguraPagina.h"
#include "print/frmOpcImpressao.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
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

namespace {

// When a dialog of printing closes, the window that had the keyboard gets
// it back, in the field that had it, also where no window manager hands it
// on: the main window's shortcuts (Ctrl+P) work at once.
class DevolveTeclado {
public:
    explicit DevolveTeclado(QWidget* janela)
        : m_janela(janela), m_foco(janela ? janela->focusWidget() : nullptr)
    {}
    ~DevolveTeclado()
    {
        if (!m_janela || !m_janela->isVisible())
            return;
        m_janela->raise();
        m_janela->activateWindow();
        if (m_foco)
            m_foco->setFocus(Qt::ActiveWindowFocusReason);
    }
    DevolveTeclado(const DevolveTeclado&) = delete;
    DevolveTeclado& operator=(const DevolveTeclado&) = delete;

private:
    QPointer<QWidget> m_janela;
    QPointer<QWidget> m_foco;
};

// The texts of the message boxes a dialog shows while it lives: Qt's print
// dialog asks itself before it accepts a file that is there.
class CaixasDoDialogo final : public QObject {
public:
    explicit CaixasDoDialogo(QWidget* dialogo) : m_dialogo(dialogo) { qApp->installEventFilter(this); }
    ~CaixasDoDialogo() override { qApp->removeEventFilter(this); }
    CaixasDoDialogo(const CaixasDoDialogo&) = delete;
    CaixasDoDialogo& operator=(const CaixasDoDialogo&) = delete;
    const QStringList& Textos() const { return m_textos; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* caixa = qobject_cast<QMessageBox*>(o))
                for (QWidget* w = caixa->parentWidget(); w; w = w->parentWidget())
                    if (w == m_dialogo) {
                        m_textos << caixa->text();
                        break;
                    }
        return false;
    }

private:
    QWidget* m_dialogo;
    QStringList m_textos;
};

} // namespace

QWidget* DialogosImpressaoQt::principal()
{
    if (auto* ativa = qobject_cast<QMainWindow*>(QApplication::activeWindow()))
        return ativa;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

QWidget* DialogosImpressaoQt::pai()
{
    // The window in front (the preview, for its print button), or the main
    // window while none is active (a wait box has just closed).
    if (QWidget* ativa = QApplication::activeWindow())
        return ativa;
    return principal();
}

std::optional<OpcoesImpressao> DialogosImpressaoQt::Opcoes(TPlano& plano, const PedidoOpcoesImpressao& pedido,
                                                           QPageLayout& pagina)
{
    const DevolveTeclado devolve(pai());
    frmOpcImpressao dialogo(plano, pai());
    dialogo.OpcoesPlanilha(pedido.planilhas);
    dialogo.OpcoesIntervalo(pedido.intervalo);
    dialogo.DefineUltimaPaginaCorpo(pedido.ultimaPaginaCorpo);
    // The paper, orientation and margins of the prints.
    dialogo.Configurar = [&dialogo, &pagina] {
        frmConfiguraPagina configura(pagina, &dialogo);
        if (configura.exec() == QDialog::Accepted)
            pagina = configura.Pagina();
    };
    dialogo.exec();
    if (dialogo.F_selecao != frmOpcImpressao::Aceito)
        return std::nullopt;
    return dialogo.Opcoes();
}

std::unique_ptr<ISaidaImpressao> DialogosImpressaoQt::EscolheSaida(QPageLayout& pagina,
                                                                   const QString& documento)
{
    std::shared_ptr<QPrinter> impressora = ImpressoraAtual();
    // The print dialog offers a file named after the document: a title
    // with a "/" would name a folder that does not exist.
    const QString nome = NomeArquivoDeTitulo(documento, QStringLiteral("Plano de Negócio"));
    impressora->setDocName(nome);
    // After a print to a file the dialog would offer that very file again,
    // whatever plan is printed now: it offers this plan's file, in the
    // folder the last one went to. With no file yet, Qt's dialog (on X11)
    // names one after the document and drops what follows its last dot as
    // an extension ("Padaria S.A. 2.0" would give "Padaria S.A. 2.pdf"):
    // while the dialog is open the name carries the extension it drops.
    const QString anterior = impressora->outputFileName();
    if (!anterior.isEmpty())
        impressora->setOutputFileName(QFileInfo(anterior).dir().filePath(nome + QStringLiteral(".pdf")));
    else
        impressora->setDocName(nome + QStringLiteral(".pdf"));
    // The paper in force, not the one of the last page printed.
    impressora->setPageLayout(pagina);
    const DevolveTeclado devolve(pai());
    QPrintDialog dialogo(impressora.get(), pai());
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    // The page range is the plan's own (the options dialog's).
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    const CaixasDoDialogo caixas(&dialogo);
    const bool aceito = dialogo.exec() == QDialog::Accepted;
    impressora->setDocName(nome);
    if (!aceito)
        return nullptr;
    pagina = impressora->pageLayout();
    auto saida = std::make_unique<SaidaImpressora>(impressora);
    // The dialog's own question about the file, answered "Sim", is not
    // asked a second time.
    const QString arquivo = saida->Arquivo();
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo))
        for (const QString& t : caixas.Textos())
            if (t.contains(arquivo))
                saida->ConfirmaSubstituicao();
    return saida;
}

std::optional<OpcoesExportacao> DialogosImpressaoQt::Exportacao(const OpcoesExportacao& inicial)
{
    const DevolveTeclado devolve(pai());
    SelDir dialogo(inicial, pai());
    dialogo.exec();
    if (dialogo.F_Resultado != SelDir::Aceito)
        return std::nullopt;
    return dialogo.Opcoes();
}

std::optional<QPageLayout> DialogosImpressaoQt::ConfiguraPagina(const QPageLayout& atual)
{
    const DevolveTeclado devolve(pai());
    frmConfiguraPagina dialogo(atual, pai());
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.Pagina();
}

void DialogosImpressaoQt::Visualiza(std::shared_ptr<LayoutImpressao> layout,
                                    const std::function<void()>& imprimir)
{
    // The preview belongs to the main window, which gets the keyboard back
    // when it closes.
    QWidget* janelaPrincipal = principal();
    const DevolveTeclado devolve(janelaPrincipal);
    PrintPreview janela(std::move(layout), imprimir, janelaPrincipal ? janelaPrincipal : pai());
    if (!janela.Valido()) {
        MsgBox(QStringLiteral("Não foi possível preparar a visualização da impressão."), Botoes::Ok,
               Icone::Atencao, QStringLiteral("Atenção"));
        return;
    }
    // The whole screen, also where no window manager maximises it.
    if (QScreen* tela =
            janela.parentWidget() ? janela.parentWidget()->screen() : QGuiApplication::primaryScreen())
        janela.setGeometry(tela->availableGeometry());
    janela.showMaximized();
    janela.exec();
}

} // namespace Impressao
