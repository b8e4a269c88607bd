/*
 * Configures the dividends screen entirely through a FormularioPessoas::Desenho. It sets five
 * beneficiary rows starting at store row 150, the mode row 156, the page and column titles, no
 * quantity column, and the year prefix "Ano". The constructor only passes that layout on and
 * finishes the build.
 */
#include "dataentry/detailed/AddUni_frmEntDiv.h"

namespace {

// Sets anoIDozeVezes and quantidade to false and reads its counts and store rows from the class
// constants.
FormularioPessoas::Desenho desenhoSocios()
{
    FormularioPessoas::Desenho d;
    d.itens = AddUni_frmEntDiv::Socios;
    d.linhaED = AddUni_frmEntDiv::LinhaSocios;
    d.linhaModo = AddUni_frmEntDiv::LinhaModo;
    d.anoIDozeVezes = false;
    d.quantidade = false;
    d.paginaNomes = QStringLiteral("Remuneração dos Sócios");
    d.titulo = QStringLiteral("Remuneração dos Sócios - Distribuição de Lucros e Dividendos");
    d.explicacao = QStringLiteral("Indique para quem serão distribuídos eventuais lucros/dividendos apurados pelo "
                                  "empreendimento.");
    d.titulosNomes = {QStringLiteral("Remuneração dos Sócios - Lucros e Dividendos"),
                      QStringLiteral("Valor Inicial (mês 1)")};
    d.tituloValores = QStringLiteral("Remuneração dos Sócios");
    d.prefixoAnos = QStringLiteral("Ano");
    return d;
}

} // namespace

// All pages come from the base class using desenhoSocios, so ConcluiMontagem is the only step left
// here.
AddUni_frmEntDiv::AddUni_frmEntDiv(QWidget* parent)
    : FormularioPessoas(QStringLiteral("AddUni_frmEntDiv"), "EntDividendos", 4035, 11055, desenhoSocios(), parent)
{
    setWindowTitle(QStringLiteral("Dividendos"));
    ConcluiMontagem();
}

// Registers the screen under topic DIRETORIA.
TelaED TelaDividendos()
{
    TelaED t;
    t.chaves = {QStringLiteral("DIRETORIA")};
    t.nomeFormulario = QStringLiteral("AddUni_frmEntDiv");
    t.refresh = true;
    t.cria = [] { return std::make_unique<AddUni_frmEntDiv>(); };
    return t;
}
