#pragma once
// Tables of a document laid out in pages: fitted to the text width of the
// page set-up, their first row a header that repeats on every page a table
// runs over, and never a header left at the foot of a page with a single
// row under it.
class QTextDocument;

namespace bv::richtext {

class PageLayout;

// Narrows every table of the document's top level whose columns (fixed
// widths, its indent and borders) are wider than the text width of its page
// set-up: the columns keep their proportions and the table starts at the
// left margin. Answers how many tables changed.
int fitTablesToPage(QTextDocument& doc);

// Makes the first row of every top-level table of two rows or more its
// header row, which the layout repeats at the top of each continuation page.
void repeatTableHeaders(QTextDocument& doc);

// Where a table's header and only its first row would end a page with the
// rest of the table on the next one (or its header alone), the table starts
// on a new page instead, unless it already starts one: in the document and
// in `pages`, its pagination, which follows each move before the next table
// is looked at. Answers whether a table moved.
bool keepTableHeadersWithRows(QTextDocument& doc, PageLayout& pages);

// Starts the paragraph at a character position on a new page.
void startParagraphOnNewPage(QTextDocument& doc, int position);

} // namespace bv::richtext
