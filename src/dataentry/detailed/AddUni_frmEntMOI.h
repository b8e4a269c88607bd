#pragma once
// "Equipe": the company's own staff (topics ENTMOI and ENTMOD). Up to 20
// roles with head count and initial monthly salary, their remuneration
// month by month in year I and per year in years II to V (constant or
// variable), the average social charges on the payroll and the monthly
// food and transport benefits.
//
// Store, "EntradaDados" (data/planilhas/Detalhado.md, "Equipe"):
//   rows 112-131  role r: name (1), months (2-13), years II-V (14-17),
//                 head count (18), initial salary (19)
//   row 132       column 2: social charges, a fraction (12,5 % is 0,125)
//   rows 133, 134 food and transport: months (2-13), years II-V (14-17),
//                 every year kept whatever the planning period
//   row 135       column 1: the mode letter of food and transport
//   row 136       column 1: the mode letter of the remuneration
#include "dataentry/detailed/FormularioPessoas.h"
#include "dataentry/framework/RegistroFormulariosED.h"

class QLineEdit;

class AddUni_frmEntMOI : public FormularioPessoas {
    Q_OBJECT
public:
    static constexpr int LinhaCargos = 112;
    static constexpr int Cargos = 20;
    static constexpr int LinhaEncargos = 132;
    static constexpr int LinhaAlimentacao = 133;
    static constexpr int LinhaTransporte = 134;
    static constexpr int LinhaModo = 136;
    static constexpr int LinhaModoAuxilios = 135;

    // Rows of the charges grid.
    enum LinhaCustos { Salarios = 1, Encargos, Subtotal, Alimentacao, Transporte, TotalCustos };

    static inline const QString MsgEncargosVazio = QStringLiteral("Informe o valor dos encargos sociais.");
    static inline const QString MsgEncargosIncorreto =
        QStringLiteral("O valor dos encargos sociais está incorreto. Verifique.");
    static inline const QString MsgEncargosNegativo =
        QStringLiteral("O valor dos encargos sociais deve ser maior ou igual a ZERO. Verifique.");

    explicit AddUni_frmEntMOI(QWidget* parent = nullptr);

    GradeED* F1Encargos() const { return m_encargos; }
    // Food and transport, constant or variable like the remuneration but
    // chosen on their own page.
    ModoValoresED* ModoAuxilios() const { return m_modoAuxilios; }
    QLineEdit* tEncMOD() const { return m_tEncMOD; }

protected:
    void Le(const ArmazemED& armazem) override;
    void Escreve(ArmazemED& armazem) override;
    bool Verifica() override;
    void ValoresAlterados() override;

private:
    void montaEncargos(QVBoxLayout* pagina);

    GradeED* m_encargos;
    QLineEdit* m_tEncMOD = nullptr;
    ModoValoresED* m_modoAuxilios = nullptr;
    // The charges as read: written back only when the user changed them, so
    // that a rate with more decimals than the field shows is kept exactly.
};

TelaED TelaEquipe();
