#pragma once
// The text styles of a plan: its own styles (level 0 the body text, in
// which typing starts in an empty topic, 1 to 4 the topic headings) and the
// fixed styles of the printed cover and table of contents. The text editor
// and the print layout both apply them.
#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextCursor;
class TPlano;

// Style numbers of the fixed styles.
enum EstiloFixo {
    EstiloCorpo = 0,
    EstiloCapaTitulo = 10,
    EstiloCapaData = 11,
    EstiloCapaNome = 12,
    EstiloCapaEmpresa = 13,
    EstiloCapaEndereco = 14,
    EstiloIndice1 = 20,
    EstiloIndice2 = 21,
    EstiloIndice3 = 22,
    EstiloCorpoAlternativo = 30,
};

struct EstiloTexto {
    QString fonte;
    double tamanho = 10; // points
    int alinhamento = 0; // 0 left, 1 right, 2 centred, 3 justified
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    QColor cor = Qt::black;
};

// The style of a number: 0 and 30 the plan's body text, 1 to 9 the plan's
// heading of that level (levels past 4 take level 4 in every attribute),
// the fixed styles by their numbers; contents entries past level 3 take
// the level-3 entry style.
EstiloTexto Estilo(const TPlano& plano, int estilo);

// The character and paragraph formats of a style.
QTextCharFormat FormatoCaractere(const EstiloTexto& estilo);
QTextBlockFormat FormatoParagrafo(const EstiloTexto& estilo);

// Applies a style to the paragraph and the input position (or selection)
// of a cursor.
void AplicaEstilo(QTextCursor& cursor, const EstiloTexto& estilo);

// True when (valor And mascara), as a signed 16-bit integer, is above 0:
// the test of the style effect bits (1 bold, 2 italic, 4 underline).
bool TestaBit(int valor, int mascara);
