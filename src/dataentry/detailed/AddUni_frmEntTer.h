#pragma once
// "Equipe": outsourced people and firms hired to provide services (topic
// AUTONOMOS). Up to five contracts with a quantity and a monthly
// remuneration, their cost month by month in year I and per year in years
// II to V, constant or variable.
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "Equipe" and the
// template defaults):
//   rows 140-144  contract k: name (1), months (2-13), years II-V (14-17),
//                 quantity (18), monthly remuneration (19)
//   row 146       column 1: the mode letter, this screen's own (the
//                 partners' screen keeps its letter in row 156)
#include "dataentry/detailed/FormularioPessoas.h"
#include "dataentry/framework/RegistroFormulariosED.h"

class AddUni_frmEntTer : public FormularioPessoas {
    Q_OBJECT
public:
    static constexpr int LinhaContratos = 140;
    static constexpr int Contratos = 5;
    static constexpr int LinhaModo = 146;

    explicit AddUni_frmEntTer(QWidget* parent = nullptr);
};

TelaED TelaTerceiros();
