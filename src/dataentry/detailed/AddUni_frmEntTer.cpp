#include "dataentry/detailed/AddUni_frmEntTer.h"

namespace {

FormularioPessoas::Desenho desenhoTerceiros()
{
    FormularioPessoas::Desenho d;
    d.itens = AddUni_frmEntTer::Contratos;
    d.linhaED = AddUni_frmEntTer::LinhaContratos;
    d.linhaModo = AddUni_frmEntTer::LinhaModo;
    d.anoIDozeVezes = true;
    d.quantidade = true;
    d.paginaNomes = QStringLiteral("Terceiros");
    d.titulo = QStringLiteral("Terceiros - Prestadores de Serviço");
    d.explicacao = QStringLiteral("Indique eventuais pessoas ou empresas contratadas para prestar serviços "
                                  "(terceirização). E respectiva remuneração.");
    d.titulosNomes = {QStringLiteral("Terceiros"), QStringLiteral("Qtde."), QStringLiteral("Remuneração"),
                      QStringLiteral("Valor Inicial")};
    d.tituloValores = QStringLiteral("Terceiros");
    d.prefixoAnos = QStringLiteral("Ano");
    d.rotuloQuantidade = QStringLiteral("Número de contratos:");
    return d;
}

} // namespace

AddUni_frmEntTer::AddUni_frmEntTer(QWidget* parent)
    : FormularioPessoas(QStringLiteral("AddUni_frmEntTer"), "EntTerceiros", 4035, 11055, desenhoTerceiros(), parent)
{
    setWindowTitle(QStringLiteral("Equipe"));
    ConcluiMontagem();
}

TelaED TelaTerceiros()
{
    TelaED t;
    t.chaves = {QStringLiteral("AUTONOMOS")};
    t.nomeFormulario = QStringLiteral("AddUni_frmEntTer");
    t.refresh = true;
    t.cria = [] { return std::make_unique<AddUni_frmEntTer>(); };
    return t;
}
