#pragma once
// "Cálculo da taxa de juros mensal": converts a yearly or daily compound rate
// into the equivalent monthly rate, so that nobody takes 12 % a year for 1 %
// a month. The capital-structure screens open it beside a loan's rate; OK
// is enabled while the monthly rate is one a loan's rate field takes (0 to
// 100 %).
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCalculaTaxaJuros : public QDialog {
    Q_OBJECT
public:
    explicit frmCalculaTaxaJuros(QWidget* parent = nullptr);

    // On entry: the monthly rate in per cent the caller has (0 for none); on
    // confirmation: the monthly rate the dialog shows.
    double TaxaMensal = 0;
    bool ResultadoOK = false;

    // The monthly rate of a rate r in per cent by period (0 "ao ano", 1 "ao
    // mês", 2 "ao dia", a month counting 30 days); false for a rate of
    // -100 % or less, or one whose conversion leaves the range of numbers.
    static bool Converte(double r, int periodicidade, double& mensal);

    // The caller's protocol: seeds the dialog with the rate of `campo` (a
    // number field of the screens, when it holds a number), and on "OK"
    // puts the monthly rate back into the field, exact; "OK" with the rate
    // left as it came changes nothing. True when the field changed.
    static bool Calcula(QLineEdit* campo, QWidget* parent);

    QLineEdit* txtJuros() const { return m_juros; }
    QComboBox* cmbPeriodicidade() const { return m_periodo; }
    QLabel* lblTaxaMes() const { return m_taxaMes; }
    QPushButton* bOk() const { return m_ok; }

    static constexpr const char* Explicacao =
        "Deixe o Bravento calcular a taxa de juros mensal a partir de uma taxa anual ou diária.%nl%Por se tratar "
        "de juros compostos, devemos tomar cuidado para não cometermos um erro comum, que é acreditar que 1% ao "
        "mês é igual a 12% ao ano (ou vice-versa).";

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CarregaStrings();
    void CalculaTaxaMensal();

    QLineEdit* m_juros;
    QComboBox* m_periodo;
    QLabel* m_taxaMes;
    QPushButton* m_ok;
    QPushButton* m_cancela;
};
