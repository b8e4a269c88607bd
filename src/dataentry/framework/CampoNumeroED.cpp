#include "dataentry/framework/CampoNumeroED.h"

#include "dataentry/framework/ValidadorDataED.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "foundation/tela.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheetview/FocusLoss.h"
#include "platform/sheetview/GridView.h"
#include "widgets/CampoNumero.h"
#include "widgets/Foco.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>

using bv::sheet::Value;

namespace campoed {

namespace {

constexpr const char* PropriedadeData = "bvCampoDataED";

// A typed value in store units: a rate typed in per cent keeps its typed
// digits (1,1 % is 0.011, never 1.1 / 100 with its binary noise).
double paraArmazem(double digitado, const Formato& f)
{
    if (f.escala == 1)
        return digitado;
    const double potencia = std::log10(f.escala);
    if (potencia == std::nearbyint(potencia))
        return bv::sheet::shiftDecimalPoint(digitado, -int(potencia));
    return digitado / f.escala;
}

// The value behind the confirmed text, in store units.
double confirmadoArmazem(const Estado& e, const Formato& f, bool* ok)
{
    bool numero = true;
    double v = 0;
    if (e.digitado) {
        numero = !e.vazio;
        v = e.vazio ? 0.0 : paraArmazem(e.valor, f);
    } else {
        const Value mostrado = ValorNumericoArmazenado(e.lido);
        numero = mostrado.isNumber();
        v = numero ? mostrado.number : 0.0;
    }
    if (ok)
        *ok = numero;
    return v;
}

// The same in shown units: the stored number times the scale.
double confirmadoCampo(const Estado& e, const Formato& f, bool* ok)
{
    if (e.digitado) {
        if (ok)
            *ok = !e.vazio;
        return e.vazio ? 0.0 : e.valor;
    }
    return confirmadoArmazem(e, f, ok) * f.escala;
}

class CampoTela : public CampoNumero {
public:
    CampoTela(QLineEdit* campo, NumeroED tipo, const Formato& f) : CampoNumero(campo, tipo), m_formato(f)
    {
        m_estado.confirmado = campo->text();
    }

    Formato m_formato;
    Estado m_estado; // its `texto` is the field's text, read when asked
    std::function<void()> m_aoSair;

    Estado estado() const
    {
        Estado e = m_estado;
        e.texto = Campo()->text();
        return e;
    }

    // Only what the user typed is judged; a text the screen set is its own.
    bool Confirma() override
    {
        if (!Editado())
            return true;
        const QString t = Campo()->text();
        QString entrada = t.trimmed();
        if (entrada.isEmpty() && !m_formato.zeraVazio) {
            m_estado.digitado = true;
            m_estado.vazio = true;
            m_estado.valor = 0;
            m_estado.confirmado = QString();
            DefineTexto(QString());
            return true;
        }
        if (entrada.isEmpty())
            entrada = QStringLiteral("0");
        if (!Validador().Aceita(entrada)) {
            Recusa(t);
            return false;
        }
        bool ok = false;
        const double v = LeNumeroUsuario(entrada, &ok);
        m_estado.digitado = true;
        m_estado.vazio = false;
        m_estado.valor = v;
        m_estado.confirmado = Texto(v, m_formato);
        DefineTexto(m_estado.confirmado);
        return true;
    }

    // The entry as it stands, for a save: the store takes an entry the
    // field accepts (ValorArmazem); nothing in the field changes.
    bool Toma(bool avisa)
    {
        const QString t = Campo()->text();
        QString entrada = t.trimmed();
        if (!Editado() || t == m_estado.confirmado || entrada.isEmpty() || Validador().Aceita(entrada))
            return true;
        if (avisa)
            Avisa(t);
        return false;
    }

