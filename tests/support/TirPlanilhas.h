#pragma once
// How spreadsheet programs compute IRR: LibreOffice's Newton method, and
// Excel's "20 tries" from the guess.
#include <optional>
#include <vector>

// The rate of `fluxos` (period 0 first) found from `chute` in at most 20
// Newton steps, done when a step moves less than 1e-7; none when the
// steps do not settle, as those programs answer an error.
std::optional<double> TirComoPlanilhas(const std::vector<double>& fluxos, double chute);
