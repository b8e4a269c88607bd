#include "shell/ErroForm.h"

#include "foundation/MTrataErro.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ErroForm::ErroForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ErroForm"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont negrito = font();
    negrito.setBold(true);
    setFont(negrito);

    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));

    lblNumAviso = new QLabel(grupo);
    lblNumAviso->setObjectName(QStringLiteral("lblNumAviso"));
    QFont normal = font();
    normal.setBold(false);
    lblNumAviso->setFont(normal);
    QPalette cinza = lblNumAviso->palette();
    cinza.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    lblNumAviso->setPalette(cinza);

    lmsgnum = new QLabel(QStringLiteral("MSG.01.01"), grupo);
    lmsgnum->setObjectName(QStringLiteral("lmsgnum"));
    lmsgnum->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* imagem = new QLabel(grupo);
    imagem->setObjectName(QStringLiteral("Image1"));
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    imagem->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(lado, lado));
    imagem->setAlignment(Qt::AlignTop);

    lmsgdes = new QLabel(grupo);
    lmsgdes->setObjectName(QStringLiteral("lmsgdes"));
    lmsgdes->setWordWrap(true);
    lmsgdes->setTextFormat(Qt::PlainText);
    lmsgdes->setMinimumWidth(300);

    auto* aviso = new QHBoxLayout;
    aviso->setSpacing(0); // the number starts where its caption ends
    aviso->addWidget(lblNumAviso);
    aviso->addWidget(lmsgnum);
    aviso->addStretch();
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(imagem);
    corpo->addWidget(lmsgdes, 1);
    auto* g = new QVBoxLayout(grupo);
    g->addLayout(aviso);
    g->addLayout(corpo);

    bdetalhe = new QPushButton(this);
    bdetalhe->setObjectName(QStringLiteral("bdetalhe"));
    bdetalhe->setAutoDefault(false);
    bOk = new QPushButton(this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bdetalhe);
    botoes->addWidget(bOk);

    auto* l = new QVBoxLayout(this);
    l->addWidget(grupo);
    l->addLayout(botoes);
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bdetalhe, &QPushButton::clicked, this, &ErroForm::mostraDetalhes);

    CarregaTextos();
    // The pointer of the interrupted work (an hourglass, say) is kept and the
    // arrow shown while the dialog is open.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_cursorTrocado = true;
}

ErroForm::~ErroForm()
{
    if (m_cursorTrocado)
        QApplication::restoreOverrideCursor();
}

void ErroForm::CarregaTextos()
{
    setWindowTitle(TextoPorCodigo(5));
    lmsgdes->setText(
        QStringLiteral("Ocorreu algum problema na execução do Bravento.\n\nPor favor tente executar a "
                       "tarefa novamente, caso persista o problema entre em contato com o suporte "
                       "técnico."));
    bOk->setText(TextoPorCodigo(7));
    bdetalhe->setText(TextoPorCodigo(9));
    lblNumAviso->setText(TextoPorCodigo(10));
}

void ErroForm::carrega(const RelatorioErro& r)
{
    lmsgdes->setText(r.mensagem);
    lmsgnum->setText(r.numeroAviso);
    MsgAjuda = r.ajuda;
    MsgOriginal = r.mensagemOriginal;
    MsgNumOriginal = r.numeroAvisoOriginal;
}

void ErroForm::mostraDetalhes()
{
    MsgBox(QStringLiteral("Código: ") + MsgNumOriginal + QStringLiteral("\n\n") + MsgOriginal, Botoes::Ok,
           Icone::Informacao, QStringLiteral("Detalhes da Mensagem"));
}
