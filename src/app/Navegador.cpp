/*
 * Builds the markup caption for a topic's navigator node, where the topic's status chooses the
 * colour and decoration of the title's run.
 */
#include "app/Navegador.h"

#include "foundation/Objetos.h"

QString FormataNoNavegador(StatusTopico statusEdicao, const QString& titulo)
{
    // Escaping comes first so a title such as A<B is kept as text: it becomes A&lt;B before %1
    // places it in the markup.
    const QString texto = titulo.toHtmlEscaped();
    switch (statusEdicao) {
    case StatusTopico::Concluido:
        return QStringLiteral("<TextBlock><Bold><Run Foreground='Green'>%1</Run></Bold></TextBlock>")
            .arg(texto);
    case StatusTopico::Ignorado:
        return QStringLiteral(
                   "<TextBlock><Run Foreground='Red' TextDecorations='Strikethrough'>%1</Run></TextBlock>")
            .arg(texto);
    // Any other status gets the escaped title with no run styling.
    default:
        return QStringLiteral("<TextBlock>%1</TextBlock>").arg(texto);
    }
}
