#pragma once
// LibreOffice run headless, as the interoperability tests run it: one
// LibreOffice for all the test programs of the build, started by the first
// conversion and shared by the later ones (tests/support/libreoffice.py).
#include <QString>
#include <QStringList>

// The program, empty when LibreOffice is not installed (the tests that need
// it are skipped).
QString Soffice();

// Converts the files to `formato` ("rtf", "pdf"...) into the folder `saida`,
// as soffice --convert-to does. False when it failed or did not end within
// `prazoMs` (LibreOffice is then stopped); `mensagens` gets what it printed.
bool ConverteNoLibreOffice(const QStringList& arquivos, const QString& formato, const QString& saida,
                           int prazoMs, QString* mensagens = nullptr);
