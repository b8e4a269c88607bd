#pragma once
// Plan files with one field far larger than anything the program lets a user
// type: the title, the company name, the running text printed at the foot of
// every page, a topic's title, a text topic made of one paragraph without a
// break, or the font name of the body text's style, as a damaged or hostile
// file may bring them. The texts are words
// and spaces, so that lines break as in any text, in ASCII, so that the text
// topic's RTF holds them as they are.
#include <QString>

namespace camposgrandes {

// PalavraTopico: a text topic of one word without a space, as long as the
// others' texts.
enum class Campo { Titulo, Empresa, Rodape, TituloTopico, TextoTopico, FonteEstilo, PalavraTopico };
inline constexpr Campo Todos[] = {Campo::Titulo,      Campo::Empresa,     Campo::Rodape,
                                  Campo::TituloTopico, Campo::TextoTopico, Campo::FonteEstilo,
                                  Campo::PalavraTopico};

QString Nome(Campo campo);

// `caracteres` characters of words.
QString Palavras(qsizetype caracteres);
// One word of `caracteres` letters.
QString Palavra(qsizetype caracteres);

// The template code of the text topic that carries the large title or text
// (the first topic of the UNIVERSAL template).
inline constexpr int TopicoTexto = 10;

// A new UNIVERSAL plan file in `pasta` (named after the field) whose field
// holds `caracteres` characters; empty when it could not be made.
QString CriaPlano(const QString& pasta, Campo campo, qsizetype caracteres);

} // namespace camposgrandes
