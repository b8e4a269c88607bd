/*
 * Edits a plan's product revenues in a ParAnualSimp grid pair with two sheets, quantities (Vendas)
 * and turnover (Faturamento), plus three rate fields. RefreshEntDad pulls product names and units
 * from the plan and shows only the products in use and the sheet of the plan's revenue mode.
 * LeDadosPlanilha fills both sheets from the store whatever the mode and then calls RefreshEntDad.
 * EscreveDadosPlanilha stores the typed measure as numbers and the other one as formulas.
 * ConsistenciaCompleta checks the mode's sheet over all ten rows, then the three rates; the mode
 * is read from the open plan each time.
 */
#include "dataentry/simplified/AddSimp_frmEntrec.h"

#include "app/TMain.h"
#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/simplified/mdlSimp.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/ReceitasDerivadas.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

using bv::sheet::Value;
using bv::sheet::Workbook;
using formaplanilha::protegido;

namespace {

// Module tag handed to protegido with each procedure's name.
const char* const ModuloRec = "EntRec";
// Store columns of a revenue row: slot i (1 monthly average, 2 year I,
// 3-6 years II-V) of the turnover and of the quantity.
using receitas::simplificado::Slots;
constexpr auto colunaFaturamento = receitas::simplificado::ColunaFaturamento;
constexpr auto colunaQuantidade = receitas::simplificado::ColunaQuantidade;

// Whole numbers with thousands grouping, the number format of the quantity sheet.
const QString FormatoQuantidade = QStringLiteral("#,##0");

// A rate field: per cent with two decimals, stored as a fraction; a blank
// stays blank (the check asks for it).
QLineEdit* campoPercentual(const QString& nome, QWidget* pai)
{
    // The change callback only notifies; the form's own change flag comes from textEdited, wired
    // in the constructor.
    auto* c =
        campoed::Prepara(new QLineEdit(pai), NumeroED::Percentual, campoed::Formato{2, true, false, 100},
                         [] { FormularioED::NotificaAlteracaoED(); });
    c->setObjectName(nome);
    c->setAlignment(Qt::AlignRight);
    c->setMaximumWidth(90);
    return c;
}

} // namespace