    using CampoNumero::DefineTexto;

protected:
    // The user moving into the field selects its text, after the click that
    // gave the focus, which would place the cursor; the focus coming back
    // from a menu or a dialog leaves the text and the cursor as they were.
    void AoEntrar(Qt::FocusReason motivo) override
    {
        if (foco::MovidoPeloUsuario(motivo))
            QTimer::singleShot(0, Campo(), [c = Campo()] { SelecionaTexto(c); });
    }
    void AoSair() override
    {
        if (m_aoSair)
            m_aoSair();
    }
};

CampoTela* mecanismo(const QLineEdit* campo)
{
    return dynamic_cast<CampoTela*>(CampoNumero::De(campo));
}

// A stored date as the field shows it: a date (DataArmazenada) in the
// user's short form with four-digit year; any other text as it stands.
QString textoDaData(const Value& v)
{
    const QDate d = DataArmazenada(v);
    if (d.isValid())
        return FormataData(d, true);
    return v.isText() ? v.text : QString();
}

// Whether a key types a character (a shortcut or a key that moves or
// deletes does not).
bool teclaDeTexto(const QKeyEvent* k)
{
    return !k->text().isEmpty() && k->text().front().isPrint() &&
           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// A key that only modifies the next one (Shift, AltGr).
bool soModificador(const QKeyEvent* k)
{
    return (k->key() >= Qt::Key_Shift && k->key() <= Qt::Key_ScrollLock) || k->key() == Qt::Key_AltGr;
}

class CampoData : public QObject {
public:
    CampoData(QLineEdit* campo, FaixaData faixa) : QObject(campo), m_campo(campo), m_faixa(std::move(faixa))
    {
        auto* v = new ValidadorDataED(this);
        v->DefineTolerante(true);
        campo->setValidator(v);
        campo->installEventFilter(this);
        campo->setProperty(PropriedadeData, QVariant::fromValue<QObject*>(this));
        m_confirmado = campo->text();
        QObject::connect(campo, &QLineEdit::textEdited, this, [this](const QString& t) { digitado(t); });
    }

    QLineEdit* m_campo;
    FaixaData m_faixa;
    QString m_ultimaDica; // the tip of the last refusal
    std::function<void()> m_aoSair;
    QString m_confirmado;
    Value m_lido;
    bool m_digitado = false;
    QDate m_data; // typed, invalid for a blank
    bool m_recusando = false;
    bool m_novaEntrada = false; // a click put the cursor: the next character starts an entry

    void defineTexto(const QString& t)
    {
        if (m_campo->text() != t)
            m_campo->setText(t);
        m_campo->setModified(false);
        m_recusando = false;
    }

    // The date of an entry within the range, or the tip that refuses it.
    QDate data(const QString& entrada, QString* dica) const
    {
        const ValidadorDataED estrito;
        QString t = entrada.trimmed();
        int pos = int(t.size());
        if (estrito.validate(t, pos) != QValidator::Acceptable) {
            estrito.fixup(t);
            pos = int(t.size());
        }
        const QDate d =
            estrito.validate(t, pos) == QValidator::Acceptable ? ValidadorDataED::LeData(t) : QDate();
        if (!d.isValid()) {
            *dica = ValidadorDataED::Dica(entrada);
            return {};
        }
        QDate minimo, maximo;
        if (m_faixa)
            m_faixa(minimo, maximo);
        if ((minimo.isValid() && d < minimo) || (maximo.isValid() && d > maximo)) {
            *dica = ValidadorDataED::DicaFaixa(entrada, minimo.isValid() ? minimo : QDate(1900, 1, 1),
                                               maximo.isValid() ? maximo : QDate(9999, 12, 31));
            return {};
        }
        return d;
    }

    bool confirma()
    {
        const QString t = m_campo->text();
        if (t == m_confirmado) {
            m_recusando = false;
            return true;
        }
        if (t.trimmed().isEmpty()) {
            m_digitado = true;
            m_data = QDate();
            m_confirmado = QString();
            defineTexto(QString());
            return true;
        }
        QString dica;
        const QDate d = data(t, &dica);
        if (!d.isValid()) {
            bv::sheet::GridView::beep();
            m_ultimaDica = dica;
            defineTexto(m_confirmado);
            MostraDica(m_campo, dica);
            return false;
        }
        m_digitado = true;
        m_data = d;
        m_confirmado = FormataData(d, true);
        defineTexto(m_confirmado);
        return true;
    }

    // As CampoTela::Toma: a date typed goes to the store (armazem) as it stands.
    bool toma(bool avisa)
    {
        const QString t = m_campo->text();
        if (t == m_confirmado || t.trimmed().isEmpty())
            return true;
        QString dica;
        if (data(t, &dica).isValid())
            return true;
        if (avisa) {
            bv::sheet::GridView::beep();
            m_ultimaDica = dica;
            MostraDica(m_campo, dica);
        }
        return false;
    }

    void digitado(const QString& t)
    {
        const ValidadorDataED estrito;
        QString s = t;
        int pos = int(s.size());
        const bool invalido = estrito.validate(s, pos) == QValidator::Invalid;
        if (invalido && !m_recusando) {
            bv::sheet::GridView::beep();
            m_ultimaDica = ValidadorDataED::Dica(t);
        }
        if (invalido)
            MostraDica(m_campo, ValidadorDataED::Dica(t));
        else if (m_recusando)
            QToolTip::hideText();
        m_recusando = invalido;
    }

    Value armazem() const
    {
        const QString t = m_campo->text();
        if (t != m_confirmado) {
            QString dica;
            const QDate d = t.trimmed().isEmpty() ? QDate() : data(t, &dica);
            if (t.trimmed().isEmpty())
                return Value();
            if (d.isValid())
                return Value::fromNumber(bv::sheet::dateToSerial(d));
        }
        if (!m_digitado)
            return m_lido;
        return m_data.isValid() ? Value::fromNumber(bv::sheet::dateToSerial(m_data)) : Value();
    }

    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo != m_campo)
            return false;
        if (e->type() == QEvent::FocusIn) {
            if (foco::MovidoPeloUsuario(static_cast<QFocusEvent*>(e)->reason()))
                QTimer::singleShot(0, m_campo, [c = m_campo] { SelecionaTexto(c); });
        } else if (e->type() == QEvent::MouseButtonPress) {
            // A click puts the cursor; the right button opens the menu only.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                m_novaEntrada = true;
        } else if (e->type() == QEvent::FocusOut) {
            if (!bv::sheet::isPassingFocusLoss(*static_cast<QFocusEvent*>(e), *m_campo)) {
                confirma();
                if (m_aoSair)
                    m_aoSair();
            }
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                return !confirma();
            // A date typed where a click left the cursor replaces the date
            // shown: it is taken whole, never mixed into it; a selection
            // made is replaced as usual.
            if (teclaDeTexto(k) && m_novaEntrada && !m_campo->hasSelectedText())
                m_campo->selectAll();
            if (!soModificador(k))
                m_novaEntrada = false;
        }
        return false;
    }
};

CampoData* mecanismoData(const QLineEdit* campo)
{
    return campo ? dynamic_cast<CampoData*>(campo->property(PropriedadeData).value<QObject*>()) : nullptr;
}

const Formato& formatoPadrao()
{
    static const Formato f;
    return f;
}

} // namespace

