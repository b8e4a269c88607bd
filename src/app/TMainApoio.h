#pragma once
// What the source files of the application object share and nobody else
// needs: the module tag of its error reports, the caption of its warnings
// and the hourglass held for a scope.
#include "app/IJanelasPlano.h"

#include <QString>

namespace tmain {

inline const QString Modulo = QStringLiteral("TMain");
inline const QString TituloAtencao = QStringLiteral("Atenção");

// Raises the hourglass for a scope.
class Ampulheta {
public:
    explicit Ampulheta(IJanelasPlano* j) : m_j(j)
    {
        if (m_j)
            m_j->Ampulheta(true);
    }
    ~Ampulheta()
    {
        if (m_j)
            m_j->Ampulheta(false);
    }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;

private:
    IJanelasPlano* m_j;
};

} // namespace tmain
