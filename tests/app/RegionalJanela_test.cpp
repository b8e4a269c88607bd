// Numbers, dates and per cents typed the Brazilian way are read and shown the
// Brazilian way whatever language the desktop is set to. This program runs
// twice in the suite: under C.UTF-8 and under en_US.UTF-8 (LANG and LC_ALL),
// where Qt's default locale reads "1,5" as no number and "1.5" as one and a
// half.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntinvIni.h"
#include "dataentry/detailed/AddUni_frmEstCap.h"
#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"
#include "foundation/Comando.h"
#include "model/TPlano.h"
#include "panes/frmEdicaoTexto.h"
#include "panes/frmInserirTabela.h"
#include "platform/richtextedit/RichTextControl.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/Workbook.h"
#include "print/DialogosImpressaoQt.h"
#include "print/ImpressaoPlano.h"
#include "print/frmOpcImpressao.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace {

std::string textos(const PromptRoteirizado& p)
{
    QStringList t;
    for (const CaixaMostrada& c : p.caixas)
        t << c.texto;
    return t.join(QLatin1Char('\n')).toStdString();
}

class RegionalJanela : public TelasJanela {
protected:
    explicit RegionalJanela(QString modelo = QStringLiteral("UNIVERSAL"))
        : TelasJanela(QStringLiteral("Regional.plnx"), std::move(modelo))
    {}

    void SetUp() override
    {
        // The run is the one asked for: Qt reads the desktop's language the
        // suite set (C, en_US), not the Brazilian one the program brings.
        const QByteArray lingua = qgetenv("BV_LINGUA_DO_AMBIENTE");
        if (!lingua.isEmpty()) {
            ASSERT_EQ(QLocale::system().name().toStdString(), lingua.toStdString());
            ASSERT_EQ(QLocale().name().toStdString(), lingua.toStdString());
        }
        TelasJanela::SetUp();
    }

    void TearDown() override
    {
        Impressao::InstalaImpressao({});
        TelasJanela::TearDown();
    }

    int pastaED() const { return main->Planilha()->findSheet(QStringLiteral("EntradaDados")); }
    bv::sheet::Value valorED(int linha, int coluna) const { return main->Planilha()->value(pastaED(), linha, coluna); }

    // Acts on the modal dialog of class T when it shows while `abre` runs.
    template <class T> bool comModal(const std::function<void()>& abre, const std::function<void(T&)>& age)
    {
        bool viu = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && !viu) {
                viu = true;
                age(*d);
            }
        });
        vigia.start(20);
        abre();
        vigia.stop();
        return viu;
    }

    // A click of the mouse on the character `indice` of a field's text (a
    // date picker's text too), with the event loop run after it, as between
    // a user's click and keys.
    static void clicaNoTexto(QWidget* campo, int indice)
    {
        auto* texto = qobject_cast<QLineEdit*>(campo);
        if (!texto)
            texto = campo->findChild<QLineEdit*>();
        ASSERT_NE(texto, nullptr);
        const int antes = texto->cursorPosition();
        texto->setCursorPosition(indice);
        const QPoint onde = texto->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        texto->setCursorPosition(antes);
        QTest::mouseClick(texto, Qt::LeftButton, {}, onde);
        QApplication::processEvents();
    }
    // Keys typed where the focus is, then the field left with Tab.
    static void teclasETab(QWidget* padrao, const QString& teclas)
    {
        QTest::keyClicks(foco(padrao), teclas);
        QTest::keyClick(foco(padrao), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A grid cell clicked with the mouse, typed and entered with Return.
    static void clicaEDigita(GradeED& grade, int linha, int coluna, const QString& texto)
    {
        mostraPagina(&grade);
        QTableView* tabela = grade.Grade().table();
        const QRect r = tabela->visualRect(tabela->model()->index(linha - 1, coluna - 1));
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        // The first key opens the cell's editor, which takes the others.
        QTest::keyClicks(foco(tabela), texto.left(1));
        QTest::keyClicks(foco(tabela), texto.mid(1));
        QTest::keyClick(foco(tabela), Qt::Key_Return);
        QApplication::processEvents();
        if (grade.Grade().isEditing())
            QTest::keyClick(foco(tabela), Qt::Key_Escape);
    }
};

class RegionalSimplificado : public RegionalJanela {
protected:
    RegionalSimplificado() : RegionalJanela(QStringLiteral("SIMPLIFICADO")) {}
};

} // namespace

