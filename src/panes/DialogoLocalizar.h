#pragma once
// The find (and replace) dialog shared by the text and workbook panes. It is
// modeless: the pane does the search when a button is pressed.
#include <QDialog>

class QLabel;
class QLineEdit;

class DialogoLocalizar : public QDialog {
    Q_OBJECT
public:
    DialogoLocalizar(bool substituir, QWidget* parent = nullptr);
    // The dialog of this kind already open over the pane, brought forward,
    // or none: a second Ctrl+L reuses the open dialog.
    static DialogoLocalizar* Aberto(QWidget* pane, bool substituir);
    bool Substituicao() const { return m_substituir != nullptr; }
    QLineEdit* tLocalizar() const { return m_localizar; }
    QLineEdit* tSubstituir() const { return m_substituir; }
    void NaoEncontrado();
    void Substituidos(int n);

signals:
    void LocalizarProxima(const QString& texto);
    void SubstituirAtual(const QString& texto, const QString& novo);
    void SubstituirTodos(const QString& texto, const QString& novo);

private:
    QLineEdit* m_localizar;
    QLineEdit* m_substituir = nullptr;
    QLabel* m_aviso;
};
