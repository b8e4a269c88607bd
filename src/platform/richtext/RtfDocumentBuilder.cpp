#include "platform/richtext/RtfDocumentBuilder.h"

#include "platform/richtext/RtfDestinations.h"
#include "platform/richtext/Units.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace bv::richtext::rtfread {

DocumentBuilder::DocumentBuilder(QTextCursor& cursor, bool fragment, qint64 cellBudget,
                                 const ColorTable& colors, const ListTable& lists)
    : cur_(cursor), doc_(cursor.document()), colors_(colors), lists_(lists), fragment_(fragment),
      cellBudget_(cellBudget)
{
    // Into an empty document a text goes as a whole: its last \par ends the
    // last paragraph instead of opening another.
    intoEmpty_ = fragment && doc_->characterCount() <= 1;
    // The text after the insertion point stays in a paragraph of the
    // target's format, whatever the pasted paragraphs look like.
    targetBlock_ = cursor.blockFormat();
    targetMark_ = cursor.blockCharFormat();
}

void DocumentBuilder::paragraph(Para& p, bool terminated)
{
    flushTable();
    placeParagraph(cur_, p, pendingBreak_, true);
    pendingBreak_ = terminated;
}

void DocumentBuilder::finalParagraph(Para& p, bool explicitProps)
{
    flushTable();
    const bool hasRuns = !p.runs.empty();
    if (fragment_ && !intoEmpty_) {
        if (pendingBreak_) {
            cur_.insertBlock(targetBlock_, targetMark_);
            pendingBreak_ = false;
        }
        // The paragraph's own format applies where it makes the whole
        // paragraph: at the end of an empty one.
        const bool ownBlock = cur_.atBlockEnd() && cur_.block().length() <= 1;
        if (hasRuns)
            insertRuns(cur_, p);
        if (ownBlock && (hasRuns || explicitProps))
            applyBlock(cur_, p);
        return;
    }
    if (hasRuns || (pendingBreak_ && explicitProps) || !pendingBreak_) {
        if (!hasRuns && !pendingBreak_ && !explicitProps && !cur_.block().text().isEmpty())
            return;
        placeParagraph(cur_, p, pendingBreak_, hasRuns || explicitProps);
        pendingBreak_ = false;
    }
}

void DocumentBuilder::placeParagraph(QTextCursor& c, Para& p, bool breakFirst, bool applyFormat)
{
    if (breakFirst)
        c.insertBlock(p.bf, p.mark);
    insertRuns(c, p);
    if (applyFormat)
        applyBlock(c, p);
}

void DocumentBuilder::insertRuns(QTextCursor& c, const Para& p)
{
    for (const Run& r : p.runs)
        c.insertText(r.text, r.fmt);
}

void DocumentBuilder::applyBlock(QTextCursor& c, const Para& p)
{
    QTextBlockFormat bf = p.bf;
    QTextListFormat lf;
    QTextList* list = nullptr;
    // A level that shows no number (LibreOffice keeps its headings in such
    // an outline list) draws no marker: the paragraph is no list item and
    // keeps its own indents.
    const bool inList = p.ls > 0 && !lists_.marksNothing(p.ls, p.ilvl);
    if (inList) {
        const auto key = std::make_pair(p.ls, p.ilvl);
        auto it = openLists_.find(key);
        if (it != openLists_.end() && it->second)
            list = it->second;
        const ListLevel* level = lists_.levelFor(p.ls, p.ilvl);
        lf.setStyle(level ? ListTable::styleFor(*level) : QTextListFormat::ListDisc);
        lf.setIndent(p.ilvl + 1);
        // The list draws the marker in its own indent, left of the text:
        // the text starts where the paragraph's (else the level's) left
        // indent says, and the first line's hang is the marker's place.
        const int li = p.liGiven || !level || !level->hasLi ? p.li : level->li;
        const int fi = p.fiGiven || !level || !level->hasFi ? p.fi : level->fi;
        const int hang = level && level->hasFi ? level->fi : std::min(0, fi);
        bf.setLeftMargin(std::max(0.0, twipsToLayout(li) - doc_->indentWidth() * (p.ilvl + 1)));
        bf.setTextIndent(twipsToLayout(fi - hang));
    }
    c.setBlockFormat(bf);
    c.setBlockCharFormat(p.mark);
    // A paragraph outside lists ends them; within a list, the other levels
    // stay open while this one continues.
    if (!inList) {
        openLists_.clear();
        return;
    }
    if (list)
        list->add(c.block());
    else
        list = c.createList(lf);
    openLists_[std::make_pair(p.ls, p.ilvl)] = list;
}

void DocumentBuilder::flushTable()
{
    if (rows_.empty())
        return;
    std::vector<Row> rows;
    rows.swap(rows_);
    const TableGrid grid = layOutTable(rows, cellBudget_);
    if (!grid.fits) {
        // Too large a grid to be a table anyone made: its text is kept as
        // paragraphs.
        for (Row& r : rows)
            for (auto& cell : r.cells)
                for (Para& p : cell) {
                    p.bf.clearProperty(QTextFormat::PageBreakPolicy);
                    placeParagraph(cur_, p, pendingBreak_, true);
                    pendingBreak_ = true;
                }
        return;
    }
    cellBudget_ -= qint64(grid.rows) * grid.cols;

    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(0);
    // Word processors place a table's left edge by its cells' text: a row
    // with a gap of 108 twips starts at -108 so that the text lines up.
    tf.setLeftMargin(twipsToLayout(grid.left));
    QList<QTextLength> widths;
    for (int c = 0; c < grid.cols; ++c)
        widths << QTextLength(QTextLength::FixedLength, twipsToLayout(grid.edges[c + 1] - grid.edges[c]));
    tf.setColumnWidthConstraints(widths);

    pendingBreak_ = false;
    // One edit for the whole table: the document re-scans its frames when an
    // edit ends, and every merge of cells would otherwise be one.
    cur_.beginEditBlock();
    QTextTable* table = cur_.insertTable(grid.rows, grid.cols, tf);
    for (const TableGrid::Cell& p : grid.cells) {
        QTextTableCell cell = table->cellAt(p.row, p.col);
        if (p.paras && !p.paras->empty()) {
            QTextCursor cc = cell.firstCursorPosition();
            bool brk = false;
            for (Para& para : *p.paras) {
                placeParagraph(cc, para, brk, true);
                brk = true;
            }
        }
        // The cell's format is the character format of its first block, so
        // it is set after the contents and keeps that block's mark format.
        QTextCharFormat f = cell.firstCursorPosition().block().charFormat();
        f.merge(cellFormat(*p.def, *p.rowDef, colors_));
        cell.setFormat(f);
    }
    for (const TableGrid::Cell& p : grid.cells)
        if (p.rowSpan > 1 || p.colSpan > 1)
            table->mergeCells(p.row, p.col, p.rowSpan, p.colSpan);
    cur_.endEditBlock();
    cur_ = table->lastCursorPosition();
    cur_.movePosition(QTextCursor::NextBlock);
}

} // namespace bv::richtext::rtfread
