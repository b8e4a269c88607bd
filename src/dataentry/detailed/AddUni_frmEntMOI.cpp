/*
 * Builds the team screen: the FormularioPessoas pages from desenhoEquipe, plus an extra page for
 * payroll charges and hiring costs. That page has a charges-rate field and a grid whose formulas
 * give the subtotal of salaries plus charges and the total with food and transport for each
 * period. ValoresAlterados feeds the grid its salaries from row Cargos + 1 of the values grid and
 * the rate from the field. Le and Escreve extend the base with the food and transport series and
 * the rate kept in store row LinhaEncargos, column 2.
 */
#include "dataentry/detailed/AddUni_frmEntMOI.h"

#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

// Unlike the dividends layout, this one sets quantidade and anoIDozeVezes to true and has four
// name-column titles, including quantity and starting salary.
FormularioPessoas::Desenho desenhoEquipe()
{
    FormularioPessoas::Desenho d;
    d.itens = AddUni_frmEntMOI::Cargos;
    d.linhaED = AddUni_frmEntMOI::LinhaCargos;
    d.linhaModo = AddUni_frmEntMOI::LinhaModo;
    d.anoIDozeVezes = true;
    d.quantidade = true;
    d.paginaNomes = QStringLiteral("Equipe");
    d.titulo = QStringLiteral("Equipe própria");
    d.explicacao = QStringLiteral("Indique quais são os cargos ou pessoas que formarão a equipe do empreendimento "
                                  "ou projeto. E respectiva remuneração.");
    d.titulosNomes = {QStringLiteral("Equipe Própria"), QStringLiteral("Qtde."), QStringLiteral("Salário Inicial"),
                      QStringLiteral("Valor Inicial")};
    d.tituloValores = QStringLiteral("Equipe Própria");
    d.prefixoAnos = QStringLiteral("Total Ano");
    d.rotuloQuantidade = QStringLiteral("Número de Colaboradores:");
    return d;
}

} // namespace

// The base class builds its pages first; the charges page is added after them, and ConcluiMontagem
// closes the build.
AddUni_frmEntMOI::AddUni_frmEntMOI(QWidget* parent)
    : FormularioPessoas(QStringLiteral("AddUni_frmEntMOI"), "EntEquipe", 7035, 11055, desenhoEquipe(), parent),
      m_encargos(new GradeED)
{
    setWindowTitle(QStringLiteral("Equipe"));
    montaEncargos(AdicionaPagina(QStringLiteral("Encargos e Outras Despesas com Pessoal")));
    ConcluiMontagem();
}

