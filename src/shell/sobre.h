#pragma once
// The About box: product name, version, rights notice, logo and a notice
// text; "Exibir créditos" enlarges it to show the credits panel.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

class sobre : public QDialog {
    Q_OBJECT
public:
    explicit sobre(QWidget* parent = nullptr);
    QPushButton* bExibirCreditos() const { return m_exibir; }
    QPushButton* bOk() const { return m_ok; }
    QGroupBox* GroupBox1() const { return m_creditos; }
    QLabel* lblRelease() const { return m_release; }

    static QString TextoVersao();

private:
    void ExibirCreditos();

    QPushButton* m_exibir;
    QPushButton* m_ok;
    QGroupBox* m_creditos;
    QLabel* m_release;
};
