/*
 * Loads and saves a QTextEdit's content through the RTF reader and writer, sets the body font and
 * tab stops, and carries out the edit, find and replace commands for a text pane. Carrega and
 * AplicaEstiloCorpo change the document with undo switched off and then clear the modified flag.
 * Showing a topic is therefore neither an undo step nor an edit. AbreLocalizar connects the find
 * dialog's signals to LocalizaProxima and SubstituiTodos on the same editor.
 */
#include "panes/OperacoesTexto.h"

#include "app/EstilosTexto.h"
#include "panes/DialogoLocalizar.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QTextBlock>
#include <QUrl>
#include <QTextDocumentFragment>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace OperacoesTexto {

namespace {
// The font of text read without one of its own.
QFont fonteCorpo()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(11);
    return f;
}
} // namespace

void Carrega(QTextEdit& editor, const QByteArray& rtf)
{
    QTextDocument* doc = editor.document();
    // Set before reading, so text with no font of its own shows in the body font.
    doc->setDefaultFont(fonteCorpo());
    const bool undo = doc->isUndoRedoEnabled();
    // Loading must not become an undo step. The earlier setting is restored at the end.
    doc->setUndoRedoEnabled(false);
    // The topic is read into a document of its own and put in as one
    // fragment, so that nothing of the previous topic's layout remains.
    QTextDocument lido;
    lido.setDefaultFont(fonteCorpo());
    // Input that is not RTF but has non-blank content is read as UTF-8 plain text. Blank input
    // leaves the document empty.
    if (bv::richtext::looksLikeRtf(rtf))
        bv::richtext::readRtf(rtf, lido);
    else if (!rtf.trimmed().isEmpty())
        lido.setPlainText(QString::fromUtf8(rtf));
    doc->clear();
    // Pictures live in the document's resources: they go along.
    for (QTextBlock b = lido.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QString nome = f.toImageFormat().name();
                // The resources are copied before the fragment is inserted, so its images find
                // their data under the same names in the editor's document.
                doc->addResource(QTextDocument::ImageResource, QUrl(nome),
                                 lido.resource(QTextDocument::ImageResource, QUrl(nome)));
            }
        }
    }
    if (!lido.isEmpty()) {
        QTextCursor c(doc);
        c.insertFragment(QTextDocumentFragment(&lido));
        // An empty first paragraph would take the style of the paragraph it
        // goes into (the fragment brings no paragraph style for it): it keeps
        // its own, as every other paragraph does.
        const QTextBlock primeiro = lido.begin();
        // A length of 1 means the block holds only its separator, that is, an empty paragraph.
        // Paragraphs in lists and tables keep the format they bring.
        if (primeiro.length() == 1 && !primeiro.textList() && !QTextCursor(primeiro).currentTable()) {
            QTextCursor inicio(doc);
            inicio.setBlockFormat(primeiro.blockFormat());
            inicio.setBlockCharFormat(primeiro.charFormat());
        }
    }
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    editor.viewport()->update();
}

QByteArray Le(const QTextEdit& editor)
{
    return bv::richtext::writeRtf(*editor.document());
}

void Exibe(QTextEdit& editor, const QByteArray& texto)
{
    Carrega(editor, texto);
    editor.moveCursor(QTextCursor::Start);
    editor.ensureCursorVisible();
}

void Regua(QTextEdit& editor)
{
    // 1134 twips = 2 cm = 56.7 pt, in the editor's pixels.
    const qreal passo = 1134.0 / 1440.0 * editor.logicalDpiX();
    QTextOption opcao = editor.document()->defaultTextOption();
    QList<QTextOption::Tab> paradas;
    // At 96 dpi the step is 1134 / 1440 × 96 = 75.6 pixels, which puts stops at 75.6, 151.2, and
    // so on up to 529.2.
    for (int i = 1; i <= 7; ++i)
        paradas << QTextOption::Tab(i * passo, QTextOption::LeftTab);
    opcao.setTabs(paradas);
    editor.document()->setDefaultTextOption(opcao);
}

void AplicaEstiloCorpo(QTextEdit& editor, const EstiloTexto& corpo)
{
    // Part of showing the topic, not an edit: nothing to undo, nothing
    // modified.
    QTextDocument* doc = editor.document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.select(QTextCursor::Document);
    AplicaEstilo(c, corpo);
    // The whole-document selection is left as the editor's cursor. The current char format is set
    // so that the next characters typed take the body style.
    editor.setTextCursor(c);
    editor.setCurrentCharFormat(FormatoCaractere(corpo));
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
}

