#pragma once
// LibreOffice run headless, as the interoperability tests run it: one
// LibreOffice for all the test programs of the build, started by the first
// conversion and shared by the later ones (tests/support/libreoffice.py).
#include <QString>
#include <QMap>
#include <QStringList>
#include <utility>

// The program, empty when LibreOffice is not installed (the tests that need
// it are skipped).
QString Soffice();

// Converts the files to `formato` ("rtf", "pdf"...) into the folder `saida`,
// as soffice --convert-to does. False when it failed or did not end within
// `prazoMs` (LibreOffice is then stopped); `mensagens` gets what it printed.
bool ConverteNoLibreOffice(const QStringList& arquivos, const QString& formato, const QString& saida,
                           int prazoMs, QString* mensagens = nullptr);

// An exported workbook computed anew by LibreOffice Calc: the file without
// the results it keeps (openpyxl drops them), converted by LibreOffice,
// each formula's result read back beside the one the file kept.
struct RecalculoLibreOffice {
    bool feito = false;     // LibreOffice computed the file
    QString mensagens;      // why not, when not
    int comparadas = 0;     // formula cells compared
    QStringList diferentes; // "Folha!B13 fórmula: nosso 1,5 deles 0", the first ones
    // The cells asked for: the value the file holds (the kept result of a
    // formula) and LibreOffice's, nan when not a number; left out when the
    // file has no such sheet (see `folhas`).
    QMap<QString, std::pair<double, double>> valores;
    QStringList folhas; // the file's sheets, in order
};
// Whether LibreOffice Calc is installed (its library beside the program:
// Writer alone cannot read .xlsx).
bool TemCalc();
// Whether Debian's interpreter carries python3-openpyxl.
bool TemOpenpyxl();
bool TemCalcEOpenpyxl();
// `celulas` are "Folha!B13" addresses whose values are wanted; `pasta` a
// folder for the files made on the way.
RecalculoLibreOffice RecalculaNoLibreOffice(const QString& xlsx, const QString& pasta,
                                            const QStringList& celulas = {});
// The first half of it: the workbook without the results it keeps,
// computed by LibreOffice Calc into a file of `pasta`, whose name it
// answers; empty when that failed, `mensagens` then saying why.
QString CalculadoPeloLibreOffice(const QString& xlsx, const QString& pasta, QString* mensagens = nullptr);
