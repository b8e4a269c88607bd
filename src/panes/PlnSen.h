#pragma once
// "Controle de Acesso": asks the password of a protected plan and compares it
// with the stored value. F_Resultado is "K" when it matched, "E" when the
// user cancelled.
#include <QDialog>

class QLineEdit;
class QPushButton;

class PlnSen : public QDialog {
    Q_OBJECT
public:
    // As many characters as the properties dialog lets a password have.
    static constexpr int TamanhoMaximo = 30;

    explicit PlnSen(QWidget* parent = nullptr);

    QString F_Senha;
    QString F_Resultado;

    QLineEdit* tsen() const { return m_senha; }
    QPushButton* bOk() const { return m_ok; }
    QPushButton* bcancela() const { return m_cancela; }

private:
    void confere();
    QLineEdit* m_senha;
    QPushButton* m_ok;
    QPushButton* m_cancela;
};
