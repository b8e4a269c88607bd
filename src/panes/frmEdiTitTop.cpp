/*
 * Runs the modal dialog that edits a topic's title for one document, showing the template title
 * read-only above it. The caller fills the dialog with SetTituloOriginal and SetTitulo, runs it
 * and reads Titulo and Resultado. The text is trimmed on leaving the box and again on OK, and an
 * empty title keeps the dialog open.
 */
#include "panes/frmEdiTitTop.h"

#include "foundation/ServicoMensagens.h"
#include "foundation/TextoLinha.h"
#include "panes/BotoesDialogo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmEdiTitTop::frmEdiTitTop(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdiTitTop"));
    setWindowTitle(QStringLiteral("Título do tópico do Plano de Negócios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Título original"), this));
    txtTitOriginal = new QLineEdit(this);
    txtTitOriginal->setObjectName(QStringLiteral("txtTitOriginal"));
    txtTitOriginal->setReadOnly(true);
    txtTitOriginal->setFocusPolicy(Qt::NoFocus);
    raiz->addWidget(txtTitOriginal);
    raiz->addSpacing(6);
    raiz->addWidget(new QLabel(QStringLiteral("Título do Tópico nesse Documento"), this));
    txtTitulo = new QLineEdit(this);
    txtTitulo->setObjectName(QStringLiteral("txtTitulo"));
    txtTitulo->setMaxLength(TamanhoMaximo);
    // The length limit and the line validator restrict what can be typed into the title box.
    txtTitulo->setValidator(new ValidadorTextoLinha(txtTitulo));
    raiz->addWidget(txtTitulo);
    const BotoesOkCancelar botoes = CriaBotoesOkCancelar(this);
    bOk = botoes.ok;
    bcancela = botoes.cancela;
    raiz->addLayout(botoes.linha);
    resize(420, sizeHint().height());
    // Only the height is fixed; the width stays resizable from 420.
    setFixedHeight(sizeHint().height());

    // Leaving the box trims the title.
    connect(txtTitulo, &QLineEdit::editingFinished, this,
            [this] { txtTitulo->setText(txtTitulo->text().trimmed()); });
    connect(bOk, &QPushButton::clicked, this, &frmEdiTitTop::Ok);
    connect(bcancela, &QPushButton::clicked, this, &frmEdiTitTop::Cancela);
}

QString frmEdiTitTop::Titulo() const
{
    return txtTitulo->text();
}

void frmEdiTitTop::SetTitulo(const QString& titulo)
{
    txtTitulo->setText(titulo);
    txtTitulo->selectAll();
}

void frmEdiTitTop::SetTituloOriginal(const QString& titulo)
{
    txtTitOriginal->setText(titulo);
    txtTitOriginal->setCursorPosition(0);
}

void frmEdiTitTop::Ok()
{
    const QString titulo = txtTitulo->text().trimmed();
    if (titulo.isEmpty()) {
        txtTitulo->setFocus();
        MsgBox(QStringLiteral("Por favor, informe o título do tópico do Plano de Negócio."), Botoes::Ok,
               Icone::Informacao, QStringLiteral("Atenção"));
        return;
    }
    // The trimmed text is written back, so Titulo returns exactly what was accepted.
    txtTitulo->setText(titulo);
    Resultado = Aceito;
    accept();
}

void frmEdiTitTop::Cancela()
{
    Resultado = Cancelado;
    // Calls the base reject, because the overridden reject calls Cancela and calling it here would
    // recurse.
    QDialog::reject();
}

void frmEdiTitTop::reject()
{
    Cancela();
}
