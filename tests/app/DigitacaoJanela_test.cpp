// What a user types lands where it was typed, and a refusal is seen: driven
// by keys and clicks in the real window, with the event loop running.
//  - a row of the revenue grid typed month by month, then year by year,
//    with Tab: Tab passes the grey "Total Ano I"; a key typed there says
//    that the cell takes nothing;
//  - F2 or a double click on a month never typed opens on the number shown;
//  - a refused value right after Tab from a loan's date keeps its tip, away
//    from the mouse pointer and from the fields around it;
//  - a date being typed never shows another date.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"
#include "dataentry/detailed/AddUni_frmEstCap.h"
#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"
#include "foundation/mdlRegional.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"
#include "widgets/CampoNumero.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>

namespace {

// The tip once it shows (the refusals show it after the focus settled).
QWidget* esperaDica()
{
    QWidget* dica = nullptr;
    (void)QTest::qWaitFor([&] { return (dica = DicaVisivel()) != nullptr; }, 2000);
    return dica;
}

QRect naTela(const QWidget* w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

class DigitacaoJanela : public TelasJanela {
protected:
    explicit DigitacaoJanela(QString modelo = QStringLiteral("UNIVERSAL"))
        : TelasJanela(QStringLiteral("Digitacao.plnx"), std::move(modelo))
    {}

    void TearDown() override
    {
        QToolTip::hideText();
        TelasJanela::TearDown();
    }

    bv::sheet::Value valorED(int linha, int coluna) const
    {
        bv::sheet::Workbook* wb = main->Planilha();
        return wb->value(wb->findSheet(QStringLiteral("EntradaDados")), linha, coluna);
    }

    // A click on a grid cell, as a user points at it.
    static void clicaCelula(GradeED& g, int linha, int coluna, bool duplo = false)
    {
        mostraPagina(&g);
        QTableView* t = g.Grade().table();
        const QModelIndex i = t->model()->index(linha - 1, coluna - 1);
        t->scrollTo(i);
        const QRect r = t->visualRect(i);
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        if (duplo) // the second press of a double click
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    // Keys typed where the focus is, a pause as between a user's keys.
    static void teclasAqui(QWidget* padrao, const QString& texto)
    {
        teclas(foco(padrao), texto.left(1));
        teclas(foco(padrao), texto.mid(1));
    }
    static void teclaAqui(QWidget* padrao, Qt::Key tecla, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(foco(padrao), tecla, m);
        QTest::qWait(10);
    }
    // The mouse pointer left on a widget, as after the user's click there.
    static void ponteiroEm(const QWidget* w) { QCursor::setPos(naTela(w).center()); }
    // The tip stays in sight as long as a refusal's tip does.
    static void dicaFica(QWidget* dica)
    {
        QTest::qWait(4500);
        EXPECT_TRUE(dica->isVisible()) << "the tip went before its time";
    }
};

class DigitacaoSimplificado : public DigitacaoJanela {
protected:
    DigitacaoSimplificado() : DigitacaoJanela(QStringLiteral("SIMPLIFICADO")) {}
};

} // namespace

// Receitas → Valores → VARIÁVEIS: a product's row typed as a user types it,
// month by month with Tab, then year by year. Tab from "Mês 12" goes to
// "Ano II", past the grey "Total Ano I" (and from the last year to the
// next row), and every figure lands where it
// was typed: in the grid, in the store and after the plan is saved, closed
// and opened again, twice. A key typed into "Total Ano I" is told beside
// the cell. F2 and a double click on months never typed (the program's
// formulas repeat the first month, and hold its number once "VARIÁVEIS" is
// chosen) open on the number shown; the months after a changed one that
// showed what it showed follow it, up to the first that showed another.
TEST_F(DigitacaoJanela, LinhaDigitadaComTabEMesesNuncaDigitados)
{
    abreNaJanela();
    auto* t = vaiPara<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(t, nullptr);
    const bool porFaturamento = main->Plano()->ReceitaPorFaturamento();
    const int inicial = porFaturamento ? AddUni_frmEntrec::ColFaturamento : AddUni_frmEntrec::ColQuantidade;
    const int serie = porFaturamento ? AddUni_frmEntrec::LinhaFaturamento : AddUni_frmEntrec::LinhaQuantidade;
    const int anos = int(main->Plano()->PeriodoPlanejamento());
    ASSERT_GE(anos, 2);
    digitaCelula(*t->F1Cargos(), 1, inicial, QStringLiteral("1000"));
    digitaCelula(*t->F1Cargos(), 2, inicial, QStringLiteral("80"));
    clicaOpcao(*t->oCreVar());
    ASSERT_FALSE(t->ValoresConstantes());

    GradeED& g = *t->F1Valores();
    QWidget* tabela = g.Grade().table();
    using F = FormularioDetalhado;
    std::vector<double> meses, valoresAnos;
    for (int m = 2; m <= 12; ++m)
        meses.push_back(1000 + 100 * (m - 1));
    for (double a : {52000.0, 56000.0, 60000.0, 63000.0})
        if (int(valoresAnos.size()) < anos)
            valoresAnos.push_back(a);
    clicaCelula(g, 1, F::PrimeiroMes + 1);
    for (const std::vector<double>* lista : {&meses, &valoresAnos})
        for (double v : *lista) {
            teclasAqui(tabela, QString::number(v));
            teclaAqui(tabela, Qt::Key_Tab);
        }
    // Tab past the last year goes on to the next product's row, as a
    // spreadsheet's data entry does.
    EXPECT_EQ(g.Grade().activeRow(), 2) << "Tab past the last year: the next row";
    EXPECT_LT(g.Grade().activeColumn(), F::ColunaAnoI);
    // Each year where it was typed (not a year early).
    for (std::size_t a = 0; a < valoresAnos.size(); ++a)
        EXPECT_EQ(g.Numero(1, F::PrimeiroAno + int(a)), valoresAnos[a]) << "Ano " << a + 2;

    // "Total Ano I" takes nothing, and says so beside the cell.
    clicaCelula(g, 1, F::ColunaAnoI);
    teclasAqui(tabela, QStringLiteral("999"));
    EXPECT_FALSE(g.Grade().isEditing());
    EXPECT_EQ(g.UltimaDica(), QString::fromUtf8(GradeED::DicaBloqueada));
    QWidget* dica = esperaDica();
    ASSERT_NE(dica, nullptr) << "a key typed into a grey cell is told";
    const QRect celula =
        g.Grade().table()->visualRect(g.Grade().table()->model()->index(0, F::ColunaAnoI - 1));
    const QRect naGrade(g.Grade().table()->viewport()->mapToGlobal(celula.topLeft()), celula.size());
    EXPECT_FALSE(dica->geometry().intersects(naGrade));
    EXPECT_LT(
        std::max({0, naGrade.top() - dica->geometry().bottom(), dica->geometry().top() - naGrade.bottom()}),
        40)
        << "beside the cell";
    QToolTip::hideText();

    // Product 2's months were never typed: they show the first month's
    // number, which F2 opens for editing in place.
    clicaCelula(g, 2, F::PrimeiroMes + 4);
    teclaAqui(tabela, Qt::Key_F2);
    ASSERT_TRUE(g.Grade().isEditing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("80"));
    teclaAqui(tabela, Qt::Key_Backspace);
    teclaAqui(tabela, Qt::Key_Backspace);
    teclasAqui(tabela, QStringLiteral("3100"));
    teclaAqui(tabela, Qt::Key_Return);
    EXPECT_FALSE(g.Grade().isEditing());
    // F2 and Enter on Mês 4 with nothing typed changes nothing.
    clicaCelula(g, 2, F::PrimeiroMes + 3);
    teclaAqui(tabela, Qt::Key_F2);
    ASSERT_TRUE(g.Grade().isEditing());
    teclaAqui(tabela, Qt::Key_Return);
    EXPECT_FALSE(g.Grade().isEditing());
    // Mês 3 by a double click: the months after it that showed its 80 (Mês
    // 4) follow the new figure; the 3100 typed apart stops the carry.
    clicaCelula(g, 2, F::PrimeiroMes + 2, true);
    ASSERT_TRUE(g.Grade().isEditing());
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("80"));
    teclaAqui(tabela, Qt::Key_Backspace);
    teclaAqui(tabela, Qt::Key_Backspace);
    teclasAqui(tabela, QStringLiteral("90"));
    teclaAqui(tabela, Qt::Key_Return);
    // Month by month as the user reads them: 80, 80, 90 (typed), 90 (F2 and
    // Enter alone), 3100 (typed), 3100 ... 3100.
    std::vector<double> produto2{80, 80, 90, 90, 3100};
    while (produto2.size() < 12)
        produto2.push_back(3100);

    auto confere = [&](GradeED& grade, const char* onde) {
        SCOPED_TRACE(onde);
        EXPECT_EQ(grade.Numero(1, F::PrimeiroMes), 1000);
        double total = 1000;
        for (std::size_t k = 0; k < meses.size(); ++k) {
            EXPECT_EQ(grade.Numero(1, F::PrimeiroMes + 1 + int(k)), meses[k]) << "Mês " << k + 2;
            total += meses[k];
        }
        EXPECT_EQ(grade.Numero(1, F::ColunaAnoI), total);
        for (std::size_t a = 0; a < valoresAnos.size(); ++a)
            EXPECT_EQ(grade.Numero(1, F::PrimeiroAno + int(a)), valoresAnos[a]) << "Ano " << a + 2;
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(grade.Numero(2, F::PrimeiroMes + k), produto2[std::size_t(k)])
                << "produto 2, Mês " << k + 1;
    };
    auto confereArmazem = [&] {
        for (std::size_t k = 0; k < meses.size(); ++k)
            EXPECT_EQ(valorED(serie, F::PrimeiroMes + 1 + int(k)).number, meses[k]) << "Mês " << k + 2;
        for (std::size_t a = 0; a < valoresAnos.size(); ++a)
            EXPECT_EQ(valorED(serie, F::PrimeiroAnoED + int(a)).number, valoresAnos[a]) << "Ano " << a + 2;
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(valorED(serie + 1, F::PrimeiroMes + k).number, produto2[std::size_t(k)])
                << "produto 2, Mês " << k + 1;
    };
    confere(g, "typed");
    saiDoTopico();
    confereArmazem();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        salvaFechaReabre();
        confereArmazem();
        t = vaiPara<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
        ASSERT_NE(t, nullptr);
        confere(*t->F1Valores(), "reopened");
        saiDoTopico();
    }
}

