#include "widgets/CampoNumero.h"

#include "platform/sheetview/GridView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {
const char* const Propriedade = "bvCampoNumero";
} // namespace

QString DicaQueCabe(const QString& dica, const QPoint& onde, const QWidget* alvo)
{
    const QScreen* tela = alvo ? alvo->screen() : QGuiApplication::screenAt(onde);
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    if (!tela)
        return dica;
    // The tip's frame and margins, and the few pixels Qt puts it off the point.
    constexpr int Folga = 16;
    constexpr int LarguraMinima = 160;
    const QRect r = tela->geometry();
    const int largura = std::max(LarguraMinima, r.right() - onde.x() - Folga);
    const QFontMetrics fm(QToolTip::font());
    QStringList linhas;
    QString linha;
    for (const QString& palavra : dica.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString mais = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
        if (!linha.isEmpty() && fm.horizontalAdvance(mais) > largura) {
            linhas << linha;
            linha = palavra;
        } else {
            linha = mais;
        }
    }
    if (!linha.isEmpty())
        linhas << linha;
    return linhas.join(QLatin1Char('\n'));
}

QWidget* DicaVisivel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

namespace {

// Where the user types now, on the screen: the current cell of a grid, else
// the widget with the focus; nothing when that is the tip's own widget.
QRect areaDoFoco(const QWidget* dono)
{
    QWidget* f = QApplication::focusWidget();
    if (!f || f == dono)
        return {};
    if (auto* v = qobject_cast<QAbstractItemView*>(f); v && v->currentIndex().isValid()) {
        const QRect r = v->visualRect(v->currentIndex());
        return {v->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    return {f->mapToGlobal(QPoint(0, 0)), f->size()};
}

} // namespace

void AfastaDica(const QRect& recusado, const QWidget* dono)
{
    QWidget* dica = DicaVisivel();
    if (!dica)
        return;
    const QScreen* tela = dono ? dono->screen() : dica->screen();
    if (!tela)
        return;
    const QRect r = tela->geometry();
    const QRect foco = areaDoFoco(dono);
    const QSize s = dica->size();
    constexpr int Folga = 2;
    // Under the field as Qt puts it, else above, right or left of it.
    QList<QRect> lugares;
    for (const QPoint& p : {QPoint(recusado.left(), recusado.bottom() + 1 + Folga),
                            QPoint(recusado.left(), recusado.top() - Folga - s.height()),
                            QPoint(recusado.right() + 1 + Folga, recusado.top()),
                            QPoint(recusado.left() - Folga - s.width(), recusado.top())}) {
        QRect l(p, s);
        if (l.right() > r.right())
            l.moveRight(r.right());
        if (l.left() < r.left())
            l.moveLeft(r.left());
        if (r.contains(l))
            lugares << l;
    }
    // A place clear of both fields; failing that, at least clear of the one
    // being typed in.
    for (const bool comRecusado : {true, false})
        for (const QRect& l : lugares)
            if (!l.intersects(foco) && !(comRecusado && l.intersects(recusado))) {
                dica->move(l.topLeft());
                return;
            }
}

void MostraDicaEm(const QRect& recusado, const QString& dica, QWidget* dono)
{
    const QPoint onde = recusado.bottomLeft();
    QToolTip::showText(onde, DicaQueCabe(dica, onde, dono), dono, QRect(), 6000);
    AfastaDica(recusado, dono);
}

void MostraDica(QWidget* alvo, const QString& dica)
{
    QPointer<QWidget> w(alvo);
    QTimer::singleShot(0, alvo, [w, dica] {
        if (!w || !w->isVisible())
            return;
        MostraDicaEm(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), dica, w);
    });
}

CampoNumero::CampoNumero(QLineEdit* campo, NumeroED tipo, QWidget* foco)
    : QObject(campo), m_campo(campo), m_foco(foco ? foco : campo),
      m_validador(new ValidadorNumeroED(tipo, this))
{
    m_validador->DefineTolerante(true);
    campo->setValidator(m_validador);
    m_foco->installEventFilter(this);
    campo->setProperty(Propriedade, QVariant::fromValue<QObject*>(this));
    m_atual = m_base = campo->text();
    connect(campo, &QLineEdit::textChanged, this, [this](const QString& t) { m_atual = t; });
    connect(campo, &QLineEdit::textEdited, this, [this](const QString& t) { digitado(t); });
}

CampoNumero* CampoNumero::De(const QLineEdit* campo)
{
    return campo ? dynamic_cast<CampoNumero*>(campo->property(Propriedade).value<QObject*>()) : nullptr;
}

void CampoNumero::DefineTexto(const QString& texto)
{
    if (m_campo->text() != texto)
        m_campo->setText(texto);
    m_campo->setModified(false);
    m_editado = false;
    m_recusando = false;
}

void CampoNumero::Recusa(const QString& entrada)
{
    bv::sheet::GridView::beep();
    m_ultimaDica = m_validador->Dica(entrada);
    DefineTexto(m_base);
    AoRecusar();
    MostraDica(m_foco, m_ultimaDica);
}

// Each key goes in; a character the field never takes brings the tip at
// once, with a beep when it first appears.
void CampoNumero::digitado(const QString& texto)
{
    if (!m_editado)
        m_base = m_atual;
    m_editado = true;
    AoDigitar();
    const bool invalido = m_validador->TemCaractereRecusado(texto);
    if (invalido && !m_recusando) {
        bv::sheet::GridView::beep();
        m_ultimaDica = m_validador->Dica(texto);
    }
    if (invalido)
        MostraDica(m_foco, m_validador->Dica(texto));
    else if (m_recusando)
        QToolTip::hideText();
    m_recusando = invalido;
}

// A paste is taken whole or not at all, as in the grids.
bool CampoNumero::colaRecusada()
{
    const int inicio = m_campo->hasSelectedText() ? m_campo->selectionStart() : m_campo->cursorPosition();
    const int tamanho = m_campo->hasSelectedText() ? int(m_campo->selectedText().size()) : 0;
    const QString t = ValidadorNumeroED::TextoAposColar(m_campo->text(), inicio, tamanho,
                                                        QGuiApplication::clipboard()->text());
    QString entrada = t;
    if (t.trimmed().isEmpty() || m_validador->Aceita(entrada))
        return false;
    bv::sheet::GridView::beep();
    m_ultimaDica = m_validador->Dica(t);
    MostraDica(m_foco, m_ultimaDica);
    return true;
}

bool CampoNumero::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo != m_foco)
        return false;
    switch (e->type()) {
    case QEvent::FocusIn:
        AoEntrar();
        break;
    case QEvent::FocusOut: {
        // A window left or a menu opened over the field is no departure.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
            break;
        Confirma();
        AoSair();
        break;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            return !Confirma(); // a refused entry does not confirm a dialog
        if (k->matches(QKeySequence::Paste) && colaRecusada())
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}
