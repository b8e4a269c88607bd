/*
 * Drives the plan-properties dialog Plncadma directly, both for a plan still to be created and for
 * an open plan, with the base fixture's prompt answering the dialog's questions from a queue and
 * recording every box and error it shows. The fixture builds a new-plan dialog the way the
 * new-plan command prepares it, or writes a plan file and loads it into a TPlano for an edit
 * dialog. The tests then fill in widgets, type, paste or press keys, and press OK, Cancel or Esc.
 * They check F_Resultado, the messages, the tab and field left active, the plan's properties in
 * memory, and, through linhaPlano, the row the dialog wrote into the file.
 */
#include "ApoioNovoPlano.h"
#include "JanelaAtiva.h"
#include "model/NovoPlano.h"
#include "model/SenhaPlano.h"
#include "model/TModeloEscolha.h"
#include "model/TPlano.h"
#include "panes/AnoMesControl.h"
#include "panes/CampoNumeroDialogo.h"
#include "panes/Plncadma.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string_view>
#include <vector>

namespace {

// Adds to ComModelos a builder for each kind of dialog, a builder of open plans, and a reader of
// the Plano row of a file.
class PlncadmaTeste : public ComModelos {
protected:
    // A new-plan dialog for `modelo`, as the new-plan command prepares it.
    std::unique_ptr<Plncadma> novo(const QString& modelo = QStringLiteral("UNIVERSAL"))
    {
        // The template's name, short description, period and default product count are read from
        // bd and handed to the dialog, in the same steps the new-plan command takes.
        escolha.load(bd, modelo);
        auto d = std::make_unique<Plncadma>(Plncadma::Operacao::Inclusao, nullptr);
        d->DefinePlanoVazio(PlanoVazioBuild());
        d->SetaModelo(escolha.Nome, escolha.DescricaoResumida, escolha.Periodo);
        d->lqtdpro->setText(QStringLiteral("Quantidade de Produtos"));
        d->tPlnQtdPro->setText(QString::number(escolha.QtDProdutoDefault));
        // The product limit is set to the template's default count, so that is the upper bound in
        // the product-count message the checks below expect.
        d->DefineMaximoProdutos(escolha.QtDProdutoDefault);
        // The dialog is shown and made active so that focus, Tab and shortcut keys reach its
        // widgets.
        d->show();
        EXPECT_TRUE(AtivaJanela(d.get()));
        return d;
    }
    // An open plan of the "UNIVERSAL" template with 3 products.
    std::unique_ptr<TPlano> abrePlano(const QString& nome = QStringLiteral("Aberto.plnx"))
    {
        TPropriedadesPlano p;
        p.pasta = pasta.path();
        p.arquivo = nome;
        p.modelo = QStringLiteral("UNIVERSAL");
        p.dataInicioPlano = QDate(2031, 3, 1);
        p.qtdProdutos = 3;
        p.periodo = 3;
        p.cabecalho = QStringLiteral("Rodapé antigo");
        // The file is written and closed before it is opened again below.
        bv::db::Database arquivo = CriaArquivoPlano(p, PlanoVazioBuild());
        EXPECT_TRUE(arquivo.isOpen());
        arquivo.close();
        caminhoAberto = CaminhoNovoPlano(p.pasta, p.arquivo);
        auto plano = std::make_unique<TPlano>();
        // Opened exclusively, as the commands open a plan.
        plano->setBDPlano(bv::db::Database::open(caminhoAberto, bv::db::OpenMode::Exclusive));
        EXPECT_TRUE(plano->load(&dao));
        return plano;
    }
    std::unique_ptr<Plncadma> edita(TPlano& plano)
    {
        // In alteration the dialog works on this very plan, so the tests read the plan's
        // properties after OK or Cancel.
        auto d = std::make_unique<Plncadma>(Plncadma::Operacao::Alteracao, &plano);
        d->show();
        EXPECT_TRUE(AtivaJanela(d.get()));
        return d;
    }
    QVariantMap linhaPlano(const QString& caminho)
    {
        QVariantMap r;
        // A separate read-only connection, so reading cannot change the file being checked.
        bv::db::Database l = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
        bv::db::Query q = l.query(QStringLiteral("select * from Plano"));
        // Only the first Plano row is read. With no row the listed columns are absent from the
        // map, and value() then yields an empty variant.
        if (q.next())
            for (const char* c : {"PlnSig", "PlnPeriodo", "PlnFitToPage", "PlnZoomMin", "PlnMin", "modnom",
                                  "PlnQtdPro", "Plnnom", "PlnDatIniPln", "PlnCab"})
                r.insert(QLatin1String(c), q.value(QLatin1String(c)));
        // Counts the annotations of the plan with the sigla "SIGLA", the sigla a new plan's row
        // gets.
        bv::db::Query a = l.query(QStringLiteral("select count(*) as n from Anotacao where PlnSig = ?"),
                                  {QStringLiteral("SIGLA")});
        if (a.next())
            r.insert(QStringLiteral("anotacoes"), a.value(QStringLiteral("n")));
        return r;
    }
    TModeloEscolha escolha;
    QString caminhoAberto;
};

} // namespace

