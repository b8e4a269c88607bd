#pragma once
// The program's file dialogs: Qt's own dialog, whose dates and sizes show
// the Brazilian way whatever the desktop's language (the file list formats
// them with the system's locale, not the program's).
#include <QFileDialog>
#include <QString>

class SeletorArquivo : public QFileDialog {
    Q_OBJECT
public:
    SeletorArquivo(QWidget* pai, const QString& titulo, const QString& pasta = QString(),
                   const QString& filtro = QString());

    // The chosen file, empty when cancelled.
    static QString Abrir(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro);
    static QString Gravar(QWidget* pai, const QString& titulo, const QString& caminho, const QString& filtro,
                          bool confirmarSobrescrever);
    // The chosen folder, empty when cancelled.
    static QString Pasta(QWidget* pai, const QString& titulo, const QString& pasta);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool m_ajustado = false; // widened once for its columns
};

// The folder "Inserir Figura..." opens in: the last one a picture was chosen
// from (kept in the user's settings), else the user's pictures folder, else
// the documents folder.
QString PastaFiguras();
// Remembers the folder of a chosen picture for the next time, also after the
// program is started again.
void LembraPastaFiguras(const QString& arquivo);
