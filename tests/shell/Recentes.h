#pragma once
// Writes the recent-plans list (entry 1 first) into the test's private
// settings and refreshes the menu actions through the foundation's service.
#include "foundation/ArquivosRecentes.h"

#include <QSettings>
#include <QStringList>

inline void DefineRecentes(const QStringList& caminhos)
{
    {
        QSettings s(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"));
        s.remove(QStringLiteral("Recent Files"));
        for (int n = 1; n <= caminhos.size(); ++n)
            s.setValue(QStringLiteral("Recent Files/RecentFile%1").arg(n), caminhos.at(n - 1));
    }
    AtualizaMenuRecentes();
}
