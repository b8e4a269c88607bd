#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace bv::spell {

// A hunspell dictionary with a user dictionary beside it. The user dictionary
// is a UTF-8 word list, one word a line, kept in the user's data folder; words
// added to it are written at once and known to every later check.
class SpellChecker {
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // Opens the main dictionary (the .aff and .dic of one base path, such as
    // "/usr/share/hunspell/pt_BR") and the user word list (created on the
    // first addition when absent). False when the main dictionary is missing.
    bool open(const QString& mainDictionaryBase, const QString& userDictionaryPath);
    bool isOpen() const;

    // The pt_BR dictionary of the system and the user's word list.
    static QString defaultMainDictionary();
    static QString defaultUserDictionary();

    bool check(const QString& word) const;
    QStringList suggestions(const QString& word) const;
    // Adds the word to the user dictionary file and to this checker.
    bool addToUserDictionary(const QString& word);
    // Words ignored until the checker is closed.
    void ignoreAll(const QString& word);
    QString userDictionaryPath() const { return userPath_; }

private:
    bool encodable(const QString& word) const;
    std::string encode(const QString& word) const;
    QString decode(const std::string& s) const;

    std::unique_ptr<Hunspell> hs_;
    bool utf8_ = true;
    QString userPath_;
    QSet<QString> userWords_;
    QSet<QString> ignored_;
};

} // namespace bv::spell
