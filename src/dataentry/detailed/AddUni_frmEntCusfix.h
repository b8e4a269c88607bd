#pragma once
// "Custos Fixos": fixed costs and other administrative expenses (topic
// ENTCUSFIX). Eighteen expense items: eight preset ones, whose names come
// with the plan workbook and cannot be changed here, and up to ten that
// the user names. Each item has its first-month value, then either repeats
// it over the whole horizon (constant) or takes every month of year I and
// the total of each later year (variable), and may carry a tax-credit rate
// ("Avançado").
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "Despesas"):
//   rows 88-105  item r (row 87 + r): name (1), months (2-13), years II-V
//                (14-17), tax-credit rate as a fraction (18)
//   row 107      column 1: the mode letter
#include "dataentry/detailed/FormularioDetalhado.h"
#include "dataentry/framework/RegistroFormulariosED.h"

class AddUni_frmEntCusfix : public FormularioDetalhado {
    Q_OBJECT
public:
    static constexpr int LinhaItens = 88;
    static constexpr int Itens = 18;
    static constexpr int Preconfigurados = 8;
    static constexpr int ColunaCreditoED = 18;
    static constexpr int LinhaModo = 107;

    explicit AddUni_frmEntCusfix(QWidget* parent = nullptr);

    GradeED* F1Cargos() const { return m_cargos; }
    GradeED* F1Valores() const { return m_valores; }
    GradeED* F1Avan() const { return m_avan; }

protected:
    void Le(const ArmazemED& armazem) override;
    void Escreve(ArmazemED& armazem) override;
    bool Verifica() override;
    void CopiaPasso() override;

private:
    GradeED* m_cargos;
    GradeED* m_valores;
    GradeED* m_avan;
};

TelaED TelaCustosFixos();
