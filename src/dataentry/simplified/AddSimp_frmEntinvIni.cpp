/*
 * Holds the initial investments as one grid of twenty description–value rows on a single tab, with
 * a SUM formula in grid row 21 and a label that mirrors it. LeDadosPlanilha copies store rows 3 to
 * 22 into grid rows 1 to 20 and shows the total at once. EscreveDadosPlanilha copies the same
 * cells back and commits the store, and ConsistenciaCompleta runs three sheet checks. Each user
 * edit of the grid refreshes the label and then flags the form as changed.
 */
#include "dataentry/simplified/AddSimp_frmEntinvIni.h"

#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/simplified/TotaisSimp.h"
#include "dataentry/simplified/mdlSimp.h"
#include "foundation/mdlRegional.h"
#include "platform/sheetview/GridView.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using bv::sheet::Value;
using formaplanilha::protegido;

namespace {
// Module tag passed to protegido together with each procedure's name.
const char* const ModuloInvIni = "EntInvIni";
// The same column numbers address the grid and the store, so an item's description and value keep
// their columns in both directions.
constexpr int ColDescricao = 1;
constexpr int ColValor = 2;
} // namespace

AddSimp_frmEntinvIni::AddSimp_frmEntinvIni(QWidget* parent)
    : FormularioED(QStringLiteral("AddSimp_frmEntinvIni"), parent)
{
    DefineTamanhoMinimo(6855, 6675);
    auto* abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("TabEd"));
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Investimentos"));

    auto* convite =
        new QLabel(QStringLiteral("Informe os investimentos necessários para viabilização do empreendimento"), pagina);
    convite->setObjectName(QStringLiteral("Label1"));
    convite->setWordWrap(true);
    QFont negrito = convite->font();
    negrito.setBold(true);
    convite->setFont(negrito);

    m_grade = new GradeED(pagina);
    m_grade->setObjectName(QStringLiteral("F1Investimentos"));
    bv::sheet::Workbook& wb = m_grade->Pasta();
    wb.SetSheetName(1, QStringLiteral("Obras Civis"));
    m_grade->DefineExtensao(Itens, 2);
    // The twenty rows and the total under them in the height of a 768-pixel screen.
    wb.setDefaultRowHeight(1, 13.5);
    m_grade->DefineTituloColuna(ColDescricao, QStringLiteral("Descrição"));
    m_grade->DefineTituloColuna(ColValor, QStringLiteral("Valor"));
    m_grade->DefineColunaTexto(ColDescricao);
    m_grade->DefineLarguraColuna(ColValor, ColValor, 16);
    // Row Itens + 1 is included so the total row also shows in the money format.
    m_grade->DefineFormato(1, ColValor, Itens + 1, ColValor, simp::FormatoDinheiro());
    m_grade->Bloqueia(1, 1, Itens, 2, false);
    // the total, below what the grid shows
    wb.SetTextSRC(1, Itens + 1, ColDescricao, QStringLiteral("Total"));
    // With Itens = 20 this is SUM(B1:B20), B being ColValor; atualizaTotal reads its result from
    // row 21.
    wb.SetFormulaSRC(1, Itens + 1, ColValor, QStringLiteral("SUM(B1:B%1)").arg(Itens));
    m_grade->DefineRolagem(GradeED::Rolagem::Nenhuma);
    m_grade->DefineColunaElastica(ColDescricao);
    m_grade->AjustaAoConteudo(false);

    m_total = new TotaisSimp(m_grade, QStringLiteral("Total:  ") + SimboloMoeda(), {ColValor},
                             QStringLiteral("lTotInvIni"), pagina);
    lTotInvIni()->setObjectName(QStringLiteral("lTotInvIni"));
    lTotInvIni()->setText(QStringLiteral("-"));

    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(convite);
    lp->addWidget(m_grade);
    lp->addWidget(m_total);
    lp->addStretch(1);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->addWidget(abas);

    // The label is refreshed before the change is reported, so both follow every user edit of the
    // grid.
    connect(m_grade, &GradeED::alteradaPeloUsuario, this, [this] {
        atualizaTotal();
        AlteracaoDoUsuario();
    });
}

QLabel* AddSimp_frmEntinvIni::lTotInvIni() const
{
    return m_total->Rotulo(0);
}

void AddSimp_frmEntinvIni::atualizaTotal()
{
    lTotInvIni()->setText(FormataNumero(m_grade->Pasta().NumberSRC(1, Itens + 1, ColValor), 2, true));
}

bool AddSimp_frmEntinvIni::LeDadosPlanilha()
{
    const bool ok = protegido(ModuloInvIni, "LeDadPla", [&] {
        ArmazemED armazem;
        bv::sheet::Workbook& wb = m_grade->Pasta();
        bv::sheet::BatchUpdate lote(wb);
        for (int k = 1; k <= Itens; ++k) {
            // Item k lives in store row k + 2: k = 1 is row 3, and k = 20 is row 22.
            const int r = LinhaItem1 + k - 1;
            const QString descricao = armazem.Texto(r, ColDescricao);
            // An empty description becomes an empty cell, not a cell holding empty text.
            wb.setValue(1, k, ColDescricao, descricao.isEmpty() ? Value() : Value::fromText(descricao));
            // a blank value reads as 0: a description alone is a complete item
            wb.setValue(1, k, ColValor, simp::ValorNumerico(armazem, r, ColValor));
        }
    });
    // the total shows at once, not only after the first edit
    atualizaTotal();
    // Runs whether or not the protected block succeeded; the returned flag still carries the
    // failure.
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmEntinvIni::EscreveDadosPlanilha()
{
    const bool ok = protegido(ModuloInvIni, "EscrDadPla", [&] {
        ArmazemED armazem;
        const bv::sheet::Workbook& wb = m_grade->Pasta();
        for (int k = 1; k <= Itens; ++k) {
            const int r = LinhaItem1 + k - 1;
            armazem.DefineTexto(r, ColDescricao, simp::TextoDaGrade(wb, 1, k, ColDescricao));
            simp::DefineNumero(armazem, r, ColValor, NumeroDaCelula(wb, 1, k, ColValor));
        }
        // One commit, after all twenty rows are set.
        armazem.Conclui();
    });
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmEntinvIni::ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia)
{
    bool consistente = false;
    const bool ok = protegido(ModuloInvIni, "Consistencia", [&] {
        bv::sheet::Workbook& wb = m_grade->Pasta();
        // All three checks run before their results are combined, so each one reports its own
        // findings.
        const bool seguidas = PlaVerCol(wb, 1, P_Silencioso, 1, Itens, P_Inconsistencia);
        const bool numeros = PlaVerValNum(wb, 1, ColValor, 1, P_Silencioso, Itens, P_Inconsistencia);
        // A description with no value passes (the value is 0), a value with
        // no description does not.
        const bool completas = PlaVerPreenchiLin(wb, QStringLiteral("1;2"), 1, 1, P_Silencioso, Itens, P_Inconsistencia);
        // Focus moves to the grid only for a gap or completeness failure, not for a non-numeric
        // value alone.
        if (!P_Silencioso && !(seguidas && completas))
            m_grade->setFocus();
        consistente = seguidas && numeros && completas;
    });
    // False when protegido reports a failure or any of the three checks fails.
    return ok && consistente;
}
