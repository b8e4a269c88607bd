#pragma once
// What the source files of the application object share and nobody else
// needs: the module tag of its error reports, the caption of its warnings,
// the editor of a topic class and the hourglass held for a scope.
#include "app/IJanelasPlano.h"

#include <QString>
#include <optional>

namespace tmain {

inline const QString Modulo = QStringLiteral("TMain");
inline const QString TituloAtencao = QStringLiteral("Atenção");

// The editor that shows a topic of that kind; none for any other kind.
inline std::optional<EditorCentral> EditorDaClasse(ClasseTopico classe)
{
    switch (classe) {
    case ClasseTopico::Texto:
        return EditorCentral::Texto;
    case ClasseTopico::Planilha:
        return EditorCentral::Planilha;
    case ClasseTopico::EntradaDados:
        return EditorCentral::EntradaDados;
    case ClasseTopico::Nenhuma:
        break;
    }
    return std::nullopt;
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
