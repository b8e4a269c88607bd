// The capital-structure screen of a SIMPLIFICADO plan: column 2 of rows 121
// to 135, the loan tab, the loan fields' reset, the dates and the checks.
#include "ApoioSimp.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"
#include "foundation/mdlRegional.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"
#include "platform/sheet/DateSerial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using bv::sheet::Value;

namespace {
// Fixture for the capital-structure screen. Each test opens a fresh SIMPLIFICADO plan with 2
// products and period 4, and shows the topic keyed "ESTCAP".
class Capital : public SimpTeste {
protected:
    // Returns null when the plan fails to open or the shown screen is not this type, so every test
    // asserts non-null first.
    AddSimp_frmEstCap* abreCapital()
    {
        return abreTela<AddSimp_frmEstCap>(QStringLiteral("ESTCAP"));
    }
    // The loan tab as the user ticks it: fresh loan fields.
    void marcaEmprestimo(AddSimp_frmEstCap& t, bool marcado)
    {
        // Clicks only when the state differs, so asking for the current state does nothing. Going
        // through a click rather than setChecked makes the screen react as to the user, which
        // resets the loan fields.
        if (t.chkEmprestimo()->isChecked() != marcado)
            clica(t.chkEmprestimo());
    }
    static QStringList verifica(AddSimp_frmEstCap& t)
    {
        // A fresh list on each call keeps repeated checks in one test from accumulating findings.
        TInconsistencia lista;
        t.ConsistenciaCompleta(true, &lista);
        return mensagens(lista);
    }
};
} // namespace

TEST_F(Capital, LeOModeloComEmprestimoRetido)
{
    auto* t = abreCapital();
    ASSERT_NE(t, nullptr);
    // The stored model has no capital and no loan ticked, yet the loan fields still show the
    // stored description, period 24, interest option 1 and the checked box.
    EXPECT_EQ(t->tCapital(0)->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(t->chkEmprestimo()->isChecked());
    EXPECT_FALSE(t->TabEd()->isTabEnabled(1)) << "no loan: the loan tab is withheld";
    // the loan fields still show what is stored
    EXPECT_EQ(t->txtDescricao()->text(), QStringLiteral("Empréstimo"));
    EXPECT_EQ(t->txtDatEnt()->text(), QString()) << "the mark of an empty date reads as one";
    EXPECT_EQ(t->txtPerAmortizacao()->text(), QStringLiteral("24"));
    EXPECT_EQ(t->cmbJurosAmortiz()->currentIndex(), 1);
    EXPECT_TRUE(t->chkPagJurCar()->isChecked());
    EXPECT_EQ(t->lblTotal()->text(), QStringLiteral("-"));
    // The failure message calls verifica again so that a failure prints the findings themselves.
    EXPECT_TRUE(verifica(*t).isEmpty()) << verifica(*t).join(" | ").toStdString();
}

TEST_F(Capital, EmprestimoDigitadoGravaCadaCelula)
{
    auto* t = abreCapital();
    ASSERT_NE(t, nullptr);
    digita(t->tCapital(0), QStringLiteral("50000"));
    // "50000" shows as 50.000,00: dot for thousands, comma for decimals.
    EXPECT_EQ(t->tCapital(0)->text(), QStringLiteral("50.000,00"));
    digita(t->tCapital(2), QStringLiteral("1.500,25"));
    // 50000 plus 0 from the untouched middle source plus 1500,25 gives 51.500,25. The character
    // between R$ and the number is a no-break space.
    EXPECT_EQ(t->lblTotal()->text(), QStringLiteral("R$\u00a051.500,25"));
    digita(t->txtAtratividade(), QStringLiteral("12"));
    // The loan tab accepts input only once ticked; ticking enables tab 1.
    marcaEmprestimo(*t, true);
    EXPECT_TRUE(t->TabEd()->isTabEnabled(1));
    digita(t->txtDescricao(), QStringLiteral("Banco do Bairro"));
    // "15/4/2031" is normalised to a two-digit day and month.
    digita(t->txtDatEnt(), QStringLiteral("15/4/2031"));
    EXPECT_EQ(t->txtDatEnt()->text(), QStringLiteral("15/04/2031"));
    digita(t->txtValorFin(), QStringLiteral("40000"));
    digita(t->txtPerCarencia(), QStringLiteral("6"));
    digita(t->txtPerAmortizacao(), QStringLiteral("24"));
    t->cmbJurosAmortiz()->setCurrentIndex(2);
    digita(t->txtTaxa(), QStringLiteral("1,5"));
    // After ticking, this box is checked (row 135 reads S when it is left alone), so this click
    // clears it and row 135 gets N.
    clica(t->chkPagJurCar());
    EXPECT_TRUE(verifica(*t).isEmpty()) << verifica(*t).join(" | ").toStdString();

    // Column 2 map: 121 to 123 are the capital sources, 125 the loan flag, 126 attractiveness as a
    // fraction (12 becomes 0.12), 128 description, 129 amount, 130 date serial, 131 amortisation,
    // 132 grace, 133 the combo index, 134 rate as a fraction (1,5 becomes 0.015), 135 S or N.
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(121, 2), Value::fromNumber(50000));
    // The untouched middle source is written as the number 0, not left empty.
    EXPECT_EQ(valorED(122, 2), Value::fromNumber(0));
    EXPECT_EQ(valorED(123, 2), Value::fromNumber(1500.25));
    EXPECT_EQ(valorED(125, 2), Value::fromText(QStringLiteral("S")));
    // A double comparison is used because a percentage divided by 100 need not be exact.
    EXPECT_DOUBLE_EQ(numeroED(126, 2), 0.12);
    EXPECT_EQ(valorED(128, 2), Value::fromText(QStringLiteral("Banco do Bairro")));
    EXPECT_EQ(valorED(129, 2), Value::fromNumber(40000));
    EXPECT_EQ(valorED(130, 2), Value::fromNumber(bv::sheet::dateToSerial(QDate(2031, 4, 15))));
    EXPECT_EQ(valorED(131, 2), Value::fromNumber(24));
    EXPECT_EQ(valorED(132, 2), Value::fromNumber(6));
    EXPECT_EQ(valorED(133, 2), Value::fromNumber(2));
    EXPECT_DOUBLE_EQ(numeroED(134, 2), 0.015);
    EXPECT_EQ(valorED(135, 2), Value::fromText(QStringLiteral("N")));
}

