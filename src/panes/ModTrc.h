#pragma once
// "Troca de Roteiro": shows the open plan's template and lets the user pick
// another one through the template choice.
#include "model/TModeloEscolha.h"
#include "panes/Wizard.h"
#include "platform/db/Database.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

class ModTrc : public QDialog {
    Q_OBJECT
public:
    using Resultado = Wizard::Resultado; // OK on a new template, or cancelled
    using enum Wizard::Resultado;

    // `nomeAtual` and `descricaoAtual`: the open plan's template.
    ModTrc(bv::db::Database& bdBravento, const QString& nomeAtual, const QString& descricaoAtual,
           QWidget* parent = nullptr);

    Resultado F_Resultado = Cancelado;
    std::optional<TModeloEscolha> F_Modelo;

    // Tests: runs the template choice instead of exec().
    std::function<void(Wizard&)> ExecutaWizard;

    QLineEdit* tModAtu = nullptr;
    QLineEdit* TModNeW = nullptr;
    QPushButton* bModTrC = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bcancela = nullptr;

    void TrocaModelo();
    void Ok();

private:
    bv::db::Database& m_bd;
};
