#pragma once
// What the rich-text tests build documents with and look for in them: a
// character format of a font, the format and block of a word, tables and
// pictures (sizes in twips). Header-only: it needs the rich-text layer, which
// the other tests do not link.
#include "platform/richtext/Units.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

inline QTextCharFormat font(const QString& family, double points)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

// The format of the character at a position.
inline QTextCharFormat charAt(const QTextDocument& doc, int position)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position + 1);
    return c.charFormat();
}

// The format of the first occurrence of a word (an empty one if none).
inline QTextCharFormat formatOf(const QTextDocument& doc, const QString& word)
{
    const QTextCursor found = doc.find(word);
    return found.isNull() ? QTextCharFormat() : charAt(doc, found.selectionStart());
}

// The block of the first occurrence of a word (invalid if none).
inline QTextBlock blockWith(const QTextDocument& doc, const QString& word)
{
    return doc.find(word).block();
}

// The n-th table of the document's top level, or null.
inline QTextTable* tableAt(const QTextDocument& doc, int n = 0)
{
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()); t && n-- == 0)
            return t;
    return nullptr;
}

// The size of every picture, in the order of the text, in twips.
inline QList<QSize> picturesOf(const QTextDocument& doc)
{
    QList<QSize> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                for (int i = 0; i < it.fragment().length(); ++i)
                    pictures << QSize(bv::richtext::layoutToTwips(f.width()),
                                      bv::richtext::layoutToTwips(f.height()));
            }
    return pictures;
}
