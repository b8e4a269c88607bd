#pragma once
// "Troca de Roteiro": shows the open plan's template and lets the user pick
// another one through the template choice.
#include "model/TModeloEscolha.h"
#include "platform/db/Database.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class Wizard;

class ModTrc : public QDialog {
    Q_OBJECT
public:
    enum : long { Aceito = 4, Cancelado = 8 };

    // `nomeAtual` and `descricaoAtual`: the open plan's template.
    ModTrc(bv::db::Database& bdBravento, const QString& nomeAtual, const QString& descricaoAtual,
           QWidget* parent = nullptr);

    long F_Resultado = Cancelado;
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
