#include "SampleDocuments.h"
#include "platform/richtext/DocumentDump.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtextedit/RichTextEdit.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace bv::richtext;

class RoundTrip : public ::testing::TestWithParam<SampleDocument> {};

TEST_P(RoundTrip, ReadOfWriteEqualsDocumentAndWriteIsStable)
{
    QTextDocument original;
    GetParam().build(original);
    const QByteArray rtf = writeRtf(original);

    for (char c : rtf)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "writer emitted a non-7-bit byte";

    QTextDocument back;
    readRtf(rtf, back);
    EXPECT_EQ(dumpDocument(back).toStdString(), dumpDocument(original).toStdString()) << rtf.toStdString();
    EXPECT_EQ(writeRtf(back).toStdString(), rtf.toStdString());
}

// A text is read in one edit. Into the document of an editor on the
// screen, whose layout follows every change, it reads as into a bare
// document, byte for byte.
TEST_P(RoundTrip, ReadIntoAShownEditorEqualsReadIntoADocument)
{
    QTextDocument original;
    GetParam().build(original);
    const QByteArray rtf = writeRtf(original);
    QTextDocument bare;
    readRtf(rtf, bare);

    RichTextEdit editor;
    editor.resize(600, 400);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.setPlainText(QStringLiteral("texto anterior"));
    readRtf(rtf, *editor.document());
    EXPECT_EQ(writeRtf(*editor.document()).toStdString(), writeRtf(bare).toStdString());
    EXPECT_EQ(dumpDocument(*editor.document()).toStdString(), dumpDocument(bare).toStdString());
    EXPECT_FALSE(editor.document()->isUndoAvailable()) << "reading leaves nothing to undo";
}

INSTANTIATE_TEST_SUITE_P(Documents, RoundTrip, ::testing::ValuesIn(sampleDocuments()),
                         [](const auto& info) { return std::string(info.param.name); });

// The print layout reads a selection as RTF and pastes it into another
// control: pasting the selected whole text into an empty document gives the
// document again.
TEST_P(RoundTrip, SelectionPastedIntoEmptyDocumentEqualsDocument)
{
    QTextDocument original;
    GetParam().build(original);
    QTextCursor all(&original);
    all.select(QTextCursor::Document);
    const QByteArray rtf = writeRtf(all);

    QTextDocument target;
    setPageSetup(target, pageSetup(original));
    QTextCursor at(&target);
    insertRtf(at, rtf);
    EXPECT_EQ(dumpDocument(target).toStdString(), dumpDocument(original).toStdString());
}