TEST_F(PlncadmaTeste, NewPlanShowsItsDefaults)
{
    auto d = novo();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Plano (Inclusão)"));
    EXPECT_EQ(d->tPlnArq->text(), QStringLiteral("NovoProjeto.plnx"));
    EXPECT_EQ(QDir::fromNativeSeparators(d->tPlnPath->text()), PastaPlanos());
    EXPECT_TRUE(QDir(PastaPlanos()).exists());
    EXPECT_EQ(d->tPlnnom->text(), QStringLiteral("Título do Documento/Estudo/Projeto"));
    EXPECT_EQ(d->tPlnNomEmp->text(), QStringLiteral("Nome da Empresa/Produto/Inovação"));
    EXPECT_EQ(d->tPlnRespEnd->toPlainText(),
              QStringLiteral("Todas as informações contidas nesse documento são de caráter confidencial."));
    // One entry for each period from 0 up to the template's, so the count is Periodo + 1, and the
    // last entry, the longest period, is selected.
    ASSERT_EQ(d->cmbPlnPeriodo->count(), escolha.Periodo + 1);
    EXPECT_EQ(d->cmbPlnPeriodo->currentIndex(), escolha.Periodo);
    EXPECT_EQ(d->tmodnom->text(), escolha.DescricaoResumida);
    // A new plan has no print tab, and its topic-level list cannot be used yet.
    EXPECT_FALSE(d->tabplano->isTabVisible(Plncadma::AbaImpressao));
    EXPECT_FALSE(d->lTip->isEnabled());
    // The start date defaults to the first day of the current month.
    EXPECT_EQ(d->amDatIniPln->Data(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_TRUE(d->cPlnAutoSave->isChecked());
    EXPECT_EQ(d->tPlnMin->text(), QStringLiteral("10"));
}

// Ctrl+Tab and Ctrl+Shift+Tab go round the tabs a new plan shows, never to
// the print options it has none of yet; the dialog with a plan has all four.
TEST_F(PlncadmaTeste, CtrlTabGoesRoundOnlyTheTabsShown)
{
    // Sends four Ctrl+Tab presses, with the given modifiers, to whatever has focus (or to the
    // dialog when nothing has), and records the current tab after each press. Four presses over
    // three tabs shows the wrap-around.
    const auto volta = [](Plncadma& d, Qt::KeyboardModifiers teclas) {
        std::vector<int> abas;
        for (int i = 0; i < 4; ++i) {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : &d, Qt::Key_Tab, teclas);
            abas.push_back(d.tabplano->currentIndex());
        }
        return abas;
    };
    auto d = novo();
    d->tPlnArq->setFocus();
    // Starting on the general tab, the order is general, information, access and back, and the
    // print tab is skipped.
    EXPECT_EQ(volta(*d, Qt::ControlModifier),
              (std::vector<int>{Plncadma::AbaInformacoes, Plncadma::AbaAcesso, Plncadma::AbaGeral,
                                Plncadma::AbaInformacoes}));
    EXPECT_EQ(volta(*d, Qt::ControlModifier | Qt::ShiftModifier),
              (std::vector<int>{Plncadma::AbaGeral, Plncadma::AbaAcesso, Plncadma::AbaInformacoes,
                                Plncadma::AbaGeral}));
    d->close();

    auto plano = abrePlano();
    auto e = edita(*plano);
    // From the general tab of an edit dialog the next tab is the print tab, so all four are
    // visited in order.
    e->tabplano->setCurrentIndex(Plncadma::AbaGeral);
    e->tabplano->setFocus();
    EXPECT_EQ(volta(*e, Qt::ControlModifier),
              (std::vector<int>{Plncadma::AbaImpressao, Plncadma::AbaInformacoes, Plncadma::AbaAcesso,
                                Plncadma::AbaGeral}));
}

// Every template plans year I and four more ("MaxAnos" 4): the list offers
// them all, up to year V, and a new plan gets the longest period.
TEST_F(PlncadmaTeste, NewPlanOfEveryTemplateReachesYearV)
{
    const QStringList periodos{QStringLiteral("12 meses"), QStringLiteral("12 meses + 1 ano"),
                               QStringLiteral("12 meses + 2 anos"), QStringLiteral("12 meses + 3 anos"),
                               QStringLiteral("12 meses + 4 anos")};
    for (const char* modelo : {"SIMPLIFICADO", "UNIVERSAL", "EVTEC", "PIC"}) {
        auto d = novo(QString::fromLatin1(modelo));
        // Every template's period comes out as 4, so each list shows the five entries.
        ASSERT_EQ(escolha.Periodo, 4) << modelo;
        QStringList lista;
        for (int i = 0; i < d->cmbPlnPeriodo->count(); ++i)
            lista << d->cmbPlnPeriodo->itemText(i);
        EXPECT_EQ(lista, periodos) << modelo;
        EXPECT_EQ(d->cmbPlnPeriodo->currentIndex(), 4) << modelo;
        d->tPlnPath->setText(pasta.path());
        // Each template writes to its own file name, so no run finds an earlier file in the
        // folder.
        d->tPlnArq->setText(QStringLiteral("Novo%1.plnx").arg(QLatin1String(modelo)));
        d->bOk->click();
        // Gravado means the file was written, and F_PlnPath then holds its full path.
        ASSERT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado) << modelo;
        EXPECT_EQ(linhaPlano(d->F_PlnPath).value(QStringLiteral("PlnPeriodo")).toInt(), 4) << modelo;
    }
}

TEST_F(PlncadmaTeste, OkWithTheDefaultsCreatesThePlanFile)
{
    auto d = novo();
    d->tPlnPath->setText(pasta.path());
    d->bOk->click();
    // On failure the output shows every text the prompt showed, joined by '|'.
    ASSERT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado) << textos().join(QLatin1Char('|')).toStdString();
    const QString esperado = pasta.path() + QStringLiteral("/NovoProjeto.plnx");
    EXPECT_EQ(d->F_PlnPath, esperado);
    const QVariantMap r = linhaPlano(esperado);
    EXPECT_EQ(r.value(QStringLiteral("PlnSig")).toString(), QStringLiteral("SIGLA"));
    EXPECT_EQ(r.value(QStringLiteral("PlnPeriodo")).toInt(), escolha.Periodo);
    // The new file stores fit-to-page, no minimum zoom, a 10-minute interval, the template's
    // default count and one annotation for the plan.
    EXPECT_EQ(r.value(QStringLiteral("PlnFitToPage")).toInt(), 1);
    EXPECT_EQ(r.value(QStringLiteral("PlnZoomMin")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("PlnMin")).toInt(), 10);
    EXPECT_EQ(r.value(QStringLiteral("modnom")).toString(), QStringLiteral("UNIVERSAL"));
    EXPECT_EQ(r.value(QStringLiteral("PlnQtdPro")).toInt(), escolha.QtDProdutoDefault);
    EXPECT_EQ(r.value(QStringLiteral("anotacoes")).toInt(), 1);
    // A plain creation shows no message at all.
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
}

