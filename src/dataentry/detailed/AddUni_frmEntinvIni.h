#pragma once
// "Investimentos": the dated purchases that set the venture up and the
// later expansions and improvements (topic ENTINVINI). Each item has a
// date, a description, a quantity, a unit value, a depreciation rate and a
// tax-credit rate; the screen shows each item's value and each list's total.
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "Investimentos"):
//   rows 3-52   initial investment r (row 2 + r), rows 55-84 expansion r
//               (row 54 + r): date (1, empty without one), description
//               (2), quantity (3), unit value (4), tax-credit rate (5) and
//               depreciation rate (6) as fractions
// The grid shows depreciation (column 5) before tax credit (column 6): the
// two rate columns are crossed between grid and store.
#include "dataentry/detailed/FormularioDetalhado.h"
#include "dataentry/framework/RegistroFormulariosED.h"

#include <array>

class AddUni_frmEntinvIni : public FormularioDetalhado {
    Q_OBJECT
public:
    // The two lists: the grid of each, its item count and first store row.
    struct Lista {
        GradeED* grade = nullptr;
        int itens = 0;
        int linhaED = 0;
        QString nome;
        QLabel* total = nullptr;
    };
    static constexpr int ColData = 1, ColDescricao = 2, ColQtde = 3, ColValor = 4, ColDepreciacao = 5,
                         ColCredito = 6, ColTotal = 7;

    explicit AddUni_frmEntinvIni(QWidget* parent = nullptr);

    GradeED* F1InvIni(int folha) const { return m_listas[std::size_t(folha - 1)].grade; }
    QLabel* lTotInvIni(int i) const { return m_listas[std::size_t(i)].total; }

    bool EscreveDadosPlanilha() override;
    // Handed out again unchanged: nothing to refresh.
    void RefreshEntDad() override {}

protected:
    void Le(const ArmazemED& armazem) override;
    void Escreve(ArmazemED& armazem) override;
    bool Verifica() override;

private:
    void montaLista(Lista& l, const QString& aba, const QString& instrucao);
    void atualizaTotais();
    bool VerData(Lista& l, int pagina);

    std::array<Lista, 2> m_listas;
};

TelaED TelaInvestimentos();