TEST_F(Capital, DesmarcarEMarcarRecomecaOEmprestimo)
{
    auto* t = abreCapital();
    ASSERT_NE(t, nullptr);
    marcaEmprestimo(*t, true);
    digita(t->txtTaxa(), QStringLiteral("2"));
    digita(t->txtValorFin(), QStringLiteral("1000"));
    // Unticking and ticking again resets every loan field to its default while the rate typed as 2
    // survives. The defaults are: description "Empréstimo", the plan's start date, zero periods,
    // zero amount and combo index 0.
    marcaEmprestimo(*t, false);
    EXPECT_FALSE(t->TabEd()->isTabEnabled(1));
    marcaEmprestimo(*t, true);
    EXPECT_EQ(t->txtDescricao()->text(), QStringLiteral("Empréstimo"));
    EXPECT_EQ(t->txtDatEnt()->text(), QStringLiteral("01/03/2031")) << "the plan's start";
    EXPECT_EQ(t->txtPerCarencia()->text(), QStringLiteral("0"));
    EXPECT_EQ(t->txtPerAmortizacao()->text(), QStringLiteral("0"));
    EXPECT_EQ(t->txtValorFin()->text(), QStringLiteral("0,00"));
    EXPECT_EQ(t->cmbJurosAmortiz()->currentIndex(), 0);
    EXPECT_EQ(t->txtTaxa()->text(), QStringLiteral("2,00")) << "the rate is kept";
    // With amortisation and amount back at zero, exactly these two findings remain, in this order.
    EXPECT_EQ(verifica(*t), (QStringList{QStringLiteral("Período de amortização deve ser maior que ZERO."),
                                         QStringLiteral("O valor do empréstimo deve ser maior que ZERO.")}));
}

