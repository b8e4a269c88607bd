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
// of that kind: "T" the text editor, "H" the workbook, "D" the data-entry
// host; empty for any other kind.
inline QString PainelDaClasse(ClasseTopico classe)
{
    if (classe == ClasseTopico::Texto)
        return QStringLiteral("T");
    if (classe == ClasseTopico::Planilha)
        return QStringLiteral("H");
    if (classe == ClasseTopico::EntradaDados)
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
