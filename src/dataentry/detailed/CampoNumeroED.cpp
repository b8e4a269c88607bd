/*
 * Shows, reads and tidies number fields. Mostra writes the formatted text and also stores, as
 * properties on the field, that text and the exact number. Valor gives that stored number back
 * while the field's text still equals the stored text, and otherwise parses the text through
 * Numero. Cria builds a field whose event filter selects all of its text on focus. ArrumaAoSair
 * reformats the text when the user leaves the field.
 */
#include "dataentry/detailed/CampoNumeroED.h"

#include "foundation/mdlRegional.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// Property names set on the field by Mostra and compared by Valor.
constexpr const char* TextoLido = "bvTextoLido";
constexpr const char* ValorLido = "bvValorLido";

class SelecionaAoEntrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto* campo = qobject_cast<QLineEdit*>(alvo))
                QTimer::singleShot(0, campo, &QLineEdit::selectAll);
        // Returning false lets the field still receive the focus event.
        return false;
    }
};

} // namespace

namespace campoed {

QLineEdit* Cria(const QString& nome, int largura, NumeroED tipo)
{
    auto* e = AceitaNumero(new QLineEdit, tipo);
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignRight);
    if (largura > 0)
        e->setFixedWidth(largura);
    // The filter is parented to the field, so it is deleted along with it.
    e->installEventFilter(new SelecionaAoEntrar(e));
    return e;
}

void Mostra(QLineEdit* campo, double valor, int decimais, bool agrupa)
{
    campo->setText(FormataNumero(valor, decimais, agrupa));
    campo->setProperty(TextoLido, campo->text());
    campo->setProperty(ValorLido, valor);
}

double Numero(const QLineEdit* campo, bool* ok)
{
    return LeNumeroUsuario(campo->text().trimmed(), ok);
}

double Valor(const QLineEdit* campo, bool* ok)
{
    // The stored number is used only while the text is unchanged. Any edit falls back to parsing
    // the text, so a value with more decimals than the field shows survives only untouched.
    if (campo->property(ValorLido).isValid() && campo->property(TextoLido).toString() == campo->text()) {
        *ok = true;
        return campo->property(ValorLido).toDouble();
    }
    return Numero(campo, ok);
}

void ArrumaAoSair(QLineEdit* campo, int decimais, bool agrupa, bool zeraVazio)
{
    if (zeraVazio && campo->text().trimmed().isEmpty())
        campo->setText(QStringLiteral("0"));
    bool ok = false;
    const double v = Numero(campo, &ok);
    if (!ok)
        return;
    const QString t = FormataNumero(v, decimais, agrupa);
    // Setting the text only when it differs avoids a textChanged emission for text that is already
    // formatted.
    if (t != campo->text())
        campo->setText(t);
}

} // namespace campoed
