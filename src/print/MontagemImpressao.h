#pragma once
// The pieces of the layout assembly that stand on their own: the topic
// numbering, the choice of a topic's section and the rendering of a text
// topic into its section's document.
#include "foundation/Objetos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QTextCursor;
class TPlano;
class TSecaoImpressao;

namespace Impressao {

struct GeometriaPagina;

// Hierarchical numbers in summary order: levels 1, 2, 2, 3, 2, 1 give 1,
// 1.1, 1.2, 1.2.1, 1.3 and 2. Once SemNumeros is called, topics get no
// number (the annexes and what follows them).
class NumeracaoTopicos {
public:
    QString Proximo(int nivel);
    void SemNumeros() { m_semNumeros = true; }

private:
    QString m_prefixo = QStringLiteral("1");
    int m_contador = 0;
    QStringList m_pilha; // pairs: prefix, counter
    int m_anterior = 0;
    bool m_primeiro = true;
    bool m_semNumeros = false;
};

// Whether a topic of that class and level opens a new section after
// `ultima` (null when there is none yet): every spreadsheet topic, every
// topic at or above the break level, and a text topic after a spreadsheet
// section, whose pages are not a text's.
bool AbreSecao(ClasseTopico classe, int nivel, int nivelQuebra, const TSecaoImpressao* ultima);

// Where a text topic fell in its section's document.
struct PosicaoTopico {
    int inicio = 0;      // the heading
    int inicioTexto = 0; // the first line after the heading
    int fim = 0;         // the closing spacer
};

// Adds a text topic at the end of a section's document: the heading in the
// plan's style of its level, an empty 10-point paragraph, the text as
// stored (RTF keeps its own formatting; anything else is plain text in the
// body style) and a small closing space.
PosicaoTopico RenderizaTopicoTexto(QTextCursor& cursor, const TPlano& plano, int nivel,
                                   const QString& cabecalho, const QString& valor);

// Lays out a text section's pages on the text page: its tables narrowed to
// the text width with their header row repeated on continuation pages; a
// topic's heading never alone at the foot of a page apart from its text,
// nor a table's header with a single row.
// `prossegue`, when given, is asked between paragraphs as the pages are
// laid out; false when it stopped them.
bool PaginaCorpoTexto(TSecaoImpressao& secao, const GeometriaPagina& g,
                      const std::vector<PosicaoTopico>& posicoes,
                      const std::function<bool()>& prossegue = {});

} // namespace Impressao
