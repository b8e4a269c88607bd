// libFuzzer entry for the RTF reader (clang, -DBRAVENTO_FUZZ=ON): every input
// is read as a document, pasted at a cursor and written back.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    bv::richtext::readRtf(in, doc);
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    bv::richtext::insertRtf(c, in);
    (void)bv::richtext::writeRtf(doc);
    return 0;
}
