// A formatted sheet in the grid, printed to PDF and exported to xlsx, for a
// person to look at (screenshots under Xvfb). Not a test.
//   sheetview_demo [--book file.bwb] [--sheet name] [--pdf out.pdf] [--xlsx out.xlsx] [--quit-after ms]
#include "MemoryWorkbook.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPrinter.h"
#include "platform/sheet/XlsxExport.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QPdfWriter>
#include <QTimer>

using namespace bv::sheet;
using bvtest::MemorySheet;
using bvtest::MemoryWorkbook;

namespace {

// Fills the in-memory workbook with three sheets; only the first gets styles, numbers and page
// setup, while the other two hold just one text cell each.
void build(MemoryWorkbook& book)
{
    MemorySheet& s = book.add(QStringLiteral("Projeção dos Resultados"));
    book.add(QStringLiteral("Impostos & Taxas")).text(1, 1, QStringLiteral("Impostos"));
    book.add(QStringLiteral("Fluxo de Caixa")).text(1, 1, QStringLiteral("Fluxo"));
    // Column 1 holds the labels, columns 2 to 13 the months and column 14 the totals; column 15 is
    // hidden below and column 16 stays empty.
    s.rows = 60;
    s.cols = 16;
    s.gridlines = true;
    s.widths.insert(1, 34);
    for (int c = 2; c <= 14; ++c)
        s.widths.insert(c, 12);
    s.heights.insert(1, 24);

    CellStyle title;
    title.fontSize = 14;
    title.bold = true;
    title.fontColor = QColor(0x1F, 0x3A, 0x68);
    title.vAlign = VerticalAlign::Center;
    CellStyle head;
    head.bold = true;
    head.fill = QColor(0x1F, 0x3A, 0x68);
    head.fontColor = Qt::white;
    head.hAlign = TextAlign::Center;
    head.bottom = BorderLine::Medium;
    CellStyle label;
    label.indent = 1;
    // Styles are copied by value, so group starts from label and overrides only what differs;
    // total and input below start from money in the same way.
    CellStyle group = label;
    group.bold = true;
    group.indent = 0;
    group.fill = QColor(0xE8, 0xEE, 0xF7);
    CellStyle money;
    money.numFmt = QStringLiteral("#,##0.00");
    CellStyle total = money;
    total.bold = true;
    total.top = BorderLine::Thin;
    total.bottom = BorderLine::Double;
    CellStyle input = money;
    input.fill = QColor(0xFF, 0xFF, 0xCC);
    input.locked = false;

    s.text(1, 1, QStringLiteral("Projeção dos Resultados — Ano I (valores em R$)"));
    s.styles.insert({1, 1}, title);
    const QStringList months = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    s.text(3, 1, QStringLiteral("Descrição"));
    s.styles.insert({3, 1}, head);
    // Month m lands in column m + 2, so Jan is column 2 and Dez is column 13, which leaves column
    // 14 for Total.
    for (int m = 0; m < 12; ++m) {
        s.text(3, m + 2, months[m]);
        s.styles.insert({3, m + 2}, head);
    }
    s.text(3, 14, QStringLiteral("Total"));
    s.styles.insert({3, 14}, head);

    struct Line {
        const char* name;
        double base;
        double growth;
        bool group;
    };
    const Line lines[] = {
        {"Receita bruta de vendas", 0, 0, true},
        {"Produto A", 18500, 0.03, false},
        {"Produto B", 9200.5, 0.02, false},
        {"Serviços de instalação", 4100, 0.01, false},
        {"(-) Deduções", 0, 0, true},
        {"Impostos sobre vendas", -2860.4, 0.025, false},
        {"Comissões", -1120, 0.02, false},
        {"Custos variáveis", 0, 0, true},
        {"Matéria-prima", -7300, 0.02, false},
        {"Embalagens e fretes", -950.75, 0.015, false},
        {"Custos fixos", 0, 0, true},
        {"Aluguel do galpão e condomínio (contrato de 36 meses)", -3500, 0, false},
        {"Salários e encargos", -8400, 0, false},
        {"Energia, água e telefone", -780.2, 0.01, false},
    };
    // Data rows start under the header in row 3, so the 14 lines fill rows 4 to 17.
    int r = 4;
    QList<int> valueRows;
    for (const Line& l : lines) {
        s.text(r, 1, QString::fromUtf8(l.name));
        s.styles.insert({r, 1}, l.group ? group : label);
        double sum = 0;
        for (int m = 0; m < 12; ++m) {
            // Group rows get only the fill style and hold no numbers, so they also stay out of
            // valueRows and out of the result row.
            if (l.group) {
                s.styles.insert({r, m + 2}, group);
                continue;
            }
            // Compound growth rounded to cents: for Produto A in March (m = 2), 18500 × 1.03² =
            // 19626.65. The sum adds these rounded values.
            const double v = std::round(l.base * std::pow(1 + l.growth, m) * 100) / 100;
            sum += v;
            CellData d{CellType::Number, v, {}, {}, {}, {}};
            s.put(r, m + 2, d);
            // The stored number stays negative so the totals add signed values; only the shown
            // text changes, e.g. -2860.4 is displayed in red as "(2.860,40)" with Brazilian
            // separators.
            if (v < 0) {
                s.cells[{r, m + 2}].display = QStringLiteral("(%1)").arg(
                    QLocale(QLocale::Portuguese, QLocale::Brazil).toString(-v, 'f', 2));
                s.cells[{r, m + 2}].displayColor = QColor(Qt::red);
            }
            s.styles.insert({r, m + 2}, m == 0 ? input : money);
        }
        if (!l.group) {
            s.number(r, 14, sum);
            s.styles.insert({r, 14}, total);
            valueRows.append(r);
        } else {
            s.styles.insert({r, 14}, group);
        }
        ++r;
    }
    // Leaves one blank row, so the result lands in row 19.
    ++r;
    s.text(r, 1, QStringLiteral("Resultado operacional"));
    s.styles.insert({r, 1}, group);
    // Adds each column over every value row, the total column 14 included, and reads the numbers
    // back from the sheet; costs are stored negative, so this gives revenue minus costs.
    for (int c = 2; c <= 14; ++c) {
        double sum = 0;
        for (int vr : valueRows)
            sum += s.cell(vr, c).number;
        s.number(r, c, sum);
        s.styles.insert({r, c}, total);
    }
    s.hiddenCols.insert(15);
    s.frozen = 3;
    s.setup.landscape = true;
    s.setup.fitWide = 1;
    s.setup.fitTall = 0;
    s.setup.gridlines = false;
    // Uses the usual spreadsheet footer codes: left shows the sheet name, centre shows "Página n
    // de N", right shows the date.
    s.setup.footer = QStringLiteral("&L&A&CPágina &P de &N&R&D");
    // Repeats header row 3 at the top of every printed page.
    s.setup.printTitleRows = QStringLiteral("3:3");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    MemoryWorkbook memory;
    Workbook engine;
    EngineWorkbookAccess engineAccess(engine);
    // Uses the built demo sheet unless --book is given, in which case the loaded engine workbook
    // is shown instead.
    WorkbookAccess* book = &memory;
    const qsizetype at = args.indexOf(QStringLiteral("--book"));
    // A position above 0 skips the program name, and the size check requires a value after the
    // flag; --sheet is read only together with --book.
    if (at > 0 && at + 1 < args.size()) {
        engine.load(args[at + 1]);
        book = &engineAccess;
        const qsizetype named = args.indexOf(QStringLiteral("--sheet"));
        if (named > 0 && named + 1 < args.size() && engine.findSheet(args[named + 1]) > 0)
            engine.SetSheet(engine.findSheet(args[named + 1]));
    } else {
        build(memory);
    }
    int quitAfter = -1;
    // Stops one short of the end so every flag has a value. The outputs are written in
    // command-line order before the window opens, so a repeated flag writes again and the last
    // --quit-after wins.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--pdf") {
            QPdfWriter pdf(args[i + 1]);
            pdf.setResolution(300);
            // Prints only the current sheet, at 300 dpi.
            printSheets(*book, {book->currentSheet()}, pdf);
        } else if (args[i] == "--xlsx") {
            exportXlsx(*book, args[i + 1]);
        } else if (args[i] == "--quit-after") {
            quitAfter = args[i + 1].toInt();
        }
    }
    GridView view;
    view.setWorkbook(book);
    view.setSheetTabsVisible(true);
    view.resize(1240, 720);
    view.setWindowTitle(QStringLiteral("Planilha"));
    view.show();
    // In the built sheet this is Produto A's January cell, which uses the unlocked input style.
    view.setActiveCell(5, 2);
    // A value of -1 keeps the window open. A value that isn't a number converts to 0 and quits as
    // soon as the event loop starts.
    if (quitAfter >= 0)
        QTimer::singleShot(quitAfter, &app, &QApplication::quit);
    return app.exec();
}