// Names pasted from a word processor bring its manual line break (U+000B)
// and may bring other control characters: the fields whose texts are
// printed and exported keep one line, the break as the blank it stands for
// and nothing of the rest, as the user sees it in the field before OK.
TEST_F(PlncadmaTeste, PastedNamesKeepOneLine)
{
    auto d = novo();
    d->tPlnPath->setText(pasta.path());
    struct Caso {
        QLineEdit* campo;
        QString colado, esperado;
    };
    // Each pasted text with what the field keeps. The vertical tab and the CR LF pair each become
    // one blank, and other control characters are dropped; for example, "Rosa\x07 Lima" keeps its
    // blank and loses the control character.
    const std::vector<Caso> casos{
        {d->tPlnnom, QStringLiteral("Plano de\vExpansão\x01 2031"), QStringLiteral("Plano de Expansão 2031")},
        {d->tPlnNomEmp, QStringLiteral("Distribuidora\vSul Ltda."),
         QStringLiteral("Distribuidora Sul Ltda.")},
        {d->tPlnRespNom, QStringLiteral("Rosa\x07 Lima"), QStringLiteral("Rosa Lima")},
        {d->tPlnCab, QStringLiteral("Confidencial\r\nuso interno"),
         QStringLiteral("Confidencial uso interno")},
    };
    for (const Caso& c : casos) {
        // Each tab widget above the field is switched to the page holding it, nested ones too, so
        // that the field is visible and can take focus.
        for (QWidget* w = c.campo->parentWidget(); w; w = w->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < abas->count(); ++i)
                    if (abas->widget(i)->isAncestorOf(c.campo))
                        abas->setCurrentIndex(i);
        c.campo->setFocus();
        c.campo->selectAll();
        // The paste goes through the clipboard and Ctrl+V, so the field's own paste handling runs,
        // which setText would bypass.
        QApplication::clipboard()->setText(c.colado);
        QTest::keyClick(c.campo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.campo->text(), c.esperado) << c.campo->objectName().toStdString();
    }
    // The cleaned texts are also the ones stored in the row.
    d->bOk->click();
    ASSERT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado) << textos().join(QLatin1Char('|')).toStdString();
    const QVariantMap r = linhaPlano(pasta.path() + QStringLiteral("/NovoProjeto.plnx"));
    EXPECT_EQ(r.value(QStringLiteral("Plnnom")).toString(), QStringLiteral("Plano de Expansão 2031"));
    EXPECT_EQ(r.value(QStringLiteral("PlnCab")).toString(), QStringLiteral("Confidencial uso interno"));
}

TEST_F(PlncadmaTeste, NewPlanWithAutoSaveOffStoresNoInterval)
{
    auto d = novo();
    d->tPlnPath->setText(pasta.path());
    d->cPlnAutoSave->setChecked(false);
    // The interval typed while automatic saving is off is not stored; the row holds -1.
    d->tPlnMin->setText(QStringLiteral("15"));
    d->bOk->click();
    ASSERT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado);
    EXPECT_EQ(linhaPlano(d->F_PlnPath).value(QStringLiteral("PlnMin")).toInt(), -1);
}

TEST_F(PlncadmaTeste, EachCheckShowsItsMessageTabAndField)
{
    struct Caso {
        const char* nome;
        std::function<void(Plncadma&)> prepara;
        QString mensagem;
        int aba;
        std::function<QWidget*(Plncadma&)> foco;
    };
    // Each check's case: what is wrong, the message, and the tab and field the dialog moves to.
    // Every dialog starts on the access tab, so moving to another tab is visible.
    const std::vector<Caso> casos = {
        {"arquivo vazio", [](Plncadma& d) { d.tPlnArq->setText(QStringLiteral("  ")); },
         QStringLiteral("Informe a nome do arquivo onde será armazenado o plano de negócios."),
         Plncadma::AbaGeral, [](Plncadma& d) { return d.tPlnArq; }},
        {"arquivo com pasta", [](Plncadma& d) { d.tPlnArq->setText(QStringLiteral("../fora.plnx")); },
         QStringLiteral("O nome do arquivo não pode começar com ponto nem conter barras, \"..\" ou caracteres de controle."),
         Plncadma::AbaGeral, [](Plncadma& d) { return d.tPlnArq; }},
        {"arquivo com controle", [](Plncadma& d) { d.tPlnArq->setText(QStringLiteral("a\tb.plnx")); },
         QStringLiteral("O nome do arquivo não pode começar com ponto nem conter barras, \"..\" ou caracteres de controle."),
         Plncadma::AbaGeral, [](Plncadma& d) { return d.tPlnArq; }},
        {"arquivo oculto", [](Plncadma& d) { d.tPlnArq->setText(QStringLiteral(".plnx")); },
         QStringLiteral("O nome do arquivo não pode começar com ponto nem conter barras, \"..\" ou caracteres de controle."),
         Plncadma::AbaGeral, [](Plncadma& d) { return d.tPlnArq; }},
        {"pasta vazia", [](Plncadma& d) { d.tPlnPath->clear(); },
         QStringLiteral("Informe a pasta para gravação do plano de negócios."), Plncadma::AbaGeral,
         [](Plncadma& d) { return d.tPlnPath; }},
        {"titulo", [](Plncadma& d) { d.tPlnnom->clear(); }, QStringLiteral("Informe o título do plano."),
         Plncadma::AbaInformacoes, [](Plncadma& d) { return d.tPlnnom; }},
        {"empresa", [](Plncadma& d) { d.tPlnNomEmp->clear(); }, QStringLiteral("Informe o nome da empresa."),
         Plncadma::AbaInformacoes, [](Plncadma& d) { return d.tPlnNomEmp; }},
        {"produtos acima", [](Plncadma& d) { d.tPlnQtdPro->setText(QStringLiteral("999")); },
         QStringLiteral("A quantidade de produtos/serviços deve estar entre 1 e %1, por favor verifique."),
         Plncadma::AbaGeral, [](Plncadma& d) { return d.tPlnQtdPro; }},
        {"produtos vazio", [](Plncadma& d) { d.tPlnQtdPro->setText(QStringLiteral(" ")); },
         QStringLiteral("Informe a quantidade de produtos/serviços."), Plncadma::AbaGeral,
         [](Plncadma& d) { return d.tPlnQtdPro; }},
        {"produtos texto", [](Plncadma& d) { d.tPlnQtdPro->setText(QStringLiteral("dois")); },
         QStringLiteral("Verifique a quantidade de produtos/serviços pois o valor informado deve ser um valor "
                        "numérico."),
         Plncadma::AbaGeral, [](Plncadma& d) { return d.tPlnQtdPro; }},
        {"minutos texto", [](Plncadma& d) { d.tPlnMin->setText(QStringLiteral("dez")); },
         QStringLiteral("Verifique os minutos de gravação pois o valor informado deve ser um valor numérico."),
         Plncadma::AbaGeral, [](Plncadma& d) { return d.tPlnMin; }},
        {"minutos", [](Plncadma& d) { d.tPlnMin->setText(QStringLiteral("0")); },
         QStringLiteral("Minutos de gravação devem ser maiores do que zero."), Plncadma::AbaGeral,
         [](Plncadma& d) { return d.tPlnMin; }},
    };
    for (const Caso& k : casos) {
        prompt->caixas.clear();
        auto d = novo();
        d->tPlnPath->setText(pasta.path());
        d->tabplano->setCurrentIndex(Plncadma::AbaAcesso);
        k.prepara(*d);
        d->bOk->click();
        EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum) << k.nome;
        ASSERT_EQ(prompt->caixas.size(), 1) << k.nome;
        // The "%1" in the product message is the limit the dialog was given in novo, the
        // template's default count.
        const QString esperada =
            k.mensagem.contains(QLatin1String("%1")) ? k.mensagem.arg(escolha.QtDProdutoDefault) : k.mensagem;
        EXPECT_EQ(prompt->caixas[0].texto, esperada) << k.nome;
        EXPECT_EQ(d->tabplano->currentIndex(), k.aba) << k.nome;
        EXPECT_EQ(QApplication::focusWidget(), k.foco(*d)) << k.nome;
    }
    // A refused check writes nothing into the folder, hidden files included.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A fractional count is stored as the check read it: rounded, never cut
