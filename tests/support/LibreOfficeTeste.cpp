/*
 * Drives LibreOffice and openpyxl through Debian's Python interpreter as child processes whose
 * output and errors are read together. CalculadoPeloLibreOffice resaves a workbook with openpyxl
 * and hands it to ConverteNoLibreOffice. RecalculaNoLibreOffice then runs a comparison script over
 * the original and the recalculated file and reads the JSON it prints into a RecalculoLibreOffice.
 * The messages hold what the last step run printed.
 */
#include "LibreOfficeTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <limits>

QString Soffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool ConverteNoLibreOffice(const QStringList& arquivos, const QString& formato, const QString& saida,
                           int prazoMs, QString* mensagens)
{
    QProcess p;
    // Merged so that one readAll holds both outputs. The script gets the deadline in whole
    // seconds, never below 1: prazoMs 500 gives 1.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Debian's interpreter carries python3-uno.
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(BV_LIBREOFFICE_PY), QStringLiteral("converte"),
                        QStringLiteral(BV_LIBREOFFICE_PASTA), QString::number(std::max(1, prazoMs / 1000)),
                        formato, saida} +
                arquivos);
    // The script keeps the deadline from the moment it has LibreOffice to
    // itself; before that, a conversion of another test program may be
    // under way, and LibreOffice may have to start.
    const bool terminou = p.waitForFinished(2 * prazoMs + 240000);
    // The outer wait is twice the deadline plus four minutes, so prazoMs 180000 waits 600000 ms.
    // When it runs out, the child is killed and waited for, so it has ended before p is destroyed.
    if (!terminou) {
        p.kill();
        p.waitForFinished();
    }
    // After a timeout nothing printed is read; the message gives the deadline in seconds instead.
    if (mensagens) {
        *mensagens = terminou ? QString::fromUtf8(p.readAll())
                              : QStringLiteral("LibreOffice não terminou em %1 s").arg(prazoMs / 1000);
        // How the converter ended, when it is not a plain success: a crash
        // says nothing of its own.
        if (terminou && p.exitStatus() != QProcess::NormalExit)
            *mensagens += QStringLiteral("\n(o conversor caiu)");
        else if (terminou && p.exitCode() != 0)
            *mensagens += QStringLiteral("\n(o conversor terminou com o código %1)").arg(p.exitCode());
    }
    // Success needs the child to have ended by itself, in time, with exit code 0.
    return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace {

// Runs a script on Debian's interpreter (python3-openpyxl); its output, or
// why it failed.
bool python(const QString& script, const QStringList& argumentos, QString& saida)
{
    // The output is read whatever happened, so a failed import or script leaves its traceback in
    // saida.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The script follows -c, so argumentos reach it as sys.argv[1] onward.
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + argumentos);
    const bool terminou = p.waitForFinished(300000);
    saida = QString::fromUtf8(p.readAll());
    return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

bool TemCalc()
{
    // Links are resolved so that the library is looked for beside the real program and not in the
    // folder of a link. An absent soffice gives an empty path, which does not exist.
    const QFileInfo programa(QFileInfo(Soffice()).canonicalFilePath());
    return programa.exists() && QFileInfo::exists(programa.absolutePath() + QStringLiteral("/libsclo.so"));
}

bool TemOpenpyxl()
{
    QString saida;
    return python(QStringLiteral("import openpyxl"), {}, saida);
}

bool TemCalcEOpenpyxl()
{
    return TemCalc() && TemOpenpyxl();
}

QString CalculadoPeloLibreOffice(const QString& xlsx, const QString& pasta, QString* mensagens)
{
    QString saida;
    // Without the results the file keeps (openpyxl drops them), LibreOffice
    // computes every formula.
    const QString semValores = QDir(pasta).filePath(QStringLiteral("formulas.xlsx"));
    // The converted file keeps its base name, so it goes to a subfolder rather than over the
    // resaved one.
    const QString saidaLo = QDir(pasta).filePath(QStringLiteral("calculado"));
    QDir().mkpath(saidaLo);
    // The conversion runs only if the resave succeeded. saida then holds the failing resave's
    // output, or what the converter printed.
    const bool ok =
        python(QStringLiteral("import sys, openpyxl\nopenpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])"),
               {xlsx, semValores}, saida) &&
        ConverteNoLibreOffice({semValores}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), saidaLo, 180000,
                              &saida);
    if (mensagens)
        *mensagens = saida;
    return ok ? QDir(saidaLo).filePath(QStringLiteral("formulas.xlsx")) : QString();
}