// The simplified loan: a value refused right after Tab from the date (the
// pointer still where the user clicked the date) shows its tip as long as
// a refusal after a click does: not under the pointer, where the window
// system takes it away at once, and over neither the field nor the fields
// around it.
TEST_F(DigitacaoSimplificado, RecusaLogoAposOTabDaDataFicaVisivel)
{
    auto* t = abreEmprestimoSimplificado();
    ASSERT_NE(t, nullptr);
    QLineEdit* data = t->txtDatEnt();
    mostraPagina(data);
    const QDate inicio = LeDataUsuario(main->Plano()->DataInicioPlano());
    struct Caso {
        QLineEdit* campo;
        int tabs; // from the date
        QString recusado;
    };
    for (const Caso& c : {Caso{t->txtValorFin(), 1, QStringLiteral("123456789012345,67")},
                          Caso{t->txtPerCarencia(), 2, QStringLiteral("1,5")}}) {
        SCOPED_TRACE(c.recusado.toStdString());
        const QString antes = c.campo->text();
        QTest::mouseClick(data, Qt::LeftButton, {}, data->rect().center());
        ponteiroEm(data);
        QApplication::processEvents();
        teclasAqui(data, FormataData(inicio.addMonths(1), true));
        for (int k = 0; k < c.tabs; ++k)
            teclaAqui(data, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), c.campo);
        teclasAqui(c.campo, c.recusado);
        teclaAqui(c.campo, Qt::Key_Tab);
        EXPECT_EQ(c.campo->text(), antes) << "refused";
        EXPECT_FALSE(campoed::UltimaDica(c.campo).isEmpty());
        QWidget* dica = esperaDica();
        ASSERT_NE(dica, nullptr) << "the refusal shows its tip";
        const QRect r = dica->geometry();
        EXPECT_FALSE(r.contains(QCursor::pos())) << "not under the pointer";
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 data, t->txtValorFin(), t->txtPerCarencia(), t->txtPerAmortizacao(), t->cmbJurosAmortiz()})
            EXPECT_FALSE(r.intersects(naTela(w))) << w->objectName().toStdString();
        dicaFica(dica);
        QToolTip::hideText();
        QTest::qWait(50);
    }
}

