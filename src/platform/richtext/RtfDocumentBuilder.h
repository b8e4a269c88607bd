#pragma once
// Writes what the RTF reader read into a document through a cursor:
// paragraphs with their list membership, and tables once their last row is
// read.
#include "platform/richtext/RtfReaderState.h"
#include "platform/richtext/RtfTables.h"

#include <QTextCursor>
#include <map>
#include <utility>
#include <vector>

class QTextDocument;
class QTextList;

namespace bv::richtext::rtfread {

class ColorTable;
class ListTable;

class DocumentBuilder {
public:
    // fragment: the text goes in at the cursor, as a paste does, rather than
    // making the whole document. cellBudget: how many table cells the text
    // may make in all. Rows can repeat an earlier row's definition with a
    // few bytes each, so a small text could otherwise claim a table of a
    // million cells.
    DocumentBuilder(QTextCursor& cursor, bool fragment, qint64 cellBudget, const ColorTable& colors,
                    const ListTable& lists);

    QTextDocument* document() const { return doc_; }

    void paragraph(Para& p, bool terminated);
    // The final paragraph of the text: in a document it is the last block; in
    // a fragment its runs join the text after the insertion point.
    void finalParagraph(Para& p, bool explicitProps);

    void addRow(Row row) { rows_.push_back(std::move(row)); }
    void flushTable();

private:
    void placeParagraph(QTextCursor& c, Para& p, bool breakFirst, bool applyFormat);
    void insertRuns(QTextCursor& c, const Para& p);
    void applyBlock(QTextCursor& c, const Para& p);

    QTextCursor& cur_;
    QTextDocument* doc_ = nullptr;
    const ColorTable& colors_;
    const ListTable& lists_;
    bool fragment_ = false;
    bool intoEmpty_ = false;
    qint64 cellBudget_ = 0;
    bool pendingBreak_ = false;
    QTextBlockFormat targetBlock_;
    QTextCharFormat targetMark_;
    std::vector<Row> rows_;
    std::map<std::pair<int, int>, QTextList*> openLists_; // (\ls, level) -> list
};

} // namespace bv::richtext::rtfread