RecalculoLibreOffice RecalculaNoLibreOffice(const QString& xlsx, const QString& pasta,
                                            const QStringList& celulas)
{
    RecalculoLibreOffice r;
    const QString calculado = CalculadoPeloLibreOffice(xlsx, pasta, &r.mensagens);
    // feito stays false, with the messages of the step that failed.
    if (calculado.isEmpty())
        return r;
    // argv[1] is opened twice, for its formulas and for the results it kept; argv[2] is
    // LibreOffice's file. Numbers match within 1e-6 of max(1, |a|), so a = 1000 allows 0.001.
    // Anything else is compared as text, with None taken as empty.
    static const char* const compara = R"(
import sys, json, openpyxl
formulas = openpyxl.load_workbook(sys.argv[1])
nosso = openpyxl.load_workbook(sys.argv[1], data_only=True)
lo = openpyxl.load_workbook(sys.argv[2], data_only=True)
def numero(v):
    return float(v) if isinstance(v, (int, float)) and not isinstance(v, bool) else None
comparadas, diferentes = 0, []
for ws in formulas.worksheets:
    for linha in ws.iter_rows():
        for c in linha:
            if not (isinstance(c.value, str) and c.value.startswith("=")):
                continue
            a, b = nosso[ws.title][c.coordinate].value, lo[ws.title][c.coordinate].value
            if numero(a) is not None:
                igual = numero(b) is not None and abs(a - b) <= 1e-6 * max(1.0, abs(a))
            else:
                igual = (a or "") == (b or "")
            comparadas += 1
            if not igual:
                diferentes.append("%s!%s %s: nosso %r deles %r" % (ws.title, c.coordinate, c.value[:60], a, b))
valores = {}
for nome in sys.argv[3:]:
    folha, celula = nome.rsplit("!", 1)
    if folha in nosso.sheetnames and folha in lo.sheetnames:
        valores[nome] = [numero(nosso[folha][celula].value), numero(lo[folha][celula].value)]
print(json.dumps({"comparadas": comparadas, "diferentes": diferentes[:10], "total": len(diferentes),
                  "valores": valores, "folhas": nosso.sheetnames}))
)";
    QString saida;
    if (!python(QString::fromUtf8(compara), QStringList{xlsx, calculado} + celulas, saida)) {
        r.mensagens = saida;
        return r;
    }
    // Output that is not a JSON object parses to an empty one, which leaves feito false.
    const QJsonObject o = QJsonDocument::fromJson(saida.toUtf8()).object();
    r.feito = !o.isEmpty();
    r.mensagens = saida;
    r.comparadas = o.value(QStringLiteral("comparadas")).toInt();
    for (const QJsonValue f : o.value(QStringLiteral("folhas")).toArray())
        r.folhas << f.toString();
    for (const QJsonValue d : o.value(QStringLiteral("diferentes")).toArray())
        r.diferentes << d.toString();
    // Only ten differences are listed. A total of 25 adds one line giving the 25.
    const int total = o.value(QStringLiteral("total")).toInt();
    if (total > r.diferentes.size())
        r.diferentes << QStringLiteral("... %1 células diferentes ao todo").arg(total);
    const QJsonObject valores = o.value(QStringLiteral("valores")).toObject();
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        const QJsonArray par = it.value().toArray();
        // Python's None arrives as JSON null, and a missing element as undefined; both become NaN.
        const auto numero = [](const QJsonValue& v) {
            return v.isDouble() ? v.toDouble() : std::numeric_limits<double>::quiet_NaN();
        };
        r.valores.insert(it.key(), {numero(par.at(0)), numero(par.at(1))});
    }
    return r;
}
