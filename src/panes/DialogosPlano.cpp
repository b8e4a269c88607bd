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
    if (w.F_Resultado != Wizard::Aceito)
        return std::nullopt;
    return w.Escolhido();
}

IDialogosPlano::Resultado DialogosPlano::Propriedades(const QString& operacao, const TModeloEscolha* modelo,
                                                      TPlano* plano)
{
    Plncadma d(operacao, plano, m_janela);
    d.AplicaPlanilha = AplicaPlanilha;
    d.AutoGravacao = AutoGravacao;
    if (operacao == QLatin1String("I") && modelo) {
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
    r.F_Resultado = d.F_Resultado.isEmpty() ? QStringLiteral("E") : d.F_Resultado;
    r.F_PlnPath = d.F_PlnPath;
    r.alterado = d.Alterou();
    return r;
}
