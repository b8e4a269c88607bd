/*
 * Turns any text into one line, making breaks blanks and dropping other control characters;
 * ValidadorTextoLinha applies this to a field's input and keeps the cursor in place.
 */
#include "foundation/TextoLinha.h"

namespace {

bool quebraDeLinha(char16_t c)
{
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\r':
    case 0x000B:
    case 0x000C:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool controle(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString TextoEmUmaLinha(const QString& texto)
{
    qsizetype i = 0;
    // A first scan finds the first character that needs a change; a text with none is returned as
    // it is.
    while (i < texto.size() && !controle(texto[i].unicode()) && !quebraDeLinha(texto[i].unicode()))
        ++i;
    if (i == texto.size())
        return texto;
    QString r = texto.left(i);
    r.reserve(texto.size());
    for (; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // CR LF gives one blank: the CR is skipped and the LF becomes the blank, so "a\r\nb" gives
        // "a b".
        if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
            continue; // CR LF is one break
        if (quebraDeLinha(c))
            r += u' ';
        else if (!controle(c))
            r += QChar(c);
    }
    return r;
}

QValidator::State ValidadorTextoLinha::validate(QString& texto, int& pos) const
{
    const QString limpo = TextoEmUmaLinha(texto);
    // The cursor's new place is the cleaned length of the text before it: "a\r\nb" with pos 3
    // gives pos 2.
    if (limpo.size() != texto.size()) {
        // The cursor stays after what came before it.
        pos = int(TextoEmUmaLinha(texto.left(pos)).size());
    }
    texto = limpo;
    return Acceptable;
}