void AddUni_frmEntMOI::montaEncargos(QVBoxLayout* pagina)
{
    pagina->addWidget(
        Texto(QStringLiteral("Encargos sociais sobre a folha de pagamento e outros custos de contratação da Equipe"),
              true));

    auto* linha = new QHBoxLayout;
    auto* lEnc = new QLabel(QStringLiteral("Percentual médio de encargos sociais que incidem sobre a remuneração da "
                                           "Equipe Própria:"));
    lEnc->setObjectName(QStringLiteral("lEnc"));
    // Per cent over the pay, stored as a fraction; a blank is 0.
    m_tEncMOD = campoed::Cria(QStringLiteral("tEncMOD"), 90, NumeroED::Acrescimo,
                              campoed::Formato{2, false, true, 100});
    // The field starts at 0 until Le shows the stored rate.
    campoed::Mostra(m_tEncMOD, 0.0);
    // The label's mnemonic moves focus to the rate field.
    lEnc->setBuddy(m_tEncMOD);
    // The field right after its caption, also on wide screens.
    linha->addWidget(lEnc);
    linha->addWidget(m_tEncMOD);
    linha->addWidget(new QLabel(QStringLiteral("%")));
    linha->addStretch(1);
    pagina->addLayout(linha);
    // textChanged also fires when Le fills the field, so the grid follows every change; textEdited
    // fires only on typing, which is the only case flagged as a user change.
    connect(m_tEncMOD, &QLineEdit::textChanged, this, &AddUni_frmEntMOI::ValoresAlterados);
    connect(m_tEncMOD, &QLineEdit::textEdited, this, [this] { AlteracaoDoUsuario(); });

    pagina->addWidget(Texto(
        QStringLiteral("Caso a empresa ofereça auxílio alimentação ou transporte, informe os valores na tabela abaixo")));
    // A new plan repeats the first month's food and transport in every later
    // period, as it does the remuneration.
    m_modoAuxilios = AdicionaOpcoesModo(pagina, LinhaModoAuxilios);

    GradeED& g = *m_encargos;
    g.setObjectName(QStringLiteral("F1Encargos"));
    Workbook& wb = g.Pasta();
    {
        bv::sheet::BatchUpdate lote(wb);
        // The grid has TotalCustos rows; row r gets label r - 1 below.
        MontaGradeMensal(g, TotalCustos, QStringLiteral("Custos de Contratação"), QStringLiteral("Total Ano"), false);
        const QStringList rotulos = {QStringLiteral("Salários"),
                                     QStringLiteral("Encargos sociais"),
                                     QStringLiteral("Subtotal"),
                                     QStringLiteral("Despesas com alimentação"),
                                     QStringLiteral("Despesas com transporte"),
                                     QStringLiteral("TOTAL")};
        for (int r = Salarios; r <= TotalCustos; ++r)
            wb.SetTextSRC(1, r, ColunaNome, rotulos[r - 1]);
        g.DefineFormato(Encargos, PrimeiroMes, Encargos, UltimoAno, QStringLiteral("0.00%"));
        for (int c = PrimeiroMes; c <= UltimoAno; ++c) {
            const QString l = LetraColuna(c);
            // For example, the column with letter D gets a formula pointing to column C of the
            // Encargos row, so the typed first-month rate carries across every period.
            if (c > PrimeiroMes) // every period carries the same rate
                wb.SetFormulaSRC(1, Encargos, c, LetraColuna(c - 1) + QString::number(Encargos));
            // Subtotal is (1 + rate) × salaries in the same column: a rate of 0.30 on 1000 gives
            // 1300.
            wb.SetFormulaSRC(1, Subtotal, c, QStringLiteral("(1+%1%2)*%1%3").arg(l).arg(Encargos).arg(Salarios));
            // Sums the rows from Subtotal through Transporte: 1300 plus 200 for food and 100 for
            // transport gives 1600.
            wb.SetFormulaSRC(1, TotalCustos, c, QStringLiteral("SUM(%1%2:%1%3)").arg(l).arg(Subtotal).arg(Transporte));
        }
        // Only food and transport are typed (not their "Total Ano I").
        g.Bloqueia(1, 1, TotalCustos, UltimoAno, true);
        g.Bloqueia(Alimentacao, PrimeiroMes, Transporte, UltimoMes, false);
        g.Bloqueia(Alimentacao, PrimeiroAno, Transporte, UltimoAno, false);
        wb.modifyStyle(1, bv::sheet::RangePos{TotalCustos, 1, TotalCustos, UltimoAno},
                       [](bv::sheet::Style& s) { s.font.bold = true; });
    }
    g.DefineRolagem(GradeED::Rolagem::SoHorizontal);
    // Registered as index 2 and tied to the food and transport mode options created above.
    RegistraGrade(g, 2);
    DefineModoValores(g, Alimentacao, Transporte, true, m_modoAuxilios);
    // Food and transport keep every year in the store; the years beyond the
    // planning period are only hidden.
    RegistraAnos(g, false);
    g.AjustaAoConteudo(false);
    pagina->addWidget(&g);
    pagina->addStretch(1);
}

// Copies the salary row of the values grid (row Cargos + 1) into Salarios for each period.
void AddUni_frmEntMOI::ValoresAlterados()
{
    if (!m_encargos || !m_tEncMOD)
        return; // still being built
    const Workbook& valores = F1Valores()->Pasta();
    Workbook& wb = m_encargos->Pasta();
    bv::sheet::BatchUpdate lote(wb);
    // Only the first month of the charges row gets the rate; the formulas set in montaEncargos
    // carry it to later periods.
    for (int c = PrimeiroMes; c <= UltimoAno; ++c)
        wb.SetNumberSRC(1, Salarios, c, NumeroDaCelula(valores, 1, Cargos + 1, c));
    // While an entry is typed, the charges it would give; never what the
    // field would refuse.
    wb.SetNumberSRC(1, Encargos, PrimeiroMes, campoed::ValorArmazem(m_tEncMOD));
}

