// libFuzzer target: any bytes loaded as a workbook file, recalculated,
// written back, and its first sheet exported as the plan's data-entry store
// is. A typed failure is the engine's answer to bad input, not a finding.
#include "platform/sheet/Workbook.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bv::sheet::Workbook pasta;
    try {
        pasta.loadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        pasta.recalcAll();
        (void)pasta.saveToBytes();
        if (pasta.NumSheets() > 0)
            (void)pasta.tabbedText(1, 1, 1, 400, 20);
    } catch (const std::exception&) {
        // The program's loaders catch at this boundary too.
    }
    return 0;
}
