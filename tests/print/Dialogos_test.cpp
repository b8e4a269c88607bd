// The print options dialog and the export dialog, offscreen: captions and
// enabled states by template and planning period, the checks of OK, and
// what OK writes into the plan.
#include "ApoioImpressao.h"
#include "model/TPlano.h"
#include "print/DialogosImpressaoQt.h"
#include "print/GeometriaPagina.h"
#include "print/SelDir.h"
#include "print/frmConfiguraPagina.h"
#include "print/frmOpcImpressao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class DialogoOpcoesTeste : public ImpressaoTeste {
protected:
    void abre(const QString& modelo, int periodo)
    {
        abrePadaria(false, modelo);
        main->Plano()->setPeriodoPlanejamento(periodo);
    }
    QStringList textos() const
    {
        QStringList r;
        for (const auto& c : caixas())
            r << c.texto;
        return r;
    }
};

} // namespace

TEST_F(DialogoOpcoesTeste, SimplificadoSoTotaisAnuais)
{
    abre(QStringLiteral("SIMPLIFICADO"), 2);
    frmOpcImpressao d(*main->Plano());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Opções de Impressão"));
    EXPECT_FALSE(d.oMeses->isEnabled());
    EXPECT_FALSE(d.oMesAno->isEnabled());
    EXPECT_TRUE(d.oAnos->isEnabled());
    EXPECT_TRUE(d.oAnos->isChecked());
    EXPECT_EQ(d.oAnos->text(), QStringLiteral("3 anos consecutivos (apenas totais)."));
}

TEST_F(DialogoOpcoesTeste, UniversalPeriodoZero)
{
    abre(QStringLiteral("UNIVERSAL"), 0);
    frmOpcImpressao d(*main->Plano());
    EXPECT_TRUE(d.oMeses->isEnabled());
    EXPECT_TRUE(d.oMeses->isChecked());
    EXPECT_FALSE(d.oMesAno->isEnabled());
    EXPECT_EQ(d.oMesAno->text(), QStringLiteral("12 meses + 4 anos (verifique ajustes de tamanho)"));
    EXPECT_EQ(d.oAnos->text(), QStringLiteral("1º ano (apenas total)."));
    EXPECT_EQ(d.fraPeriodo->title(), QStringLiteral("Apresentar valores das planilhas:"));
    EXPECT_EQ(d.fraTamanho->title(), QStringLiteral("Ajuste de tamanho das planilhas: "));
    EXPECT_EQ(d.fraIntervalo->title(), QStringLiteral("Intervalo de páginas"));
    EXPECT_EQ(d.cPlnNumPag->text(), QStringLiteral("Incluir numeração de páginas no rodapé ao imprimir"));
    // The range fields follow the range option.
    EXPECT_TRUE(d.otodas->isChecked());
    EXPECT_FALSE(d.tPagIni->isEnabled());
    d.ointer->setChecked(true);
    EXPECT_TRUE(d.tPagIni->isEnabled() && d.TPagFim->isEnabled() && d.ccapa->isEnabled() &&
                d.cindice->isEnabled());
}

TEST_F(DialogoOpcoesTeste, UniversalPeriodoDois)
{
    abre(QStringLiteral("UNIVERSAL"), 2);
    frmOpcImpressao d(*main->Plano());
    EXPECT_TRUE(d.oMesAno->isEnabled());
    EXPECT_TRUE(d.oMesAno->isChecked());
    EXPECT_EQ(d.oMesAno->text(), QStringLiteral("12 primeiros meses e mais 2 ano(s)."));
    EXPECT_EQ(d.oAnos->text(), QStringLiteral("3 anos consecutivos (apenas totais)."));
    EXPECT_EQ(d.Opcoes().periodo, OpcoesImpressao::Periodo::MesesAnos);
}

TEST_F(DialogoOpcoesTeste, CarregaAsOpcoesDoPlano)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    TPlano& p = *main->Plano();
    p.setImprimirFitToPage(false);
    p.setZoomMinimo(40);
    p.setNumeroPagina(false);
    frmOpcImpressao d(p);
    EXPECT_TRUE(d.oZoomMin->isChecked());
    EXPECT_EQ(d.tZoomMin->text(), QStringLiteral("40"));
    EXPECT_FALSE(d.cPlnNumPag->isChecked());
    p.setZoomMinimo(0);
    frmOpcImpressao d2(p);
    EXPECT_TRUE(d2.oTamOri->isChecked());
    EXPECT_FALSE(d2.tZoomMin->isEnabled());
}

