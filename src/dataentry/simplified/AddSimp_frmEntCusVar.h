#pragma once
// Products and services of a simplified plan and their unit costs and
// prices (topic key ENTCUSVAR): one tab per product of the plan ("Produto
// 1", "Produto 2", …), each with the name, the unit, the type (own
// production, bought for resale, service), packaging, freight, purchase
// value or production cost, and sale price. The revenue screen divides by
// (or multiplies with) the sale price stored here.
//
// Store ("EntradaDados", see data/planilhas/Simplificado.md): product p in
// row p + 83 (rows 84 to 93): 1 name, 2 unit, 3 type letter ("P", "C",
// "S"), 4 packaging, 5 freight, 6 purchase value or production cost, 7 sale
// price. Products beyond the plan's count are neither read nor written.
#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/FormularioED.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;

class AddSimp_frmEntCusVar : public FormularioED {
    Q_OBJECT
public:
    explicit AddSimp_frmEntCusVar(QWidget* parent = nullptr);

    bool LeDadosPlanilha() override;
    bool EscreveDadosPlanilha() override;
    bool ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia) override;
    // Follows the plan's product count: one tab per product; products the
    // count now takes in are read from the store.
    void RefreshEntDad() override;

    static constexpr int LinhaProduto1 = 84;
    static constexpr int MaximoProdutos = 10;

    // The product shown (1-based) and the tabs.
    int ProdutoAtual() const { return m_atual; }
    void MostraProduto(int produto);
    QTabBar* TabEd() const { return m_abas; }
    QLineEdit* TxtNomeProd() const { return m_nome; }
    QLineEdit* TxtUnidade() const { return m_unidade; }
    QLineEdit* txtEmbalagem() const { return m_dinheiro[0]; }
    QLineEdit* txtFretes() const { return m_dinheiro[1]; }
    QLineEdit* txtCompraCustos() const { return m_dinheiro[2]; }
    QLineEdit* txtVenda() const { return m_dinheiro[3]; }
    QRadioButton* Opt_fab() const { return m_fab; }
    QRadioButton* Opt_com() const { return m_com; }
    QRadioButton* Opt_ser() const { return m_ser; }
    QLabel* Label3() const { return m_rotuloCusto; }

private:
    // One product as the fields show it: texts as typed, and what each
    // money field holds (the value read, kept while its text stands).
    struct Produto {
        QString nome, unidade, tipo;
        std::array<campoed::Estado, 4> dinheiro; // packaging, freight, cost, price
    };

    void leProdutos(const ArmazemED& armazem, int primeiro, int ultimo);
    void ajustaAbas(int quantidade);
    void AtuText(int produto);
    void AjustaRotuloCusto(bool compra);
    void escolheTipo(const QString& tipo);
    void campoAlterado(QLineEdit* campo, const QString& texto);

    std::array<Produto, MaximoProdutos> m_produtos{};
    int m_lidos = 0;      // products read from the store so far
    int m_quantidade = 0; // the product count the tabs follow
    int m_atual = 1;
    bool m_preenchendo = false;

    QTabBar* m_abas;
    QLineEdit* m_nome;
    QLineEdit* m_unidade;
    std::array<QLineEdit*, 4> m_dinheiro{};
    QRadioButton* m_fab;
    QRadioButton* m_com;
    QRadioButton* m_ser;
    QLabel* m_rotuloCusto;
};