// An investment's quantity is a count: "1,5" is refused whole with a tip
// and the row's value stays that of the quantity before; "2" multiplies
// the unit value, is stored as 2 and is there when the plan is opened
// again.
TEST_F(RegionalJanela, QuantidadeDoInvestimentoSoInteira)
{
    abreNaJanela();
    using I = AddUni_frmEntinvIni;
    auto* t = vaiPara<I>(QStringLiteral("ENTINVINI"));
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1InvIni(1);
    const QString inicio = FormataData(LeDataUsuario(main->Plano()->DataInicioPlano()), true);
    digitaCelula(g, 1, I::ColData, inicio);
    digitaCelula(g, 1, I::ColDescricao, QStringLiteral("Forno"));
    digitaCelula(g, 1, I::ColValor, QStringLiteral("1.500,90"));
    ASSERT_DOUBLE_EQ(g.Numero(1, I::ColValor), 1500.9);
    const bv::sheet::Value antes = g.Pasta().value(1, 1, I::ColQtde);
    clicaEDigita(g, 1, I::ColQtde, QStringLiteral("1,5"));
    EXPECT_EQ(g.Pasta().value(1, 1, I::ColQtde), antes);
    EXPECT_NE(g.UltimaDica().indexOf(QStringLiteral("inteiro")), -1) << g.UltimaDica().toStdString();
    EXPECT_DOUBLE_EQ(g.Numero(1, I::ColTotal), 0);
    clicaEDigita(g, 1, I::ColQtde, QStringLiteral("2"));
    EXPECT_NEAR(g.Numero(1, I::ColTotal), 3001.8, 1e-9);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        saiDoTopico();
        salvaFechaReabre();
        EXPECT_EQ(valorED(3, I::ColQtde), bv::sheet::Value::fromNumber(2));
        t = vaiPara<I>(QStringLiteral("ENTINVINI"));
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->F1InvIni(1)->Numero(1, I::ColTotal), 3001.8, 1e-9);
    }
}

// "Inserir tabela" reads one and a half rows as 2 (halves to the even
// neighbour), and two and a half as 2.
TEST_F(RegionalJanela, InserirTabelaLeUmEMeioComoDuas)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    ASSERT_TRUE(main->NavegadorMoverPara(int(posicao(ClasseTopico::Texto))));
    auto* texto = qobject_cast<frmEdicaoTexto*>(janela->FormEdicaoTextos());
    ASSERT_NE(texto, nullptr);
    janela->tTexto()->moveCursor(QTextCursor::End);
    prompt->caixas.clear();
    const bool viu = comModal<frmInserirTabela>([&] { janela->ExecutaAcao(Comando::InserirTabela); },
                                                [](frmInserirTabela& d) {
                                                    d.txtNumero(0)->setText(QStringLiteral("1,5"));
                                                    d.txtNumero(1)->setText(QStringLiteral("2,5"));
                                                    d.bOk()->click();
                                                    if (d.isVisible())
                                                        d.bcancela()->click();
                                                });
    ASSERT_TRUE(viu);
    EXPECT_TRUE(prompt->caixas.isEmpty()) << textos(*prompt);
    const int id = texto->Controle().tableAtInputPos();
    ASSERT_GT(id, 0);
    EXPECT_EQ(texto->Controle().tableRows(id), 2);
    EXPECT_EQ(texto->Controle().tableColumns(id), 2);
}

// The print options' minimum zoom typed with a decimal comma is the zoom the
// plan keeps: "50,5" per cent is 50, never nothing.
TEST_F(RegionalJanela, ZoomMinimoDasOpcoesDeImpressao)
{
    Impressao::InstalaImpressao([] { return std::make_unique<Impressao::DialogosImpressaoQt>(); });
    abreNaJanela();
    ASSERT_NE(main->Plano()->ZoomMinimo(), 50);
    prompt->caixas.clear();
    bool opcoes = false, impressora = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<frmOpcImpressao*>(modal); d && !opcoes) {
            opcoes = true;
            d->oZoomMin->click();
            d->tZoomMin->setFocus();
            d->tZoomMin->selectAll();
            QTest::keyClicks(d->tZoomMin, QStringLiteral("50,5"));
            d->bOk->click();
        } else if (auto* p = qobject_cast<QPrintDialog*>(modal); p && !impressora) {
            impressora = true;
            p->reject();
        }
    });
    vigia.start(20);
    prompt->respostas.push_back(Resposta::Sim); // print a plan still incomplete
    janela->ExecutaAcao(Comando::Imprimir);     // Arquivo > Imprimir (Ctrl+P)
    vigia.stop();
    ASSERT_TRUE(opcoes) << textos(*prompt);
    EXPECT_TRUE(impressora);
    EXPECT_EQ(prompt->caixas.size(), 1) << textos(*prompt);
    EXPECT_FALSE(main->Plano()->ImprimirFitToPage());
    EXPECT_EQ(main->Plano()->ZoomMinimo(), 50);
}

