#pragma once
// The program's QApplication. A failure that leaves an event handler (a
// timer, a queued call, a key, a paint) never reaches Qt's event loop, which
// cannot pass it on: it is reported as every other failure is, through
// TrataErro, and the program goes on with the plan open. The commands report
// their own failures (MDIBravento::ExecutaAcao); this is the net under
// everything else the event loop calls.
#include <QApplication>
#include <QSet>
#include <QString>

class AplicacaoBravento : public QApplication {
public:
    AplicacaoBravento(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;

    // Reports a failure caught around an event (`descricao`: the
    // exception's text, empty when it had none). The same failure again is
    // only logged: a handler that fails on every repaint or tick would
    // otherwise bring the box back as soon as it closes.
    static void RelataFalhaEvento(const QString& descricao);

private:
    static QSet<QString>& relatadas();
};