TEST_F(DialogoOpcoesTeste, IntervalosInvalidosSaoRecusados)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    struct Caso {
        QString de, ate;
        bool aceito;
    };
    const Caso casos[] = {{"x", "3", false}, {"2", "abc", false}, {"5", "3", false},
                          {"0", "2", false}, {"2", "31", false},  {"2", "30", true}};
    for (const Caso& c : casos) {
        frmOpcImpressao d(*main->Plano());
        d.DefineUltimaPaginaCorpo(30);
        d.ointer->setChecked(true);
        d.tPagIni->setText(c.de);
        d.TPagFim->setText(c.ate);
        prompt->caixas.clear();
        d.bOk->click();
        EXPECT_EQ(d.F_selecao == frmOpcImpressao::Aceito, c.aceito)
            << c.de.toStdString() << ".." << c.ate.toStdString();
        if (!c.aceito) {
            EXPECT_EQ(textos(),
                      QStringList{QStringLiteral("Intervalo indicado está incorreto, por favor confira.")});
            EXPECT_EQ(caixas().front().titulo, QStringLiteral("Bravento"));
        } else {
            EXPECT_EQ(d.Opcoes().paginaInicial, 2);
            EXPECT_EQ(d.Opcoes().paginaFinal, 30);
        }
    }
}

TEST_F(DialogoOpcoesTeste, SoOsCamposDaOpcaoEscolhidaSaoConferidos)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    frmOpcImpressao d(*main->Plano());
    // A range typed and left aside, a zoom typed under another option.
    d.tPagIni->setText(QStringLiteral("x"));
    d.oTamOri->setChecked(true);
    d.tZoomMin->setText(QStringLiteral("5"));
    d.bOk->click();
    EXPECT_EQ(d.F_selecao, frmOpcImpressao::Aceito);
    EXPECT_TRUE(caixas().isEmpty());
}

TEST_F(DialogoOpcoesTeste, ZoomMinimoPrecisaDeUmValorValido)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    const std::pair<QString, QString> casos[] = {
        {"", "O zoom mínimo deve estar entre 10% e 100%.Por favor verifique."},
        {"5", "O zoom mínimo deve estar entre 10% e 100%.Por favor verifique."},
        {"abc", "Verifique o valor do zoom mínimo, pois o valor informado deve ser um valor numérico."}};
    for (const auto& [zoom, mensagem] : casos) {
        frmOpcImpressao d(*main->Plano());
        d.oZoomMin->setChecked(true);
        d.tZoomMin->setText(zoom);
        prompt->caixas.clear();
        d.bOk->click();
        EXPECT_EQ(d.F_selecao, frmOpcImpressao::Cancelado) << zoom.toStdString();
        EXPECT_EQ(textos(), QStringList{mensagem});
    }
}

// The minimum zoom is read the Brazilian way, as its check reads it,
// whatever Qt's default locale (a desktop in American English here), and
// rounded as the plan's properties round it.
TEST_F(DialogoOpcoesTeste, ZoomMinimoLidoComoNoBrasil)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    TPlano& p = *main->Plano();
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::pair<const char*, int> casos[] = {{"50,5", 50}, {"75,6", 76}, {" 80 ", 80}, {"60.5", 0}};
    for (const auto& [zoom, esperado] : casos) {
        p.setZoomMinimo(0);
        frmOpcImpressao d(p);
        d.oZoomMin->setChecked(true);
        d.tZoomMin->setText(QString::fromUtf8(zoom));
        prompt->caixas.clear();
        d.bOk->click();
        if (esperado == 0) { // a point marks no decimals here
            EXPECT_EQ(d.F_selecao, frmOpcImpressao::Cancelado) << zoom;
            EXPECT_EQ(p.ZoomMinimo(), 0) << zoom;
            continue;
        }
        EXPECT_EQ(d.F_selecao, frmOpcImpressao::Aceito) << zoom;
        EXPECT_TRUE(textos().isEmpty()) << zoom << ": " << textos().join('\n').toStdString();
        EXPECT_EQ(p.ZoomMinimo(), esperado) << zoom;
    }
    QLocale::setDefault(anterior);
}

