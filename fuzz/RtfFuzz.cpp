// libFuzzer target: any bytes read as RTF into a document; the document is
// then laid out in pages as a print lays it out (what it asks for may not
// keep the layout busy without end), written back and read again, as a
// topic is on every save and load.
#include "platform/richtext/PageLayout.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument lido;
    bv::richtext::readRtf(rtf, lido);
    QBuffer papel;
    papel.open(QIODevice::WriteOnly);
    QPdfWriter impressora(&papel);
    impressora.setResolution(1200);
    bv::richtext::PageLayout(lido, &impressora).pageCount();
    QTextDocument relido;
    bv::richtext::readRtf(bv::richtext::writeRtf(lido), relido);
    return 0;
}
