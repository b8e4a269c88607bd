#pragma once
// A read-only rich-text view: the guidance pane and the example form. Its
// text is written from outside each time a topic is shown, and every new
// text is shown from its beginning.
#include <QWidget>

class QTextEdit;

class frmExibeTexto : public QWidget {
    Q_OBJECT
public:
    explicit frmExibeTexto(const QString& nome, QWidget* parent = nullptr);

    bool ManterCarregado() const { return true; }
    // RTF, or plain text (a message such as "Problema na carga da Orientação").
    void Define(const QByteArray& texto);
    QTextEdit* tTexto() const { return m_texto; }

private:
    QTextEdit* m_texto;
};