TEST_F(DialogoOpcoesTeste, OkGravaNoPlanoEMarcaSoQuandoMuda)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    TPlano& p = *main->Plano();
    p.setImprimirFitToPage(true);
    p.setZoomMinimo(0);
    p.setNumeroPagina(true);
    p.setStatus(TPlano::StatusLimpo);
    const StatusObjeto status = p.Status();
    const quint64 antes = p.Alteracoes();
    {
        frmOpcImpressao d(p);
        d.bOk->click();
        EXPECT_EQ(d.F_selecao, frmOpcImpressao::Aceito);
    }
    EXPECT_EQ(p.Alteracoes(), antes);
    EXPECT_EQ(p.Status(), status);
    {
        frmOpcImpressao d(p);
        d.oZoomMin->setChecked(true);
        d.tZoomMin->setText(QStringLiteral("70"));
        d.cPlnNumPag->setChecked(false);
        d.bOk->click();
        EXPECT_EQ(d.F_selecao, frmOpcImpressao::Aceito);
    }
    EXPECT_FALSE(p.ImprimirFitToPage());
    EXPECT_EQ(p.ZoomMinimo(), 70);
    EXPECT_FALSE(p.NumeroPagina());
    EXPECT_GT(p.Alteracoes(), antes);
    EXPECT_EQ(p.Status(), status | TPlano::StatusModificado);
    // Cancel writes nothing.
    const quint64 depois = p.Alteracoes();
    frmOpcImpressao d(p);
    d.oPlnFitToPage->setChecked(true);
    d.bcancela->click();
    EXPECT_EQ(d.F_selecao, frmOpcImpressao::Cancelado);
    EXPECT_FALSE(p.ImprimirFitToPage());
    EXPECT_EQ(p.Alteracoes(), depois);
}

// Print options changed and nothing else: "Salvar" writes them, and the
// plan opened again (twice) prints as it was left.
TEST_F(DialogoOpcoesTeste, OpcoesMudadasSaoGravadasComOPlano)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    ASSERT_TRUE(main->PlanoSalvar(true));
    const QString arquivo = main->Plano()->Path();
    {
        frmOpcImpressao d(*main->Plano());
        d.oZoomMin->setChecked(true);
        d.tZoomMin->setText(QStringLiteral("70"));
        d.bOk->click();
        ASSERT_EQ(d.F_selecao, frmOpcImpressao::Aceito);
    }
    ASSERT_TRUE(main->PlanoSalvar(true));
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(main->PlanoFechar());
        ASSERT_TRUE(main->PlanoAbrirRecentFile(arquivo));
        ASSERT_NE(main->Plano(), nullptr);
        EXPECT_FALSE(main->Plano()->ImprimirFitToPage());
        EXPECT_EQ(main->Plano()->ZoomMinimo(), 70);
    }
}

// The real dialog as the print commands open it, for "Imprimir" and for the
// preview: the page-number box shows the plan's own choice, and OK with
// nothing touched leaves the plan as it was, unmarked.
TEST_F(DialogoOpcoesTeste, NumeracaoDoPlanoAoAbrirParaImprimir)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    TPlano& p = *main->Plano();
    for (const bool numeros : {false, true})
        for (const bool imprimir : {false, true}) {
            SCOPED_TRACE(std::string(imprimir ? "imprimir" : "visualizar") + (numeros ? ", com" : ", sem"));
            p.setNumeroPagina(numeros);
            p.setStatus(TPlano::StatusLimpo);
            const quint64 antes = p.Alteracoes();
            PedidoOpcoesImpressao pedido;
            pedido.intervalo = imprimir;
            std::optional<bool> marcada;
            auto* relogio = new QTimer;
            relogio->setInterval(10);
            QObject::connect(relogio, &QTimer::timeout, [relogio, &marcada] {
                if (auto* d = qobject_cast<frmOpcImpressao*>(QApplication::activeModalWidget())) {
                    relogio->stop();
                    relogio->deleteLater();
                    marcada = d->cPlnNumPag->isChecked();
                    d->bOk->click();
                }
            });
            relogio->start();
            QPageLayout pagina;
            const std::optional<OpcoesImpressao> o =
                Impressao::DialogosImpressaoQt().Opcoes(p, pedido, pagina);
            ASSERT_TRUE(o.has_value());
            ASSERT_TRUE(marcada.has_value());
            EXPECT_EQ(*marcada, numeros);
            EXPECT_EQ(p.NumeroPagina(), numeros);
            EXPECT_EQ(p.Status(), TPlano::StatusLimpo);
            EXPECT_EQ(p.Alteracoes(), antes);
        }
}

