#pragma once
// "Impostos e Taxas": the average tax rate on profit and the tax rate on
// the sales of each product, for each plan year (topic ENTIMP). Years II to
// V repeat year I (constant mode) or are typed (variable mode). Rates are
// typed in per cent and stored as fractions.
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "Impostos & Taxas"):
//   row 162       profit tax rate of years I to V (columns 2-6)
//   rows 164-173  sales tax rate of product p (row 163 + p), years I to V
//                 (columns 2-6); 0 for the products beyond the plan's count
//   row 175       column 1: the mode letter
// Grid row g, column c is stored in row g + 160, column c.
#include "dataentry/detailed/FormularioDetalhado.h"
#include "dataentry/framework/RegistroFormulariosED.h"

class AddUni_frmEntImp : public FormularioDetalhado {
    Q_OBJECT
public:
    static constexpr int LinhaLucro = 2;     // grid row of the profit tax
    static constexpr int PrimeiroProduto = 4; // grid row of product 1
    static constexpr int Linhas = 13;
    static constexpr int Anos = 5;
    static constexpr int DeslocamentoED = 160;
    static constexpr int LinhaModo = 175;

    explicit AddUni_frmEntImp(QWidget* parent = nullptr);

    GradeED* F1Valores() const { return m_valores; }
    void RefreshEntDad() override;

protected:
    void Le(const ArmazemED& armazem) override;
    void Escreve(ArmazemED& armazem) override;
    bool Verifica() override;
    // The mode display, the constant fill and the planning period.
    void ValoresAlterados() override;

private:
    void ajustaProdutos(const ArmazemED& armazem);
    // A later year of the period holds a rate other than year I's.
    bool taxasProprias() const;
    bool linhaDeTaxa(int g) const
    {
        return g == LinhaLucro || (g >= PrimeiroProduto && g < PrimeiroProduto + m_produtos);
    }

    GradeED* m_valores;
    int m_produtos = 10;
};

TelaED TelaImpostos();