// The detailed loan: the tip of a refused rate covers no field of the
// loan's page: Juros's leaves Correção in sight, Correção's leaves
// "Sistema de amortização"; each stays by its field.
TEST_F(DigitacaoJanela, DicaDaTaxaNaoCobreOsCamposAbaixo)
{
    auto* t = abreEmprestimoDetalhado();
    ASSERT_NE(t, nullptr);
    auto& e = t->emprestimo(1);
    mostraPagina(*t, e.txtTaxa[0]);
    const std::vector<QWidget*> campos{e.txtDescricao,      e.txtValorFin,       e.Calendario,
                                       e.txtPerCarencia,    e.txtPerAmortizacao, e.txtTaxa[0],
                                       e.btnCalculaTaxa[0], e.chkPagJurCar[0],   e.txtTaxa[1],
                                       e.btnCalculaTaxa[1], e.chkPagJurCar[1],   e.cmbJurosAmortiz};
    for (QLineEdit* taxa : {e.txtTaxa[0], e.txtTaxa[1]}) {
        SCOPED_TRACE(taxa->objectName().toStdString());
        QTest::mouseClick(taxa, Qt::LeftButton, {}, taxa->rect().center());
        ponteiroEm(taxa);
        QApplication::processEvents();
        taxa->selectAll();
        teclasAqui(taxa, QStringLiteral("150"));
        teclaAqui(taxa, Qt::Key_Tab);
        QWidget* dica = esperaDica();
        ASSERT_NE(dica, nullptr);
        const QRect r = dica->geometry();
        for (const QWidget* w : campos)
            EXPECT_FALSE(r.intersects(naTela(w))) << w->objectName().toStdString();
        EXPECT_FALSE(r.contains(QCursor::pos()));
        const QRect campo = naTela(taxa);
        const int folgaY = std::max({0, campo.top() - r.bottom(), r.top() - campo.bottom()});
        const int folgaX = std::max({0, campo.left() - r.right(), r.left() - campo.right()});
        EXPECT_LT(folgaX + folgaY, 80) << "by its field";
        QToolTip::hideText();
        QTest::qWait(50);
    }
}

