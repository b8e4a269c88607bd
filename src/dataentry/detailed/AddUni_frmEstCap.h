#pragma once
// "Estrutura de Capital": how the venture is financed (topics ESTCAP,
// ENTRATEIO and FONTESUSOS, one screen). The working-capital reserve, the
// minimum return rate required of the investment, four funding sources and
// up to five loans, each with its amount, entry date, grace and
// amortisation months, interest and monetary-correction rates (per month)
// and amortisation system (none, PRICE, SAC).
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "FINANCIAMENTO"):
//   column 3 of rows 218 (working capital), 219 (minimum return rate, a
//   fraction per year), 220-223 (partners' capital, company cash,
//   donations, other sources) and 225 (loans in use, 0 to 5)
//   rows 228-232  loan n (row 227 + n): description (1), amount (2), entry
//                 date (3), amortisation months (4), grace months (5),
//                 system 0/1/2 (6), interest rate (7, fraction per month),
//                 interest paid during the grace (8, 1/0), correction rate
//                 (9), correction paid during the grace (10), type (11, 1)
// A loan not in use is stored with the defaults ("Empréstimo n", 0, the
// plan's start date, 24, 6, PRICE, 0, 1, 0, 1) while the screen keeps what
// the user typed for it until the plan is read again. Writing a changed
// block recomputes the loan schedules and hides the financing columns of
// the loans not in use.
#include "dataentry/detailed/FormularioDetalhado.h"
#include "dataentry/framework/RegistroFormulariosED.h"

#include <QDate>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class AddUni_frmEstCap : public FormularioDetalhado {
    Q_OBJECT
public:
    static constexpr int Emprestimos = 5;
    static constexpr int ColunaED = 3;
    static constexpr int LinhaCapitalGiro = 218;
    static constexpr int LinhaTaxaMinima = 219;
    static constexpr int LinhaFontes = 220;
    static constexpr int LinhaQuantidade = 225;
    static int LinhaEmprestimo(int n) { return 227 + n; }

    // The widgets of one loan's page.
    struct Emprestimo {
        QWidget* pagina = nullptr;
        QLineEdit* txtDescricao = nullptr;
        QLineEdit* txtValorFin = nullptr;
        QDateEdit* Calendario = nullptr;
        QLineEdit* txtPerCarencia = nullptr;
        QLineEdit* txtPerAmortizacao = nullptr;
        QLabel* lblTotPeriodo = nullptr;
        std::array<QLineEdit*, 2> txtTaxa{};       // 0 interest, 1 correction (% a month)
        std::array<QPushButton*, 2> btnCalculaTaxa{};
        std::array<QCheckBox*, 2> chkPagJurCar{};
        QComboBox* cmbJurosAmortiz = nullptr;
    };

    explicit AddUni_frmEstCap(QWidget* parent = nullptr);

    QLineEdit* TProCapGiro() const { return m_capitalGiro; }
    QLineEdit* tTaxMinRet() const { return m_taxaMinima; }
    QLineEdit* txtFonteCapital(int k) const { return m_fontes[std::size_t(k)]; }
    QLabel* lblFonte(int k) const { return m_rotulosFontes[std::size_t(k)]; }
    QComboBox* cmbNumEmprestimos() const { return m_numEmprestimos; }
    Emprestimo& emprestimo(int n) { return m_emprestimos[std::size_t(n - 1)]; }
    int EmprestimosEmUso() const { return m_emUso; }
    // Shows the number of loans chosen (tabs "Empréstimo 1" …).
    void DefineEmprestimos(int n);

    // Checks are silent whatever the caller asks: the findings go to the list.
    bool ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia) override;
    bool EscreveDadosPlanilha() override;
    void RefreshEntDad() override {}

    // The date window of a loan's entry date for a plan starting on
    // `inicio` with `periodo` years after the first: the message, or an
    // empty text when the date lies inside.
    static QString JanelaData(const QDate& data, const QDate& inicio, int periodo);

protected:
    void Le(const ArmazemED& armazem) override;
    void Escreve(ArmazemED& armazem) override;
    bool Verifica() override;

private:
    void montaEstrutura();
    void montaEmprestimo(int n);
    void totalPeriodo(Emprestimo& e);
    static QDate InicioPlano();

    QLineEdit* m_capitalGiro = nullptr;
    QLineEdit* m_taxaMinima = nullptr;
    std::array<QLineEdit*, 4> m_fontes{};
    std::array<QLabel*, 4> m_rotulosFontes{};
    QComboBox* m_numEmprestimos = nullptr;
    std::array<Emprestimo, Emprestimos> m_emprestimos;
    int m_emUso = 0;
    bool m_alterou = false; // the last write changed the block
    bool m_lendo = false;
};

TelaED TelaEstruturaCapital();