// down to no product at all.
TEST_F(PlncadmaTeste, FractionalProductCountIsRoundedAsChecked)
{
    // Decimals use a comma. "0,6" rounds to 1, so it passes the minimum of 1 instead of becoming
    // 0, and "1,4" rounds down to 1.
    for (const auto& [digitado, esperado] : {std::pair{"0,6", 1}, std::pair{"1,4", 1}}) {
        auto d = novo();
        d->tPlnPath->setText(pasta.path());
        // Both cases expect 1 and so share a file name, which is why each file is removed at the
        // end of its run.
        d->tPlnArq->setText(QStringLiteral("Fracao%1.plnx").arg(esperado));
        d->tPlnQtdPro->setText(QString::fromUtf8(digitado));
        d->bOk->click();
        ASSERT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado) << digitado;
        EXPECT_EQ(linhaPlano(d->F_PlnPath).value(QStringLiteral("PlnQtdPro")).toInt(), esperado) << digitado;
        QFile::remove(d->F_PlnPath);
    }
}

// Leaving the field trims the blanks and replaces only the last extension: "  Plano.rev.doc  "
// becomes "Plano.rev.plnx".
TEST_F(PlncadmaTeste, LeavingTheFileFieldGivesThePlanExtension)
{
    auto d = novo();
    d->tPlnArq->setFocus();
    d->tPlnArq->setText(QStringLiteral("  Plano.rev.doc  "));
    d->tPlnnom->setFocus();
    EXPECT_EQ(d->tPlnArq->text(), QStringLiteral("Plano.rev.plnx"));
}

// An edit dialog opens on the print tab. The file name cannot be changed or browsed for, and the
// dialog shows the plan's count, date, five levels and its own period among five.
TEST_F(PlncadmaTeste, EditShowsThePlanAndChangingOnlyThePeriodGivesK)
{
    auto plano = abrePlano();
    auto d = edita(*plano);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Plano 'Aberto.plnx' [Alteração]"));
    EXPECT_EQ(d->tabplano->currentIndex(), Plncadma::AbaImpressao);
    EXPECT_TRUE(d->tPlnArq->isReadOnly());
    EXPECT_FALSE(d->barq->isEnabled());
    EXPECT_EQ(d->tPlnQtdPro->text(), QStringLiteral("3"));
    EXPECT_EQ(d->amDatIniPln->Data(), QDate(2031, 3, 1));
    EXPECT_EQ(d->lTip->count(), 5);
    EXPECT_EQ(d->cmbPlnPeriodo->count(), 5) << "up to year V";
    EXPECT_EQ(d->cmbPlnPeriodo->currentIndex(), 3) << "the plan keeps its period";
    std::optional<ResultadoPropriedades> visto;
    // The workbook step is replaced by one that keeps what it was given and reports success.
    d->AplicaPlanilha = [&](const ResultadoPropriedades& r) {
        visto = r;
        return true;
    };
    d->cmbPlnPeriodo->setCurrentIndex(1);
    // A shorter period asks first. Sim applies period 1 to the plan, and the workbook step is told
    // the period changed.
    prompt->respostas.push_back(Resposta::Sim); // shorter period: go on
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado);
    EXPECT_EQ(plano->PeriodoPlanejamento(), 1);
    ASSERT_TRUE(visto);
    EXPECT_TRUE(visto->periodoMudou);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("período de planejamento")));
}

TEST_F(PlncadmaTeste, ShorterPeriodRefusedKeepsThePeriod)
{
    auto plano = abrePlano();
    auto d = edita(*plano);
    d->cmbPlnPeriodo->setCurrentIndex(1);
    // Nao still ends in Gravado, but the period stays 3.
    prompt->respostas.push_back(Resposta::Nao);
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado);
    EXPECT_EQ(plano->PeriodoPlanejamento(), 3);
}

TEST_F(PlncadmaTeste, LoweringTheProductCountAsksFirst)
{
    struct Caso {
        Resposta resposta;
        Plncadma::Resultado resultado;
        int quantidade;
    };
    // Sim applies the lower count and asks for a reload; Nao keeps 3 products and the dialog still
    // saves the rest. Either way the question is asked once.
    for (const Caso& k : {Caso{Resposta::Sim, Plncadma::Resultado::Recarregar, 2},
                          Caso{Resposta::Nao, Plncadma::Resultado::Gravado, 3}}) {
        auto plano = abrePlano();
        auto d = edita(*plano);
        d->tPlnQtdPro->setText(QStringLiteral("2"));
        prompt->caixas.clear();
        prompt->respostas.push_back(k.resposta);
        d->bOk->click();
        EXPECT_EQ(d->F_Resultado, k.resultado) << textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(plano->QTDProdutos(), k.quantidade);
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_TRUE(prompt->caixas[0].texto.startsWith(
            QStringLiteral("Você diminuiu a Quantidade de Produtos de seu plano de negócios.")));
    }
}