QString Texto(double valor, const Formato& f)
{
    if (f.decimais != Livre)
        return FormataNumero(valor, f.casasDigitadas ? std::max(f.decimais, bv::sheet::decimalPlaces(valor)) : f.decimais,
                             f.agrupa);
    // Twelve significant digits hide the binary noise of a product by 100.
    const double a = std::fabs(valor);
    const int inteiros = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
    QString t = FormataNumero(valor, std::clamp(12 - inteiros, 0, 10), f.agrupa);
    const QString decimal = LocalUsuario().decimalPoint();
    if (t.contains(decimal)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(decimal))
            t.chop(decimal.size());
    }
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t;
}

QLineEdit* Prepara(QLineEdit* campo, NumeroED tipo, const Formato& f, std::function<void()> aoSair)
{
    if (CampoTela* m = mecanismo(campo)) {
        m->m_formato = f;
        m->m_aoSair = std::move(aoSair);
        return campo;
    }
    auto* m = new CampoTela(campo, tipo, f);
    m->m_aoSair = std::move(aoSair);
    return campo;
}

QLineEdit* Cria(const QString& nome, int largura, NumeroED tipo, const Formato& f)
{
    auto* e = Prepara(new QLineEdit, tipo, f);
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignRight);
    if (largura > 0)
        e->setFixedWidth(largura);
    return e;
}

void AoSair(QLineEdit* campo, std::function<void()> aoSair)
{
    if (CampoTela* m = mecanismo(campo))
        m->m_aoSair = std::move(aoSair);
}

const Formato& FormatoDe(const QLineEdit* campo)
{
    const CampoTela* m = mecanismo(campo);
    return m ? m->m_formato : formatoPadrao();
}

void DefineFormato(QLineEdit* campo, const Formato& f)
{
    if (CampoTela* m = mecanismo(campo))
        m->m_formato = f;
}

