#pragma once
// A text editor whose copy, cut, paste and drag and drop go through the
// rich-text clipboard (Clipboard.h): pictures travel with the text, and RTF
// and HTML from other programs paste with their formatting.
#include <QTextEdit>

namespace bv::richtext {

class RichTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget* parent = nullptr);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace bv::richtext
