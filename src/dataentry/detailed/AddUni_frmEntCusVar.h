#pragma once
// "Custos Variáveis": the products and services of the plan (topic
// ENTCUSVAR). One tab per product ("Produto 1" …) with its name, sale unit,
// kind, markup, sale price of year I (and of years II to V when the price
// varies) and up to ten inputs with their cost per unit sold; a last tab,
// "Avançado", with each product's commission and tax-credit rates and the
// payment terms of the purchases, one set for the whole plan.
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "ProdServ"):
//   rows 239-248  product p (row 238 + p): name (1), unit (2), kind "C",
//                 "P", "S" (3), commission (4), markup, kind "C" only (5),
//                 tax credit on purchases (6) — rates as fractions —,
//                 "F"/"Q" revenue basis (7), price-varies flag "1"/"0" (8),
//                 sale prices of years I to V (9-13, year I in all five
//                 when the price does not vary)
//   row 252       purchases paid in cash, at 30, 60 and 90 days (1-4)
//   rows 12p+244 to 12p+253  input i of product p: name (1, inputs 3 to
//                 10 only: "Fretes" and "Embalagens" are fixed), cost per
//                 unit sold (2)
// Products beyond the plan's count keep their names, units and kinds and
// store zero numbers.
#include "dataentry/detailed/FormularioDetalhado.h"
#include "dataentry/framework/RegistroFormulariosED.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class AddUni_frmEntCusVar : public FormularioDetalhado {
    Q_OBJECT
public:
    static constexpr int Produtos = 10;
    static constexpr int Insumos = 10;
    static constexpr int LinhaProdutos = 239;
    static constexpr int LinhaCompras = 252;
    static int LinhaInsumo(int p, int i) { return 12 * p + 243 + i; }

    // The widgets of one product's page.
    struct Produto {
        QWidget* pagina = nullptr;
        QRadioButton* Opt_ser = nullptr;
        QRadioButton* Opt_com = nullptr;
        QRadioButton* Opt_fab = nullptr;
        QLineEdit* TxtNomeProd = nullptr;
        QLineEdit* TxtUnidade = nullptr;
        QLineEdit* TxtMarkup = nullptr;
        QPushButton* cmdMarkup = nullptr;
        QCheckBox* chkPreco = nullptr;
        std::array<QLineEdit*, 5> TxtValVenda{};
        std::array<QLabel*, 5> lblpreco{};
        GradeED* F1Cusvar = nullptr;
        QString tipo; // "C", "P", "S" or empty
    };

    static inline const QString MsgMarkupNaoNumerico =
        QStringLiteral("Verifique se o valor da Margem de Lucro Bruta é numérico.");
    static inline const QString MsgNomeVazio = QStringLiteral("Verifique se o campo Nome/Descrição está preenchido.");
    static inline const QString MsgUnidadeVazia = QStringLiteral("Verifique se o campo Unidade está preenchido.");
    static inline const QString MsgPrecoNaoNumerico = QStringLiteral("Verifique se o Valor de Venda é numérico.");
    static inline const QString MsgPrecoNaoPositivo = QStringLiteral("Preço deve ser um número maior que zero.");
    static inline const QString MsgPrazosCompras =
        QStringLiteral("Avançado: A soma dos percentuais à vista/30/60/90 dias deve totalizar 100%.");

    explicit AddUni_frmEntCusVar(QWidget* parent = nullptr);

    Produto& produto(int p) { return m_produtos[std::size_t(p - 1)]; }
    QLineEdit* txtComissao(int p) const { return m_comissao[std::size_t(p - 1)]; }
    QLineEdit* TxtCredImp(int p) const { return m_credito[std::size_t(p - 1)]; }
    // The captions of a product's rates on "Avançado": its name.
    QLabel* RotuloComissao(int p) const { return m_rotulosComissao[std::size_t(p - 1)]; }
    QLabel* RotuloCredito(int p) const { return m_rotulosCredito[std::size_t(p - 1)]; }
    GradeED* F1PerVen() const { return m_perVen; }
    int ProdutosNoPlano() const { return m_quantidade; }

    void RefreshEntDad() override;

protected:
    void Le(const ArmazemED& armazem) override;
    void Escreve(ArmazemED& armazem) override;
    bool Verifica() override;

private:
    void montaProduto(int p);
    QWidget* montaAvancado();
    void defineTipo(Produto& prod, const QString& tipo);
    void mostraPrecos(Produto& prod);
    void abreMarkup(Produto& prod);
    void montaAbas();
    bool verificaTaxa(QLineEdit* campo, int p, const QString& nome);
    // Nothing typed for product p: no name, unit, markup, price or input.
    bool produtoVazio(int p);
    void nomeiaTaxas(int p);

    std::array<Produto, Produtos> m_produtos;
    std::array<QLineEdit*, Produtos> m_comissao{};
    std::array<QLineEdit*, Produtos> m_credito{};
    std::array<QWidget*, Produtos> m_linhasComissao{};
    std::array<QWidget*, Produtos> m_linhasCredito{};
    std::array<QLabel*, Produtos> m_rotulosComissao{};
    std::array<QLabel*, Produtos> m_rotulosCredito{};
    QGridLayout* m_gradeComissao = nullptr;
    QGridLayout* m_gradeCredito = nullptr;
    QWidget* m_avancado = nullptr;
    GradeED* m_perVen = nullptr;
    int m_quantidade = 1;
};

TelaED TelaCustosVariaveis();