void Mostra(QLineEdit* campo, const Value& armazenado)
{
    if (mecanismo(campo))
        Restaura(campo, EstadoLido(campo, armazenado));
}

void Mostra(QLineEdit* campo, double armazenado)
{
    Mostra(campo, Value::fromNumber(armazenado));
}

void Define(QLineEdit* campo, double valor)
{
    CampoTela* m = mecanismo(campo);
    if (!m)
        return;
    Estado& e = m->m_estado;
    e = Estado{};
    e.digitado = true;
    e.valor = valor;
    e.confirmado = Texto(valor, m->m_formato);
    m->DefineTexto(e.confirmado);
}

double Numero(const QLineEdit* campo, bool* ok)
{
    return LeNumeroUsuario(campo->text().trimmed(), ok);
}

double Valor(const QLineEdit* campo, bool* ok)
{
    const CampoTela* m = mecanismo(campo);
    if (!m)
        return Numero(campo, ok);
    const Estado e = m->estado();
    if (e.texto == e.confirmado)
        return confirmadoCampo(e, m->m_formato, ok);
    QString t = e.texto.trimmed();
    if (t.isEmpty() && m->m_formato.zeraVazio)
        t = QStringLiteral("0");
    if (m->Validador().Aceita(t))
        return LeNumeroUsuario(t, ok);
    if (ok)
        *ok = false;
    return 0;
}

double ValorArmazem(const QLineEdit* campo, const Estado& e, bool* ok)
{
    const CampoTela* m = mecanismo(campo);
    const Formato& f = m ? m->m_formato : formatoPadrao();
    if (e.texto != e.confirmado && m) {
        QString t = e.texto.trimmed();
        if (t.isEmpty() && !f.zeraVazio) {
            if (ok)
                *ok = false;
            return 0;
        }
        if (t.isEmpty())
            t = QStringLiteral("0");
        if (m->Validador().Aceita(t))
            return paraArmazem(LeNumeroUsuario(t, ok), f);
    }
    return confirmadoArmazem(e, f, ok);
}

double ValorArmazem(const QLineEdit* campo, bool* ok)
{
    const CampoTela* m = mecanismo(campo);
    if (!m)
        return Numero(campo, ok);
    return ValorArmazem(campo, m->estado(), ok);
}

bool Inalterado(const QLineEdit* campo)
{
    const CampoTela* m = mecanismo(campo);
    return m && !m->m_estado.digitado && campo->text() == m->m_estado.confirmado;
}

bool Confirma(QLineEdit* campo)
{
    if (CampoData* d = mecanismoData(campo))
        return d->confirma();
    CampoTela* m = mecanismo(campo);
    return !m || m->Confirma();
}

bool TomaEntrada(QLineEdit* campo, bool avisa)
{
    if (CampoData* d = mecanismoData(campo))
        return d->toma(avisa);
    CampoTela* m = mecanismo(campo);
    return !m || m->Toma(avisa);
}

QString UltimaDica(const QLineEdit* campo)
{
    if (const CampoData* d = mecanismoData(campo))
        return d->m_ultimaDica;
    const CampoTela* m = mecanismo(campo);
    return m ? m->UltimaDica() : QString();
}

Estado Guarda(const QLineEdit* campo)
{
    const CampoTela* m = mecanismo(campo);
    if (!m) {
        Estado e;
        e.texto = e.confirmado = campo->text();
        return e;
    }
    return m->estado();
}

Estado EstadoLido(const QLineEdit* campo, const Value& armazenado)
{
    Formato f = FormatoDe(campo);
    if (f.decimaisLido != Iguais)
        f.decimais = f.decimaisLido;
    Estado e;
    e.lido = armazenado;
    const Value mostrado = ValorNumericoArmazenado(armazenado);
    // A text that is no number shows as stored: the check reports it.
    e.confirmado = mostrado.isNumber() ? Texto(mostrado.number * f.escala, f) : mostrado.text;
    e.texto = e.confirmado;
    return e;
}

void Restaura(QLineEdit* campo, const Estado& estado)
{
    CampoTela* m = mecanismo(campo);
    if (!m) {
        campo->setText(estado.texto);
        return;
    }
    m->m_estado = estado;
    m->DefineTexto(estado.texto);
}

