#pragma once
// "Receitas": what each product or service sells, month by month in year I
// and per year in years II to V, the other (non-operating) revenue and how
// the sales are received (topic ENTREC).
//
// The plan says which series the user types: the turnover
// (`ReceitaPorFaturamento`) or the quantities sold. The other one is stored
// as formulas over the products' sale prices (the products screen's rows),
// so that a later change of a price flows through the projections:
//   quantities typed: turnover = price × quantity        (I239*B191)
//   turnover typed:   quantity = turnover / price, 0 when the product has
//                     no price                          (IF(I239>0,B180/I239,0))
// Months read the year I price (column 9), years II to V the prices of
// columns 10 to 13.
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "Receitas"):
//   rows 180-189  turnover of product p (row 179 + p): months (2-13), years
//                 II-V (14-17)
//   rows 191-200  quantity of product p (row 190 + p), same columns
//   row 201       other revenue (always an amount)
//   rows 203-212  receipt terms of product p (row 202 + p), fractions: in
//                 cash (2), 30 (3), 60 (4) and 90 days (5)
//   row 214       column 1: the mode letter
//   rows 239-248  read only: product p's name (1), unit (2), prices (9-13)
#include "dataentry/detailed/FormularioDetalhado.h"
#include "dataentry/framework/RegistroFormulariosED.h"

#include <functional>

class TInconsistencia;

class AddUni_frmEntrec : public FormularioDetalhado {
    Q_OBJECT
public:
    static constexpr int Produtos = 10;
    static constexpr int LinhaOutras = 11; // "Outras receitas" in the products and values grids
    static constexpr int LinhaFaturamento = 180;
    static constexpr int LinhaQuantidade = 191;
    static constexpr int LinhaOutrasED = 201;
    static constexpr int LinhaPrazos = 203;
    static constexpr int LinhaModo = 214;
    static constexpr int LinhaProdutos = 239;

    // Columns of the products grid.
    enum ColunaProdutos { ColNome = 1, ColUnidade, ColFaturamento, ColQuantidade };
    // Columns of the receipt-terms grid.
    enum ColunaPrazos { ColAVista = 2, Col30, Col60, Col90, ColTotal };

    static inline const QString MsgSomaPrazos =
        QStringLiteral("A soma dos percentuais à vista/30/60/90 dias %nl% deve totalizar 100%. Verifique, por favor.");

    explicit AddUni_frmEntrec(QWidget* parent = nullptr);

    GradeED* F1Cargos() const { return m_cargos; }
    GradeED* F1Valores() const { return m_valores; }
    GradeED* F1PerVen() const { return m_perVen; }

    // The formula of the derived series of product p (1 to 10) in sheet
    // column k (2 to 17), without the leading "=": the turnover when
    // quantities are typed, else the quantity.
    static QString GerFor(int p, int k, bool porFaturamento);

    void RefreshEntDad() override;

protected:
    void Le(const ArmazemED& armazem) override;
    void Escreve(ArmazemED& armazem) override;
    bool Verifica() override;
    void CopiaPasso() override;

private:
    static bool PorFaturamento();
    // Runs checks into a list of their own and reports each finding under
    // `parte` instead of the sheet's name.
    bool relataComo(const QString& parte, GradeED& grade, int pagina,
                    const std::function<bool(TInconsistencia&)>& verificacao);
    // The shown initial column, the product names and units, the rows of
    // the products beyond the plan's count and the number formats.
    void ajustaProdutos(const ArmazemED& armazem);
    void ajustaAlturas();
    int colunaInicial() const;

    GradeED* m_cargos;
    GradeED* m_valores;
    GradeED* m_perVen;
    int m_produtos = Produtos; // products shown
};

TelaED TelaReceitas();
