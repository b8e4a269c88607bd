/*
 * Runs the template choice and the plan properties dialog for the new-plan and properties
 * commands, and turns their outcome into the caller's types. Each dialog is run by its test hook
 * when one is set, and by exec() otherwise.
 */
#include "panes/DialogosPlano.h"

#include "model/TPlano.h"
#include "panes/Plncadma.h"
#include "panes/Wizard.h"

#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

std::optional<TModeloEscolha> DialogosPlano::EscolheModelo(const QString& roteiro)
{
    Wizard w(m_bd, m_janela);
    // A template name given up front skips the wizard. The name is upper-cased and looked up, and
    // an unknown name throws instead of returning empty.
    if (!roteiro.isEmpty()) {
        w.Roteiro = roteiro.toUpper();
        const auto escolhido = w.Escolhido();
        if (!escolhido)
            throw std::invalid_argument("unknown template");
        return escolhido;
    }
    if (ExecutaWizard)
        ExecutaWizard(w);
    else
        w.exec();
    // Any outcome other than acceptance, closing included, means no template.
    if (w.F_Resultado != Wizard::Aceito)
        return std::nullopt;
    return w.Escolhido();
}

IDialogosPlano::Resultado DialogosPlano::Propriedades(Operacao operacao, const TModeloEscolha* modelo,
                                                      TPlano* plano)
{
    const bool inclusao = operacao == Operacao::Inclusao;
    Plncadma d(inclusao ? Plncadma::Operacao::Inclusao : Plncadma::Operacao::Alteracao, plano, m_janela);
    d.AplicaPlanilha = AplicaPlanilha;
    d.AutoGravacao = AutoGravacao;
    // Only a new plan with a chosen template takes that template's name, period and default
    // product count, which is also its product maximum. In every other case the maximum comes from
    // the MaximoProdutos hook when one is set.
    if (inclusao && modelo) {
        d.SetaModelo(modelo->Nome, modelo->DescricaoResumida, modelo->Periodo);
        d.lqtdpro->setText(QStringLiteral("Quantidade de Produtos"));
        d.tPlnQtdPro->setText(QString::number(modelo->QtDProdutoDefault));
        d.DefineMaximoProdutos(modelo->QtDProdutoDefault);
    } else if (MaximoProdutos) {
        d.DefineMaximoProdutos(MaximoProdutos());
    }
    if (ExecutaPropriedades)
        ExecutaPropriedades(d);
    else
        d.exec();
    Resultado r;
    switch (d.F_Resultado) {
    case Plncadma::Resultado::Gravado:
        r.desfecho = Desfecho::Gravado;
        break;
    case Plncadma::Resultado::Recarregar:
        r.desfecho = Desfecho::Recarregar;
        break;
    // A result that was never set (Nenhum) is reported as cancelled, the same as Cancel.
    case Plncadma::Resultado::Nenhum:
    case Plncadma::Resultado::Cancelado:
        r.desfecho = Desfecho::Cancelado;
        break;
    }
    r.F_PlnPath = d.F_PlnPath;
    r.alterado = d.Alterou();
    return r;
}
