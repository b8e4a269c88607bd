/*
 * Finds the rate at which the flows' present value is zero by Newton's method. It starts from 0.1
 * when the guess is -1 and gives up after 20 steps.
 */
#include "TirPlanilhas.h"

#include <cmath>

std::optional<double> TirComoPlanilhas(const std::vector<double>& fluxos, double chute)
{
    double x = chute == -1 ? 0.1 : chute;
    double passo = 1;
    for (int i = 0; i < 20 && passo > 1e-7; ++i) {
        double f = 0, d = 0;
        for (std::size_t k = 0; k < fluxos.size(); ++k) {
            f += fluxos[k] / std::pow(1 + x, double(k));
            d -= double(k) * fluxos[k] / std::pow(1 + x, double(k) + 1);
        }
        const double proximo = x - f / d;
        passo = std::fabs(proximo - x);
        x = proximo;
        // A zero derivative, as with empty flows, makes x infinite or NaN and ends the search.
        if (!std::isfinite(x))
            return std::nullopt;
    }
    if (passo < 1e-7)
        return x;
    return std::nullopt;
}
