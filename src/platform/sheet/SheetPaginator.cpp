#include "platform/sheet/SheetPaginator.h"

#include "platform/sheet/CellPainter.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheet/Value.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace bv::sheet {

namespace {

constexpr double kPointsPerInch = 72.0;
// A column this narrow (characters) that shows nothing separates two tables.
constexpr double kSpacerWidth = 3.0;
// The fewest rows of a table that a page break leaves for the next page.
constexpr qsizetype kRowsCarriedOver = 3;
// The fewest columns of a block too wide for one page that a page across
// holds where the block starts.
constexpr qsizetype kColumnsOpeningABlock = 3;

int lettersToColumn(const QString& letters)
{
    CellPos pos;
    return parseCellAddress(letters + QStringLiteral("1"), pos) ? pos.col : 0;
}

// "A1:N60" (with or without $) to a rectangle of columns (x) and rows (y).
std::optional<QRect> parseArea(const QString& text)
{
    RangePos r;
    if (!parseRangeAddress(text.trimmed(), r) || !r.valid())
        return std::nullopt;
    return QRect(QPoint(r.col1, r.row1), QPoint(r.col2, r.row2));
}

// "1:2" rows or "A:B" columns.
QPair<int, int> parseSpan(const QString& text, bool columns)
{
    const QStringList parts = text.trimmed().remove(u'$').split(u':');
    if (parts.isEmpty() || parts.size() > 2 || parts.first().isEmpty())
        return {0, 0};
    auto one = [columns](const QString& s) {
        if (columns) {
            static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{1,3}$"));
            return s.contains(letters) ? lettersToColumn(s) : 0;
        }
        bool ok = false;
        const int v = s.toInt(&ok);
        return ok && v > 0 ? v : 0;
    };
    const int a = one(parts.first()), b = one(parts.last());
    if (a <= 0 || b <= 0)
        return {0, 0};
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

QSizeF paperPoints(QPageSize::PageSizeId paper, bool landscape)
{
    QSizeF s = QPageSize(paper).size(QPageSize::Point);
    if (s.isEmpty())
        s = QPageSize(QPageSize::A4).size(QPageSize::Point);
    return landscape ? s.transposed() : s;
}

SheetPaginator::SheetPaginator(const SheetAccess& sheet) : SheetPaginator(sheet, sheet.pageSetup()) {}

SheetPaginator::SheetPaginator(const SheetAccess& sheet, const PrintSetup& setup)
    : m_sheet(sheet), m_setup(setup)
{
    layout();
}

QRect SheetPaginator::printArea(const SheetAccess& sheet, const PrintSetup& setup)
{
    if (auto area = parseArea(setup.printArea))
        return *area;
    return QRect(1, 1, std::max(1, sheet.lastUsedCol()), std::max(1, sheet.lastUsedRow()));
}

namespace {

// "5,48" (or "5;48", "5:7") to sorted row numbers.
QList<int> parseRowList(const QString& text)
{
    QList<int> rows;
    static const QRegularExpression separator(QStringLiteral("[,;]"));
    for (const QString& part : text.split(separator, Qt::SkipEmptyParts)) {
        const auto span = parseSpan(part, false);
        for (int r = span.first; r > 0 && r <= span.second; ++r)
            rows.append(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

double sumOf(const QList<double>& sizes, qsizetype from, qsizetype to)
{
    double s = 0;
    for (qsizetype i = from; i < to; ++i)
        s += sizes[i];
    return s;
}

} // namespace

QList<SheetPaginator::Band> SheetPaginator::splitRows(const Line& line, double available, int* broken) const
{
    const QList<int>& items = line.items;
    const QList<double>& sizes = line.sizes;
    auto isHeading = [&](int row) {
        return std::binary_search(m_headingRows.begin(), m_headingRows.end(), row);
    };
    // The room of a page that starts at item i: the titles and the heading
    // in force there come first.
    auto repeatsTitles = [&](qsizetype i) { return !line.titles.isEmpty() && line.titles.last() < items[i]; };
    auto headingFor = [&](qsizetype i) {
        if (isHeading(items[i]))
            return 0;
        const auto it = std::lower_bound(m_headingRows.begin(), m_headingRows.end(), items[i]);
        return it == m_headingRows.begin() ? 0 : *(it - 1);
    };

    *broken = 0;
    QList<Band> bands;
    Band current;
    qsizetype first = -1; // the item that opens the current page
    bool figures = false; // the current page holds a row of figures
    double used = 0, room = available;
    auto start = [&](qsizetype i) {
        current = {};
        current.items.reserve(std::min<qsizetype>(items.size() - i, 128));
        first = -1;
        figures = false;
        used = 0;
        room = available;
        if (!bands.isEmpty() && repeatsTitles(i))
            room -= line.titleSize;
    };
    // The heading repeated above a page is the one of its first row.
    auto opens = [&](qsizetype i) {
        first = i;
        if (bands.isEmpty())
            return;
        current.heading = headingFor(i);
        if (current.heading)
            room -= m_sheet.rowHeight(current.heading);
    };
    start(0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A page after the first never opens with rows that show nothing:
        // alone, they would make a page of titles only.
        if (!bands.isEmpty() && current.items.isEmpty() && !line.shown[i])
            continue;
        bool breakHere = !current.items.isEmpty() && used + sizes[i] > room + 1e-6;
        if (!breakHere && figures && isHeading(items[i])) {
            // A table that fits on a page of its own starts on one rather
            // than being split, unless the page holds no figures yet.
            qsizetype end = i + 1;
            while (end < items.size() && !isHeading(items[end]) && end <= line.lastShown)
                ++end;
            const double block = sumOf(sizes, i, end);
            const double fresh = available - (repeatsTitles(i) ? line.titleSize : 0);
            breakHere = used + block > room + 1e-6 && block <= fresh + 1e-6;
        }
        if (breakHere) {
            // Nothing that shows anything is left: the empty rows that
            // close the area do not make a page.
            if (i > line.lastShown)
                break;
            // A table that goes on over the page takes a few of the rows
            // that show something with it, never its last row alone.
            if (!isHeading(items[i])) {
                qsizetype rest = 0;
                for (qsizetype k = i; k < items.size() && !isHeading(items[k]) && k <= line.lastShown; ++k)
                    rest += line.shown[k] ? 1 : 0;
                if (rest > 0 && rest < kRowsCarriedOver) {
                    qsizetype j = i, more = kRowsCarriedOver - rest;
                    while (more > 0 && j > first + kRowsCarriedOver)
                        more -= line.shown[--j] ? 1 : 0;
                    if (more == 0) {
                        current.items.resize(current.items.size() - (i - j));
                        i = j;
                    }
                }
            }
            // A block's label with fewer than a few of its rows under it
            // at the foot goes over with them: the rest of the block would
            // read under no label.
            if (line.shown[i] && line.figures[i] && !isHeading(items[i])) {
                qsizetype k = i - 1, under = 0;
                while (k > first && line.figures[k] && !isHeading(items[k])) {
                    ++under;
                    --k;
                }
                if (k > first && under < kRowsCarriedOver && line.keep[k] && !line.figures[k] &&
                    !isHeading(items[k])) {
                    current.items.resize(current.items.size() - (i - k));
                    i = k;
                }
            }
            // The headings and labels at the foot go over with the row
            // they head, unless they fill the page from its top.
            qsizetype j = i;
            while (j - 1 > first && line.keep[j - 1])
                --j;
            if (j - 1 == first && line.keep[first])
                j = i;
            if (j < i) {
                current.items.resize(current.items.size() - (i - j));
                i = j;
            }
            if (!isHeading(items[i]))
                ++*broken;
            bands.append(current);
            start(i);
            if (!line.shown[i])
                continue;
        }
        if (current.items.isEmpty())
            opens(i);
        figures = figures || (line.figures[i] && !isHeading(items[i]));
        current.items.append(items[i]);
        used += sizes[i];
    }
    if (!current.items.isEmpty() || bands.isEmpty())
        bands.append(current);
    return bands;
}

QList<SheetPaginator::Band> SheetPaginator::splitColumns(const Line& line, double available,
                                                         int* broken) const
{
    const QList<int>& items = line.items;
    const QList<double>& sizes = line.sizes;
    auto repeatsTitles = [&](qsizetype i) { return !line.titles.isEmpty() && line.titles.last() < items[i]; };
    // A block of columns starts after a spacer column.
    auto startsBlock = [&](qsizetype i) { return i > 0 && line.spacer[i - 1] && !line.spacer[i]; };
    // A block that goes on over pages opens with a few of its columns
    // under its heading, never with one alone at the edge of a page that
    // holds another table, as long as that costs no page.
    bool opensBlocks = true;
    // Greedy split with pages `width` wide; the pages after the first
    // repeat the title columns. Each page is a run of the columns, [first,
    // end): the narrowest width below is sought by counting pages alone.
    using Pages = std::vector<std::pair<qsizetype, qsizetype>>;
    auto split = [&](double width, int* splits) {
        *splits = 0;
        Pages pages;
        qsizetype first = 0, end = items.size();
        bool own = false; // the page holds a column of a table (no title, no spacer)
        double used = 0, room = width;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // The room of a page that would start here.
            const double fresh = width - (repeatsTitles(i) ? line.titleSize : 0);
            bool breakHere = first < i && used + sizes[i] > room + 1e-6;
            if (!breakHere && first < i && startsBlock(i)) {
                qsizetype end = i + 1;
                while (end < items.size() && !line.spacer[end])
                    ++end;
                const double block = sumOf(sizes, i, end);
                if (block <= fresh + 1e-6) {
                    breakHere = used + block > room + 1e-6;
                } else if (opensBlocks && own) {
                    qsizetype fit = 0;
                    for (double w = used; i + fit < end && w + sizes[i + fit] <= room + 1e-6; ++fit)
                        w += sizes[i + fit];
                    breakHere = fit < kColumnsOpeningABlock;
                }
            }
            if (breakHere) {
                if (i > line.lastShown) {
                    end = i;
                    break;
                }
                if (!startsBlock(i) && !line.spacer[i] && !line.spacer[i - 1])
                    ++*splits;
                pages.emplace_back(first, i);
                first = i;
                own = false;
                used = 0;
                room = fresh;
            }
            own = own || (!line.titles.contains(items[i]) && !line.spacer[i]);
            used += sizes[i];
        }
        // The empty columns after the last that shows anything are left
        // off the last page: they would push its table off the centre.
        while (end - first > 1 && end - 1 > line.lastShown)
            --end;
        if (first < end || pages.empty())
            pages.emplace_back(first, end);
        return pages;
    };
    const auto bandsOf = [&items](const Pages& pages) {
        QList<Band> bands;
        bands.reserve(qsizetype(pages.size()));
        for (const auto& [first, end] : pages)
            bands.append(Band{items.mid(first, end - first)});
        return bands;
    };
    Pages pages = split(available, broken);
    int brokenAnyway = 0;
    opensBlocks = false;
    if (Pages fewer = split(available, &brokenAnyway); fewer.size() < pages.size()) {
        pages = std::move(fewer);
        *broken = brokenAnyway;
    } else {
        opensBlocks = true;
    }
    QList<Band> bands = bandsOf(pages);
    if (bands.size() < 2)
        return bands;
    // The narrowest page width that keeps the pages across and breaks no
    // more blocks: the columns spread evenly over the pages.
    int splits = 0;
    auto keeps = [&](double width) {
        return qsizetype(split(width, &splits).size()) <= bands.size() && splits <= *broken;
    };
    double lo = available / 2, hi = available;
    for (double s : sizes)
        lo = std::max(lo, s);
    if (lo >= hi)
        return bands;
    if (keeps(lo))
        hi = lo;
    for (int k = 0; k < 24 && hi - lo > 0.5; ++k) {
        const double mid = (lo + hi) / 2;
        (keeps(mid) ? hi : lo) = mid;
    }
    return bandsOf(split(hi, broken));
}

void SheetPaginator::layout()
{
    m_paper = paperPoints(m_setup.paper, m_setup.landscape);
    const QMarginsF& mm = m_setup.margins;
    m_body = QRectF(mm.left() * kPointsPerInch, mm.top() * kPointsPerInch,
                    m_paper.width() - (mm.left() + mm.right()) * kPointsPerInch,
                    m_paper.height() - (mm.top() + mm.bottom()) * kPointsPerInch);
    if (m_body.width() < 36 || m_body.height() < 36) // absurd margins: keep a usable body
        m_body = QRectF(QPointF(18, 18), m_paper - QSizeF(36, 36));

    const QRect area = printArea(m_sheet, m_setup);
    Line rows, cols;
    rows.items.reserve(area.height());
    rows.sizes.reserve(area.height());
    cols.items.reserve(area.width());
    cols.sizes.reserve(area.width());
    for (int r = area.top(); r <= area.bottom(); ++r)
        if (!m_sheet.isRowHidden(r)) {
            rows.items.append(r);
            rows.sizes.append(m_sheet.rowHeight(r));
        }
    for (int c = area.left(); c <= area.right(); ++c)
        if (!m_sheet.isColumnHidden(c)) {
            cols.items.append(c);
            cols.sizes.append(units::columnPoints(m_sheet.columnWidth(c)));
        }

    m_titleRows.clear();
    m_titleCols.clear();
    const auto tr = parseSpan(m_setup.printTitleRows, false);
    for (int r = tr.first; r > 0 && r <= tr.second; ++r)
        if (!m_sheet.isRowHidden(r)) {
            m_titleRows.append(r);
            rows.titleSize += m_sheet.rowHeight(r);
        }
    const auto tc = parseSpan(m_setup.printTitleCols, true);
    for (int c = tc.first; c > 0 && c <= tc.second; ++c)
        if (!m_sheet.isColumnHidden(c)) {
            m_titleCols.append(c);
            cols.titleSize += units::columnPoints(m_sheet.columnWidth(c));
        }
    rows.titles = m_titleRows;
    cols.titles = m_titleCols;
    m_headingRows.clear();
    for (int r : parseRowList(m_setup.printHeadingRows))
        if (r >= area.top() && r <= area.bottom() && !m_sheet.isRowHidden(r) && !m_titleRows.contains(r))
            m_headingRows.append(r);

    // What each row shows: anything, and anything beyond its labels (the
    // title columns, else the first column).
    // The figures are looked at first: a row that shows one needs no look
    // at its labels.
    const QList<int> labels = m_titleCols.isEmpty() ? QList<int>{cols.items.value(0)} : m_titleCols;
    std::vector<int> own;
    own.reserve(std::size_t(cols.items.size()));
    for (int c : cols.items)
        if (!labels.contains(c))
            own.push_back(c);
    QList<bool> shows(rows.items.size(), false), figures(rows.items.size(), false);
    bool* const showsAt = shows.data();
    bool* const figuresAt = figures.data();
    for (qsizetype i = 0; i < rows.items.size(); ++i) {
        const int r = rows.items[i];
        for (int c : own)
            if (m_sheet.hasValue(r, c)) {
                showsAt[i] = figuresAt[i] = true;
                break;
            }
        for (qsizetype k = 0; k < labels.size() && !showsAt[i]; ++k)
            showsAt[i] = cols.items.contains(labels[k]) && m_sheet.hasValue(r, labels[k]);
    }
    for (qsizetype i = rows.items.size() - 1; i >= 0 && rows.lastShown < 0; --i)
        if (shows[i])
            rows.lastShown = i;
    rows.shown = shows;
    rows.figures = figures;
    // A heading, and a label with no figures of its own right above a row
    // that shows something, head what follows them.
    rows.keep.fill(false, rows.items.size());
    for (qsizetype i = 0; i + 1 < rows.items.size(); ++i) {
        const bool heading = std::binary_search(m_headingRows.begin(), m_headingRows.end(), rows.items[i]);
        rows.keep[i] = shows[i + 1] && (heading || (shows[i] && !figures[i]));
    }
    double totalW = 0, totalH = 0;
    for (double w : cols.sizes)
        totalW += w;
    for (double h : rows.sizes)
        totalH += h;

    if (m_setup.fitWide > 0 || m_setup.fitTall > 0) {
        double s = 1.0;
        if (m_setup.fitWide > 0 && totalW > 0)
            s = std::min(s, m_body.width() * m_setup.fitWide / totalW);
        if (m_setup.fitTall > 0 && totalH > 0)
            s = std::min(s, m_body.height() * m_setup.fitTall / totalH);
        // Whole per cent, rounded down so that the fit holds.
        m_scale = std::clamp(std::floor(s * 100.0 + 1e-9) / 100.0, 0.10, 4.0);
    } else {
        m_scale = std::clamp(m_setup.scale, 10, 400) / 100.0;
    }

    // An area with no visible row or column prints one blank page.
    m_rowBands.clear();
    m_colBands.clear();
    m_pages.clear();
    m_rows = rows;
    m_brokenRows = m_brokenCols = 0;
    if (rows.items.isEmpty() || cols.items.isEmpty()) {
        m_rowBands = {Band{}};
        m_colBands = {{Band{}}};
        m_pages = {{0, 0}};
        return;
    }
    m_rowBands = splitRows(rows, m_body.height() / m_scale, &m_brokenRows);
    Line previous; // the columns of the band before, split the same way again
    int previousBroken = 0;
    for (qsizetype b = 0; b < m_rowBands.size(); ++b) {
        Line own = columnsFor(cols, m_rowBands[b].items);
        if (b == 0 || own.lastShown != previous.lastShown || own.spacer != previous.spacer) {
            m_colBands.append(splitColumns(own, m_body.width() / m_scale, &previousBroken));
            previous = std::move(own);
        } else {
            m_colBands.append(m_colBands.last());
        }
        m_brokenCols += previousBroken;
        // A page across where none of the band's rows shows anything is
        // left out: it would hold titles and labels alone. So is one where
        // they show only zeros (dashes) while another page of the band
        // shows a figure: a page of dashes tells a reader nothing.
        const QList<Band>& across = m_colBands.last();
        QList<bool> holds, nonZero(across.size(), false);
        for (const Band& colBand : across) {
            bool h = false;
            rowsOnPage(rows, m_rowBands[b], colBand, &h);
            holds.append(h);
        }
        // Only where two pages or more hold rows may one of them be left out.
        if (holds.count(true) > 1)
            for (qsizetype k = 0; k < across.size(); ++k)
                nonZero[k] = holds[k] && showsNonZero(m_rowBands[b], across[k]);
        const bool any = holds.contains(true), anyNonZero = nonZero.contains(true);
        for (qsizetype k = 0; k < holds.size(); ++k)
            if (anyNonZero ? nonZero[k] : holds[k] || !any)
                m_pages.append({int(b), int(k)});
    }
}

bool SheetPaginator::showsNonZero(const Band& band, const Band& across) const
{
    for (int r : band.items) {
        if (std::binary_search(m_headingRows.begin(), m_headingRows.end(), r) || m_titleRows.contains(r))
            continue;
        for (int c : across.items) {
            if (m_titleCols.contains(c))
                continue;
            // the value alone: its text through the number format is not needed
            const CellData d = m_sheet.value(r, c);
            switch (d.type) {
            case CellType::Empty:
                break;
            case CellType::Number:
                if (d.number != 0)
                    return true;
                break;
            case CellType::Text:
                if (!isBlankText(d.text))
                    return true;
                break;
            default:
                return true;
            }
        }
    }
    return false;
}

SheetPaginator::Line SheetPaginator::columnsFor(const Line& all, const QList<int>& rows) const
{
    Line cols = all;
    cols.lastShown = -1;
    cols.spacer.fill(false, cols.items.size());
    bool* const spacer = cols.spacer.data();
    for (qsizetype i = 0; i < cols.items.size(); ++i) {
        bool shows = false;
        for (qsizetype k = 0; k < rows.size() && !shows; ++k)
            shows = m_sheet.hasValue(rows[k], cols.items[i]);
        if (shows)
            cols.lastShown = i;
        else
            spacer[i] = m_sheet.columnWidth(cols.items[i]) <= kSpacerWidth;
    }
    return cols;
}

int SheetPaginator::pagesAcross() const
{
    qsizetype n = 0;
    for (const QList<Band>& across : m_colBands)
        n = std::max(n, across.size());
    return int(n);
}

int SheetPaginator::pageCount() const
{
    return int(m_pages.size());
}

QPageLayout SheetPaginator::pageLayout() const
{
    return QPageLayout(QPageSize(m_setup.paper),
                       m_setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QList<int> SheetPaginator::pageRows(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    return rowsOnPage(m_rows, rowBandOf(page), colBandOf(page), nullptr);
}

QList<int> SheetPaginator::rowsOnPage(const Line& line, const Band& band, const Band& across,
                                      bool* holdsRows) const
{
    const auto isHeading = [&](int row) {
        return std::binary_search(m_headingRows.begin(), m_headingRows.end(), row);
    };
    // A row prints on the pages across where it shows something in the
    // page's own columns, beside the labels repeated there; a row that
    // shows only labels (a note, the label of an empty block) prints where
    // its labels are the page's own columns: the first page across.
    std::vector<int> own, labels; // the page's columns: its own, the labels'
    own.reserve(std::size_t(across.items.size()));
    for (int c : across.items)
        (m_titleCols.contains(c) ? labels : own).push_back(c);
    const auto holds = [&](int r, qsizetype i) {
        for (int c : own)
            if (m_sheet.hasValue(r, c))
                return true;
        if (line.figures[i])
            return false;
        for (int c : labels)
            if (m_sheet.hasValue(r, c))
                return true;
        return false;
    };
    enum class Kind : unsigned char { Title, Row, Heading, Label, Blank };
    const qsizetype n = band.items.size();
    // The band's rows are in the order of the line's: each is looked for
    // from where the one before it was found.
    auto from = line.items.cbegin();
    const auto indexOf = [&](int r) {
        from = std::lower_bound(from, line.items.cend(), r);
        return from != line.items.cend() && *from == r ? from - line.items.cbegin() : qsizetype(-1);
    };
    if (holdsRows) {
        // A row of the page's own prints where it shows something there.
        *holdsRows = false;
        for (qsizetype k = 0; k < n && !*holdsRows; ++k) {
            const int r = band.items[k];
            const qsizetype i = indexOf(r);
            *holdsRows = !m_titleRows.contains(r) && i >= 0 && line.shown[i] && !isHeading(r) && holds(r, i);
        }
        return {};
    }
    std::vector<Kind> kind(std::size_t(n), Kind::Blank);
    std::vector<bool> prints(std::size_t(n), false);
    for (qsizetype k = 0; k < n; ++k) {
        const int r = band.items[k];
        const qsizetype i = indexOf(r);
        if (m_titleRows.contains(r)) {
            kind[k] = Kind::Title;
            prints[k] = true;
        } else if (i < 0 || !line.shown[i]) {
            kind[k] = Kind::Blank;
        } else if (isHeading(r)) {
            kind[k] = Kind::Heading;
        } else {
            const bool h = holds(r, i);
            kind[k] = !h && !line.figures[i] ? Kind::Label : Kind::Row;
            prints[k] = kind[k] == Kind::Row && h;
        }
    }
    // From the foot up: a heading prints when a row of its table prints, a
    // label when a row of its block does (the rows up to the next label,
    // heading or empty row), or the label under it.
    bool table = false, block = false, labelBelow = false;
    for (qsizetype k = n - 1; k >= 0; --k) {
        switch (kind[k]) {
        case Kind::Row:
            if (labelBelow)
                block = false;
            labelBelow = false;
            table = table || prints[k];
            block = block || prints[k];
            break;
        case Kind::Label:
            prints[k] = block;
            labelBelow = true;
            break;
        case Kind::Heading:
            prints[k] = table;
            table = block = labelBelow = false;
            break;
        case Kind::Blank:
            block = labelBelow = false;
            break;
        case Kind::Title:
            break;
        }
    }
    // An empty row prints between two printed rows, once.
    qsizetype lastPrinted = n - 1;
    while (lastPrinted >= 0 && !prints[lastPrinted])
        --lastPrinted;
    QList<int> body;
    body.reserve(n);
    bool blankLast = true;
    for (qsizetype k = 0; k < n; ++k) {
        if (kind[k] != Kind::Blank) {
            if (prints[k]) {
                body.append(band.items[k]);
                blankLast = false;
            }
            continue;
        }
        if (blankLast || k > lastPrinted)
            continue;
        body.append(band.items[k]);
        blankLast = true;
    }
    QList<int> rows;
    if (!band.items.isEmpty() && !m_titleRows.isEmpty() && m_titleRows.last() < band.items.first())
        rows = m_titleRows;
    // The heading repeated above the page heads its first printed row.
    if (band.heading) {
        const auto first =
            std::find_if(body.cbegin(), body.cend(), [&](int r) { return !m_titleRows.contains(r); });
        bool ownTable = first != body.cend();
        for (auto it = band.items.cbegin(); ownTable && it != band.items.cend() && *it <= *first; ++it)
            ownTable = !isHeading(*it);
        if (ownTable)
            rows.append(band.heading);
    }
    return rows + body;
}

QList<int> SheetPaginator::bandRows(int band) const
{
    return band >= 0 && band < m_rowBands.size() ? m_rowBands[band].items : QList<int>();
}

int SheetPaginator::bandHeading(int band) const
{
    return band >= 0 && band < m_rowBands.size() ? m_rowBands[band].heading : 0;
}

QList<QList<int>> SheetPaginator::bandColumns(int band) const
{
    QList<QList<int>> across;
    if (band >= 0 && band < m_colBands.size())
        for (const Band& b : m_colBands[band])
            across.append(b.items);
    return across;
}

QList<int> SheetPaginator::pageColumns(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const Band& band = colBandOf(page);
    QList<int> cols;
    if (!band.items.isEmpty() && !m_titleCols.isEmpty() && m_titleCols.last() < band.items.first())
        cols = m_titleCols;
    cols += band.items;
    return cols;
}

void SheetPaginator::paintPage(int page, QPainter& p, const QRectF& target,
                               const HeaderFooterContext& context) const
{
    if (page < 1 || page > pageCount() || target.isEmpty())
        return;
    p.save();
    // Paper points to the target, keeping the page's aspect.
    const double fit = std::min(target.width() / m_paper.width(), target.height() / m_paper.height());
    const QSizeF shown = m_paper * fit;
    p.translate(target.left() + (target.width() - shown.width()) / 2,
                target.top() + (target.height() - shown.height()) / 2);
    p.scale(fit, fit);
    p.setClipRect(QRectF(QPointF(0, 0), m_paper), Qt::IntersectClip);
    p.fillRect(QRectF(QPointF(0, 0), m_paper), Qt::white);

    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    // Fonts are sized in points of the device; the painter already maps
    // points to the device, so their sizes are taken back by its dpi.
    const double fontScale = 72.0 / (dpi > 0 ? dpi : 96.0);

    // Header and footer.
    HeaderFooterContext ctx = context;
    ctx.page = page;
    ctx.pageCount = pageCount();
    if (ctx.sheetName.isEmpty())
        ctx.sheetName = m_sheet.name();
    QFont hf(QStringLiteral("Liberation Sans"));
    hf.setPointSizeF(10 * fontScale);
    p.setFont(hf);
    p.setPen(Qt::black);
    const QFontMetricsF fm = p.device() ? QFontMetricsF(hf, p.device()) : QFontMetricsF(hf);
    const double left = m_setup.margins.left() * kPointsPerInch;
    const double width =
        m_paper.width() - (m_setup.margins.left() + m_setup.margins.right()) * kPointsPerInch;
    auto band = [&](const QString& code, double top) {
        if (code.isEmpty())
            return;
        const HeaderFooterSections s = expandHeaderFooter(code, ctx);
        const QRectF r(left, top, width, fm.height() * 1.2);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, s.left);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, s.center);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, s.right);
    };
    band(m_setup.header, m_setup.headerMargin * kPointsPerInch);
    band(m_setup.footer, m_paper.height() - m_setup.footerMargin * kPointsPerInch - fm.height() * 1.2);

    // Body: the page's rows and columns at the scale.
    const QList<int> rows = pageRows(page), cols = pageColumns(page);
    if (!rows.isEmpty() && !cols.isEmpty()) {
        QHash<int, QRectF> colSpan, rowSpan; // positions in unscaled points from the body origin
        double x = 0, y = 0;
        const double headW = m_setup.headings ? 30 : 0, headH = m_setup.headings ? 14 : 0;
        x = headW;
        for (int c : cols) {
            const double w = units::columnPoints(m_sheet.columnWidth(c));
            colSpan.insert(c, QRectF(x, 0, w, 0));
            x += w;
        }
        y = headH;
        for (int r : rows) {
            const double h = m_sheet.rowHeight(r);
            rowSpan.insert(r, QRectF(0, y, 0, h));
            y += h;
        }
        double originX = m_body.left(), originY = m_body.top();
        if (m_setup.centerH)
            originX += std::max(0.0, (m_body.width() - x * m_scale) / 2);
        if (m_setup.centerV)
            originY += std::max(0.0, (m_body.height() - y * m_scale) / 2);
        p.translate(originX, originY);
        p.scale(m_scale, m_scale);
        p.setClipRect(QRectF(0, 0, x, y), Qt::IntersectClip);

        auto indexOf = [](const QList<int>& list, int v) { return list.indexOf(v); };
        CellNeighbourhood around;
        around.nextColumn = [&](int c) {
            const qsizetype i = indexOf(cols, c);
            return i >= 0 && i + 1 < cols.size() ? cols[i + 1] : 0;
        };
        around.previousColumn = [&](int c) {
            const qsizetype i = indexOf(cols, c);
            return i > 0 ? cols[i - 1] : 0;
        };
        around.nextRow = [&](int r) {
            const qsizetype i = indexOf(rows, r);
            return i >= 0 && i + 1 < rows.size() ? rows[i + 1] : 0;
        };
        around.previousRow = [&](int r) {
            const qsizetype i = indexOf(rows, r);
            return i > 0 ? rows[i - 1] : 0;
        };
        around.cellRect = [&](int r, int c) {
            const QRectF cs = colSpan.value(c), rs = rowSpan.value(r);
            return QRectF(cs.left(), rs.top(), cs.width(), rs.height());
        };
        SheetPaintOptions opts;
        opts.fontScale = fontScale;
        opts.padding = 2;
        opts.lineUnit = 0.6;
        opts.shrinkNumbers = true;
        opts.gridlines = m_setup.gridlines;
        opts.gridColor = QColor(0xB0, 0xB0, 0xB0);
        opts.background = QColor();
        for (int r : rows)
            for (int c : cols)
                paintSheetCell(p, m_sheet, r, c, around.cellRect(r, c), around, opts);

        if (m_setup.headings) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPointSizeF(8 * fontScale);
            p.setFont(f);
            p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.6));
            for (int c : cols) {
                const QRectF r(colSpan[c].left(), 0, colSpan[c].width(), headH);
                p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter, columnLetters(c));
            }
            for (int rr : rows) {
                const QRectF r(0, rowSpan[rr].top(), headW, rowSpan[rr].height());
                p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter, QString::number(rr));
            }
        }
    }
    p.restore();
}

} // namespace bv::sheet