AddSimp_frmEntrec::AddSimp_frmEntrec(QWidget* parent) : FormularioED(QStringLiteral("AddSimp_frmEntrec"), parent)
{
    DefineTamanhoMinimo(4365, 12315);
    auto* abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("TabEd"));
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Receitas"));

    // Produtos sets ten rows; the format pair gives quantities #,##0 and turnover the money
    // format, in the same order as the sheet names Vendas and Faturamento.
    m_par = new ParAnualSimp({{QStringLiteral("Vendas"), QStringLiteral("Faturamento")},
                              {QStringLiteral("Produtos/Serviços"), QStringLiteral("Unidade")},
                              Produtos,
                              true,
                              {FormatoQuantidade, simp::FormatoDinheiro()}},
                             pagina);

    auto* titulo = new QLabel(QStringLiteral("Receitas, comissões e impostos"), pagina);
    titulo->setObjectName(QStringLiteral("Label5"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    auto* instrucao =
        new QLabel(QStringLiteral("Para cada Produto, informe a média mensal de vendas no primeiro ano."), pagina);
    instrucao->setObjectName(QStringLiteral("Label6"));
    instrucao->setWordWrap(true);

    auto* valores = new QGroupBox(QStringLiteral("Valores"), pagina);
    valores->setObjectName(QStringLiteral("GroupBox1"));
    (new QVBoxLayout(valores))->addWidget(Modo());
    // The mode letter lives in B112: row LinhaModo, column 2.
    Modo()->DefineCelula(LinhaModo, 2);

    // Units sold are counted whole, as the sheet shows them.
    F1Cargos()->DefineTipoColuna(m_par->ColunaMedia(), GradeED::TipoColuna::Inteiro, Vendas);
    // Together with the item grid's average column, the value grid's year columns become whole
    // numbers, on the Vendas sheet only; Faturamento gets no such column type.
    for (int c = ParAnualSimp::ColunaAno1; c <= ParAnualSimp::ColunaAno5; ++c)
        F1Valores()->DefineTipoColuna(c, GradeED::TipoColuna::Inteiro, Vendas);

    QBoxLayout* grades = m_par->NovaDisposicao();
    grades->addWidget(F1Cargos(), 2);
    grades->addWidget(F1Valores(), 3);
    grades->setAlignment(F1Cargos(), Qt::AlignTop);
    grades->setAlignment(F1Valores(), Qt::AlignTop);

    m_comissao = campoPercentual(QStringLiteral("txtComissao"), pagina);
    m_impostoFat = campoPercentual(QStringLiteral("txtImpostoFat"), pagina);
    m_impostoLucro = campoPercentual(QStringLiteral("txtLucroApurado"), pagina);
    auto linhaPercentual = [](QLineEdit* campo) {
        auto* l = new QHBoxLayout;
        l->addWidget(campo);
        l->addWidget(new QLabel(QStringLiteral("%"), campo->parentWidget()));
        l->addStretch(1);
        return l;
    };
    auto* vendas = new QGroupBox(QStringLiteral("Comissões e impostos sobre vendas"), pagina);
    vendas->setObjectName(QStringLiteral("Label13"));
    auto* fv = new QFormLayout(vendas);
    // Moved into their boxes before linhaPercentual runs, so each % label is created in the same
    // box as its field.
    m_comissao->setParent(vendas);
    m_impostoFat->setParent(vendas);
    fv->addRow(QStringLiteral("Comissões e taxas sobre vendas:"), linhaPercentual(m_comissao));
    fv->addRow(QStringLiteral("Impostos sobre faturamento:"), linhaPercentual(m_impostoFat));
    auto* lucro = new QGroupBox(QStringLiteral("Impostos sobre lucro apurado"), pagina);
    lucro->setObjectName(QStringLiteral("Label7"));
    auto* fl = new QFormLayout(lucro);
    m_impostoLucro->setParent(lucro);
    fl->addRow(QStringLiteral("Impostos sobre lucro:"), linhaPercentual(m_impostoLucro));
    auto* campos = new QHBoxLayout;
    campos->addWidget(vendas, 1);
    campos->addWidget(lucro, 1);
    campos->setAlignment(lucro, Qt::AlignTop);

    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(titulo);
    lp->addWidget(instrucao);
    lp->addWidget(valores);
    lp->addLayout(grades);
    lp->addLayout(campos);
    lp->addStretch(1);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->addWidget(abas);

    // Any change of items, values or mode in the pair marks the form as changed.
    for (auto sinal : {&ParAnualSimp::itensAlterados, &ParAnualSimp::valoresAlterados, &ParAnualSimp::modoAlterado})
        connect(m_par, sinal, this, [this] { AlteracaoDoUsuario(); });
    // textEdited fires on typing only, so values shown by LeDadosPlanilha do not mark the form as
    // changed.
    for (QLineEdit* c : {m_comissao, m_impostoFat, m_impostoLucro})
        connect(c, &QLineEdit::textEdited, this, [this] { AlteracaoDoUsuario(); });
}

bool AddSimp_frmEntrec::PorFaturamento()
{
    TMain* m = Principal();
    // Without a main window or an open plan the result is false, and the screen falls back to the
    // quantity sheet.
    const auto plano = m && m->PlanoAberto() ? m->Plano() : nullptr;
    return plano && plano->ReceitaPorFaturamento();
}

QString AddSimp_frmEntrec::FormulaDerivada(bool porFaturamento, int produto, int slot)
{
    // Forwards to receitas::FormulaSimplificada, with the mode moved to the last argument.
    return receitas::FormulaSimplificada(produto, slot, porFaturamento);
}

void AddSimp_frmEntrec::RefreshEntDad()
{
    protegido(ModuloRec, "RefreshEntDad", [&] {
        ArmazemED armazem;
        // Products past the plan's count n get blank names and units.
        const int n = QuantidadeProdutos();
        Workbook& itens = F1Cargos()->Pasta();
        {
            bv::sheet::BatchUpdate lote(itens);
            // Names and units go to both sheets, so whichever sheet the mode shows carries them.
            for (int s = Vendas; s <= Faturamento; ++s)
                for (int p = 1; p <= Produtos; ++p) {
                    const int r = LinhaProduto1 + p - 1;
                    const QString nome = p <= n ? armazem.Texto(r, 1) : QString();
                    const QString unidade = p <= n ? armazem.Texto(r, 2) : QString();
                    itens.setValue(s, p, 1, nome.isEmpty() ? Value() : Value::fromText(nome));
                    itens.setValue(s, p, 2, unidade.isEmpty() ? Value() : Value::fromText(unidade));
                }
        }
        m_par->CopiaPrimeiroAno();
        m_par->MostraLinhas(n);
        // every sheet follows the period, so the sheet of a changed
        // revenue mode shows its years right away
        m_par->EscondeAnos(PeriodoPlanejamento());
        m_par->MostraPlanilha(planilhaDoModo());
    });
}

bool AddSimp_frmEntrec::LeDadosPlanilha()
{
    const bool ok = protegido(ModuloRec, "LeDadPla", [&] {
        ArmazemED armazem;
        // Commission from B111, shown as per cent from the stored fraction.
        campoed::Mostra(m_comissao, armazem.Valor(LinhaComissao, 2));
        Workbook& itens = F1Cargos()->Pasta();
        Workbook& valores = F1Valores()->Pasta();
        const int n = QuantidadeProdutos();
        {
            bv::sheet::BatchUpdate l1(itens), l2(valores);
            for (int j = 1; j <= Produtos; ++j) {
                const int r = LinhaReceita1 + j - 1;
                // both measures, whatever the mode: a formula gives its value
                for (int s = Vendas; s <= Faturamento; ++s) {
                    auto coluna = s == Faturamento ? colunaFaturamento : colunaQuantidade;
                    // Products past n read as 0 instead of whatever their store rows hold.
                    auto numero = [&](int slot) { return j <= n ? armazem.Numero(r, coluna(slot)) : 0.0; };
                    // Slot 1, the monthly average, goes to the item grid; slots 3 and up go to the
                    // value grid column of the same number. Slot 2 is not read here.
                    itens.SetNumberSRC(s, j, m_par->ColunaMedia(), numero(1));
                    for (int slot = 3; slot <= Slots; ++slot) {
                        valores.SetNumberSRC(s, j, slot, numero(slot));
                        // LeAno runs only for products in use, after the plain number has been
                        // set.
                        if (j <= n)
                            m_par->LeAno(armazem, r, coluna(slot), s, j, slot);
                    }
                }
            }
        }
        campoed::Mostra(m_impostoFat, armazem.Valor(LinhaImpostoFat, 2));
        campoed::Mostra(m_impostoLucro, armazem.Valor(LinhaImpostoLucro, 2));
        // The mode reads its letter from B112, and the pair then syncs with it.
        Modo()->Le(armazem);
        m_par->Sincroniza();
    });
    // Outside the protected block, so names, rows and the mode's sheet refresh even after a read
    // failure; RefreshEntDad guards itself.
    RefreshEntDad();
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmEntrec::EscreveDadosPlanilha()
{
    const bool ok = protegido(ModuloRec, "EscDadPla", [&] {
        ArmazemED armazem;
        auto taxa = [&](int linha, QLineEdit* campo) {
            PreparaCelulaED(armazem.Pasta(), linha, 2);
            // what the user did not change goes back as it was read; not a
            // number: 0, which the check reports
            simp::DefineNumero(armazem, linha, 2, campoed::ValorArmazem(campo));
        };
        taxa(LinhaComissao, m_comissao);
        // The mode decides which store columns take numbers (digitada) and which take formulas
        // (derivada): by turnover, turnover is typed and the quantity is derived.
        const bool porFaturamento = PorFaturamento();
        // s is the grid sheet that the typed numbers come from.
        const int s = porFaturamento ? Faturamento : Vendas;
        const int n = QuantidadeProdutos();
        const int periodo = PeriodoPlanejamento();
        const Workbook& itens = F1Cargos()->Pasta();
        const Workbook& valores = F1Valores()->Pasta();
        for (int j = 1; j <= Produtos; ++j) {
            const int r = LinhaReceita1 + j - 1;
            for (int slot = 1; slot <= Slots; ++slot) {
                const int digitada = porFaturamento ? colunaFaturamento(slot) : colunaQuantidade(slot);
                const int derivada = porFaturamento ? colunaQuantidade(slot) : colunaFaturamento(slot);
                // slot - 2 is compared with the period: with periodo 2, slots 5 and 6 are cleared
                // and slots 1 to 4 are kept.
                if (slot - 2 > periodo) {
                    // a year beyond the planning period
                    armazem.Limpa(r, digitada, r, digitada);
                    armazem.Limpa(r, derivada, r, derivada);
                } else if (j > n) {
                    // Products beyond the plan's count hold 0 in both columns and get no formula.
                    simp::DefineNumero(armazem, r, digitada, 0);
                    simp::DefineNumero(armazem, r, derivada, 0);
                } else {
                    // Years II to V go through EscreveAno; slot 1 comes from the item grid's
                    // average column, and slot 2 from the value grid's column 2.
                    if (slot >= 3)
                        m_par->EscreveAno(armazem, r, digitada, s, j, slot);
                    else
                        simp::DefineNumero(armazem, r, digitada,
                                           slot == 1 ? NumeroDaCelula(itens, s, j, m_par->ColunaMedia())
                                                     : NumeroDaCelula(valores, s, j, slot));
                    // derived from a blank, a blank
                    if (!armazem.EmBranco(r, digitada) || !armazem.EmBranco(r, derivada))
                        armazem.DefineFormula(r, derivada, FormulaDerivada(porFaturamento, j, slot));
                }
            }
        }
        // The tax rates are written after the revenue rows, before the mode letter and the single
        // commit.
        taxa(LinhaImpostoFat, m_impostoFat);
        taxa(LinhaImpostoLucro, m_impostoLucro);
        Modo()->Escreve(armazem);
        armazem.Conclui();
    });
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmEntrec::ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia)
{
    bool consistente = false;
    const bool ok = protegido(ModuloRec, "Consistencia", [&] {
        // Only the current mode's sheet is checked for values; names are checked on the Vendas
        // sheet, which RefreshEntDad also fills.
        const int s = planilhaDoModo();
        Workbook& itens = F1Cargos()->Pasta();
        Workbook& valores = F1Valores()->Pasta();
        // All ten rows are checked, not only the products in use.
        const int n = Produtos;
        bool grades = PlaVerCol(itens, Vendas, P_Silencioso, 1, n, P_Inconsistencia);
        // Each check sits to the left of && grades, so it runs even after an earlier failure and
        // reports its own findings.
        grades = PlaVerValNum(itens, s, m_par->ColunaMedia(), 1, P_Silencioso, n, P_Inconsistencia) && grades;
        grades = PlaVerValNum(valores, s, ParAnualSimp::ColunaAno2, 1, P_Silencioso, n, P_Inconsistencia) && grades;
        grades = PlaVerPreenchiLin(valores, QStringLiteral("3;4;5;6"), 1, s, P_Silencioso, n, P_Inconsistencia) &&
                 grades;
        for (int c = ParAnualSimp::ColunaAno2 + 1; c <= ParAnualSimp::ColunaAno5; ++c)
            grades = PlaVerValNum(valores, s, c, 1, P_Silencioso, n, P_Inconsistencia) && grades;
        // Products sold are counted: never below zero.
        if (s == Vendas) {
            // Negative values are rejected only on the quantity sheet; a negative turnover passes
            // these checks.
            grades =
                PlaVerNaoNegativo(itens, s, m_par->ColunaMedia(), 1, P_Silencioso, n, P_Inconsistencia) &&
                grades;
            for (int c = ParAnualSimp::ColunaAno2; c <= ParAnualSimp::ColunaAno5; ++c)
                grades = PlaVerNaoNegativo(valores, s, c, 1, P_Silencioso, n, P_Inconsistencia) && grades;
        }
        if (!grades && !P_Silencioso)
            F1Valores()->setFocus();

        // Each rate gets three messages: missing, not a number, out of range.
        const std::pair<QLineEdit*, simp::MensagensCampo> campos[] = {
            {m_comissao,
             {QStringLiteral("Informe o valor da comissão sobre produtos/serviços."),
              QStringLiteral("O valor da comissão sobre produtos/serviços está incorreto."),
              QStringLiteral("O valor da comissão sobre produtos/serviços deve ser maior que ZERO.")}},
            {m_impostoFat,
             {QStringLiteral("Informe o valor dos impostos incidentes sobre o faturamento por favor."),
              QStringLiteral("O valor dos impostos incidentes sobre o faturamento está incorreto."),
              QStringLiteral("O valor dos impostos incidentes sobre o faturamento deve ser maior ou igual a ZERO.")}},
            {m_impostoLucro,
             {QStringLiteral("Informe o valor dos impostos incidentes sobre o lucro apurado por favor."),
              QStringLiteral("O valor dos impostos incidentes sobre o lucro apurado está incorreto."),
              QStringLiteral("O valor dos impostos incidentes sobre o lucro apurado deve ser maior ou igual a "
                             "ZERO.")}},
        };
        bool camposOk = true;
        for (const auto& [campo, mensagens] : campos) {
            // VerificaNumero is called before the &&, so every field is checked; its findings go
            // to P_Inconsistencia even when P_Silencioso is set.
            const QStringList achados = simp::VerificaNumero(campo->text(), mensagens);
            camposOk = camposOk && achados.isEmpty();
            if (P_Inconsistencia)
                for (const QString& a : achados)
                    P_Inconsistencia->AddInconsistencia(a);
        }
        consistente = grades && camposOk;
    });
    // False when protegido reports a failure, a grid check fails or any rate has findings.
    return ok && consistente;
}
