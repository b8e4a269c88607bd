/*
 * One-tab yearly screen of the simplified family, driven by a Bloco that gives its rows, labels
 * and module tag. It pairs an item grid (name and monthly average) with a values grid (the years).
 * LeDadosPlanilha copies store rows into both grids and hides the years past the period.
 * EscreveDadosPlanilha copies them back and clears those years. Every edit signalled by
 * ParAnualSimp recomputes the totals and marks the screen as changed. ConsistenciaCompleta runs
 * the field checks and four grid checks, all of them even after one fails, so silent mode collects
 * every finding.
 */
#include "dataentry/simplified/AddSimp_TelaAnual.h"

#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/simplified/mdlSimp.h"

#include <QGroupBox>
#include <QBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using bv::sheet::Workbook;
using formaplanilha::protegido;

namespace {
// Store columns of an item row: 1 name, 2 monthly average, 3 year I, 4-7
// years II-V (see data/planilhas/Simplificado.md, "EntradaDados").
constexpr int ColNomeAnual = 1;
constexpr int ColMedia = 2;
constexpr int ColAno1 = 3;
constexpr int ColAno2 = 4;
constexpr int ColAno5 = 7;
// The mode cell lies in store column 2 of the row bloco.linhaModo.
constexpr int ColModo = 2;
// Two decimals with a thousands separator, negatives in red with a minus sign, and zero shown as
// "-".
const QString Formato = QStringLiteral("#,##0.00;[Red]-#,##0.00;\"-\"");
} // namespace

AddSimp_TelaAnual::AddSimp_TelaAnual(const QString& nomeFormulario, const Bloco& bloco, int alturaMinima,
                                     int larguraMinima, QWidget* parent)
    : FormularioED(nomeFormulario, parent), m_bloco(bloco)
{
    DefineTamanhoMinimo(alturaMinima, larguraMinima);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("TabEd"));
    auto* pagina = new QWidget(m_abas);
    m_abas->addTab(pagina, bloco.aba);

    m_par = new ParAnualSimp({{bloco.assunto}, {bloco.tituloItem}, bloco.linhas, false, {Formato}}, pagina);

    auto* titulo = new QLabel(bloco.titulo, pagina);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    titulo->setWordWrap(true);
    auto* instrucao = new QLabel(bloco.instrucao, pagina);
    instrucao->setWordWrap(true);

    auto* valores = new QGroupBox(QStringLiteral("Valores"), pagina);
    valores->setObjectName(QStringLiteral("GroupBox1"));
    auto* lv = new QVBoxLayout(valores);
    lv->addWidget(m_par->Modo());
    // This tells the mode control which store cell it reads and writes.
    m_par->Modo()->DefineCelula(bloco.linhaModo, ColModo);

    m_colunaItens = new QVBoxLayout;
    m_colunaItens->setSpacing(2);
    m_colunaItens->addWidget(m_par->Itens());
    m_colunaValores = new QVBoxLayout;
    m_colunaValores->setSpacing(2);
    m_colunaValores->addWidget(m_par->Valores());
    QBoxLayout* grades = m_par->NovaDisposicao();
    // The item column and the values column share the width in the ratio 2 to 3.
    grades->addLayout(m_colunaItens, 2);
    grades->addLayout(m_colunaValores, 3);
    // both grids start at the same height, whatever lies under each
    grades->setAlignment(m_colunaItens, Qt::AlignTop);
    grades->setAlignment(m_colunaValores, Qt::AlignTop);
    m_rodape = new QVBoxLayout;

    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(titulo);
    lp->addWidget(instrucao);
    lp->addWidget(valores);
    lp->addLayout(grades);
    lp->addLayout(m_rodape);
    lp->addStretch(1);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->addWidget(m_abas);

    // Item, value and mode changes all go to one slot, so each kind of edit refreshes the totals
    // the same way.
    connect(m_par, &ParAnualSimp::itensAlterados, this, &AddSimp_TelaAnual::alteracao);
    connect(m_par, &ParAnualSimp::valoresAlterados, this, &AddSimp_TelaAnual::alteracao);
    connect(m_par, &ParAnualSimp::modoAlterado, this, &AddSimp_TelaAnual::alteracao);
}

void AddSimp_TelaAnual::alteracao()
{
    // The totals are refreshed before the change is signalled, so whatever reacts to the change
    // sees current totals.
    AtualizaTotais();
    AlteracaoDoUsuario();
}