QLineEdit* PreparaData(QLineEdit* campo, FaixaData faixa, std::function<void()> aoSair)
{
    auto* m = new CampoData(campo, std::move(faixa));
    m->m_aoSair = std::move(aoSair);
    return campo;
}

void MostraData(QLineEdit* campo, const Value& armazenado)
{
    CampoData* m = mecanismoData(campo);
    if (!m)
        return;
    m->m_lido = armazenado;
    m->m_digitado = false;
    m->m_data = QDate();
    m->m_confirmado = textoDaData(armazenado);
    m->defineTexto(m->m_confirmado);
}

Value DataArmazem(const QLineEdit* campo)
{
    const CampoData* m = mecanismoData(campo);
    return m ? m->armazem() : Value();
}

namespace {

// A date picker types in sections, and makes a date of each key: keys typed
// where a click left the cursor would make another date of the one typed,
// and "31/02" shows as 28/02 while it is typed. So an entry starts with the
// first character typed after the picker gets the focus or a click; the
// picker does not see its keys, which show as typed, and they are judged as
// one date when the picker is left (or Enter or another key that is no
// typing is pressed): taken whole, or refused with a tip and the date
// before put back.
class FaixaDoCalendario : public QObject {
public:
    explicit FaixaDoCalendario(QDateEdit* campo)
        : QObject(campo), m_campo(campo),
          m_texto(campo->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
    {
        campo->installEventFilter(this);
        // The clicks land on the text inside the picker.
        if (m_texto)
            m_texto->installEventFilter(this);
        m_antes = campo->date();
    }
    QDateEdit* m_campo;
    QLineEdit* m_texto;
    QDate m_minimo, m_maximo;
    QDate m_antes; // when the picker got the focus
    QString m_ultimaDica;
    bool m_novaEntrada = true; // the next character starts an entry
    bool m_digitando = false;  // the entry is `m_teclas` alone
    bool m_deixado = true;     // left by the user since it last had the focus
    QString m_teclas;

    void recusa(const QString& dica)
    {
        m_ultimaDica = dica;
        bv::sheet::GridView::beep();
        MostraDica(m_campo, dica);
    }
    bool fora(const QDate& d) const
    {
        return (m_minimo.isValid() && d < m_minimo) || (m_maximo.isValid() && d > m_maximo);
    }

    // The keys typed so far, in the picker's text, which the picker does not
    // read: its validator, which would make a date of them ("31/02" as
    // 28/02), is left out while they go in.
    void mostraTeclas()
    {
        if (!m_texto)
            return;
        const QSignalBlocker bloqueio(m_texto);
        const QValidator* validador = m_texto->validator();
        m_texto->setValidator(nullptr);
        m_texto->setText(m_teclas);
        m_texto->setValidator(validador);
        m_texto->setCursorPosition(int(m_teclas.size()));
        m_texto->update();
    }

    // The characters typed so far, for a save: a date the picker takes
    // becomes its date, while the keys stay in sight for the typing to go on.
    bool tomaTeclas(bool avisa)
    {
        if (!m_digitando)
            return true;
        const QString texto = m_teclas.trimmed();
        const QDate d = ValidadorDataED::LeData(texto);
        QString dica;
        if (!d.isValid())
            dica = ValidadorDataED::Dica(texto);
        else if (d != m_antes && fora(d))
            dica = ValidadorDataED::DicaFaixa(texto, m_minimo, m_maximo);
        if (!dica.isEmpty()) {
            if (avisa)
                recusa(dica);
            return false;
        }
        m_campo->setDate(d);
        mostraTeclas();
        return true;
    }

    // The characters typed, as one date; the picker shows its date again.
    bool julgaTeclas()
    {
        const QString texto = m_teclas.trimmed();
        m_digitando = false;
        m_novaEntrada = true;
        m_teclas.clear();
        const QDate d = ValidadorDataED::LeData(texto);
        bool aceita = false;
        if (!d.isValid()) {
            recusa(ValidadorDataED::Dica(texto));
        } else if (d != m_antes && fora(d)) {
            recusa(ValidadorDataED::DicaFaixa(texto, m_minimo, m_maximo));
        } else {
            m_antes = d;
            aceita = true;
        }
        // The same date set again still puts its text back.
        m_campo->setDate(m_antes);
        return aceita;
    }

    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            // The right button opens the picker's menu only.
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
                return false;
            [[fallthrough]];
        case QEvent::Wheel:
            // The cursor put somewhere, a date picked or stepped: what was
            // typed is judged first.
            if (m_digitando)
                julgaTeclas();
            m_novaEntrada = true;
            return false;
        case QEvent::KeyPress:
            return alvo == m_campo && tecla(static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            break;
        default:
            return false;
        }
        if (alvo != m_campo)
            return false;
        // Gone for a while (a dialog, a menu, the window disabled): the
        // entry goes on when the focus comes back.
        if (e->type() == QEvent::FocusIn) {
            if (m_deixado) {
                m_deixado = false;
                m_antes = m_campo->date();
                m_digitando = false;
                m_novaEntrada = true;
            }
            return false;
        }
        if (bv::sheet::isPassingFocusLoss(*static_cast<QFocusEvent*>(e), *m_campo))
            return false;
        m_deixado = true;
        if (m_digitando) {
            julgaTeclas();
            return false;
        }
        m_novaEntrada = true;
        // Left half-typed, the picker puts its date back itself.
        const QString texto = m_campo->text();
        if (!m_campo->hasAcceptableInput()) {
            recusa(ValidadorDataED::Dica(texto));
            return false;
        }
        const QDate d = m_campo->date();
        if (d != m_antes && fora(d)) {
            recusa(ValidadorDataED::DicaFaixa(texto, m_minimo, m_maximo));
            m_campo->setDate(m_antes);
        }
        return false;
    }

