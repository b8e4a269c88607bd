/*
 * Tests a month-and-year picker made of a month combo, a year line edit and a year spin box, all
 * kept in step with one date whose day is always the first of the month. Each test writes through
 * setData or through one of the parts, then reads Data, the texts shown and how often DataAlterada
 * fired.
 */
#include "panes/AnoMesControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

TEST(AnoMesControl, StartsAtTheCurrentMonth)
{
    AnoMesControl c;
    const QDate hoje = QDate::currentDate();
    // The day is dropped: on any day of a month, Data gives the first of that month.
    EXPECT_EQ(c.Data(), QDate(hoje.year(), hoje.month(), 1));
    // The combo index is zero-based, so March shows as index 2.
    EXPECT_EQ(c.cmbMes()->currentIndex(), hoje.month() - 1);
    EXPECT_EQ(c.txtAno()->text(), QString::number(hoje.year()));
    ASSERT_EQ(c.cmbMes()->count(), 12);
    EXPECT_EQ(c.cmbMes()->itemText(0), QStringLiteral("Janeiro"));
    EXPECT_EQ(c.cmbMes()->itemText(2), QStringLiteral("Março"));
}

TEST(AnoMesControl, WritingADateShowsItsMonthAndReadsTheFirstDay)
{
    AnoMesControl c;
    c.setData(QDate(2020, 7, 9));
    // The spy is made after the first write, so only the second write's signals are counted; GE
    // leaves open how many times one write emits.
    QSignalSpy alterada(&c, &AnoMesControl::DataAlterada);
    c.setData(QDate(2031, 3, 15));
    EXPECT_EQ(c.cmbMes()->currentIndex(), 2);
    EXPECT_EQ(c.txtAno()->text(), QStringLiteral("2031"));
    EXPECT_EQ(c.UpDown()->value(), 2031);
    // The day 15 is not kept: 2031-03-15 reads back as 2031-03-01.
    EXPECT_EQ(c.Data(), QDate(2031, 3, 1));
    EXPECT_GE(alterada.count(), 1);
}

TEST(AnoMesControl, UserChangesKeepTheFirstDay)
{
    AnoMesControl c;
    c.setData(QDate(2031, 3, 15));
    QSignalSpy alterada(&c, &AnoMesControl::DataAlterada);
    // Index 10 is November; the year and the first day stay as they were.
    c.cmbMes()->setCurrentIndex(10);
    EXPECT_EQ(c.Data(), QDate(2031, 11, 1));
    c.UpDown()->setValue(2040);
    EXPECT_EQ(c.Data(), QDate(2040, 11, 1));
    EXPECT_EQ(c.txtAno()->text(), QStringLiteral("2040"));
    // Each user change emits exactly once: the combo, then the spin box, gives two.
    EXPECT_EQ(alterada.count(), 2);
}

TEST(AnoMesControl, YearKeysStopAtTheBounds)
{
    struct Caso {
        int ano;
        Qt::Key tecla;
        int esperado;
    };
    // 1900 and 2099 are the bounds: a key past them leaves the year as it was, and inside them Up
    // and Down step by one.
    const Caso casos[] = {{2099, Qt::Key_Up, 2099},
                          {1900, Qt::Key_Down, 1900},
                          {2031, Qt::Key_Up, 2032},
                          {2031, Qt::Key_Down, 2030}};
    for (const Caso& k : casos) {
        AnoMesControl c;
        c.setData(QDate(k.ano, 5, 1));
        // The key goes to the line edit, yet the spin box value and Data follow it.
        QTest::keyClick(c.txtAno(), k.tecla);
        EXPECT_EQ(c.UpDown()->value(), k.esperado) << k.ano;
        EXPECT_EQ(c.txtAno()->text(), QString::number(k.esperado)) << k.ano;
        EXPECT_EQ(c.Data(), QDate(k.esperado, 5, 1)) << k.ano;
    }
}

// The year box takes a year typed whole; letters never reach it, and a year
// left half typed or out of range gives way to the year shown.
TEST(AnoMesControl, TypingAYearPicksIt)
{
    AnoMesControl c;
    c.setData(QDate(2031, 3, 1));
    c.show();
    c.activateWindow();
    c.txtAno()->setFocus();
    QSignalSpy alterada(&c, &AnoMesControl::DataAlterada);
    c.txtAno()->selectAll();
    // selectAll makes the typing replace "2031"; the letters are refused as typed, so only "2027"
    // lands.
    QTest::keyClicks(c.txtAno(), QStringLiteral("2a0x27"));
    EXPECT_EQ(c.txtAno()->text(), QStringLiteral("2027"));
    EXPECT_EQ(c.UpDown()->value(), 2027);
    EXPECT_EQ(c.Data(), QDate(2027, 3, 1));
    EXPECT_EQ(alterada.count(), 1) << "the year changes once, when it is whole";

    struct Caso {
        const char* digitado;
        int ano;
    };
    // Half-typed, out-of-range or empty years fall back to 2027; the bounds 1900 and 2099
    // themselves are taken.
    for (const Caso& k : {Caso{"20", 2027}, Caso{"1899", 2027}, Caso{"2100", 2027}, Caso{"", 2027},
                          Caso{"1900", 1900}, Caso{"2099", 2099}}) {
        c.txtAno()->selectAll();
        QTest::keyClick(c.txtAno(), Qt::Key_Backspace);
        QTest::keyClicks(c.txtAno(), QString::fromLatin1(k.digitado));
        QTest::keyClick(c.txtAno(), Qt::Key_Return); // leaving the box
        EXPECT_EQ(c.UpDown()->value(), k.ano) << k.digitado;
        EXPECT_EQ(c.txtAno()->text(), QString::number(k.ano)) << k.digitado;
        EXPECT_EQ(c.Data(), QDate(k.ano, 3, 1)) << k.digitado;
        // An accepted year is reset to 2027 so the next case starts from the same year; 2099 is
        // the last case, so the reset is skipped.
        if (k.ano == 2099)
            continue;
        c.setData(QDate(2027, 3, 1));
    }
}

TEST(AnoMesControl, DisablingDisablesEveryPart)
{
    AnoMesControl c;
    // Disabling the control disables its child widgets too, as Qt does for children.
    c.setEnabled(false);
    EXPECT_FALSE(c.cmbMes()->isEnabled());
    EXPECT_FALSE(c.txtAno()->isEnabled());
    EXPECT_FALSE(c.UpDown()->isEnabled());
}