void AddUni_frmEntMOI::Le(const ArmazemED& armazem)
{
    FormularioPessoas::Le(armazem);
    LeSerie(armazem, LinhaAlimentacao, *m_encargos, Alimentacao);
    LeSerie(armazem, LinhaTransporte, *m_encargos, Transporte);

    // A blank stored rate is shown as an empty field rather than as 0.
    const Value v = armazem.Valor(LinhaEncargos, 2);
    campoed::Mostra(m_tEncMOD, v.isBlank() ? Value() : v);
}

void AddUni_frmEntMOI::Escreve(ArmazemED& armazem)
{
    FormularioPessoas::Escreve(armazem);
    // Both series are written from the same grid rows that Le fills.
    EscreveSerie(armazem, LinhaAlimentacao, *m_encargos, Alimentacao, true);
    EscreveSerie(armazem, LinhaTransporte, *m_encargos, Transporte, true);

    // The cell is prepared even when the field holds no number, and in that case no value is
    // written to it.
    PreparaCelulaED(armazem.Pasta(), LinhaEncargos, 2);
    // Charges read as a text that is no number stay as they are: the check
    // asks for a valid rate.
    bool numero = false;
    const double v = campoed::ValorArmazem(m_tEncMOD, &numero);
    if (numero)
        armazem.DefineNumero(LinhaEncargos, 2, v);
}

bool AddUni_frmEntMOI::Verifica()
{
    GradeED& cargos = *F1Cargos();
    // Names, quantities and salaries of every role are all checked before VerificaValores, which
    // runs only if they all pass.
    const bool preenchidas = VerPreenchimento(cargos, QStringLiteral("1;2;3"), 1, Cargos);
    const bool sequencia = VerSequencia(cargos, 1, Cargos);
    const bool quantidades = VerNumeros(cargos, 2, 1, Cargos);
    const bool salarios = VerNumeros(cargos, 3, 1, Cargos);
    const bool pessoas = VerNaoNegativos(cargos, 2, 1, Cargos);
    bool ok = preenchidas && sequencia && quantidades && salarios && pessoas;
    if (ok)
        ok = VerificaValores();

    // The charges field (messages without a sheet name).
    const QString texto = m_tEncMOD->text().trimmed();
    bool campo = true;
    // An empty field is reported as empty, and the text then goes on to the number parse.
    if (texto.isEmpty())
        campo = RelataCampo(m_tEncMOD, 2, MsgEncargosVazio);
    bool numero = false;
    const double taxa = LeNumeroUsuario(texto, &numero);
    if (!numero)
        campo = RelataCampo(m_tEncMOD, 2, MsgEncargosIncorreto);
    else if (taxa < 0)
        campo = RelataCampo(m_tEncMOD, 2, MsgEncargosNegativo);

    // These results also feed ok, so the charges grid is checked only when the field, quantities
    // and salaries all pass.
    const bool quantidades2 = VerNumeros(cargos, 2, 1, Cargos);
    const bool salarios2 = VerNumeros(cargos, 3, 1, Cargos);
    ok = ok && campo && quantidades2 && salarios2;

    // Food is the 1st line, transport the 2nd.
    if (ok)
        for (int c = PrimeiroMes; c <= UltimoAno; ++c)
            ok = VerNumeros(*m_encargos, c, Alimentacao, Transporte) && ok;
    return ok;
}

// Both topic keys ENTMOD and ENTMOI open this same form.
TelaED TelaEquipe()
{
    TelaED t;
    t.chaves = {QStringLiteral("ENTMOD"), QStringLiteral("ENTMOI")};
    t.nomeFormulario = QStringLiteral("AddUni_frmEntMOI");
    t.refresh = true;
    t.cria = [] { return std::make_unique<AddUni_frmEntMOI>(); };
    return t;
}