TEST_F(PlncadmaTeste, RaisingTheProductCountReloads)
{
    auto plano = abrePlano();
    auto d = edita(*plano);
    d->tPlnQtdPro->setText(QStringLiteral("5"));
    d->bOk->click();
    // A higher count asks nothing and asks for a reload.
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Recarregar);
    EXPECT_EQ(plano->QTDProdutos(), 5);
}

TEST_F(PlncadmaTeste, AFailureLeavesThePlanUnchanged)
{
    auto plano = abrePlano();
    auto d = edita(*plano);
    d->tPlnnom->setText(QStringLiteral("Outro título"));
    d->cmbPlnPeriodo->setCurrentIndex(2);
    prompt->respostas.push_back(Resposta::Sim);
    // With the workbook step failing, the title and period already edited go back to the plan's
    // values, the result is Nenhum and the dialog stays open.
    d->AplicaPlanilha = [](const ResultadoPropriedades&) { return false; };
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum);
    EXPECT_EQ(plano->Nome(), QStringLiteral("Título do Documento/Estudo/Projeto"));
    EXPECT_EQ(plano->PeriodoPlanejamento(), 3);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(PlncadmaTeste, BadPageBreakLevelIsRefusedBeforeAnythingChanges)
{
    auto plano = abrePlano();
    auto d = edita(*plano);
    d->tPlnnom->setText(QStringLiteral("Outro título"));
    // An empty page-break level is refused before anything is applied, so the title stays as it
    // was and the print tab with its field is shown.
    d->tPlnNivQue->clear();
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum);
    EXPECT_EQ(plano->Nome(), QStringLiteral("Título do Documento/Estudo/Projeto"));
    EXPECT_EQ(d->tabplano->currentIndex(), Plncadma::AbaImpressao);
    EXPECT_EQ(QApplication::focusWidget(), d->tPlnNivQue);
}

TEST_F(PlncadmaTeste, EditAutoSaveOffStoresMinusOneAndAnEmptiedFooterIsStoredEmpty)
{
    auto plano = abrePlano();
    auto d = edita(*plano);
    bool autoGravacao = true;
    // The switch receives the automatic-saving state when OK succeeds.
    d->AutoGravacao = [&](bool v) { autoGravacao = v; };
    d->cPlnAutoSave->setChecked(false);
    d->tPlnMin->setText(QStringLiteral("15"));
    // The emptied footer is stored empty.
    d->tPlnCab->clear();
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado);
    EXPECT_EQ(plano->Minutos(), -1);
    EXPECT_TRUE(plano->Cabecalho().isEmpty());
    EXPECT_FALSE(autoGravacao);
}

TEST_F(PlncadmaTeste, AutoSaveSwitchChangesOnlyWhenTheDialogSucceeds)
{
    auto plano = abrePlano();
    auto d = edita(*plano);
    int chamadas = 0;
    d->AutoGravacao = [&](bool) { ++chamadas; };
    // An empty title stops OK at the checks, so the switch is never called.
    d->tPlnnom->clear();
    d->bOk->click();
    EXPECT_EQ(chamadas, 0);
}

TEST_F(PlncadmaTeste, PasswordChecks)
{
    struct Caso {
        const char* atual;
        const char* nova;
        const char* confirmacao;
        QString mensagem;
    };
    // The plan has no password, so any current password, like "x", fails. A mismatch has its own
    // message. A two-letter password is refused for its length even though its confirmation
    // differs only in case.
    const Caso casos[] = {
        {"x", "abc", "abc", QStringLiteral("Senha não confere.")},
        {"", "abc", "abd", QStringLiteral("Senha nova não confere com confirmação. Favor redigitá-las.")},
        {"", "ab", "AB", QStringLiteral("Senha deve ter, no mínimo, três caracteres.")},
    };
    for (const Caso& k : casos) {
        auto plano = abrePlano();
        auto d = edita(*plano);
        d->btrocasenha->click();
        d->tSenhaAtual->setText(QLatin1String(k.atual));
        d->tsennov->setText(QLatin1String(k.nova));
        d->tsencon->setText(QLatin1String(k.confirmacao));
        prompt->caixas.clear();
        d->bOk->click();
        EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum) << k.nova;
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto, k.mensagem);
        EXPECT_EQ(d->tabplano->currentIndex(), Plncadma::AbaAcesso);
    }
    // A good new password is kept protected, and then opens with other case.
    auto plano = abrePlano();
    auto d = edita(*plano);
    d->btrocasenha->click();
    // The confirmation differs only in case and is accepted.
    d->tsennov->setText(QStringLiteral("segredo"));
    d->tsencon->setText(QStringLiteral("SEGREDO"));
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado);
    // The plan is marked and saved here to reach the stored text. The column holds the password
    // protected, and Confere accepts it typed in another case.
    plano->Marca(TPlano::StatusModificado);
    ASSERT_TRUE(plano->Update());
    bv::db::Query q = plano->BDPlano().query(QStringLiteral("select PlnSen from Plano"));
    ASSERT_TRUE(q.next());
    const QString guardada = q.value(QStringLiteral("PlnSen")).toString();
    EXPECT_TRUE(SenhaPlano::Protegida(guardada));
    EXPECT_TRUE(SenhaPlano::Confere(QStringLiteral("Segredo"), guardada));
}

TEST_F(PlncadmaTeste, AFailedCreationKeepsTheDialogOpenAndLeavesNoFile)
{
    auto d = novo();
    d->tPlnPath->setText(pasta.path());
    // The empty-plan source points at a file that does not exist, so the creation fails.
    d->DefinePlanoVazio(pasta.path() + QStringLiteral("/naoexiste.mdb"));
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum);
    EXPECT_TRUE(d->F_PlnPath.isEmpty());
    // One error is shown, no path is reported, and no file is left in the folder, temporary ones
    // included.
    EXPECT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The checks of an open plan's properties, each with its message, tab and
