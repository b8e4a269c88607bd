/*
 * Checks an .xlsx by running an inline Python script that opens the file as a zip and parses each
 * .xml and .rels member, printing one line per failure. The output lines become the result, so an
 * empty list means every part parsed.
 */
#include "XlsxBemFormado.h"

#include <QFile>
#include <QProcess>

QStringList PartesMalFormadasXlsx(const QString& arquivo)
{
    QProcess p;
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile, xml.dom.minidom
with zipfile.ZipFile(sys.argv[1]) as z:
    for nome in z.namelist():
        if nome.endswith(".xml") or nome.endswith(".rels"):
            try:
                xml.dom.minidom.parseString(z.read(nome))
            except Exception as e:
                print(nome + ": " + str(e))
)"),
                     arquivo});
    // A timeout or a nonzero exit, such as for a file that is not a zip, gives a single entry with
    // Python's error text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("%1: não foi lido (%2)")
                    .arg(arquivo, QString::fromUtf8(p.readAllStandardError()))};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
