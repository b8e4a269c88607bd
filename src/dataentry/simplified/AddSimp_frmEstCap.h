#pragma once
// Funding of a simplified plan (topic keys ESTCAP and FONTESUSOS): the
// amounts of four sources, the minimum yearly return expected from the
// investments (the attractiveness rate) and at most one loan. The loan tab
// can be reached only while "takes a loan" is ticked.
//
// Store ("EntradaDados", column 2, see data/planilhas/Simplificado.md):
// B121-B124 the sources, B125 "S"/"N" takes a loan, B126 the attractiveness
// rate (a fraction a year), B128 the loan's description, B129 its value,
// B130 its entry date ("1/1/1900" when none), B131 amortisation months,
// B132 grace months, B133 the system (0 no interest during amortisation, 1
// PRICE, 2 SAC), B134 the monthly interest rate (a fraction), B135 "S"/"N"
// interest paid during the grace period. The projection sheets compute the
// loan's schedule from these cells.
#include "dataentry/framework/FormularioED.h"

#include <QDate>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class AddSimp_frmEstCap : public FormularioED {
    Q_OBJECT
public:
    explicit AddSimp_frmEstCap(QWidget* parent = nullptr);

    bool LeDadosPlanilha() override;
    bool EscreveDadosPlanilha() override;
    bool ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia) override;

    static constexpr int LinhaFonte1 = 121;
    static constexpr int LinhaEmprestimo = 125;
    static constexpr int LinhaAtratividade = 126;
    static constexpr int LinhaDescricao = 128;
    static constexpr int LinhaValor = 129;
    static constexpr int LinhaData = 130;
    static constexpr int LinhaAmortizacao = 131;
    static constexpr int LinhaCarencia = 132;
    static constexpr int LinhaSistema = 133;
    static constexpr int LinhaTaxa = 134;
    static constexpr int LinhaPagaJuros = 135;
    // What an empty entry date is stored as.
    static constexpr const char* SemData = "1/1/1900";

    QTabWidget* TabEd() const { return m_abas; }
    QLineEdit* tCapital(int i) const { return m_fontes[std::size_t(i)]; }
    QLabel* lblRecurso(int i) const { return m_rotulosFontes[std::size_t(i)]; }
    QLabel* lblTotal() const { return m_total; }
    QLineEdit* txtAtratividade() const { return m_atratividade; }
    QCheckBox* chkEmprestimo() const { return m_temEmprestimo; }
    QLineEdit* txtDescricao() const { return m_descricao; }
    QLineEdit* txtDatEnt() const { return m_data; }
    QLineEdit* txtValorFin() const { return m_valor; }
    QLineEdit* txtPerCarencia() const { return m_carencia; }
    QLineEdit* txtPerAmortizacao() const { return m_amortizacao; }
    QComboBox* cmbJurosAmortiz() const { return m_sistema; }
    QLineEdit* txtTaxa() const { return m_taxa; }
    QPushButton* btnCalculaTaxa() const { return m_calcula; }
    QCheckBox* chkPagJurCar() const { return m_pagaJuros; }

    // The latest entry date a loan may have: the plan's start plus eleven
    // months.
    static QDate DataLimite(const QDate& inicioPlano) { return inicioPlano.addMonths(11); }

private:
    void LimpaEmprestimo();
    void atualizaTotal();
    void emprestimoClicado();
    static QDate inicioPlano();

    QTabWidget* m_abas;
    std::array<QLineEdit*, 4> m_fontes{};
    std::array<QLabel*, 4> m_rotulosFontes{};
    QLabel* m_total;
    QLineEdit* m_atratividade;
    QCheckBox* m_temEmprestimo;
    QLineEdit* m_descricao;
    QLineEdit* m_data;
    QLineEdit* m_valor;
    QLineEdit* m_carencia;
    QLineEdit* m_amortizacao;
    QComboBox* m_sistema;
    QLineEdit* m_taxa;
    QPushButton* m_calcula;
    QCheckBox* m_pagaJuros;
};