// The plan starts on 1 March 2031: a loan may come in up to eleven months
// later, on 1 February 2032, not a day after.
TEST_F(Capital, RegraDosOnzeMesesNasDuasBordas)
{
    auto* t = abreCapital();
    ASSERT_NE(t, nullptr);
    marcaEmprestimo(*t, true);
    // Amortisation and amount are made valid so that the date rule is the only thing that can
    // fail.
    digita(t->txtPerAmortizacao(), QStringLiteral("12"));
    digita(t->txtValorFin(), QStringLiteral("1000"));
    // DataLimite adds eleven months: 1 March 2024 gives 1 February 2025, just as 1 March 2031
    // gives 1 February 2032.
    EXPECT_EQ(AddSimp_frmEstCap::DataLimite(QDate(2024, 3, 1)), QDate(2025, 2, 1));
    struct Caso {
        const char* data;
        bool aceita;
    };
    // The limit itself is accepted and one day past it is refused. A date years before the plan is
    // accepted because there is no lower bound.
    for (const Caso& c : {Caso{"01/02/2032", true}, Caso{"02/02/2032", false}, Caso{"01/01/2020", true}}) {
        // setText sends no focus-out, so the check reads the text exactly as set.
        t->txtDatEnt()->setText(QString::fromUtf8(c.data));
        const QStringList achados = verifica(*t);
        if (c.aceita)
            EXPECT_TRUE(achados.isEmpty()) << c.data << ": " << achados.join(" | ").toStdString();
        else
            EXPECT_EQ(achados, QStringList{QStringLiteral("A data do empréstimo deve ser menor que a data de início "
                                                          "das operações mais onze meses. Verifique por favor.")})
                << c.data;
    }
}

// The entry date takes what the date cells of the grids take: a month and
// its year stand for the month's first day, and letters never go in.
TEST_F(Capital, DataDeEntradaComoAsCelulasDeData)
{
    auto* t = abreCapital();
    ASSERT_NE(t, nullptr);
    marcaEmprestimo(*t, true);
    // A month and year become that month's first day.
    digita(t->txtDatEnt(), QStringLiteral("06/2031"));
    EXPECT_EQ(t->txtDatEnt()->text(), QStringLiteral("01/06/2031"));
    // Refused text leaves the earlier date in the field.
    for (const char* recusado : {"abc", "junho"}) {
        digita(t->txtDatEnt(), QString::fromUtf8(recusado));
        EXPECT_EQ(t->txtDatEnt()->text(), QStringLiteral("01/06/2031")) << recusado;
    }
    // Only the absence of the date finding is asserted; the zero amount and period may still be
    // reported.
    EXPECT_FALSE(verifica(*t).contains(QStringLiteral("Data inválida.")));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(130, 2), Value::fromNumber(bv::sheet::dateToSerial(QDate(2031, 6, 1))));
}

// A loan taken years before the plan begins has no earliest date: its
// entry date is taken as typed, and the schedule releases it in the plan's
// first month; the projections show no error value.
TEST_F(Capital, DataDeEntradaSemLimiteAnterior)
{
    auto* t = abreCapital();
    ASSERT_NE(t, nullptr);
    marcaEmprestimo(*t, true);
    digita(t->txtValorFin(), QStringLiteral("40000"));
    digita(t->txtPerAmortizacao(), QStringLiteral("24"));
    digita(t->txtTaxa(), QStringLiteral("1"));
    for (const char* data : {"15/05/2020", "01/01/1900"}) {
        // 01/01/1900 is typed as a real date and stored as a serial number, unlike an empty field,
        // which stores the text mark.
        digita(t->txtDatEnt(), QString::fromUtf8(data));
        EXPECT_EQ(t->txtDatEnt()->text(), QString::fromUtf8(data)) << data;
        EXPECT_TRUE(verifica(*t).isEmpty()) << data << ": " << verifica(*t).join(" | ").toStdString();
        ASSERT_TRUE(t->EscreveDadosPlanilha());
        EXPECT_EQ(valorED(130, 2),
                  Value::fromNumber(bv::sheet::dateToSerial(LeDataUsuario(QString::fromUtf8(data)))))
            << data;
        const bv::sheet::Workbook& wb = planilha();
        const int fluxo = wb.findSheet(QStringLiteral("Projeção Fluxo de Caixa"));
        // Sheets are numbered from 1, as the scan below shows, so a positive index means the sheet
        // was found.
        ASSERT_GT(fluxo, 0);
        EXPECT_EQ(wb.value(fluxo, 57, 2), Value::fromNumber(1)) << data << ": released in the first month";
        EXPECT_DOUBLE_EQ(wb.value(fluxo, 9, 2).number, 40000) << data << ": released in year I";
        // Scans every used cell of every sheet; each error adds 1 to the count.
        int erros = 0;
        for (int s = 1; s <= wb.NumSheets(); ++s)
            for (int r = 1; r <= wb.lastRow(s); ++r)
                for (int c = 1; c <= wb.lastCol(s); ++c)
                    erros += wb.value(s, r, c).isError();
        EXPECT_EQ(erros, 0) << data;
    }
}

