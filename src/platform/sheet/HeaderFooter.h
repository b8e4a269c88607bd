#pragma once
// Page header and footer texts with the spreadsheet codes:
//   &L &C &R   start the left, centre and right section (text before any
//              code goes to the centre)
//   &P         page number; &P+n and &P-n offset it
//   &N         number of pages
//   &D &T      date and time of printing
//   &A &F      sheet name and file name
//   &&         a literal ampersand
// Font codes (&B, &I, &U, &"font", &nn sizes) are accepted and ignored.
#include <QDateTime>
#include <QString>

namespace bv::sheet {

struct HeaderFooterContext {
    int page = 1; // page number before any &P offset
    int pageCount = 1;
    QString sheetName;
    QString fileName;
    QDateTime printedAt = QDateTime::currentDateTime();
};

struct HeaderFooterSections {
    QString left;
    QString center;
    QString right;
    bool isEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
};

HeaderFooterSections expandHeaderFooter(const QString& code, const HeaderFooterContext& context);

} // namespace bv::sheet
