/*
 * Wraps a hunspell instance with two word sets beside it: words from the user's file, also added
 * to hunspell, and words ignored for the checker's life. Until open succeeds, check accepts every
 * word and suggestions is empty. Words cross to hunspell in the dictionary's own encoding, UTF-8
 * or Latin-1, and a word Latin-1 cannot hold is reported misspelt without asking hunspell.
 */
#include "platform/spell/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTextStream>
#include <hunspell/hunspell.hxx>

namespace bv::spell {

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

QString SpellChecker::defaultMainDictionary()
{
    return QStringLiteral("/usr/share/hunspell/pt_BR");
}

QString SpellChecker::defaultUserDictionary()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/dicionario-usuario.txt");
}

bool SpellChecker::open(const QString& base, const QString& userPath)
{
    // State is reset first so that a failed open leaves a closed checker with no words of an
    // earlier one; userPath_ is set even on failure, so additions can still be written.
    hs_.reset();
    userWords_.clear();
    ignored_.clear();
    userPath_ = userPath;
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
        return false;
    hs_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // The dictionary says its own encoding (pt_BR is UTF-8; older ones are
    // ISO 8859-1); words are given to hunspell in it.
    const QString enc = QString::fromStdString(hs_->get_dict_encoding()).toUpper();
    // Any other encoding name is handled as Latin-1 by encode and decode.
    utf8_ = enc.contains(QStringLiteral("UTF-8")) || enc.contains(QStringLiteral("UTF8"));
    // A missing user file is no error: the user word list just stays empty.
    QFile f(userPath);
    if (f.open(QIODevice::ReadOnly)) {
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString w = in.readLine().trimmed();
            if (w.isEmpty())
                continue;
            userWords_.insert(w);
            // A word outside Latin-1 stays in userWords_, so check still accepts it, but is not
            // given to hunspell.
            if (encodable(w))
                hs_->add(encode(w));
        }
    }
    return true;
}

bool SpellChecker::isOpen() const
{
    return hs_ != nullptr;
}

bool SpellChecker::encodable(const QString& word) const
{
    if (utf8_)
        return true;
    // Latin-1 holds code units up to 0xFF: "ç" (0xE7) passes, "€" (0x20AC) does not.
    for (const QChar c : word)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

std::string SpellChecker::encode(const QString& word) const
{
    const QByteArray b = utf8_ ? word.toUtf8() : word.toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

QString SpellChecker::decode(const std::string& s) const
{
    return utf8_ ? QString::fromStdString(s) : QString::fromLatin1(s.data(), qsizetype(s.size()));
}

bool SpellChecker::check(const QString& word) const
{
    // Ignored and user words are accepted before the dictionary is consulted, matching case
    // exactly.
    if (word.isEmpty() || ignored_.contains(word) || userWords_.contains(word))
        return true;
    if (!hs_)
        return true; // without a dictionary nothing is reported
    if (!encodable(word))
        return false;
    return hs_->spell(encode(word));
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    QStringList out;
    if (!hs_ || !encodable(word))
        return out;
    for (const std::string& s : hs_->suggest(encode(word)))
        out << decode(s);
    return out;
}

bool SpellChecker::addToUserDictionary(const QString& raw)
{
    const QString word = raw.trimmed();
    // A newline would break the one-word-a-line file.
    if (word.isEmpty() || word.contains(QLatin1Char('\n')))
        return false;
    // Only a new word is appended, so repeats add no duplicate lines; a failed write returns false
    // without adding the word to the set.
    if (!userWords_.contains(word)) {
        QDir().mkpath(QFileInfo(userPath_).absolutePath());
        QFile f(userPath_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray line = word.toUtf8() + '\n';
        if (f.write(line) != line.size())
            return false;
        userWords_.insert(word);
    }
    // With no dictionary open the word is still saved and known through userWords_.
    if (hs_ && encodable(word))
        hs_->add(encode(word));
    return true;
}

void SpellChecker::ignoreAll(const QString& word)
{
    if (!word.isEmpty())
        ignored_.insert(word);
}

} // namespace bv::spell
