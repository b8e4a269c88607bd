#pragma once
// "Dividendos": the partners' remuneration by distribution of profits and
// dividends (topic DIRETORIA). Up to five beneficiaries with the amount of
// month 1, the amounts month by month in year I and per year in years II to
// V, constant or variable; in constant mode "Total Ano I" sums the months.
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "Equipe"):
//   rows 150-154  beneficiary k: name (1), months (2-13), years II-V
//                 (14-17), the number 1 (18), the month-1 amount (19)
//   row 156       column 1: the mode letter
#include "dataentry/detailed/FormularioPessoas.h"
#include "dataentry/framework/RegistroFormulariosED.h"

class AddUni_frmEntDiv : public FormularioPessoas {
    Q_OBJECT
public:
    static constexpr int LinhaSocios = 150;
    static constexpr int Socios = 5;
    static constexpr int LinhaModo = 156;

    explicit AddUni_frmEntDiv(QWidget* parent = nullptr);
};

TelaED TelaDividendos();
