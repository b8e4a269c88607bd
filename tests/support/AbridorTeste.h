#pragma once
// The system's opener as the program finds it, for the life of the object:
// PATH holds only a folder of ours, with no "xdg-open" at all, or with one
// that ends with the exit code given and keeps the arguments it got. Waits
// for the openings the program started to end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

class AbridorTeste {
public:
    // No value: no opener on the machine.
    explicit AbridorTeste(std::optional<int> saida) : m_path(qgetenv("PATH"))
    {
        if (saida) {
            QFile f(m_pasta.filePath(QStringLiteral("xdg-open")));
            f.open(QIODevice::WriteOnly);
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                        .arg(m_pasta.filePath(QStringLiteral("argumento")))
                        .arg(*saida)
                        .toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_pasta.path().toUtf8());
    }
    ~AbridorTeste() { qputenv("PATH", m_path); }
    AbridorTeste(const AbridorTeste&) = delete;
    AbridorTeste& operator=(const AbridorTeste&) = delete;

    // What the opener was asked to open (empty when it did not run).
    QString Argumento() const
    {
        QFile f(m_pasta.filePath(QStringLiteral("argumento")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Until the openings started have ended and been answered.
    static void Espera()
    {
        QElapsedTimer t;
        t.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } while (!QCoreApplication::instance()->findChildren<QProcess*>().isEmpty() && t.elapsed() < 20000);
    }

private:
    QByteArray m_path;
    QTemporaryDir m_pasta;
};