TEST_F(DialogoOpcoesTeste, MolduraDoIntervaloEscondida)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    frmOpcImpressao d(*main->Plano());
    d.OpcoesIntervalo(false);
    d.ointer->setChecked(true); // hidden: never checked
    d.tPagIni->setText(QStringLiteral("x"));
    d.bOk->click();
    EXPECT_EQ(d.F_selecao, frmOpcImpressao::Aceito);
}

TEST_F(ImpressaoTeste, ExportacaoConfereOsCampos)
{
    OpcoesExportacao inicial;
    inicial.nome = QStringLiteral("Padaria");
    inicial.pasta = pasta.path();
    struct Caso {
        bool textos, planilhas;
        QString nome, pasta, mensagem;
    };
    const Caso casos[] = {
        {false, false, "Padaria", pasta.path(), "Selecione pelo menos uma forma de exportação."},
        {true, false, "   ", pasta.path(), "Informe um nome para o arquivo de exportação."},
        {true, false, "a/b", pasta.path(), "Informe um nome para o arquivo de exportação."},
        {false, true, "Padaria", pasta.filePath("nao-existe"), "Caminho inválido ou inexistente. Verifique."},
        {true, true, "Padaria", pasta.path(), ""},
    };
    for (const Caso& c : casos) {
        SelDir d(inicial);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Exportação do Plano"));
        EXPECT_EQ(d.SSCXLS->text(), QStringLiteral("Exportar planilhas no formato XLSX."));
        d.SSCRTF->setChecked(c.textos);
        d.SSCXLS->setChecked(c.planilhas);
        d.tNomArq->setText(c.nome);
        d.tDiretorio->setText(c.pasta);
        prompt->caixas.clear();
        d.bOk->click();
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(d.F_Resultado, SelDir::Aceito);
            EXPECT_EQ(d.Opcoes().Caminho(), pasta.filePath(QStringLiteral("Padaria")));
        } else {
            EXPECT_EQ(d.F_Resultado, SelDir::Cancelado) << c.mensagem.toStdString();
            ASSERT_EQ(caixas().size(), 1);
            EXPECT_EQ(caixas().front().texto, c.mensagem);
        }
    }
}