// An empty date is stored as the mark "1/1/1900" and read back as the
// empty field it stands for: the check still asks for the date.
TEST_F(Capital, DataVaziaGuarda1900ELeVazia)
{
    auto* t = abreCapital();
    ASSERT_NE(t, nullptr);
    marcaEmprestimo(*t, true);
    // clear sends no focus-out, so the empty text is what the check sees.
    t->txtDatEnt()->clear();
    // An empty date yields both the missing-date finding and "Data inválida.", ahead of the two
    // zero-value findings.
    EXPECT_EQ(verifica(*t),
              (QStringList{QStringLiteral("Informe a data de entrada do empréstimo."), QStringLiteral("Data inválida."),
                           QStringLiteral("Período de amortização deve ser maior que ZERO."),
                           QStringLiteral("O valor do empréstimo deve ser maior que ZERO.")}));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(130, 2), Value::fromText(QStringLiteral("1/1/1900")));
    // Reading back turns the mark into an empty field, and writing again stores the same mark, so
    // the round trip is stable.
    ASSERT_TRUE(t->LeDadosPlanilha());
    EXPECT_EQ(t->txtDatEnt()->text(), QString());
    EXPECT_TRUE(verifica(*t).contains(QStringLiteral("Informe a data de entrada do empréstimo.")));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(130, 2), Value::fromText(QStringLiteral("1/1/1900")));
}

TEST_F(Capital, TextosQueNaoSaoNumerosNuncaFicamNoArmazem)
{
    auto* t = abreCapital();
    ASSERT_NE(t, nullptr);
    marcaEmprestimo(*t, true);
    // setText sets these texts without typing or focus-out. Only the amortisation is typed, so its
    // 10 is the one value the test expects stored.
    t->tCapital(1)->setText(QStringLiteral("muito"));
    t->txtAtratividade()->setText(QStringLiteral("-1"));
    t->txtValorFin()->setText(QStringLiteral("abc"));
    t->txtPerCarencia()->setText(QString());
    t->txtTaxa()->setText(QStringLiteral("-0,5"));
    t->txtDescricao()->clear();
    digita(t->txtPerAmortizacao(), QStringLiteral("10"));
    EXPECT_EQ(t->lblTotal()->text(), QStringLiteral("-")) << "a source that is no number: no total";
    // Seven findings come in this order: the sources, attractiveness, and then the loan fields.
    EXPECT_EQ(verifica(*t),
              (QStringList{QStringLiteral("Valor informado para 'Caixa da empresa (patrimônio líquido):' é inválido"),
                           QStringLiteral("Taxa de Atratividade - Valor deve ser maior que zero"),
                           QStringLiteral("Informe a descrição do empréstimo."),
                           QStringLiteral("Informe o período de carência."),
                           QStringLiteral("Valor inválido para período de carência."),
                           QStringLiteral("Valor inválido para empréstimo."),
                           QStringLiteral("O valor da taxa de juros/correção deve ser igual ou maior que ZERO.")}));
    // The whole block is written: what the fields would refuse never
    // reaches the store, the values before stay (0 here).
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    // Refused values leave the earlier 0 in the store. Row 131 gets the typed 10, and row 135
    // stays S because the box was never clicked.
    EXPECT_EQ(valorED(122, 2), Value::fromNumber(0));
    EXPECT_EQ(valorED(129, 2), Value::fromNumber(0));
    EXPECT_EQ(valorED(131, 2), Value::fromNumber(10));
    EXPECT_EQ(valorED(132, 2), Value::fromNumber(0));
    EXPECT_EQ(numeroED(134, 2), 0) << "a negative rate is refused";
    EXPECT_EQ(valorED(135, 2), Value::fromText(QStringLiteral("S")));
}
