#include "widgets/CampoNumero.h"

#include "platform/sheetview/FocusLoss.h"
#include "platform/sheetview/GridView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {
const char* const Propriedade = "bvCampoNumero";
} // namespace

namespace {

// The tip's frame and margins, and the few pixels Qt puts it off the point.
constexpr int FolgaQt = 16;
constexpr int LarguraMinima = 160;
// Between the tip and what it keeps clear.
constexpr int Folga = 2;

// The words of a tip in lines no wider than `largura` pixels.
QString quebraDica(const QString& dica, int largura)
{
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

QRect telaDe(const QWidget* alvo, const QPoint& onde)
{
    const QScreen* tela = alvo ? alvo->screen() : QGuiApplication::screenAt(onde);
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    return tela ? tela->geometry() : QRect();
}

} // namespace

QString DicaQueCabe(const QString& dica, const QPoint& onde, const QWidget* alvo)
{
    const QRect r = telaDe(alvo, onde);
    if (r.isNull())
        return dica;
    return quebraDica(dica, std::max(LarguraMinima, r.right() - onde.x() - FolgaQt));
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

// The fields of the window the user may go to next (whatever takes the
// focus by Tab), but those that hold the tip's own.
QList<QRect> camposDaJanela(const QWidget* dono)
{
    QList<QRect> campos;
    if (!dono)
        return campos;
    for (const QWidget* w : dono->window()->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w == dono ||
            w->isAncestorOf(dono))
            continue;
        campos << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return campos;
}

// The size Qt gives the tip of a text (as its label lays itself out).
QSize tamanhoDica(const QString& texto)
{
    QLabel l;
    l.setFont(QToolTip::font());
    l.setMargin(1 + l.style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, &l));
    l.setFrameStyle(QFrame::NoFrame);
    l.setIndent(1);
    l.setWordWrap(Qt::mightBeRichText(texto));
    l.setText(texto);
    return l.sizeHint() + QSize(1, 0);
}

enum class Lado { Abaixo, Acima, Direita, Esquerda };

// A place for the tip: beside the refused field, or past the fields beside
// it by `desvio` pixels; the text broken to fit it.
struct Lugar {
    Lado lado;
    int desvio;
    QString texto;
    QRect r;
};

QRect posiciona(Lado lado, int desvio, const QSize& s, const QRect& recusado, const QRect& tela)
{
    QPoint p;
    switch (lado) {
    case Lado::Abaixo:
        p = {recusado.left(), recusado.bottom() + 1 + Folga + desvio};
        break;
    case Lado::Acima:
        p = {recusado.left(), recusado.top() - Folga - s.height() - desvio};
        break;
    case Lado::Direita:
        p = {recusado.right() + 1 + Folga, recusado.top()};
        break;
    case Lado::Esquerda:
        p = {recusado.left() - Folga - s.width(), recusado.top()};
        break;
    }
    QRect l(p, s);
    if (l.right() > tela.right())
        l.moveRight(tela.right());
    if (l.left() < tela.left())
        l.moveLeft(tela.left());
    return l;
}

bool cruza(const QRect& r, const QList<QRect>& areas)
{
    return std::any_of(areas.begin(), areas.end(), [&r](const QRect& a) { return a.intersects(r); });
}

// The places to try, nearest first.
QList<Lugar> lugares(const QRect& recusado, const QString& dica, const QRect& tela,
                     const QList<QRect>& campos)
{
    QList<Lugar> l;
    auto junta = [&](Lado lado, int desvio, const QString& texto) {
        const QSize s = tamanhoDica(texto);
        const QRect r = posiciona(lado, desvio, s, recusado, tela);
        if (tela.contains(r))
            l.append({lado, desvio, texto, r});
    };
    const QString largo = quebraDica(dica, std::max(LarguraMinima, tela.right() - recusado.left() - FolgaQt));
    junta(Lado::Abaixo, 0, largo);
    junta(Lado::Acima, 0, largo);
    const int direita = tela.right() - recusado.right() - Folga - FolgaQt;
    if (direita >= LarguraMinima)
        junta(Lado::Direita, 0, quebraDica(dica, direita));
    const int esquerda = recusado.left() - Folga - tela.left() - FolgaQt;
    if (esquerda >= LarguraMinima)
        junta(Lado::Esquerda, 0, quebraDica(dica, esquerda));
    // Past the fields under or above it (a form's next rows), not far.
    const int limite = 4 * std::max(recusado.height(), 20);
    for (const Lado lado : {Lado::Abaixo, Lado::Acima}) {
        const QSize s = tamanhoDica(largo);
        int desvio = 0;
        for (int vez = 0; vez < 8 && desvio <= limite; ++vez) {
            const QRect r = posiciona(lado, desvio, s, recusado, tela);
            int mais = desvio;
            for (const QRect& c : campos)
                if (c.intersects(r))
                    mais = std::max(mais, lado == Lado::Abaixo ? c.bottom() - recusado.bottom()
                                                               : recusado.top() - c.top());
            if (mais == desvio) {
                if (desvio > 0)
                    junta(lado, desvio, largo);
                break;
            }
            desvio = mais;
        }
    }
    return l;
}

// Where Qt first shows a tip (a corner of the screen away from the pointer,
// whatever the pointer's size, which sets how far off the point Qt puts
// it), before it goes to its place: never under the pointer on its way.
QPoint cantoLonge(const QRect& tela, const QPoint& ponteiro, const QSize& s)
{
    const QRect margem = QRect(ponteiro, QSize(1, 1)).adjusted(-48, -48, 48, 48);
    const std::pair<QPoint, QRect> cantos[] = {
        {tela.topLeft() - QPoint(200, 200), QRect(tela.topLeft(), s)},
        {QPoint(tela.right(), tela.top() - 200), QRect(QPoint(tela.right() - s.width(), tela.top()), s)},
        {QPoint(tela.left() - 200, tela.bottom()), QRect(QPoint(tela.left(), tela.bottom() - s.height()), s)},
        {tela.bottomRight(), QRect(tela.bottomRight() - QPoint(s.width(), s.height()), s)},
    };
    for (const auto& [ponto, area] : cantos)
        if (!area.intersects(margem))
            return ponto;
    return cantos[0].first;
}

} // namespace