// field; the file name of an open plan is not checked again (it is not
// editable), so a legal name with ".." in it never blocks the dialog.
TEST_F(PlncadmaTeste, EditChecksShowTheirMessageTabAndField)
{
    struct Caso {
        const char* nome;
        std::function<void(Plncadma&)> prepara;
        QString mensagem;
        int aba;
        std::function<QWidget*(Plncadma&)> foco;
    };
    // Each case starts on the access tab; the name of the open plan must stay as it was after any
    // refused check.
    const std::vector<Caso> casos = {
        {"titulo", [](Plncadma& d) { d.tPlnnom->setText(QStringLiteral("  ")); },
         QStringLiteral("Informe o título do plano."), Plncadma::AbaInformacoes,
         [](Plncadma& d) { return d.tPlnnom; }},
        {"zoom texto",
         [](Plncadma& d) {
             d.oZoomMin->setChecked(true);
             d.tZoomMin->setText(QStringLiteral("meio"));
         },
         QStringLiteral("Verifique o valor do zoom mínimo, pois o valor informado deve ser um valor numérico."),
         Plncadma::AbaImpressao, [](Plncadma& d) { return d.tZoomMin; }},
        {"zoom fora",
         [](Plncadma& d) {
             d.oZoomMin->setChecked(true);
             d.tZoomMin->setText(QStringLiteral("150"));
         },
         QStringLiteral("O zoom mínimo deve estar entre 10% e 100%.Por favor verifique."), Plncadma::AbaImpressao,
         [](Plncadma& d) { return d.tZoomMin; }},
        {"quebra", [](Plncadma& d) { d.tPlnNivQue->setText(QStringLiteral("-1")); },
         QStringLiteral("Informe o nível de tópico para a quebra de página (um número de 0 a 255)."),
         Plncadma::AbaImpressao, [](Plncadma& d) { return d.tPlnNivQue; }},
    };
    for (const Caso& k : casos) {
        auto plano = abrePlano();
        auto d = edita(*plano);
        d->tabplano->setCurrentIndex(Plncadma::AbaAcesso);
        k.prepara(*d);
        prompt->caixas.clear();
        d->bOk->click();
        EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum) << k.nome;
        ASSERT_EQ(prompt->caixas.size(), 1) << k.nome;
        EXPECT_EQ(prompt->caixas[0].texto, k.mensagem) << k.nome;
        EXPECT_EQ(d->tabplano->currentIndex(), k.aba) << k.nome;
        EXPECT_EQ(QApplication::focusWidget(), k.foco(*d)) << k.nome;
        EXPECT_EQ(plano->Nome(), QStringLiteral("Título do Documento/Estudo/Projeto")) << k.nome;
    }

    auto plano = abrePlano();
    auto d = edita(*plano);
    // The field is read-only for the user but setText still changes it. OK does not check an open
    // plan's name, so it saves with no message.
    d->tPlnArq->setText(QStringLiteral("meu..plano.plnx"));
    prompt->caixas.clear();
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado);
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

// Cancel, or Esc, leaves the open plan as it was and answers "E".
TEST_F(PlncadmaTeste, CancelLeavesThePlanUntouched)
{
    // Once with Esc and once with the dialog's cancel method, after edits to the title, period and
    // count.
    for (bool esc : {false, true}) {
        auto plano = abrePlano();
        auto d = edita(*plano);
        d->tPlnnom->setText(QStringLiteral("Outro título"));
        d->cmbPlnPeriodo->setCurrentIndex(0);
        d->tPlnQtdPro->setText(QStringLiteral("1"));
        if (esc)
            QTest::keyClick(d.get(), Qt::Key_Escape);
        else
            d->Cancela();
        EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Cancelado) << esc;
        EXPECT_EQ(plano->Nome(), QStringLiteral("Título do Documento/Estudo/Projeto"));
        EXPECT_EQ(plano->PeriodoPlanejamento(), 3);
        EXPECT_EQ(plano->QTDProdutos(), 3);
        EXPECT_TRUE(prompt->caixas.isEmpty());
    }
}

// Creating over an existing file that then fails keeps the old file.
TEST_F(PlncadmaTeste, AFailedCreationOverAnExistingFileKeepsIt)
{
    const QString alvo = pasta.path() + QStringLiteral("/NovoProjeto.plnx");
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo anterior");
    }
    auto d = novo();
    d->tPlnPath->setText(pasta.path());
    d->DefinePlanoVazio(pasta.path() + QStringLiteral("/naoexiste.mdb"));
    // Sim answers the question about replacing the file. The creation then fails, and the old file
    // keeps its content and is the only file in the folder.
    prompt->respostas.push_back(Resposta::Sim); // replace the existing file
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum);
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("conteudo anterior"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("NovoProjeto.plnx")});
}

// Editing a plan whose record is not there (never read, or gone): the
// program's own message "record deleted" under the dialog's tag "06", shown
// as it is (no mapping), and a dialog that only cancels.
TEST_F(PlncadmaTeste, EditWithoutThePlanRecordShowsTheDeletedRecordMessage)
{
    // Both without a plan and with a plan never loaded, the dialog shows one error as it is built,
    // and OK and the fields stay disabled.
    for (const bool comPlano : {false, true}) {
        prompt->erros.clear();
        TPlano semRegistro;
        Plncadma d(Plncadma::Operacao::Alteracao, comPlano ? &semRegistro : nullptr);
        ASSERT_EQ(prompt->erros.size(), 1) << comPlano;
        // The number shown and the original number are the same text.
        EXPECT_EQ(prompt->erros[0].numeroAviso, QStringLiteral("Bravento.PLNCADMA.06.1.100"));
        EXPECT_EQ(prompt->erros[0].numeroAvisoOriginal, QStringLiteral("Bravento.PLNCADMA.06.1.100"));
        EXPECT_FALSE(d.bOk->isEnabled());
        EXPECT_FALSE(d.tPlnnom->isEnabled());
    }
}

