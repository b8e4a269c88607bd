#include "panes/CampoNumeroDialogo.h"

#include "foundation/mdlRegional.h"
#include "platform/sheet/GridView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <cmath>

namespace campodialogo {

namespace {

const char* const Propriedade = "bv_campoDialogo";

class Campo : public QObject {
public:
    Campo(QLineEdit* campo, NumeroED tipo, QWidget* foco)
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
        // A refusal stands for the click that left the field (OK, say)
        // only: the focus going on anywhere else forgets it.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
            if (!m_recusou)
                return;
            if (!m_focoDepois)
                m_focoDepois = agora;
            else if (agora != m_focoDepois)
                m_recusou = false;
        });
    }

    QLineEdit* m_campo;
    QWidget* m_foco;
    ValidadorNumeroED* m_validador;
    QString m_base, m_atual;      // the text before the entry; the text as it stands
    QString m_ultimaDica;
    bool m_editado = false;         // typed into since the text was judged or set
    bool m_recusando = false;       // the typed text holds a character never taken
    bool m_recusou = false;         // the last departure refused the entry
    QPointer<QWidget> m_focoDepois; // where the focus went then

    void faixa(double minimo, double maximo)
    {
        m_validador->DefineFaixa(minimo, maximo);
    }

    void mostraDica(const QString& dica)
    {
        // Once the focus has gone where it goes: a focus change hides a tip.
        QPointer<QWidget> w(m_foco);
        QTimer::singleShot(0, m_foco, [w, dica] {
            if (w && w->isVisible())
                QToolTip::showText(w->mapToGlobal(w->rect().bottomLeft()), dica, w, QRect(), 6000);
        });
    }

    void recusa(const QString& entrada)
    {
        bv::sheet::GridView::beep();
        m_ultimaDica = m_validador->Dica(entrada);
        m_campo->setText(m_base);
        m_editado = false;
        m_recusando = false;
        m_recusou = true;
        m_focoDepois = nullptr;
        mostraDica(m_ultimaDica);
    }

    // The entry judged whole; false when refused.
    bool confirma()
    {
        if (!m_editado)
            return true;
        QString entrada = m_campo->text().trimmed();
        if (entrada.isEmpty()) {
            m_campo->setText(QString());
        } else if (!m_validador->Aceita(entrada)) {
            recusa(m_campo->text());
            return false;
        } else {
            bool ok = false;
            const double v = LeNumeroUsuario(entrada, &ok);
            QLocale l = LocalUsuario();
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            m_campo->setText(v == std::floor(v) ? QString::number(qint64(v)) : l.toString(v, 'g', 15));
        }
        m_base = m_campo->text();
        m_editado = false;
        m_recusando = false;
        return true;
    }

    void digitado(const QString& t)
    {
        if (!m_editado)
            m_base = m_atual;
        m_editado = true;
        m_recusou = false;
        const bool invalido = m_validador->TemCaractereRecusado(t);
        if (invalido && !m_recusando) {
            bv::sheet::GridView::beep();
            m_ultimaDica = m_validador->Dica(t);
        }
        if (invalido)
            mostraDica(m_validador->Dica(t));
        else if (m_recusando)
            QToolTip::hideText();
        m_recusando = invalido;
    }

    // A paste is taken whole or not at all.
    bool colaRecusada()
    {
        const int inicio = m_campo->hasSelectedText() ? m_campo->selectionStart() : m_campo->cursorPosition();
        const int tamanho = m_campo->hasSelectedText() ? int(m_campo->selectedText().size()) : 0;
        const QString t = ValidadorNumeroED::TextoAposColar(m_campo->text(), inicio, tamanho);
        QString entrada = t;
        if (t.trimmed().isEmpty() || m_validador->Aceita(entrada))
            return false;
        bv::sheet::GridView::beep();
        m_ultimaDica = m_validador->Dica(t);
        mostraDica(m_ultimaDica);
        return true;
    }

    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo != m_foco)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            m_recusou = false;
            break;
        case QEvent::FocusOut: {
            // A window left or a menu opened over the field is no departure.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                confirma();
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                return !confirma(); // a refused entry does not confirm the dialog
            if (k->matches(QKeySequence::Paste) && colaRecusada())
                return true;
            break;
        }
        default:
            break;
        }
        return false;
    }
};

Campo* mecanismo(const QLineEdit* campo)
{
    return campo ? dynamic_cast<Campo*>(campo->property(Propriedade).value<QObject*>()) : nullptr;
}

} // namespace

QLineEdit* Prepara(QLineEdit* campo, NumeroED tipo, double minimo, double maximo, QWidget* foco)
{
    auto* m = new Campo(campo, tipo, foco);
    m->faixa(minimo, maximo);
    return campo;
}

void DefineFaixa(QLineEdit* campo, double minimo, double maximo)
{
    if (Campo* m = mecanismo(campo))
        m->faixa(minimo, maximo);
}

bool AcabouDeRecusar(QLineEdit* campo)
{
    Campo* m = mecanismo(campo);
    if (!m || !m->m_recusou)
        return false;
    m->m_recusou = false;
    return true;
}

QString UltimaDica(const QLineEdit* campo)
{
    const Campo* m = mecanismo(campo);
    return m ? m->m_ultimaDica : QString();
}

} // namespace campodialogo