    // Follows a key of the picker; true when the picker is not to see it.
    bool tecla(const QKeyEvent* k)
    {
        const int t = k->key();
        if (teclaDeTexto(k)) {
            if (m_novaEntrada) {
                m_novaEntrada = false;
                m_digitando = true;
                m_teclas.clear();
            }
            if (!m_digitando)
                return false;
            m_teclas += k->text();
            mostraTeclas();
            return true;
        }
        if (!m_digitando) {
            // Moving in the text or deleting edits the sections as they stand.
            if (t == Qt::Key_Backspace || t == Qt::Key_Delete || (t >= Qt::Key_Home && t <= Qt::Key_PageDown))
                m_novaEntrada = false;
            return false;
        }
        if (t == Qt::Key_Backspace) {
            m_teclas.chop(1);
            mostraTeclas();
            return true;
        }
        if (t == Qt::Key_Escape) {
            // The entry given up: the date before.
            m_digitando = false;
            m_novaEntrada = true;
            m_teclas.clear();
            m_campo->setDate(m_antes);
            return true;
        }
        if (soModificador(k))
            return false;
        // Any other key (Enter, Tab, an arrow) ends the entry, judged, and
        // then acts on the picker's date; Tab leaves the picker rather than
        // going on to another of its sections.
        julgaTeclas();
        if (t == Qt::Key_Tab || t == Qt::Key_Backtab)
            m_campo->setCurrentSectionIndex(t == Qt::Key_Tab ? m_campo->sectionCount() - 1 : 0);
        return false;
    }
};

} // namespace

void DefineFaixaData(QDateEdit* campo, const QDate& minimo, const QDate& maximo)
{
    FaixaDoCalendario* f = nullptr;
    for (QObject* o : campo->children())
        if ((f = dynamic_cast<FaixaDoCalendario*>(o)))
            break;
    if (!f)
        f = new FaixaDoCalendario(campo);
    // Judged when the picker is left, not key by key: a picker that refuses
    // a key would make another date of the one typed.
    f->m_minimo = minimo;
    f->m_maximo = maximo;
    f->m_antes = campo->date();
}

QString UltimaDica(const QDateEdit* campo)
{
    for (QObject* o : campo->children())
        if (auto* f = dynamic_cast<FaixaDoCalendario*>(o))
            return f->m_ultimaDica;
    return QString();
}

bool Confirma(QDateEdit* campo)
{
    for (QObject* o : campo->children())
        if (auto* f = dynamic_cast<FaixaDoCalendario*>(o); f && f->m_digitando)
            return f->julgaTeclas();
    return true;
}

bool TomaEntrada(QDateEdit* campo, bool avisa)
{
    for (QObject* o : campo->children())
        if (auto* f = dynamic_cast<FaixaDoCalendario*>(o))
            return f->tomaTeclas(avisa);
    return true;
}

} // namespace campoed