// Money, a per cent and a date typed the Brazilian way on a data-entry
// screen: stored as those numbers and that date, and shown the same way
// after the plan is saved, closed and opened again, twice. The date
// picker's calendar names the months in Portuguese.
TEST_F(RegionalJanela, DinheiroPercentualEDataDigitadosEReabertos)
{
    abreNaJanela();
    auto* t = vaiPara<AddUni_frmEstCap>(QStringLiteral("ESTCAP"));
    ASSERT_NE(t, nullptr);
    digita(*t, *t->TProCapGiro(), QStringLiteral("12.345,67"));
    digita(*t, *t->tTaxMinRet(), QStringLiteral("12,5"));
    mostraPagina(*t, t->cmbNumEmprestimos());
    t->cmbNumEmprestimos()->setFocus();
    QTest::keyClick(t->cmbNumEmprestimos(), Qt::Key_Down);
    ASSERT_EQ(t->EmprestimosEmUso(), 1);
    auto& e = t->emprestimo(1);
    digita(*t, *e.txtValorFin, QStringLiteral("100.000,50"));
    digita(*t, *e.txtTaxa[0], QStringLiteral("1,25"));
    mostraPagina(*t, e.Calendario);
    e.Calendario->setFocus();
    e.Calendario->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(e.Calendario, QStringLiteral("15042031")); // each part full moves to the next
    QTest::keyClick(e.Calendario, Qt::Key_Tab);
    EXPECT_EQ(e.Calendario->date(), QDate(2031, 4, 15)) << e.Calendario->text().toStdString();
    EXPECT_EQ(t->TProCapGiro()->text(), QStringLiteral("12.345,67"));
    EXPECT_EQ(t->tTaxMinRet()->text(), QStringLiteral("12,50"));
    EXPECT_EQ(e.txtValorFin->text(), QStringLiteral("100.000,50"));
    EXPECT_EQ(e.txtTaxa[0]->text(), QStringLiteral("1,2500"));

    // The calendar that drops down from the date.
    e.Calendario->calendarWidget()->setCurrentPage(2031, 3);
    auto* mes = e.Calendario->calendarWidget()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(mes, nullptr);
    EXPECT_EQ(mes->text().toStdString(), "março");

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        saiDoTopico();
        salvaFechaReabre();
        EXPECT_DOUBLE_EQ(valorED(AddUni_frmEstCap::LinhaCapitalGiro, AddUni_frmEstCap::ColunaED).number, 12345.67);
        EXPECT_DOUBLE_EQ(valorED(AddUni_frmEstCap::LinhaTaxaMinima, AddUni_frmEstCap::ColunaED).number, 0.125);
        t = vaiPara<AddUni_frmEstCap>(QStringLiteral("ESTCAP"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TProCapGiro()->text(), QStringLiteral("12.345,67"));
        EXPECT_EQ(t->tTaxMinRet()->text(), QStringLiteral("12,50"));
        ASSERT_EQ(t->EmprestimosEmUso(), 1);
        EXPECT_EQ(t->emprestimo(1).txtValorFin->text(), QStringLiteral("100.000,50"));
        EXPECT_EQ(t->emprestimo(1).txtTaxa[0]->text(), QStringLiteral("1,2500"));
        EXPECT_EQ(t->emprestimo(1).Calendario->date(), QDate(2031, 4, 15));
        EXPECT_EQ(t->emprestimo(1).Calendario->text(), QStringLiteral("15/04/2031"));
    }
}

