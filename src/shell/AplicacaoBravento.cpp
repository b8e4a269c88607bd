/*
 * Wraps every event delivery in a try block, so an exception that leaves a handler is reported
 * through TrataErroClasse instead of ending the program. Each distinct description opens one box;
 * repeats, and failures during an open report, are only logged.
 */
#include "shell/AplicacaoBravento.h"

#include "foundation/MTrataErro.h"

#include <exception>

AplicacaoBravento::AplicacaoBravento(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacaoBravento::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        RelataFalhaEvento(QString::fromUtf8(e.what()));
    } catch (...) {
        RelataFalhaEvento(QString());
    }
    // Reached only after a catch, so the failed event counts as not handled.
    return false;
}

QSet<QString>& AplicacaoBravento::relatadas()
{
    static QSet<QString> s;
    return s;
}

void AplicacaoBravento::RelataFalhaEvento(const QString& descricao)
{
    qWarning("Falha num evento: %s", qUtf8Printable(descricao));
    // While one report is open its box runs the event loop: a failure
    // meanwhile is only logged.
    static bool relatando = false;
    if (relatando || relatadas().contains(descricao))
        return;
    relatadas().insert(descricao);
    relatando = true;
    TrataErroClasse(QStringLiteral("AplicacaoBravento"), QStringLiteral("notify"), 0, 0, descricao);
    relatando = false;
}
