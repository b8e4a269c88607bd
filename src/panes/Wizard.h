#pragma once
// "Escolha um Roteiro de Projeto": the four templates a plan can follow,
// with the long description of the one selected.
#include "model/TModeloEscolha.h"
#include "platform/db/Database.h"

#include <QDialog>
#include <QMap>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;

class Wizard : public QDialog {
    Q_OBJECT
public:
    // How the template choice ended: OK on a template, or cancelled. The
    // template change (ModTrc) answers the same.
    enum class Resultado { Aceito, Cancelado };
    using enum Resultado;
    static constexpr int NumeroOpcoes = 4;

    // Loading reads the descriptor of every offered template from the
    // template database.
    explicit Wizard(bv::db::Database& bdBravento, QWidget* parent = nullptr);
    ~Wizard() override;

    static QString SiglaRoteiro(int P_Index);

    Resultado F_Resultado = Cancelado;
    QString Roteiro;
    QMap<QString, TModeloEscolha> F_ModEsc;

    // The descriptor of the chosen template; nullopt when none was read.
    std::optional<TModeloEscolha> Escolhido() const;

    // Selects option n as a click does.
    void SelecionaOpcao(int n);

    QRadioButton* optRoteiro(int n) const { return m_opcoes.at(static_cast<size_t>(n)); }
    QTextEdit* tdesc() const { return m_tdesc; }
    QPushButton* bOk() const { return m_bOk; }
    QPushButton* bcancela() const { return m_bcancela; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void carregaModelos(bv::db::Database& bd);

    std::array<QRadioButton*, NumeroOpcoes> m_opcoes{};
    QTextEdit* m_tdesc = nullptr;
    QPushButton* m_bOk = nullptr;
    QPushButton* m_bcancela = nullptr;
};
