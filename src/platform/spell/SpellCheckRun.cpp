/*
 * Walks a range of a text target word by word, asking the checker about each word and handing
 * unknown ones to the onMisspelled handler, whose answer (set through ignoreOnce, replaceOnce and
 * the others) run() applies before going on. DocumentTarget presents a QTextDocument as one string
 * whose indices are document positions, so a range found in that string can be replaced in the
 * document directly. Replacements keep pos_ and end_ in step with the changed text, and a
 * replace-all pair is stored so later occurrences in the same run are replaced without asking.
 */
#include "platform/spell/SpellCheckRun.h"

#include "platform/spell/SpellChecker.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace bv::spell {

QString DocumentTarget::text() const
{
    if (!doc_)
        return QString();
    // characterCount includes the final paragraph separator, which is dropped here; separators
    // between blocks stay as spaces, so "ab" and "cd" in two blocks give "ab cd", with "cd" at
    // document position 3.
    const int n = std::max(0, doc_->characterCount() - 1);
    QString s(n, QChar(' '));
    // Block by block at their positions: indices equal document positions.
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QString t = b.text();
        const int p = b.position();
        for (int i = 0; i < t.size() && p + i < n; ++i)
            s[p + i] = t[i];
    }
    return s;
}

void DocumentTarget::replace(int position, int length, const QString& with)
{
    if (!doc_)
        return;
    QTextCursor c(doc_);
    c.setPosition(position);
    c.setPosition(position + length, QTextCursor::KeepAnchor);
    // A cursor's char format is that of the character before it, so one placed after position
    // gives the format of the word's first character, not of the text before the word.
    QTextCursor first(doc_);
    first.setPosition(position + 1);
    const QTextCharFormat f = first.charFormat();
    c.insertText(with, f);
}

SpellCheckRun::SpellCheckRun(SpellChecker& checker, TextTarget& target, int start, int length)
    : checker_(checker), target_(target)
{
    const int n = int(target.text().size());
    // A negative length means to the end of the text; with a text of 10, start 4 and length 20,
    // pos_ is 4 and end_ is 10.
    pos_ = std::clamp(start, 0, n);
    end_ = length < 0 ? n : std::clamp(start + length, pos_, n);
}

namespace {

bool isWordChar(QChar c)
{
    // Non-spacing marks count so that combining accents stay inside their word.
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

} // namespace

bool SpellCheckRun::nextWord(const QString& t, int& from, int end, int& ws, int& we) const
{
    int i = from;
    while (i < end) {
        while (i < end && !isWordChar(t[i]))
            ++i;
        if (i >= end)
            break;
        int j = i;
        // Inner hyphens and apostrophes belong to the word ("guarda-chuva").
        while (j < end && (isWordChar(t[j]) || ((t[j] == QLatin1Char('-') || t[j] == QLatin1Char('\'') ||
                                                 t[j] == QChar(0x2019)) &&
                                                j + 1 < end && isWordChar(t[j + 1]) && j > i)))
            ++j;
        // The caller resumes after this word whether or not it is returned.
        from = j;
        bool hasDigit = false;
        for (int k = i; k < j; ++k)
            hasDigit = hasDigit || t[k].isDigit();
        // Words holding any digit, such as "12O" or "2a", are skipped and the search goes on after
        // them.
        if (!hasDigit) {
            ws = i;
            we = j;
            return true;
        }
        i = j;
    }
    from = end;
    return false;
}

void SpellCheckRun::run()
{
    // The text is read again only after the run changed it.
    QString t = target_.text();
    // Replacing a 3-character word with 5 characters moves end_ 2 further; checking resumes after
    // the replacement, so it is never checked itself.
    auto replaceWord = [&](int ws, int we, const QString& with) {
        target_.replace(ws, we - ws, with);
        end_ += int(with.size()) - (we - ws);
        pos_ = ws + int(with.size());
        t = target_.text();
    };
    while (pos_ < end_) {
        // Cuts end_ to the text's length in case the target's text became shorter.
        end_ = std::min(end_, int(t.size()));
        int ws = 0, we = 0;
        int from = pos_;
        if (!nextWord(t, from, end_, ws, we))
            break;
        pos_ = from;
        const QString w = t.mid(ws, we - ws);
        // A stored replace-all is applied without calling the checker or the handler.
        if (auto r = replaceAll_.find(w); r != replaceAll_.end()) {
            replaceWord(ws, we, *r);
            continue;
        }
        if (checker_.check(w))
            continue;
        // Per-word state is reset before the handler so that suggestions are fetched anew and an
        // answer given for an earlier word does not carry over; no answer leaves None, handled as
        // ignore once.
        ++found_;
        word_ = w;
        wordStart_ = ws;
        suggested_ = false;
        action_ = Action::None;
        jumpTo_ = -1;
        if (onMisspelled)
            onMisspelled(*this);
        switch (action_) {
        case Action::IgnoreAll:
            checker_.ignoreAll(w);
            break;
        case Action::Add:
            checker_.addToUserDictionary(w);
            break;
        case Action::ReplaceAll:
            replaceAll_.insert(w, replacement_);
            [[fallthrough]];
        case Action::Replace:
            replaceWord(ws, we, replacement_);
            break;
        default:
            break;
        }
        // A setPosition jump overrides the position after a replacement; a jump at or past the
        // text's length ends the run.
        if (jumpTo_ >= 0) {
            pos_ = jumpTo_;
            if (pos_ >= int(t.size()))
                break;
        }
    }
    // While onEnd runs, misspelledWord is empty and wordStart is -1.
    word_.clear();
    wordStart_ = -1;
    if (onEnd)
        onEnd(*this);
}

QStringList SpellCheckRun::suggestions() const
{
    // Suggestions are asked for once per misspelt word and cached in mutable members.
    if (!suggested_) {
        suggestions_ = checker_.suggestions(word_);
        suggested_ = true;
    }
    return suggestions_;
}

QString SpellCheckRun::suggestion(int n) const
{
    const QStringList s = suggestions();
    return n >= 0 && n < s.size() ? s[n] : QString();
}

void SpellCheckRun::ignoreOnce()
{
    action_ = Action::IgnoreOnce;
}

void SpellCheckRun::ignoreAll()
{
    action_ = Action::IgnoreAll;
}

void SpellCheckRun::replaceOnce(const QString& with)
{
    // An empty replacement is ignored, leaving any earlier answer in place.
    if (with.isEmpty())
        return;
    action_ = Action::Replace;
    replacement_ = with;
}

void SpellCheckRun::replaceAll(const QString& with)
{
    if (with.isEmpty())
        return;
    action_ = Action::ReplaceAll;
    replacement_ = with;
}

void SpellCheckRun::addToUserDictionary()
{
    action_ = Action::Add;
}

void SpellCheckRun::setPosition(int position)
{
    jumpTo_ = std::max(0, position);
}

} // namespace bv::spell