bool AddSimp_TelaAnual::LeDadosPlanilha()
{
    const bool ok = protegido(m_bloco.modulo, "LeDadPla", [&] {
        ArmazemED armazem;
        Workbook& itens = F1Cargos()->Pasta();
        Workbook& valores = F1Valores()->Pasta();
        {
            // The inner braces close both batches before the fields, the mode and Sincroniza run,
            // so those see grids that are already filled.
            bv::sheet::BatchUpdate l1(itens), l2(valores);
            for (int i = 1; i <= m_bloco.linhas; ++i) {
                // Grid row i maps to store row primeiraLinha+i-1. With primeiraLinha 101, grid row
                // 1 is store row 101.
                const int r = m_bloco.primeiraLinha + i - 1;
                const QString nome = armazem.Texto(r, ColNomeAnual);
                // An empty name leaves the cell blank rather than holding empty text, so the
                // blank-row checks treat it as empty.
                itens.setValue(1, i, ColNomeAnual, nome.isEmpty() ? bv::sheet::Value() : bv::sheet::Value::fromText(nome));
                itens.setValue(1, i, 2, simp::ValorNumerico(armazem, r, ColMedia));
                for (int c = ColAno2; c <= ColAno5; ++c) {
                    // Store columns 4-7 land in values-grid columns 3-6 (c-1).
                    valores.setValue(1, i, c - 1,
                                     m_bloco.anosPorValor ? bv::sheet::Value::fromNumber(armazem.Numero(r, c))
                                                          : simp::ValorNumerico(armazem, r, c));
                    m_par->LeAno(armazem, r, c, 1, i, c - 1);
                }
            }
        }
        LeCampos(armazem);
        Modo()->Le(armazem);
        m_par->Sincroniza();
        m_par->EscondeAnos(PeriodoPlanejamento());
        AtualizaTotais();
    });
    // This runs after the trap, so it also runs when reading failed.
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_TelaAnual::EscreveDadosPlanilha()
{
    const bool ok = protegido(m_bloco.modulo, "EscDadPla", [&] {
        ArmazemED armazem;
        const Workbook& itens = F1Cargos()->Pasta();
        const Workbook& valores = F1Valores()->Pasta();
        // years beyond the planning period are cleared, not stored
        const int ultimaColuna = ColAno2 + PeriodoPlanejamento() - 1;
        for (int i = 1; i <= m_bloco.linhas; ++i) {
            const int r = m_bloco.primeiraLinha + i - 1;
            armazem.DefineTexto(r, ColNomeAnual, simp::TextoDaGrade(itens, 1, i, 1));
            simp::DefineNumero(armazem, r, ColMedia, NumeroDaCelula(itens, 1, i, 2));
            for (int c = ColAno1; c <= ColAno5; ++c) {
                if (c > ultimaColuna)
                    armazem.Limpa(r, c, r, c);
                else if (c == ColAno1)
                    simp::DefineNumero(armazem, r, c, NumeroDaCelula(valores, 1, i, c - 1));
                else
                    m_par->EscreveAno(armazem, r, c, 1, i, c - 1);
            }
        }
        EscreveCampos(armazem);
        Modo()->Escreve(armazem);
        // Conclui comes after every write. A throw earlier in the step skips it, and the answer is
        // false.
        armazem.Conclui();
    });
    ConcluiLeituraEscrita();
    return ok;
}

void AddSimp_TelaAnual::RefreshEntDad()
{
    protegido(m_bloco.modulo, "RefreshEntDad", [&] {
        m_par->EscondeAnos(PeriodoPlanejamento());
        AtualizaTotais();
    });
}

bool AddSimp_TelaAnual::ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia)
{
    bool consistente = false;
    const bool ok = protegido(m_bloco.modulo, "Consistencia", [&] {
        // Both checks run before the results are combined, so both the fields and the grids report
        // their findings.
        const bool campos = VerificaCampos(P_Inconsistencia);
        const bool grades = VerificaGrades(P_Silencioso, P_Inconsistencia);
        consistente = campos && grades;
    });
    return ok && consistente;
}

bool AddSimp_TelaAnual::VerificaGrades(bool silencioso, TInconsistencia* lista)
{
    const bool completas = VerificaLinhasCompletas(silencioso, lista);
    const bool seguidas = VerificaSemLinhasEmBranco(silencioso, lista);
    const bool medias = VerificaMediasNumericas(silencioso, lista);
    const bool anos = VerificaAnosNumericos(silencioso, lista);
    // The four checks are called one after another before their results are combined, so every one
    // of them reports even when an earlier one failed.
    return completas && seguidas && medias && anos;
}

bool AddSimp_TelaAnual::VerificaLinhasCompletas(bool silencioso, TInconsistencia* lista)
{
    // Columns 1 and 2 of the item grid are checked, rows 1 to bloco.linhas.
    const bool ok = PlaVerPreenchiLin(F1Cargos()->Pasta(), QStringLiteral("1;2"), 1, 1, silencioso, m_bloco.linhas,
                                      lista);
    // The focus moves to the item grid only aloud, where a box has just pointed at one of its
    // cells.
    if (!ok && !silencioso)
        F1Cargos()->setFocus();
    return ok;
}

bool AddSimp_TelaAnual::VerificaSemLinhasEmBranco(bool silencioso, TInconsistencia* lista)
{
    const bool ok = PlaVerCol(F1Cargos()->Pasta(), 1, silencioso, 1, m_bloco.linhas, lista);
    if (!ok && !silencioso)
        F1Cargos()->setFocus();
    return ok;
}

bool AddSimp_TelaAnual::VerificaMediasNumericas(bool silencioso, TInconsistencia* lista)
{
    return PlaVerValNum(F1Cargos()->Pasta(), 1, 2, 1, silencioso, m_bloco.linhas, lista);
}

bool AddSimp_TelaAnual::VerificaAnosNumericos(bool silencioso, TInconsistencia* lista)
{
    bool ok = true;
    for (int c = ParAnualSimp::ColunaAno2; c <= ParAnualSimp::ColunaAno5; ++c)
        ok = PlaVerValNum(F1Valores()->Pasta(), 1, c, 1, silencioso, m_bloco.linhas, lista) && ok;
    return ok;
}
