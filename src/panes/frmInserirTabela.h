#pragma once
// The "Inserir tabela" dialog: the number of rows and of columns of a new
// table, each from 1 to 50. It is hidden, not destroyed, by OK and Cancel,
// so its fields keep their texts for the next display.
#include <QDialog>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;

class frmInserirTabela : public QDialog {
    Q_OBJECT
public:
    explicit frmInserirTabela(QWidget* parent = nullptr);

    // 0 rows, 1 columns.
    QLineEdit* txtNumero(int indice) const { return indice == 0 ? m_linhas : m_colunas; }
    QPushButton* bOk() const { return m_ok; }
    QPushButton* bcancela() const { return m_cancela; }

    int M_Linhas = 0;
    int M_Colunas = 0;
    bool M_SelOK = false;

    // The single instance (created on first use under `pai`) shown modally:
    // the accepted rows and columns, or nothing when cancelled.
    static std::optional<std::pair<int, int>> Pergunta(QWidget* pai);
    static frmInserirTabela* Instancia(QWidget* pai);

public slots:
    void reject() override; // Cancel, Esc and the close box

private:
    void bOk_Click();
    bool confere(QLineEdit* campo, const QString& nomeCampo);

    QLineEdit* m_linhas;
    QLineEdit* m_colunas;
    QPushButton* m_ok;
    QPushButton* m_cancela;
};

// A count typed in the dialog read by the user's locale rules: nothing when
// it is not a number.
std::optional<double> NumeroTabela(const QString& texto);
// A number to the nearest whole number, halves going to the even neighbour.
int ArredondaPar(double valor);
