#pragma once
// The learning-mode pane: the detailed instructions of the current topic,
// read from the rich-text file of its help context in Bin/inf, followed by
// an invitation to contribute. It takes the place of the editors while the
// learning mode is on; its button leaves the mode.
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

class frmMaisInfo : public QWidget {
    Q_OBJECT
public:
    explicit frmMaisInfo(QWidget* parent = nullptr);

    bool ManterCarregado() const { return true; }
    // Shows the instructions of help context `P_NomeArquivo`, or the
    // not-found message with the full path when its file is missing.
    void LoadFromFile(const QString& P_NomeArquivo);
    // The file of a help context.
    static QString CaminhoArquivo(const QString& contexto);
    // The help context last asked for (also when its file was missing).
    QString Contexto() const { return m_contexto; }

    QWidget* picTitulo = nullptr;
    QLabel* lbltitulo = nullptr;
    QPushButton* bVoltarEdicao = nullptr;
    QTextEdit* tTexto = nullptr;

signals:
    // "Retornar ao modo de edição".
    void VoltarEdicao();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void voltaAoInicio();

    QString m_contexto;
    bool m_aoInicio = false; // loaded text not yet seen: it opens at its top
};