namespace {

// A date typed after a click into a loan's date field: the click puts the
// cursor at `indice` of the text, in a field that had no focus or, with
// `jaNoCampo`, in the field that has it.
struct CasoData {
    int indice;
    bool jaNoCampo;
    QString teclas;
    QDate esperada;
    bool recusada; // with a tip that quotes the keys
};

std::vector<CasoData> casosData(const QDate& alvo, const QDate& outro)
{
    const QString ano = QString::number(alvo.year());
    return {
        {4, false, FormataData(alvo, true), alvo, false},                     // in the month
        {8, false, outro.toString(QStringLiteral("ddMMyyyy")), outro, false}, // in the year, no separators
        {1, false, QStringLiteral("31/02/") + ano, outro, true},              // no such day
        {7, true, FormataData(alvo, true), alvo, false},                      // clicked again, inside
        {2, false, QStringLiteral("abc"), alvo, true},
    };
}

} // namespace

// The detailed loan's date, clicked into wherever the cursor lands and
// typed, is the date typed, with or without its separators; what is no date
// is refused with a tip and the date before stays. Stored as typed, and
// shown so when the plan is opened again.
TEST_F(RegionalJanela, DataDoEmprestimoClicadaEDigitada)
{
    auto* t = abreEmprestimoDetalhado();
    ASSERT_NE(t, nullptr);
    QDateEdit* data = t->emprestimo(1).Calendario;
    QLineEdit* descricao = t->emprestimo(1).txtDescricao;
    mostraPagina(*t, data);
    const QDate inicio = LeDataUsuario(main->Plano()->DataInicioPlano());
    const QDate alvo(inicio.year() + 1, 2, 20), outro(inicio.year() + 1, 3, 25);
    for (const CasoData& c : casosData(alvo, outro)) {
        SCOPED_TRACE(c.teclas.toStdString());
        descricao->setFocus();
        QApplication::processEvents();
        if (c.jaNoCampo)
            clicaNoTexto(data, 0);
        clicaNoTexto(data, c.indice);
        ASSERT_TRUE(data->hasFocus());
        teclasETab(data, c.teclas);
        EXPECT_EQ(data->date(), c.esperada) << data->text().toStdString();
        if (c.recusada) {
            EXPECT_NE(campoed::UltimaDica(data).indexOf(c.teclas), -1)
                << campoed::UltimaDica(data).toStdString();
        }
    }
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        saiDoTopico();
        salvaFechaReabre();
        EXPECT_EQ(valorED(AddUni_frmEstCap::LinhaEmprestimo(1), 3),
                  bv::sheet::Value::fromNumber(bv::sheet::dateToSerial(alvo)));
        t = vaiPara<AddUni_frmEstCap>(QStringLiteral("ESTCAP"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->emprestimo(1).Calendario->date(), alvo);
    }
}

// The simplified loan's date field takes a date typed after a click the
// same way.
TEST_F(RegionalSimplificado, DataDoEmprestimoClicadaEDigitada)
{
    auto* t = abreEmprestimoSimplificado();
    ASSERT_NE(t, nullptr);
    QLineEdit* data = t->txtDatEnt();
    QLineEdit* descricao = t->txtDescricao();
    mostraPagina(data);
    const QDate inicio = LeDataUsuario(main->Plano()->DataInicioPlano());
    const QDate mes = inicio.addMonths(2), seguinte = inicio.addMonths(3);
    const QDate alvo(mes.year(), mes.month(), 20), outro(seguinte.year(), seguinte.month(), 25);
    for (const CasoData& c : casosData(alvo, outro)) {
        SCOPED_TRACE(c.teclas.toStdString());
        descricao->setFocus();
        QApplication::processEvents();
        if (c.jaNoCampo)
            clicaNoTexto(data, 0);
        clicaNoTexto(data, c.indice);
        ASSERT_TRUE(data->hasFocus());
        teclasETab(data, c.teclas);
        EXPECT_EQ(data->text(), FormataData(c.esperada, true));
        if (c.recusada) {
            EXPECT_NE(campoed::UltimaDica(data).indexOf(c.teclas), -1)
                << campoed::UltimaDica(data).toStdString();
        }
    }
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        saiDoTopico();
        salvaFechaReabre();
        EXPECT_EQ(valorED(AddSimp_frmEstCap::LinhaData, 2),
                  bv::sheet::Value::fromNumber(bv::sheet::dateToSerial(alvo)));
        t = vaiPara<AddSimp_frmEstCap>(QStringLiteral("ESTCAP"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->txtDatEnt()->text(), FormataData(alvo, true));
    }
}