// "Configurar Impressão" shows the page in force in millimetres with a
// decimal comma, and answers what it shows; margins that leave less than
// 5 cm of text are refused.
TEST(ConfiguraPagina, MostraAPaginaEmVigorEResponde)
{
    PromptInstalado prompt;
    frmConfiguraPagina d(Impressao::PaginaPadrao());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Configurar Impressão"));
    EXPECT_TRUE(d.cPapel->currentText().startsWith(QStringLiteral("A4")));
    EXPECT_TRUE(d.oRetrato->isChecked());
    for (QDoubleSpinBox* m : {d.tMargemSuperior, d.tMargemInferior, d.tMargemEsquerda, d.tMargemDireita})
        EXPECT_EQ(m->text(), QStringLiteral("25,00 mm"));
    d.oPaisagem->setChecked(true);
    d.cPapel->setCurrentIndex(d.cPapel->findText(QStringLiteral("Ofício"), Qt::MatchStartsWith));
    d.tMargemEsquerda->setValue(30);
    d.tMargemDireita->setValue(17.5);
    EXPECT_EQ(d.tMargemDireita->text(), QStringLiteral("17,50 mm"));
    const QPageLayout p = d.Pagina();
    EXPECT_EQ(p.pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(p.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(p.margins(QPageLayout::Millimeter), QMarginsF(30, 25, 17.5, 25));
    // Reopened on what it set, it shows it.
    frmConfiguraPagina outra(p);
    EXPECT_TRUE(outra.oPaisagem->isChecked());
    EXPECT_TRUE(outra.cPapel->currentText().startsWith(QStringLiteral("Ofício")));
    EXPECT_EQ(outra.tMargemDireita->text(), QStringLiteral("17,50 mm"));

    d.cPapel->setCurrentIndex(d.cPapel->findText(QStringLiteral("A5"), Qt::MatchStartsWith));
    d.oRetrato->setChecked(true);
    d.tMargemEsquerda->setValue(60);
    d.tMargemDireita->setValue(60);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(
        prompt->caixas[0].texto,
        QStringLiteral("As margens informadas deixam menos de 5 cm para o texto. Por favor verifique."));
    d.tMargemDireita->setValue(20);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

namespace {
QStringList avisosQt;
void guardaAviso(QtMsgType, const QMessageLogContext&, const QString& texto)
{
    avisosQt << texto;
}
} // namespace

// The program's page set-up opens on any printer, the PDF one included,
// without a word on the terminal.
TEST(ConfiguraPagina, AbreSemAvisoDeImpressoraNaoNativa)
{
    PromptInstalado prompt;
    avisosQt.clear();
    const QtMessageHandler antes = qInstallMessageHandler(guardaAviso);
    const QPageLayout atual(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20),
                            QPageLayout::Millimeter);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmConfiguraPagina*>(w))
                d->bOk->click();
    });
    const std::optional<QPageLayout> escolhida = Impressao::DialogosImpressaoQt().ConfiguraPagina(atual);
    qInstallMessageHandler(antes);
    ASSERT_TRUE(escolhida);
    EXPECT_EQ(escolhida->orientation(), QPageLayout::Landscape);
    EXPECT_EQ(escolhida->pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(escolhida->margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
    EXPECT_TRUE(avisosQt.filter(QStringLiteral("QPageSetupDialog")).isEmpty())
        << avisosQt.join('\n').toStdString();
}

// After a print to a file, the print dialog offers, every time, a file
// named after the plan being printed (its title made a file name), in the
// folder the last file went to: never the file of another plan, which a
// "Sim" would replace.
TEST(DialogoImprimir, OfereceSempreOArquivoDoPlanoImpresso)
{
    PromptInstalado prompt;
    QTemporaryDir pasta;
    QString oferecido;
    // Takes what the dialog offers, writes `escrever` over it when given,
    // and prints.
    auto responde = [&](const QString& escrever) {
        QTimer::singleShot(0, [&oferecido, escrever] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                    if (auto* campo = d->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                        oferecido = campo->text();
                        if (!escrever.isEmpty())
                            campo->setText(escrever);
                    }
                    d->accept();
                }
        });
    };
    Impressao::DialogosImpressaoQt dialogos;
    QPageLayout pagina = Impressao::PaginaPadrao();
    responde(pasta.filePath(QStringLiteral("primeiro.pdf")));
    auto saida = dialogos.EscolheSaida(pagina, QStringLiteral("Padaria Pão Quente"));
    ASSERT_TRUE(saida);
    EXPECT_EQ(saida->Arquivo(), pasta.filePath(QStringLiteral("primeiro.pdf")));
    const struct {
        const char* titulo;
        const char* arquivo;
    } casos[] = {
        {"Café do Largo", "Café do Largo.pdf"},
        {"Oficina: Bicicletas/Peças", "Oficina- Bicicletas-Peças.pdf"},
        {"Café do Largo", "Café do Largo.pdf"},
        {"Padaria Pão Quente", "Padaria Pão Quente.pdf"},
    };
    for (const auto& c : casos) {
        responde(QString());
        saida = dialogos.EscolheSaida(pagina, QString::fromUtf8(c.titulo));
        ASSERT_TRUE(saida) << c.titulo;
        const QString esperado = pasta.filePath(QString::fromUtf8(c.arquivo));
        EXPECT_EQ(oferecido.toStdString(), esperado.toStdString());
        EXPECT_EQ(saida->Arquivo().toStdString(), esperado.toStdString());
    }
}

namespace {

// The file Qt's print dialog (on X11) offers when it has none yet: named
// after the document, without what follows the last dot of its name,
// taken for an extension.
QString arquivoQueODialogoOferece(const QString& documento)
{
    const QRegularExpressionMatch extensao =
        QRegularExpression(QStringLiteral("(.*)\\.\\S+")).match(documento);
    return (extensao.hasMatch() ? extensao.captured(1) : documento) + QStringLiteral(".pdf");
}

} // namespace

