#pragma once
// Counts the summary's topics of one edit status (StatusTopico). A topic inside the subtree of an ignored
// topic counts as ignored whatever its own status. Works on any ordered sequence of lines that answer Nivel()
// and StatusEdicao().
#include "foundation/Objetos.h"

template <class Sumario> int TotalTopicosPorStatus(const Sumario& sumario, StatusTopico status)
{
    constexpr int SemSubarvoreIgnorada = 99;
    int total = 0;
    int nivelIgnorado = SemSubarvoreIgnorada;
    for (const auto& linha : sumario) {
        const int nivel = linha->Nivel();
        if (nivel > nivelIgnorado) {
            if (status == StatusTopico::Ignorado)
                ++total;
            continue;
        }
        const StatusTopico proprio = linha->StatusEdicao();
        if (proprio == StatusTopico::Ignorado) {
            if (status == StatusTopico::Ignorado)
                ++total;
            nivelIgnorado = nivel;
        } else {
            nivelIgnorado = SemSubarvoreIgnorada;
            if (proprio == status)
                ++total;
        }
    }
    return total;
}