void DefineFonteCorpo(QTextEdit& editor, const EstiloTexto& corpo)
{
    QFont f = fonteCorpo();
    // A blank font name keeps Arial, and a size of zero or less keeps 11 points.
    if (!corpo.fonte.trimmed().isEmpty())
        f.setFamilies({corpo.fonte.trimmed()});
    if (corpo.tamanho > 0)
        f.setPointSizeF(corpo.tamanho);
    editor.document()->setDefaultFont(f);
}

void Limpar(QTextEdit& editor)
{
    QTextCursor c = editor.textCursor();
    if (c.hasSelection())
        c.removeSelectedText();
    editor.setTextCursor(c);
}

bool LocalizaProxima(QTextEdit& editor, const QString& texto)
{
    if (texto.isEmpty())
        return false;
    QTextDocument* doc = editor.document();
    // The search starts at the editor's cursor, so the match found last time (now the selection)
    // is passed over. If nothing follows it, the search starts once more from the top. An empty
    // search text never finds anything.
    QTextCursor c = doc->find(texto, editor.textCursor());
    if (c.isNull())
        c = doc->find(texto, 0);
    if (c.isNull())
        return false;
    editor.setTextCursor(c);
    return true;
}

int SubstituiTodos(QTextEdit& editor, const QString& texto, const QString& novo)
{
    if (texto.isEmpty())
        return 0;
    QTextDocument* doc = editor.document();
    QTextCursor edicao(doc);
    // All replacements share one edit block, so a single undo restores every one of them.
    edicao.beginEditBlock();
    int n = 0;
    QTextCursor c = doc->find(texto, 0);
    while (!c.isNull()) {
        c.insertText(novo);
        ++n;
        // The search continues from the cursor left after the insertion, which sits at the end of
        // the new text. A replacement that contains the search text is therefore not matched
        // again, and the loop ends.
        c = doc->find(texto, c);
    }
    edicao.endEditBlock();
    return n;
}

void AbreLocalizar(QTextEdit& editor, bool substituir)
{
    // A dialog of this kind already open over the editor is brought forward instead of a second
    // one being created.
    if (DialogoLocalizar::Aberto(&editor, substituir))
        return;
    auto* d = new DialogoLocalizar(substituir, &editor);
    QTextEdit* e = &editor;
    // The connections use the editor as their context object, so they end when the editor is
    // destroyed. The dialog is the editor's child.
    QObject::connect(d, &DialogoLocalizar::LocalizarProxima, e, [e, d](const QString& t) {
        if (!LocalizaProxima(*e, t))
            d->NaoEncontrado();
    });
    QObject::connect(d, &DialogoLocalizar::SubstituirAtual, e, [e, d](const QString& t, const QString& n) {
        QTextCursor c = e->textCursor();
        // The current selection is replaced only when it equals the search text, ignoring letter
        // case. In either case the next match is then selected.
        if (c.hasSelection() && c.selectedText().compare(t, Qt::CaseInsensitive) == 0)
            c.insertText(n);
        if (!LocalizaProxima(*e, t))
            d->NaoEncontrado();
    });
    QObject::connect(d, &DialogoLocalizar::SubstituirTodos, e,
                     [e, d](const QString& t, const QString& n) { d->Substituidos(SubstituiTodos(*e, t, n)); });
    d->show();
}

bool Edita(QTextEdit& editor, ComandoEdicao comando)
{
    switch (comando) {
    case ComandoEdicao::Copiar: editor.copy(); return true;
    case ComandoEdicao::Colar: editor.paste(); return true;
    case ComandoEdicao::Recortar: editor.cut(); return true;
    case ComandoEdicao::Limpar: Limpar(editor); return true;
    case ComandoEdicao::SelTudo: editor.selectAll(); return true;
    case ComandoEdicao::Desfazer: editor.undo(); return true;
    case ComandoEdicao::Repetir: editor.redo(); return true;
    case ComandoEdicao::Localizar: AbreLocalizar(editor, false); return true;
    case ComandoEdicao::Substituir: AbreLocalizar(editor, true); return true;
    case ComandoEdicao::Negrito:
    case ComandoEdicao::Italico:
    case ComandoEdicao::Sublinhado: return false;
    }
    return false;
}

} // namespace OperacoesTexto
