#pragma once
// "Configurar Impressão": the paper, the orientation and the margins of the
// pages, shown as they are in force (millimetres with a decimal comma) and
// set for every print of the run. The program's own dialog: it serves any
// printer, the PDF file included.
#include <QDialog>
#include <QPageLayout>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;

class frmConfiguraPagina : public QDialog {
    Q_OBJECT
public:
    explicit frmConfiguraPagina(const QPageLayout& atual, QWidget* parent = nullptr);

    // The page set-up as the dialog shows it.
    QPageLayout Pagina() const;

    QComboBox* cPapel;
    QRadioButton* oRetrato;
    QRadioButton* oPaisagem;
    QDoubleSpinBox* tMargemSuperior;
    QDoubleSpinBox* tMargemInferior;
    QDoubleSpinBox* tMargemEsquerda;
    QDoubleSpinBox* tMargemDireita;
    QPushButton* bOk;
    QPushButton* bcancela;

public slots:
    // Refuses margins that leave less than 5 cm of text either way.
    void accept() override;

private:
    std::vector<QPageSize> m_papeis; // the list's papers, in its order
};
