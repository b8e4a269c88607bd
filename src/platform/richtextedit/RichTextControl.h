#pragma once

#include "platform/richtext/PageSetup.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextTable>
#include <functional>
#include <memory>
#include <utility>

class QPaintDevice;
class QPainter;
class QTextDocument;
class QTextEdit;
class QTextTable;

namespace bv::richtext {

// Kinds of tab stops.
enum class TabKind { Left = 1, Right = 2, Center = 3, Decimal = 4 };

struct TabStop {
    int position = 0; // twips from the left of the text
    TabKind kind = TabKind::Left;
    bool operator==(const TabStop&) const = default;
};

// Text formats of the transfer operations.
enum TextFormat { FormatPlainText = 1, FormatNative = 3, FormatRtf = 5 };

// Answers of a character attribute over a selection.
enum Tristate { Off = 0, On = 1, Mixed = 2 };

// Cell attributes of tables.
enum CellAttribute {
    CellWidth = 1,
    CellBackground = 4,
    CellBorderLeft = 5,
    CellBorderTop = 6,
    CellBorderRight = 7,
    CellBorderBottom = 8,
    CellPaddingLeft = 9,
    CellPaddingTop = 10,
    CellPaddingRight = 11,
    CellPaddingBottom = 12,
    CellVerticalAlign = 13,
};

// Paragraph frame lines.
enum FrameLine { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8 };

inline constexpr int kMixedIndent = -32768;
inline constexpr int kMaxTabStops = 14;

// The operations that the editing panes and the print layout perform on a
// rich-text document: selection, transfer as RTF or text, character and
// paragraph formats, tables addressed by id, pictures and the page model.
// Positions and lengths count characters of the document; lengths are twips.
// It works either on a document of its own or on a QTextEdit's document and
// cursor. Over a QTextEdit, the selection queries must not run from inside
// the editor's own change signals while it replaces its whole content
// (setPlainText, clear): its cursor is invalid then. Defer them to the event
// loop, as the text pane does.
class RichTextControl {
public:
    RichTextControl();
    explicit RichTextControl(QTextEdit* editor);
    ~RichTextControl();
    RichTextControl(const RichTextControl&) = delete;
    RichTextControl& operator=(const RichTextControl&) = delete;

    QTextDocument& document() const;
    QTextCursor cursor() const;
    void setCursor(const QTextCursor& c);

    // Content.
    QString text() const;
    void setText(const QString& text);
    int textLength() const;
    int selStart() const;
    int selLength() const;
    void setSelStart(int start);   // empties the selection
    void setSelLength(int length); // -1 selects to the end
    QString selText() const;
    void setSelText(const QString& text);
    QByteArray selectionRtf() const; // the selection, or the whole text when nothing is selected
    void insertRtf(const QByteArray& rtf);
    QByteArray documentRtf() const;
    void loadRtf(const QByteArray& rtf);
    bool saveRtfFile(const QString& path) const;
    bool loadRtfFile(const QString& path);

    // Transfer in a text format (plain text, or RTF for the native and RTF
    // formats). With selectionOnly the selection is read (the whole text when
    // nothing is selected) or the text goes in at the selection; else the
    // whole contents are read or replaced. Loading an empty text with
    // selectionOnly leaves the contents as they are.
    QByteArray contents(int format, bool selectionOnly) const;
    void load(const QByteArray& text, int format, bool selectionOnly);

    // Character format of the selection (or of the input position).
    QString fontName() const;              // empty when mixed
    void setFontName(const QString& name); // an empty name changes nothing
    double fontSize() const;               // points; 0 when mixed
    void setFontSize(double points);
    Tristate bold() const;
    void setBold(bool on);
    Tristate italic() const;
    void setItalic(bool on);
    Tristate underline() const;
    void setUnderline(bool on);
    Tristate strikethrough() const;
    void setStrikethrough(bool on);
    QColor textColor() const; // invalid when mixed or automatic
    void setTextColor(const QColor& color);

    // Paragraph format of the selected paragraphs.
    int alignment() const; // 0 left, 1 right, 2 centre, 3 justify; -1 mixed
    void setAlignment(int code);
    int leftIndent() const; // twips; kMixedIndent when mixed
    void setLeftIndent(int twips);
    int lineSpacing() const;          // per cent; 100 when single
    void setLineSpacing(int percent); // values up to 100 give single spacing
    QList<TabStop> tabStops() const;
    void setTabStops(const QList<TabStop>& tabs); // at most kMaxTabStops are kept
    int frameStyle() const;                       // FrameLine bits
    void setFrameStyle(int lines, int widthTwips = 15);

    // Page model, in twips.
    PageSetup pageSetup() const;
    void setPageSetup(const PageSetup& setup);
    int pageWidth() const;
    void setPageWidth(int twips);
    int pageHeight() const;
    void setPageHeight(int twips);
    int pageMarginL() const;
    void setPageMarginL(int twips);
    int pageMarginR() const;
    void setPageMarginR(int twips);
    int pageMarginT() const;
    void setPageMarginT(int twips);
    int pageMarginB() const;
    void setPageMarginB(int twips);
    // The zoom the view shows the text at, in per cent (10 to 400); the text
    // and its pages keep their sizes.
    int zoom() const;
    void setZoom(int percent);
    // Pages of the text laid out on the device it is printed on (an empty
    // text is one page), and page n (from 1) painted with a painter active
    // on that device, whose origin is the paper's top left corner. Each call
    // lays the text out again: to print many pages use one PageLayout.
    int pageCount(QPaintDevice* device) const;
    void printPage(int page, QPainter& painter, QPaintDevice* device) const;

    // Tables, addressed by ids that stay valid while the table exists.
    // Rows and columns count from 1.
    int insertTable(int rows, int columns);
    int tableAtInputPos() const; // 0 outside tables
    int tableRowAtInputPos() const;
    int tableColAtInputPos() const;
    int tableColumns(int id) const;
    int tableRows(int id) const;
    bool insertRows(int id, int beforeRow, int count = 1);
    bool removeRows(int id, int row, int count = 1);
    bool insertColumns(int id, int beforeColumn, int count = 1);
    bool removeColumns(int id, int column, int count = 1);
    // The same at the cell of the input position (false outside tables).
    bool insertRowAtInputPos(bool below = false);
    bool removeRowAtInputPos();
    bool insertColumnAtInputPos(bool right = false);
    bool removeColumnAtInputPos();
    // Row 0 reads the first row and sets every row of the column. Colours are
    // 0xRRGGBB, -1 meaning none.
    int tableCellAttribute(int id, int row, int column, int attribute) const;
    bool setTableCellAttribute(int id, int row, int column, int attribute, int value);
    bool setTableCellText(int id, int row, int column, const QString& text);
    int tableCellStart(int id, int row, int column) const; // -1 when there is no such cell
    QTextTable* table(int id) const;

    // Inserts the picture file as a character at the input position, at its
    // natural size. False when the file is not a picture.
    bool insertPicture(const QString& path);

private:
    void apply(const QTextCursor& c);
    Tristate charTristate(bool (*test)(const QTextCharFormat&)) const;
    void mergeChar(const QTextCharFormat& f);
    void mergeBlock(const std::function<void(QTextBlockFormat&)>& change);
    int idOf(QTextTable* t) const;

    std::unique_ptr<QTextDocument> own_;
    QPointer<QTextEdit> editor_;
    QTextDocument* doc_ = nullptr;
    QTextCursor cursor_;
    int zoom_ = 100;
    mutable QList<std::pair<int, QPointer<QTextTable>>> tables_;
    mutable int nextTableId_ = 0;
};

} // namespace bv::richtext
