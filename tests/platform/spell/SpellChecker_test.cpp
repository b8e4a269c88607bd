/*
 * Tests a spell checker that combines a main dictionary with a per-user word file, driven through
 * SpellCheckRun. A run walks a text target and calls onMisspelled for each unknown word and onEnd
 * when it finishes. Inside onMisspelled the caller answers the report by ignoring the word,
 * replacing it, adding it to the user dictionary or moving the position. Targets are either a
 * plain StringTarget or a DocumentTarget over a QTextDocument. The last test covers a checker
 * whose open failed.
 */
#include "platform/spell/SpellCheckRun.h"
#include "platform/spell/SpellChecker.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace bv::spell;

namespace {

class Spell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory starts empty, so each test begins with no user words, and the
        // "dados" folder doesn't exist yet.
        userPath = dir.filePath(QStringLiteral("dados/dicionario-usuario.txt"));
        ASSERT_TRUE(checker.open(SpellChecker::defaultMainDictionary(), userPath));
    }

    // Runs a check answering each misspelt word with the given action and
    // answers the words reported.
    QStringList runCheck(TextTarget& target, const std::function<void(SpellCheckRun&)>& answer = {},
                         int start = 0, int length = -1, bool* ended = nullptr)
    {
        QStringList words;
        SpellCheckRun run(checker, target, start, length);
        // Captures words, answer and ended by reference; they are used only while run() executes,
        // before this function returns.
        run.onMisspelled = [&](SpellCheckRun& r) {
            words << r.misspelledWord();
            if (answer)
                answer(r);
        };
        run.onEnd = [&](SpellCheckRun&) {
            if (ended)
                *ended = true;
        };
        run.run();
        return words;
    }

    // Declared first, so the directory outlives the checker that writes into it.
    QTemporaryDir dir;
    QString userPath;
    SpellChecker checker;
};

} // namespace

TEST_F(Spell, OneMisspeltWordWithSuggestions)
{
    StringTarget t(QStringLiteral("Eu escrevi uma palavra erradda."));
    QStringList suggestions;
    bool ended = false;
    const QStringList words = runCheck(
        t, [&](SpellCheckRun& r) { suggestions = r.suggestions(); }, 0, -1, &ended);
    EXPECT_EQ(words, QStringList{QStringLiteral("erradda")});
    EXPECT_TRUE(suggestions.contains(QStringLiteral("errada"))) << suggestions.join(',').toStdString();
    EXPECT_TRUE(ended);
}

TEST_F(Spell, AccentedWordsAreKnown)
{
    StringTarget t(
        QStringLiteral("A ação do coração está pronta, o pão é ótimo e não há exceção. Guarda-chuva."));
    EXPECT_EQ(runCheck(t), QStringList());
}