// The first print of a run: with no file yet, Qt's print dialog (on X11)
// offers one named after the document, taking what follows the last dot of
// that name as an extension it drops. A title with dots of its own ("S.A.",
// "2.0") keeps them all in the file offered, cancelled or printed; the print
// itself carries the title.
TEST(DialogoImprimir, PrimeiroArquivoDaExecucaoGuardaOsPontosDoTitulo)
{
    PromptInstalado prompt;
    QTemporaryDir pasta;
    const std::shared_ptr<QPrinter> impressora = Impressao::ImpressoraAtual();
    const QString arquivoAntes = impressora->outputFileName();
    const QPrinter::OutputFormat formatoAntes = impressora->outputFormat();
    const QString titulo = QStringLiteral("Lavanderia Bolha Azul S.A. 2.0");
    Impressao::DialogosImpressaoQt dialogos;
    QPageLayout pagina = Impressao::PaginaPadrao();
    for (const bool imprime : {false, true}) {
        SCOPED_TRACE(imprime);
        impressora->setOutputFileName(QString());
        QString documento;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                    documento = d->printer()->docName();
                    if (!imprime) {
                        d->reject();
                        continue;
                    }
                    if (auto* campo = d->findChild<QLineEdit*>(QStringLiteral("filename")))
                        campo->setText(pasta.filePath(QStringLiteral("lavanderia.pdf")));
                    d->accept();
                }
        });
        const auto saida = dialogos.EscolheSaida(pagina, titulo);
        EXPECT_EQ(bool(saida), imprime);
        EXPECT_EQ(arquivoQueODialogoOferece(documento).toStdString(), "Lavanderia Bolha Azul S.A. 2.0.pdf");
        EXPECT_EQ(impressora->docName().toStdString(), titulo.toStdString());
    }
    impressora->setOutputFileName(arquivoAntes);
    impressora->setOutputFormat(formatoAntes);
}

// The print dialog's own OK on a file that is there: the dialog asks before
// it accepts ("Não" keeps it open for another name), and the print it hands
// out knows the user agreed, so the file is not asked about a second time.
TEST(DialogoImprimir, ArquivoExistenteOProprioDialogoPerguntaUmaVez)
{
    PromptInstalado prompt;
    QTemporaryDir pasta;
    const QString existente = pasta.filePath(QStringLiteral("plano.pdf"));
    QFile velho(existente);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("o plano inteiro");
    velho.close();
    QStringList perguntas;
    bool abertoDepoisDoNao = false;
    // Answers the question the dialog shows now with `botao`.
    auto responde = [&perguntas](QMessageBox::StandardButton botao) {
        QTimer::singleShot(0, [&perguntas, botao] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa)
                return;
            perguntas << caixa->text();
            caixa->button(botao)->click();
        });
    };
    auto usa = [&](const QString& arquivo, bool pergunta) {
        QTimer::singleShot(0, [&, arquivo, pergunta] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QPrintDialog*>(w);
                if (!d || !d->isVisible())
                    continue;
                auto* campo = d->findChild<QLineEdit*>(QStringLiteral("filename"));
                QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                ASSERT_TRUE(campo && ok);
                campo->setText(arquivo);
                if (pergunta) {
                    responde(QMessageBox::No);
                    ok->click();
                    abertoDepoisDoNao = d->isVisible();
                    responde(QMessageBox::Yes);
                }
                ok->click();
            }
        });
    };
    Impressao::DialogosImpressaoQt dialogos;
    QPageLayout pagina = Impressao::PaginaPadrao();
    usa(existente, true);
    std::unique_ptr<Impressao::ISaidaImpressao> saida =
        dialogos.EscolheSaida(pagina, QStringLiteral("Plano"));
    ASSERT_TRUE(saida);
    EXPECT_TRUE(abertoDepoisDoNao);
    ASSERT_EQ(perguntas.size(), 2);
    EXPECT_TRUE(perguntas[0].contains(existente)) << perguntas[0].toStdString();
    EXPECT_EQ(saida->Arquivo(), existente);
    EXPECT_TRUE(saida->SubstituicaoConfirmada());
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), QByteArray("o plano inteiro")) << "nothing printed yet";
    velho.close();

    // A new file: no question, and none agreed to.
    perguntas.clear();
    const QString novo = pasta.filePath(QStringLiteral("novo.pdf"));
    usa(novo, false);
    saida = dialogos.EscolheSaida(pagina, QStringLiteral("Plano"));
    ASSERT_TRUE(saida);
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(saida->Arquivo(), novo);
    EXPECT_FALSE(saida->SubstituicaoConfirmada());
}