// The number fields take what is typed and pasted as the data-entry fields
// and grid cells do: an entry that is no number of the field's kind and
// range is refused when the field is left, with the grids' tip, and the
// field shows its value before again (a whole number refuses fractions:
// "2,5" minutes are no 2; the minimum zoom, a percentage, takes them); a
// paste that is no such number is refused at once; Enter or OK right after
// a refused entry leaves the dialog open.
TEST_F(PlncadmaTeste, NumberFieldsTakeOnlyNumbersOfTheirKind)
{
    auto plano = abrePlano();
    auto d = edita(*plano);
    d->oZoomMin->setChecked(true);
    d->tZoomMin->setText(QStringLiteral("50"));
    // Size 14 is selected, so the size box starts with a value to fall back to.
    d->cmbFontSize->setCurrentIndex(d->cmbFontSize->findText(QStringLiteral("14")));
    // The tips of the data-entry fields, with the range of each field.
    const QString naoAceito = QStringLiteral("\u201C%1\u201D não é um número aceito aqui. ");
    const QString fora = QStringLiteral("\u201C%1\u201D está fora da faixa aceita aqui. ");
    const auto inteiros = [](int de, const char* ate) {
        return QStringLiteral("Informe um número inteiro de %1 a %2.").arg(de).arg(QLatin1String(ate));
    };
    const auto percentual = [](int de, int ate) {
        return QStringLiteral("Informe um percentual de %1 a %2.").arg(de).arg(ate);
    };
    struct Campo {
        QLineEdit* campo;
        QWidget* foco; // what takes the keys
        int aba;
        QString antes;
        std::vector<std::pair<QString, QString>> recusados; // typed, tip
        QString aceito, mostrado;
    };
    const std::vector<Campo> campos{
        {d->tPlnQtdPro,
         d->tPlnQtdPro,
         Plncadma::AbaGeral,
         QStringLiteral("3"),
         {{QStringLiteral("1,5"), naoAceito.arg(QStringLiteral("1,5")) + inteiros(1, "10")},
          {QStringLiteral("abc"), naoAceito.arg(QStringLiteral("abc")) + inteiros(1, "10")},
          {QStringLiteral("0"), fora.arg(QStringLiteral("0")) + inteiros(1, "10")},
          {QStringLiteral("11"), fora.arg(QStringLiteral("11")) + inteiros(1, "10")}},
         QStringLiteral("5"),
         QStringLiteral("5")},
        {d->tPlnMin,
         d->tPlnMin,
         Plncadma::AbaGeral,
         QStringLiteral("10"),
         {{QStringLiteral("2,5"), naoAceito.arg(QStringLiteral("2,5")) + inteiros(1, "32.767")},
          {QStringLiteral("dez"), naoAceito.arg(QStringLiteral("dez")) + inteiros(1, "32.767")}},
         QStringLiteral("1500"),
         QStringLiteral("1500")},
        {d->tZoomMin,
         d->tZoomMin,
         Plncadma::AbaImpressao,
         d->tZoomMin->text(),
         {{QStringLiteral("5"), fora.arg(QStringLiteral("5")) + percentual(10, 100)},
          {QStringLiteral("doze"), naoAceito.arg(QStringLiteral("doze")) + percentual(10, 100)}},
         QStringLiteral("75,6"), // a fraction counts, as in the print options
         QStringLiteral("75,6")},
        {d->tPlnNivQue,
         d->tPlnNivQue,
         Plncadma::AbaImpressao,
         d->tPlnNivQue->text(),
         {{QStringLiteral("1,"),
           naoAceito.arg(QStringLiteral("1,")) + inteiros(0, "255")}}, // two characters at most
         QStringLiteral("2"),
         QStringLiteral("2")},
        {d->cmbFontSize->lineEdit(),
         d->cmbFontSize,
         Plncadma::AbaImpressao,
         d->cmbFontSize->currentText(),
         {{QStringLiteral("doze"),
           naoAceito.arg(QStringLiteral("doze")) + QStringLiteral("Informe um valor de 1 a 1.638.")}},
         QStringLiteral("10,5"),
         QStringLiteral("10,5")},
    };
    // Shows the field's tab, focuses what takes the keys, selects all so the typing replaces the
    // text, then Tab leaves the field, which is when the entry is checked.
    const auto digita = [&](const Campo& c, const QString& texto) {
        d->tabplano->setCurrentIndex(c.aba);
        c.foco->setFocus();
        c.campo->selectAll();
        QTest::keyClicks(c.foco, texto);
        QTest::keyClick(c.foco, Qt::Key_Tab);
    };
    for (const Campo& c : campos) {
        const std::string nome = c.campo->objectName().isEmpty() ? c.foco->objectName().toStdString()
                                                                 : c.campo->objectName().toStdString();
        ASSERT_FALSE(c.antes.isEmpty()) << nome;
        for (const auto& [texto, dica] : c.recusados) {
            digita(c, texto);
            // A refused entry puts back the value from before and records the tip shown.
            EXPECT_EQ(c.campo->text(), c.antes) << nome << " took " << texto.toStdString();
            EXPECT_EQ(campodialogo::UltimaDica(c.campo), dica) << nome << " " << texto.toStdString();
        }
        // A paste that is no number of the kind never reaches the field.
        d->tabplano->setCurrentIndex(c.aba);
        c.foco->setFocus();
        c.campo->selectAll();
        // The first refused text is pasted; it never reaches the field.
        QApplication::clipboard()->setText(c.recusados.front().first);
        QTest::keyClick(c.foco, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.campo->text(), c.antes) << nome << " pasted";
        // An accepted entry stays as typed, a fractional zoom included.
        digita(c, c.aceito);
        EXPECT_EQ(c.campo->text(), c.mostrado) << nome;
    }

    // Enter on a refused entry does not confirm the dialog, nor does OK
    // clicked away from it; the next OK does.
    const Campo& minutos = campos[1];
    d->tabplano->setCurrentIndex(Plncadma::AbaGeral);
    d->tPlnMin->setFocus();
    d->tPlnMin->selectAll();
    // "7,5" and Return: the dialog stays open, and the field shows 1500 again.
    QTest::keyClicks(d->tPlnMin, QStringLiteral("7,5"));
    QTest::keyClick(d->tPlnMin, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->tPlnMin->text(), minutos.mostrado);
    // A refused entry again, then a click on OK. Leaving the field refuses it, so OK does nothing
    // and the focus goes back to the field.
    QTest::keyClicks(d->tPlnMin, QStringLiteral("7,5"));
    QTest::mouseClick(d->bOk, Qt::LeftButton);
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum);
    EXPECT_EQ(d->tPlnMin->text(), minutos.mostrado);
    EXPECT_EQ(QApplication::focusWidget(), d->tPlnMin);
    // The second OK confirms. The count raised from 3 to 5 asks for a reload, and the zoom typed
    // as 75,6 is stored as 76.
    QTest::mouseClick(d->bOk, Qt::LeftButton);
    EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Recarregar);
    EXPECT_EQ(plano->QTDProdutos(), 5);
    EXPECT_EQ(plano->Minutos(), 1500);
    EXPECT_EQ(plano->ZoomMinimo(), 76); // rounded as the print options round it
    EXPECT_EQ(plano->NivelQuebra(), 2);
}

