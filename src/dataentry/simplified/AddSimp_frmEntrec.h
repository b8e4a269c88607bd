#pragma once
// Revenues of a simplified plan (topic key ENTREC): for each product the
// monthly average of year I and years II to V, typed as quantities sold
// ("Vendas") or as turnover ("Faturamento") as the plan's revenue mode says;
// the sales commission and the taxes on turnover and on profit.
//
// Store ("EntradaDados", see data/planilhas/Simplificado.md): product j in
// row j + 100 (rows 101 to 110); turnover in columns 3 (monthly average),
// 4 (year I) and 5 to 8 (years II to V), quantities in 9, 10 and 11 to 14.
// The typed measure is stored as numbers, the other one as formulas through
// the product's sale price (G of row j + 83): quantity = turnover / price
// (0 while the price is not above 0), turnover = quantity * price. Products
// beyond the plan's count hold 0. B111 commission, B112 mode letter, B115
// taxes on turnover, B116 taxes on profit (fractions).
#include "dataentry/framework/FormularioED.h"
#include "dataentry/simplified/ParAnualSimp.h"

class QLineEdit;
class QTabWidget;

class AddSimp_frmEntrec : public FormularioED {
    Q_OBJECT
public:
    explicit AddSimp_frmEntrec(QWidget* parent = nullptr);

    bool LeDadosPlanilha() override;
    bool EscreveDadosPlanilha() override;
    bool ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia) override;
    // Follows the plan: the products' names and units, the rows of the
    // products in use, the sheet of the revenue mode and the years of the
    // planning period.
    void RefreshEntDad() override;

    static constexpr int LinhaReceita1 = 101;
    static constexpr int LinhaProduto1 = 84;
    static constexpr int Produtos = 10;
    static constexpr int LinhaComissao = 111;
    static constexpr int LinhaModo = 112;
    static constexpr int LinhaImpostoFat = 115;
    static constexpr int LinhaImpostoLucro = 116;
    // Grid sheets.
    static constexpr int Vendas = 1;
    static constexpr int Faturamento = 2;

    ParAnualSimp& Par() { return *m_par; }
    GradeED* F1Cargos() const { return m_par->Itens(); }
    GradeED* F1Valores() const { return m_par->Valores(); }
    ModoValoresED* Modo() const { return m_par->Modo(); }
    QLineEdit* txtComissao() const { return m_comissao; }
    QLineEdit* txtImpostoFat() const { return m_impostoFat; }
    QLineEdit* txtLucroApurado() const { return m_impostoLucro; }

    // The formula of the measure not typed, for product j and year slot i
    // (1 monthly average, 2 year I, 3 to 6 years II to V).
    static QString FormulaDerivada(bool porFaturamento, int produto, int slot);

private:
    static bool PorFaturamento();
    int planilhaDoModo() const { return PorFaturamento() ? Faturamento : Vendas; }

    ParAnualSimp* m_par;
    QLineEdit* m_comissao;
    QLineEdit* m_impostoFat;
    QLineEdit* m_impostoLucro;
};
