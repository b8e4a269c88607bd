#pragma once
// What the source files of the application object share and nobody else
// needs: the module tag of its error reports, the caption of its warnings,
// the pane of a topic class and the hourglass held for a scope.
#include "app/IJanelasPlano.h"

#include <QString>

namespace tmain {

inline const QString Modulo = QStringLiteral("TMain");
inline const QString TituloAtencao = QStringLiteral("Atenção");

// The pane that IJanelasPlano::InterfaceAtualiza brings forward for a topic
// of class `classe`: "T" the text editor, "H" the workbook, "D" the
// data-entry host; empty for any other class.
inline QString PainelDaClasse(const QString& classe)
{
    if (classe == QStringLiteral("T"))
        return QStringLiteral("T");
    if (classe == QStringLiteral("P"))
        return QStringLiteral("H");
    if (classe == QStringLiteral("E"))
        return QStringLiteral("D");
    return QString();
}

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
