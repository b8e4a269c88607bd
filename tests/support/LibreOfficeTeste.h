#pragma once
// LibreOffice run headless, as the interoperability tests run it: each run
// with a profile of its own, so that runs in parallel do not share one.
#include <QString>
#include <QStringList>

// The program, empty when LibreOffice is not installed (the tests that need
// it are skipped).
QString Soffice();

// Converts the files to `formato` ("rtf", "pdf"...) into the folder `saida`,
// LibreOffice keeping its profile in `perfil`. False when it failed or did
// not end within `prazoMs` (it is then stopped); `mensagens` gets what it
// printed.
bool ConverteNoLibreOffice(const QStringList& arquivos, const QString& formato, const QString& saida,
                           const QString& perfil, int prazoMs, QString* mensagens = nullptr);
