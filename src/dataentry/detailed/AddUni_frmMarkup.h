#pragma once
// "Markup": works out a product's gross margin over its purchase price from
// a purchase and a sale price. The products screen fills it with the
// current product's prices, shows it modally and, when the user confirms,
// takes back the markup and the sale price. It touches no sheet.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class AddUni_frmMarkup : public QDialog {
    Q_OBJECT
public:
    static inline const QString MsgMarkupNaoPositivo =
        QStringLiteral("Margem de Lucro Bruta (Markup) deve ser maior que zero.");
    static inline const QString MsgDadosInvalidos = QStringLiteral("Dados inválidos.");

    explicit AddUni_frmMarkup(QWidget* parent = nullptr);

    // The prices the dialog opens with, shown with two decimals and kept
    // exact.
    void setPrecoCompra(double valor);
    void setPrecoVenda(double valor);
    // The product's markup in per cent: the purchase price follows from the
    // sale price already given, and OK with neither price changed gives
    // this markup back exactly.
    void DefineMarkup(double markup);
    double PrecoVenda() const;
    // The markup in per cent, exact (the caption shows one decimal);
    // meaningful after a confirmation.
    double Markup() const;
    // True once the dialog was closed with "OK".
    bool ResultadoOK = false;

    QLineEdit* txtCompra() const { return m_compra; }
    QLineEdit* txtVenda() const { return m_venda; }
    QLabel* lblMarkup() const { return m_markup; }
    QPushButton* cmdOk() const { return m_ok; }
    QPushButton* cmdCancelar() const { return m_cancelar; }

private:
    void CalculaMarkup();
    bool precos(double* compra, double* venda) const;
    void confirma();

    double m_markupDado = 0;
    bool m_temMarkup = false;

    QLineEdit* m_compra;
    QLineEdit* m_venda;
    QLabel* m_markup;
    QPushButton* m_ok;
    QPushButton* m_cancelar;
};