void MostraDicaEm(const QRect& recusado, const QString& dica, QWidget* dono)
{
    const QRect tela = telaDe(dono, recusado.bottomLeft());
    if (tela.isNull()) {
        QToolTip::showText(recusado.bottomLeft(), dica, dono, QRect(), 6000);
        return;
    }
    const QPoint cursor = QCursor::pos();
    const QRect ponteiro =
        tela.contains(cursor) ? QRect(cursor, QSize(1, 1)).adjusted(-2, -2, 2, 2) : QRect();
    const QRect foco = areaDoFoco(dono);
    const QList<QRect> campos = camposDaJanela(dono);
    const QList<Lugar> l = lugares(recusado, dica, tela, campos);
    // Clear of everything, then of less and less; never under the pointer.
    const QList<QList<QRect>> livres = {QList<QRect>{recusado, foco, ponteiro} + campos,
                                        {recusado, foco, ponteiro},
                                        {foco, ponteiro},
                                        {ponteiro}};
    const Lugar* escolhido = nullptr;
    for (const QList<QRect>& areas : livres) {
        for (const Lugar& lugar : l)
            if (!cruza(lugar.r, areas)) {
                escolhido = &lugar;
                break;
            }
        if (escolhido)
            break;
    }
    if (!escolhido) {
        QToolTip::showText(recusado.bottomLeft(), DicaQueCabe(dica, recusado.bottomLeft(), dono), dono,
                           QRect(), 6000);
        return;
    }
    QToolTip::showText(cantoLonge(tela, cursor, escolhido->r.size()), escolhido->texto, dono, QRect(), 6000);
    if (QWidget* d = DicaVisivel())
        d->move(posiciona(escolhido->lado, escolhido->desvio, d->size(), recusado, tela).topLeft());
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
    Avisa(entrada);
    DefineTexto(m_base);
    AoRecusar();
}

void CampoNumero::Avisa(const QString& entrada)
{
    bv::sheet::GridView::beep();
    m_ultimaDica = m_validador->Dica(entrada);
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
        AoEntrar(static_cast<QFocusEvent*>(e)->reason());
        break;
    case QEvent::FocusOut: {
        // A window left, a menu opened over the field, the window disabled
        // for a while: no departure.
        if (bv::sheet::isPassingFocusLoss(*static_cast<QFocusEvent*>(e), *m_foco))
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