// A size typed in the size box is stored however the dialog is confirmed
// right after it, with the focus still in the box: Enter, a click on OK, or
// OK's key Alt+O, which presses the button without taking the focus.
TEST_F(PlncadmaTeste, TypedSizeIsStoredHoweverOkIsPressed)
{
    struct Caso {
        const char* nome;
        std::function<void(Plncadma&)> confirma;
    };
    const std::vector<Caso> casos{
        {"Enter", [](Plncadma& d) { QTest::keyClick(d.cmbFontSize, Qt::Key_Return); }},
        {"clique em OK", [](Plncadma& d) { QTest::mouseClick(d.bOk, Qt::LeftButton); }},
        {"Alt+O", [](Plncadma& d) { QTest::keyClick(d.cmbFontSize, Qt::Key_O, Qt::AltModifier); }},
    };
    int n = 0;
    for (const Caso& c : casos) {
        auto plano = abrePlano(QStringLiteral("Tamanho%1.plnx").arg(++n));
        // Level 1's size is kept to show that only level 2 changes.
        const int nivel1 = plano->TamanhoFonte(1);
        ASSERT_NE(plano->TamanhoFonte(2), 13);
        auto d = edita(*plano);
        d->lTip->setCurrentRow(2);
        // The size is typed into the box with its text selected, so 13 replaces what was there.
        d->cmbFontSize->setFocus();
        d->cmbFontSize->lineEdit()->selectAll();
        QTest::keyClicks(d->cmbFontSize, QStringLiteral("13"));
        c.confirma(*d);
        // The button's key presses it a moment later, as a click shows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }, 60000)) << c.nome;
        EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado) << c.nome;
        EXPECT_EQ(plano->TamanhoFonte(2), 13) << c.nome;
        EXPECT_EQ(plano->TamanhoFonte(1), nivel1) << c.nome;
    }
}

// Each property the dialog edits, changed alone: the plan counts it as a
// change, and when the workbook step then fails every property is back as
// it was. Nothing changed is no change.
TEST_F(PlncadmaTeste, EachPropertyAloneIsAChangeAndAFailurePutsAllBack)
{
    struct Caso {
        const char* nome;
        std::function<void(Plncadma&)> edita;
    };
    const std::vector<Caso> casos{
        {"nada", [](Plncadma&) {}},
        {"título", [](Plncadma& d) { d.tPlnnom->setText(QStringLiteral("Padaria Pão Quente")); }},
        {"empresa", [](Plncadma& d) { d.tPlnNomEmp->setText(QStringLiteral("Pão Quente Ltda.")); }},
        {"responsável", [](Plncadma& d) { d.tPlnRespNom->setText(QStringLiteral("Rosa Lima")); }},
        {"endereçamento", [](Plncadma& d) { d.tPlnRespEnd->setPlainText(QStringLiteral("Uso interno.")); }},
        {"rodapé", [](Plncadma& d) { d.tPlnCab->setText(QStringLiteral("Rodapé novo")); }},
        {"início", [](Plncadma& d) { d.amDatIniPln->setData(QDate(2031, 7, 1)); }},
        {"numeração", [](Plncadma& d) { d.cPlnNumPag->setChecked(!d.cPlnNumPag->isChecked()); }},
        {"cópia", [](Plncadma& d) { d.cPlnBackup->setChecked(!d.cPlnBackup->isChecked()); }},
        {"minutos", [](Plncadma& d) { d.tPlnMin->setText(QStringLiteral("25")); }},
        {"zoom",
         [](Plncadma& d) {
             d.oZoomMin->setChecked(true);
             d.tZoomMin->setText(QStringLiteral("70"));
         }},
        {"quebra", [](Plncadma& d) { d.tPlnNivQue->setText(QStringLiteral("3")); }},
        {"alinhamento do nível 2",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(2);
             d.cmbAlinhamento->setCurrentIndex((d.cmbAlinhamento->currentIndex() + 1) % d.cmbAlinhamento->count());
         }},
        {"cor do nível 1",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(1);
             d.cmbCores->setCurrentIndex((d.cmbCores->currentIndex() + 1) % d.cmbCores->count());
         }},
        {"itálico do texto",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(0);
             d.chkItalico->setChecked(!d.chkItalico->isChecked());
         }},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the "nada" case changes nothing.
        const bool mudou = std::string_view(c.nome) != "nada";
        // Each case runs twice on a new file with its own number: once with the workbook step
        // succeeding and once with it failing.
        for (const bool falha : {false, true}) {
            auto plano = abrePlano(QStringLiteral("Propriedade%1.plnx").arg(++n));
            const TPlano::Registro antes = plano->Propriedades();
            auto d = edita(*plano);
            c.edita(*d);
            d->AplicaPlanilha = [falha](const ResultadoPropriedades&) { return !falha; };
            d->bOk->click();
            if (falha) {
                EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Nenhum);
                // After the failure the plan's record is the same as before the dialog.
                EXPECT_TRUE(plano->Propriedades() == antes) << "a failed step leaves the plan as it was";
            } else {
                EXPECT_EQ(d->F_Resultado, Plncadma::Resultado::Gravado);
                // The dialog and the plan both report a change exactly when the case edited
                // something.
                EXPECT_EQ(d->Alterou(), mudou);
                EXPECT_EQ(plano->Propriedades() != antes, mudou);
            }
        }
    }
}
