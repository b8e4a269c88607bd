#pragma once
// The windows of the new-plan and plan-properties commands: the template
// choice and the properties dialog, modal on the main window.
#include "app/mdlPlanoNovo.h"
#include "model/NovoPlano.h"
#include "platform/db/Database.h"

#include <functional>

class QWidget;
class Wizard;
class Plncadma;

class DialogosPlano : public IDialogosPlano {
public:
    DialogosPlano(bv::db::Database& bdBravento, QWidget* janela) : m_bd(bdBravento), m_janela(janela) {}

    std::optional<TModeloEscolha> EscolheModelo(const QString& roteiro) override;
    Resultado Propriedades(Operacao operacao, const TModeloEscolha* modelo, TPlano* plano) override;

    // Alteracao: the plan workbook follow-up (see Plncadma::AplicaPlanilha).
    std::function<bool(const ResultadoPropriedades&)> AplicaPlanilha;
    // The run-wide automatic saving switch and the main window's timer.
    std::function<void(bool)> AutoGravacao;
    // The highest product count of the open plan (Alteracao).
    std::function<int()> MaximoProdutos;

    // Tests: each dialog is given here before it runs, instead of exec().
    std::function<void(Wizard&)> ExecutaWizard;
    std::function<void(Plncadma&)> ExecutaPropriedades;

private:
    bv::db::Database& m_bd;
    QWidget* m_janela;
};
