#include "shell/Dialogo.h"

#include "app/IAplicacao.h"
#include "foundation/MTrataErro.h"
#include "shell/IJanelaPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {
QPointer<Dialogo> g_dialogo;
} // namespace

// The eight spokes, placed like those of a wheel (in a 43 x 36 box).
class PainelAnimacao : public QWidget {
public:
    explicit PainelAnimacao(Dialogo* dono) : QWidget(dono), m_dono(dono) { setFixedSize(43, 36); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const QLineF raios[8] = {
            {17.5, 1.3, 17.5, 12.0},  {7.0, 7.1, 14.0, 14.1},   {2.0, 18.5, 12.0, 18.5},
            {7.0, 28.7, 14.0, 21.0},  {17.5, 23.3, 17.5, 34.0}, {21.0, 21.0, 28.0, 28.7},
            {23.3, 18.5, 33.3, 18.5}, {22.0, 14.1, 28.0, 7.1},
        };
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 8; ++i) {
            p.setPen(QPen(m_dono->CorLinha(i), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(raios[i]);
        }
    }

private:
    Dialogo* m_dono;
};

Dialogo::Dialogo(QWidget* principal, bool bloqueia)
    : QDialog(principal,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_principal(principal), m_bloqueia(bloqueia)
{
    if (!bloqueia) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        m_principalAtiva = principal && principal->isActiveWindow();
    }
    setWindowTitle(QStringLiteral("Por favor, aguarde"));
    setModal(false);
    setFixedSize(365, 136);

    auto* banda = new QWidget(this);
    banda->setAutoFillBackground(true);
    QPalette pb = banda->palette();
    pb.setColor(QPalette::Window, pb.color(QPalette::Highlight));
    pb.setColor(QPalette::WindowText, pb.color(QPalette::HighlightedText));
    banda->setPalette(pb);
    auto* lb = new QVBoxLayout(banda);
    lb->setContentsMargins(16, 6, 16, 6);
    m_aviso = new QLabel(banda);
    m_aviso->setObjectName(QStringLiteral("lblAviso"));
    lb->addWidget(m_aviso);

    m_animacao = new PainelAnimacao(this);
    m_animacao->setObjectName(QStringLiteral("pAnimacao"));
    m_animacao->hide();
    m_pbar = new QProgressBar(this);
    m_pbar->setObjectName(QStringLiteral("pbar"));
    m_pbar->hide();
    m_cancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancela->setObjectName(QStringLiteral("bcancela"));
    m_cancela->hide();

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 24, 0, 12);
    l->addWidget(banda);
    l->addSpacing(8);
    l->addWidget(m_animacao, 0, Qt::AlignHCenter);
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(16, 0, 16, 0);
    barra->addWidget(m_pbar, 1);
    barra->addWidget(m_cancela);
    l->addLayout(barra);
    l->addStretch();
    connect(m_cancela, &QPushButton::clicked, this, &Dialogo::reject);

    m_timer = new QTimer(this);
    m_timer->setInterval(150);
    connect(m_timer, &QTimer::timeout, this, &Dialogo::Tick);

    // Load: the main window is disabled while the box is loaded.
    if (m_principal && m_bloqueia) {
        if (m_principal->isEnabled())
            m_teclado.emplace();
        m_principal->setEnabled(false);
    }
    setEnabled(true);
    m_cabeca = 0;
    m_timer->start();
}

Dialogo::~Dialogo() = default;

Dialogo* Dialogo::Carrega(QWidget* principal, bool bloqueia)
{
    if (!g_dialogo)
        g_dialogo = new Dialogo(principal, bloqueia);
    return g_dialogo;
}

Dialogo* Dialogo::Instancia()
{
    return g_dialogo;
}

void Dialogo::Descarrega()
{
    Dialogo* d = g_dialogo;
    if (!d)
        return;
    g_dialogo = nullptr;
    d->m_timer->stop();
    if (d->m_principal && d->m_bloqueia)
        d->m_principal->setEnabled(true);
    d->m_teclado.reset();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    d->hide();
    // Where a window system gave the box the activation anyway, the keys
    // go back to the window the user was typing in.
    if (d->m_principal && d->m_principalAtiva && !d->m_principal->isActiveWindow())
        d->m_principal->activateWindow();
    delete d;
}

QColor Dialogo::CorAnimacao(int atraso)
{
    switch (atraso) {
    case 0:
        return QColor(0x00, 0x00, 0x00);
    case 1:
        return QColor(0x40, 0x40, 0x40);
    case 2:
        return QColor(0x80, 0x80, 0x80);
    case 3:
        return QColor(0xC0, 0xC0, 0xC0);
    default:
        return QColor(0xE0, 0xE0, 0xE0);
    }
}

QColor Dialogo::CorLinha(int linha) const
{
    return CorAnimacao((m_cabeca + linha) % 8);
}

void Dialogo::Tick()
{
    m_cabeca = (m_cabeca + 1) % 8;
    m_animacao->update();
}

void Dialogo::Aguarde(const QString& titulo, const QString& mensagem)
{
    m_cancelavel = true;
    m_cancela->hide();
    m_pbar->hide();
    m_animacao->show();
    show();
    setWindowTitle(titulo);
    m_aviso->setText(mensagem);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Dialogo::Espera(const QString& texto, int itensSumario, bool cancelavel)
{
    // A new operation: the bar shows, and the button when it can stop.
    m_cancelamentoPedido = false;
    Aguarde(QStringLiteral("Por favor, aguarde"), texto);
    m_cancelavel = cancelavel;
    m_animacao->hide();
    m_pbar->setMinimum(0);
    m_pbar->setMaximum(itensSumario + 3);
    m_pbar->setValue(m_pbar->minimum());
    m_pbar->show();
    m_cancela->setVisible(cancelavel);
}

void Dialogo::AvancaProgresso()
{
    if (m_pbar->value() < m_pbar->maximum())
        m_pbar->setValue(m_pbar->value() + 1);
}

void Dialogo::AtualizaMensagem(const QString& texto)
{
    m_aviso->setText(texto);
}

void Dialogo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    raise();
}

void Dialogo::closeEvent(QCloseEvent* e)
{
    // Only a request: the operation sees CancelamentoPedido() at its next
    // step and unloads the box when it returns.
    e->ignore();
    reject();
}

void Dialogo::reject()
{
    // "Cancelando..." would promise a stop the operation never makes.
    if (!m_cancelavel)
        return;
    m_cancelamentoPedido = true;
    m_aviso->setText(QStringLiteral("Cancelando..."));
}

bool Dialogo::AutoSalvamento(QWidget* principal, IAplicacao& aplicacao, IJanelaPrincipal& janela,
                             bool religarTimer)
{
    bool gravado = false;
    {
        EsperaAtiva espera(principal, false);
        try {
            espera->Aguarde(QStringLiteral("Por favor, aguarde"),
                            QStringLiteral("Realizando processo de auto-gravação..."));
            janela.DefineTimerAutoSave(false);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            gravado = aplicacao.PlanoSalvarAutomatico();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } catch (const std::exception&) {
            TrataErro(0, QStringLiteral("Dialogo"), QStringLiteral("AutoSaveActe"));
            gravado = false;
        }
    }
    // The timer is never left off by a failed run.
    janela.DefineTimerAutoSave(religarTimer);
    return gravado;
}
