#pragma once
// Texts that live on one line (a cell of a grid, a name, a title, the
// footer): what another program's clipboard brings that a line cannot
// hold. A word processor pastes its manual line break as U+000B and its
// page break as U+000C; a spreadsheet, a cell's lines with CR LF. Such a
// break between words is read as the blank it stands for; the other
// control characters, which show nothing and which no file format of the
// plan's exports may hold as they are, go.
#include <QString>
#include <QValidator>

// The text with each line break (tab, CR LF, CR, LF, U+000B, U+000C,
// U+0085, U+2028, U+2029) made one blank and the other control characters
// (C0, DEL, C1) left out; nothing else changes.
QString TextoEmUmaLinha(const QString& texto);

// The check of a single-line text field: whatever comes in, typed or
// pasted, is kept as TextoEmUmaLinha makes it, so that the field shows what
// it will hold. Every text is accepted.
class ValidadorTextoLinha : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& pos) const override;
};
