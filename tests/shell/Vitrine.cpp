// Shows the main window for screenshots: without a plan (start page), or
// with "--plano" a stand-in plan open with its panes docked.
#include "AplicacaoFalsa.h"
#include "foundation/ArquivosRecentes.h"
#include "shell/Dialogo.h"
#include "shell/MDIBravento.h"
#include "shell/TControleInterface.h"
#include "shell/mdlCommandBars.h"
#include "shell/sobre.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {
// The window tests' stand-in application, holding a bakery's plan.
class PlanoDemonstracao : public AplicacaoFalsa {
public:
    PlanoDemonstracao()
    {
        nome = QStringLiteral("Padaria Pão Dourado");
        arquivo = QStringLiteral("padaria");
        minutos = 10;
        sumario = 8;
        // The plan's current summary item: topic T.2, "1.1 Descrição do Negócio", in editing.
        item = ItemSumarioVista{QStringLiteral("T.2"),
                                ClasseTopico::Texto,
                                QStringLiteral("Descrição do Negócio"),
                                QStringLiteral("1.1 Descrição do Negócio"),
                                StatusTopico::EmEdicao,
                                2};
    }
    // Answers true every time, so a request to close the plan goes ahead.
    bool PlanoFechar() override { return true; }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bravento"));
    // The showcase keeps its settings away from the user's own.
    QTemporaryDir configuracao;
    // Set before the window and AdicionaArquivoRecente touch the settings, so the two recent plans
    // below land in the temporary folder and are removed with it when main returns.
    qputenv("XDG_CONFIG_HOME", configuracao.path().toLocal8Bit());
    PlanoDemonstracao plano;
    MDIBravento janela(&plano);
    const QStringList args = app.arguments();
    // The no-plan state shows the start page; it stays unless "--plano" switches it below.
    janela.ControleInterface().InterfaceDefineEstado(EstadoInterface::SemPlano);
    for (const QString& p : {QStringLiteral("/home/ana/Documentos/Planos/Oficina Mecânica.plnx"),
                             QStringLiteral("/home/ana/Documentos/Planos/Padaria.plnx")})
        AdicionaArquivoRecente(p);
    // Order matters: plan data first, then the state switch, the open-plan interface and a plan
    // refresh, and only then the panes' contents.
    if (args.contains(QStringLiteral("--plano"))) {
        plano.aberto = true;
        plano.anotacao = QStringLiteral("{\\rtf1 Conferir os custos de energia com o contador.}");
        auto& c = janela.ControleInterface();
        c.InterfaceDefineEstado(EstadoInterface::PlanoAberto);
        c.CriaInterfacePlanoAberto();
        c.InterfaceAtualiza(AtualizacaoInterface::Plano);
        if (QTreeWidget* t = janela.tNavegador()) {
            // Pairs of topic number and title; the number becomes the item's "T.n" key below.
            const char* topicos[][2] = {{"1", "1 Sumário Executivo"},
                                        {"2", "1.1 Descrição do Negócio"},
                                        {"3", "1.2 Dados dos Empreendedores"},
                                        {"4", "2 Análise de Mercado"},
                                        {"5", "2.1 Clientes"},
                                        {"6", "2.2 Concorrentes"},
                                        {"7", "3 Plano Financeiro"},
                                        {"8", "3.1 Investimentos"}};
            QTreeWidgetItem* pai = nullptr;
            for (auto& tp : topicos) {
                const QString texto = QString::fromUtf8(tp[1]);
                // A first word with a dot goes under the last undotted item, e.g. "2.1 Clientes"
                // under "2 Análise de Mercado"; with no such item yet it would be top-level.
                auto* item = texto.section(QLatin1Char(' '), 0, 0).contains(QLatin1Char('.')) && pai
                                 ? new QTreeWidgetItem(pai, {texto})
                                 : new QTreeWidgetItem(t, {texto});
                if (!texto.section(QLatin1Char(' '), 0, 0).contains(QLatin1Char('.')))
                    pai = item;
                // Topic "2" gets "T.2", the key of the plan's current item.
                item->setData(0, Qt::UserRole, QStringLiteral("T.%1").arg(QLatin1String(tp[0])));
            }
            t->expandAll();
            // Selects "1.1 Descrição do Negócio", the first child of the first topic, matching the
            // current item.
            t->setCurrentItem(t->topLevelItem(0)->child(0));
        }
        if (auto* o = janela.FormOrientacao()->findChild<QTextBrowser*>())
            o->setHtml(QStringLiteral("<h3>Descrição do Negócio</h3><p>Descreva o que a empresa faz, "
                                      "para quem, e o que a diferencia dos concorrentes.</p>"));
        // The text editor is shown and the topic refreshed before the sample text is written into
        // tTexto.
        c.InterfaceExibeEditor(EditorCentral::Texto);
        c.InterfaceAtualiza(AtualizacaoInterface::Topico);
        if (QTextEdit* t = janela.tTexto())
            t->setHtml(QStringLiteral("<h2>Descrição do Negócio</h2><p>A Padaria Pão Dourado produzirá pães "
                                      "artesanais, bolos e salgados para o bairro de Santa Tereza, com "
                                      "entrega pela manhã.</p><p>O diferencial está na fermentação natural e "
                                      "nos ingredientes de produtores locais.</p>"));
        c.ShowMsg(QStringLiteral("Gravação concluída com sucesso."));
    }
    if (args.contains(QStringLiteral("--maximizada"))) {
        // Under a bare X server there is no window manager to maximise.
        janela.setGeometry(janela.screen()->availableGeometry());
        janela.show();
    } else
        janela.show();
    // "--sobre" and "--espera" show the About box and the wait box over it.
    if (args.contains(QStringLiteral("--sobre"))) {
        // Parented to the window and non-modal, so it shows alongside the window under the one
        // event loop.
        auto* caixa = new sobre(&janela);
        caixa->setModal(false);
        caixa->show();
        if (args.contains(QStringLiteral("--creditos")))
            caixa->bExibirCreditos()->click();
        // i > 0 skips the program name at index 0 and i + 1 < size needs a file name after it;
        // with {"vitrine", "--sobre", "--grava", "x.png"}, i is 2 and x.png is saved.
        const int i = args.indexOf(QStringLiteral("--grava"));
        if (i > 0 && i + 1 < args.size()) {
            const QString arquivo = args.at(i + 1);
            // One second later the box is grabbed into the file; with caixa as context the call is
            // dropped if the box is destroyed first.
            QTimer::singleShot(1000, caixa, [caixa, arquivo] { caixa->grab().save(arquivo); });
        }
    }
    // Held through app.exec so the wait box stays up; declared after the window, it is destroyed
    // before it.
    std::unique_ptr<EsperaAtiva> espera;
    if (args.contains(QStringLiteral("--espera"))) {
        espera = std::make_unique<EsperaAtiva>(&janela);
        (*espera)->Aguarde(QStringLiteral("Aguarde"), QStringLiteral("Carregando o documento..."));
    }
    return app.exec();
}
