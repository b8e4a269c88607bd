#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QTextDocument;

namespace bv::spell {

class SpellChecker;

// The text a check walks: read as a whole, changed by replacing a range.
class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual QString text() const = 0;
    virtual void replace(int position, int length, const QString& with) = 0;
};

// A plain string.
class StringTarget : public TextTarget {
public:
    explicit StringTarget(QString s) : s_(std::move(s)) {}
    QString text() const override { return s_; }
    void replace(int position, int length, const QString& with) override
    {
        s_.replace(position, length, with);
    }

private:
    QString s_;
};

// A rich-text document; positions are document positions and a replacement
// takes the format of the word it replaces.
class DocumentTarget : public TextTarget {
public:
    explicit DocumentTarget(QTextDocument* doc) : doc_(doc) {}
    QString text() const override;
    void replace(int position, int length, const QString& with) override;

private:
    QPointer<QTextDocument> doc_;
};

// One spell-check run over a range of a text, word by word. For each word
// that neither dictionary knows, the misspelt-word handler is called; it
// answers with one of the actions (none means ignore once). The end handler
// is called once when the range is walked or the run is ended.
class SpellCheckRun {
public:
    SpellCheckRun(SpellChecker& checker, TextTarget& target, int start = 0, int length = -1);

    std::function<void(SpellCheckRun&)> onMisspelled;
    std::function<void(SpellCheckRun&)> onEnd;

    void run();

    // The current misspelt word and its suggestions.
    QString misspelledWord() const { return word_; }
    int wordStart() const { return wordStart_; }
    QStringList suggestions() const;
    int suggestionCount() const { return int(suggestions().size()); }
    QString suggestion(int n) const;
    QString text() const { return target_.text(); }

    // Answers to the current word.
    void ignoreOnce();
    void ignoreAll();
    void replaceOnce(const QString& with);
    void replaceAll(const QString& with);
    void addToUserDictionary();
    // Goes on checking from this position; the text length ends the run.
    void setPosition(int position);

    int misspelledCount() const { return found_; }

private:
    enum class Action { None, IgnoreOnce, IgnoreAll, Replace, ReplaceAll, Add };
    bool nextWord(const QString& text, int& from, int end, int& ws, int& we) const;

    SpellChecker& checker_;
    TextTarget& target_;
    int pos_ = 0;
    int end_ = 0;
    QString word_;
    int wordStart_ = -1;
    mutable QStringList suggestions_;
    mutable bool suggested_ = false;
    Action action_ = Action::None;
    QString replacement_;
    QHash<QString, QString> replaceAll_;
    int jumpTo_ = -1;
    int found_ = 0;
};

} // namespace bv::spell