TEST_F(Spell, AddedWordIsSilentAndSurvivesRestart)
{
    StringTarget t(QStringLiteral("Eu escrevi uma palavra erradda."));
    // The first run adds the word, and the second run on the same checker reports nothing. A new
    // checker on the same user file must then know the word as well.
    runCheck(t, [](SpellCheckRun& r) { r.addToUserDictionary(); });
    EXPECT_TRUE(runCheck(t).isEmpty());

    SpellChecker restarted;
    ASSERT_TRUE(restarted.open(SpellChecker::defaultMainDictionary(), userPath));
    EXPECT_TRUE(restarted.check(QStringLiteral("erradda")));
    QFile f(userPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The exact bytes pin the file format: one word per line, ending in a newline.
    EXPECT_EQ(f.readAll(), QByteArray("erradda\n"));
}

TEST_F(Spell, UserWordWithAccentsIsStoredAsUtf8)
{
    ASSERT_TRUE(checker.addToUserDictionary(QStringLiteral("Bravênto")));
    SpellChecker restarted;
    ASSERT_TRUE(restarted.open(SpellChecker::defaultMainDictionary(), userPath));
    EXPECT_TRUE(restarted.check(QStringLiteral("Bravênto")));
    QFile f(userPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Bravênto\n"));
}

TEST_F(Spell, Answers)
{
    // Five misspellings: xpto three times and zzqw twice. "ignore all" and "replace all" act on
    // the first xpto, so only 1 + 2 reports remain. Moving the position to the end leaves only the
    // first report, yet onEnd still fires.
    const QString text = QStringLiteral("xpto bom xpto zzqw xpto zzqw");
    struct Case {
        const char* name;
        std::function<void(SpellCheckRun&)> answer;
        QString expectedText;
        int expectedReports;
    } cases[] = {
        {"ignore once", [](SpellCheckRun& r) { r.ignoreOnce(); }, text, 5},
        {"no answer", {}, text, 5},
        {"ignore all",
         [](SpellCheckRun& r) {
             if (r.misspelledWord() == QStringLiteral("xpto"))
                 r.ignoreAll();
         },
         text, 3},
        {"replace once",
         [](SpellCheckRun& r) {
             if (r.wordStart() == 0)
                 r.replaceOnce(QStringLiteral("casa"));
         },
         QStringLiteral("casa bom xpto zzqw xpto zzqw"), 5},
        {"replace all",
         [](SpellCheckRun& r) {
             if (r.misspelledWord() == QStringLiteral("xpto"))
                 r.replaceAll(QStringLiteral("casas"));
         },
         QStringLiteral("casas bom casas zzqw casas zzqw"), 3},
        {"empty replacement does nothing", [](SpellCheckRun& r) { r.replaceOnce(QString()); }, text, 5},
        {"cancel ends the run", [](SpellCheckRun& r) { r.setPosition(int(r.text().size())); }, text, 1},
    };
    for (const Case& c : cases) {
        // Uses a new checker for each case so that no answer from one case carries into the next.
        SpellChecker fresh;
        ASSERT_TRUE(fresh.open(SpellChecker::defaultMainDictionary(), userPath));
        StringTarget t(text);
        int reports = 0;
        bool ended = false;
        SpellCheckRun run(fresh, t);
        run.onMisspelled = [&](SpellCheckRun& r) {
            ++reports;
            if (c.answer)
                c.answer(r);
        };
        run.onEnd = [&](SpellCheckRun&) { ended = true; };
        run.run();
        EXPECT_EQ(t.text(), c.expectedText) << c.name;
        EXPECT_EQ(reports, c.expectedReports) << c.name;
        EXPECT_TRUE(ended) << c.name;
    }
}

TEST_F(Spell, RangeIsChecked)
{
    StringTarget t(QStringLiteral("xpto bom zzqw casa"));
    // Start 5 with length 9 covers "bom zzqw ", so the xpto before it is skipped; length 3 covers
    // only "bom".
    EXPECT_EQ(runCheck(t, {}, 5, 9), QStringList{QStringLiteral("zzqw")});
    EXPECT_TRUE(runCheck(t, {}, 5, 3).isEmpty());
}

TEST_F(Spell, NumbersAreNotWords)
{
    StringTarget t(QStringLiteral("Em 2031 o faturamento de R$ 1.234,50 cresce 12%."));
    EXPECT_TRUE(runCheck(t).isEmpty());
}

TEST_F(Spell, DocumentReplacementKeepsFormat)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // Builds "um " in plain text, then "erradda" in bold, then a second block holding a plain
    // "erradda".
    c.insertText(QStringLiteral("um "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("erradda"), bold);
    c.insertBlock();
    c.insertText(QStringLiteral("erradda"), QTextCharFormat());
    DocumentTarget target(&doc);
    runCheck(target, [](SpellCheckRun& r) { r.replaceAll(QStringLiteral("errada")); });
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("um errada\nerrada"));
    QTextCursor at(&doc);
    // Position 5 falls inside the replaced first word (positions 3 to 8), so it must still be
    // bold.
    at.setPosition(5);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
}

TEST(SpellNoDictionary, MissingDictionaryFailsToOpenAndReportsNothing)
{
    QTemporaryDir dir;
    SpellChecker checker;
    EXPECT_FALSE(checker.open(dir.filePath(QStringLiteral("nada")), dir.filePath(QStringLiteral("u.txt"))));
    // After a failed open every word counts as correct and no suggestions come back, so a run
    // would report nothing.
    EXPECT_TRUE(checker.check(QStringLiteral("qualquer")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("qualquer")).isEmpty());
}
