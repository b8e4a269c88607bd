#pragma once

#include <QPointer>
#include <QWidget>

class QTextEdit;

namespace bv::richtext {

// A horizontal ruler bound to a QTextEdit whose document carries a page
// setup: a centimetre scale counted from the left margin, the page and its
// margins, and a marker at the left indent of the paragraph at the input
// position. It follows the editor's horizontal scrolling. The ruler is meant
// to sit directly above the editor, with the same left edge.
class TextRuler : public QWidget {
    Q_OBJECT
public:
    explicit TextRuler(QTextEdit* editor, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Ruler x coordinates of the page's left edge, of the left and right
    // margins and of the current paragraph's left indent.
    int pageLeftX() const;
    int marginLeftX() const;
    int marginRightX() const;
    int indentX() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Ruler x of a page position in twips from the page's left edge.
    int xOfTwips(double twips) const;

    QPointer<QTextEdit> editor_;
};

} // namespace bv::richtext