// "31/02/2027" typed into a loan's date, key by key, never shows another
// date (the date picker would make 28/02 of it), and is then refused with
// its tip, the date before staying; a date typed whole is taken.
TEST_F(DigitacaoJanela, DataEmDigitacaoNaoMostraOutraData)
{
    auto* t = abreEmprestimoDetalhado();
    ASSERT_NE(t, nullptr);
    QDateEdit* data = t->emprestimo(1).Calendario;
    mostraPagina(*t, data);
    const QDate antes = data->date();
    const QString ano = QString::number(antes.year() + 1);
    const QString teclasData = QStringLiteral("31/02/") + ano;
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(10, data->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(data->hasFocus());
    for (qsizetype k = 0; k < teclasData.size(); ++k) {
        teclasAqui(data, teclasData.mid(k, 1));
        EXPECT_FALSE(data->text().contains(QStringLiteral("28/02"))) << data->text().toStdString();
        EXPECT_EQ(data->text(), teclasData.left(k + 1));
        EXPECT_EQ(data->date(), antes) << "nothing is taken while it is typed";
    }
    teclaAqui(data, Qt::Key_Tab);
    EXPECT_EQ(data->date(), antes);
    EXPECT_EQ(data->text(), antes.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_NE(campoed::UltimaDica(data).indexOf(teclasData), -1) << campoed::UltimaDica(data).toStdString();
    QToolTip::hideText();

    // A date typed whole, with a Backspace on the way, is taken.
    const QDate mais = antes.addMonths(2);
    const QDate outra(mais.year(), mais.month(), 1);
    const QString digitada = outra.toString(QStringLiteral("dd/MM/yyyy"));
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(10, data->height() / 2));
    QApplication::processEvents();
    teclasAqui(data, digitada.left(4) + QStringLiteral("9"));
    teclaAqui(data, Qt::Key_Backspace);
    EXPECT_EQ(data->text(), digitada.left(4));
    teclasAqui(data, digitada.mid(4));
    teclaAqui(data, Qt::Key_Tab);
    EXPECT_EQ(data->date(), outra) << data->text().toStdString();
    EXPECT_EQ(data->text(), digitada);
}
