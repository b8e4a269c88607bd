#pragma once
// "Controle de Acesso": asks the password of a protected plan and compares it
// with the stored value.
#include <QDialog>

class QLineEdit;
class QPushButton;

class PlnSen : public QDialog {
    Q_OBJECT
public:
    // As many characters as the properties dialog lets a password have.
    static constexpr int TamanhoMaximo = 30;
    // How the prompt ended: the password matched, or the user cancelled.
    // Nenhum while it runs, and after Esc.
    enum class Resultado { Nenhum, Aceito, Cancelado };

    explicit PlnSen(QWidget* parent = nullptr);

    QString F_Senha;
    Resultado F_Resultado = Resultado::Nenhum;

    QLineEdit* tsen() const { return m_senha; }
    QPushButton* bOk() const { return m_ok; }
    QPushButton* bcancela() const { return m_cancela; }

private:
    void confere();
    QLineEdit* m_senha;
    QPushButton* m_ok;
    QPushButton* m_cancela;
};
