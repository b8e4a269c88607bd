#pragma once
// The error dialog: the message, its notice number and a "Detalhes" button
// that shows the error as it was raised. Modal and on top of every window;
// while it is open the mouse pointer is the arrow, and the pointer that was
// current when it opened comes back when it closes.
#include "foundation/ServicoMensagens.h"

#include <QDialog>

class QLabel;
class QPushButton;

class ErroForm : public QDialog {
    Q_OBJECT
public:
    explicit ErroForm(QWidget* parent = nullptr);
    ~ErroForm() override;

    // Fills the dialog from one report.
    void carrega(const RelatorioErro& relatorio);

    QString MsgAjuda;
    QString MsgOriginal;
    QString MsgNumOriginal;

    QLabel* lmsgdes = nullptr;
    QLabel* lmsgnum = nullptr;
    QLabel* lblNumAviso = nullptr;
    QPushButton* bdetalhe = nullptr;
    QPushButton* bOk = nullptr;

public slots:
    // The raised error in an information box ("Detalhes da Mensagem").
    void mostraDetalhes();

private:
    void CarregaTextos();
    bool m_cursorTrocado = false;
};