// A new plan's title, "Título do Documento/Estudo/Projeto", names the file
// the print dialog offers: a file in the folder where the dialog offers
// it, which "Imprimir" takes at once, without a box about a file that
// cannot be written.
TEST(DialogoImprimir, TituloDeNovoPlanoDaUmArquivoQueSeGrava)
{
    PromptInstalado prompt;
    QTemporaryDir pasta;
    QString documento, oferecido;
    QStringList caixas;
    bool aberto = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QPrintDialog*>(w);
            if (!d || !d->isVisible())
                continue;
            // The file the dialog offers, in a folder of the test's.
            documento = d->printer()->docName();
            oferecido = QDir(pasta.path()).filePath(arquivoQueODialogoOferece(documento));
            d->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(oferecido);
            // Whatever box the dialog shows is answered, and remembered.
            QTimer::singleShot(0, [&caixas] {
                if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    caixas << caixa->text();
                    caixa->accept();
                }
            });
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            aberto = d->isVisible();
            if (aberto)
                d->reject();
        }
    });
    Impressao::DialogosImpressaoQt dialogos;
    QPageLayout pagina = Impressao::PaginaPadrao();
    const std::unique_ptr<Impressao::ISaidaImpressao> saida =
        dialogos.EscolheSaida(pagina, QStringLiteral("Título do Documento/Estudo/Projeto"));
    EXPECT_EQ(arquivoQueODialogoOferece(documento).toStdString(), "Título do Documento-Estudo-Projeto.pdf");
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
    EXPECT_FALSE(aberto);
    ASSERT_TRUE(saida);
    EXPECT_EQ(saida->Arquivo(), oferecido);
}

// A print to a PDF file whose name is a symbolic link (to a file in another
// folder) writes where the link points, under a temporary name beside that
// file renamed over it at the end: the link stays a link, its file holds the
// old print until the new one is whole (and keeps it when the print stops
// half-way), and the printer still names the file chosen.
TEST(DialogoImprimir, ArquivoPdfQueEUmaLigacaoEGravadoOndeElaAponta)
{
    PromptInstalado prompt;
    QTemporaryDir pasta, outraPasta;
    const QString alvo = outraPasta.filePath(QStringLiteral("plano.pdf"));
    const QString ligacao = pasta.filePath(QStringLiteral("plano.pdf"));
    QFile velho(alvo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("o plano de ontem");
    velho.close();
    ASSERT_TRUE(QFile::link(alvo, ligacao));
    auto impressora = std::make_shared<QPrinter>(QPrinter::HighResolution);
    impressora->setOutputFormat(QPrinter::PdfFormat);
    impressora->setOutputFileName(ligacao);
    auto conteudo = [&alvo] {
        QFile f(alvo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        // Stopped after its first page.
        Impressao::SaidaImpressora saida(impressora);
        ASSERT_TRUE(saida.IniciaTrabalho(QStringLiteral("Plano")));
        ASSERT_NE(saida.NovaPagina(Impressao::PaginaPadrao()), nullptr);
    }
    EXPECT_EQ(conteudo(), QByteArray("o plano de ontem"));
    {
        Impressao::SaidaImpressora saida(impressora);
        EXPECT_EQ(saida.Arquivo(), ligacao);
        ASSERT_TRUE(saida.IniciaTrabalho(QStringLiteral("Plano")));
        QPainter* p = saida.NovaPagina(Impressao::PaginaPadrao());
        ASSERT_NE(p, nullptr);
        p->drawText(QPointF(100, 100), QStringLiteral("Lavanderia Bolha Azul"));
        EXPECT_EQ(saida.Arquivo(), ligacao);
        EXPECT_EQ(conteudo(), QByteArray("o plano de ontem"));
        ASSERT_TRUE(saida.TerminaTrabalho());
        ASSERT_TRUE(saida.Conclui());
    }
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
    EXPECT_TRUE(conteudo().startsWith("%PDF-"));
    EXPECT_EQ(impressora->outputFileName(), ligacao);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plano.pdf")});
    EXPECT_EQ(QDir(outraPasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plano.pdf")});
}
