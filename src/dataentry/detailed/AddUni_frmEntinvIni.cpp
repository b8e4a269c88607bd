#include "dataentry/detailed/AddUni_frmEntinvIni.h"

#include "app/TMain.h"
#include "dataentry/framework/ValidadorDataED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/framework/mdlZeraPeriodo.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "platform/sheet/DateSerial.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {
const QString FormatoData = QStringLiteral("dd/mm/yyyy");
const QString MsgDataInvalida = QStringLiteral("Data inválida na linha %1%.");
} // namespace

AddUni_frmEntinvIni::AddUni_frmEntinvIni(QWidget* parent)
    : FormularioDetalhado(QStringLiteral("AddUni_frmEntinvIni"), "EntInvIni", 6900, 10050, parent)
{
    setWindowTitle(QStringLiteral("Investimentos"));
    m_listas[0] = {new GradeED, 50, 3, QStringLiteral("Investimentos"), nullptr};
    m_listas[1] = {new GradeED, 30, 55, QStringLiteral("Ampliações"), nullptr};
    montaLista(m_listas[0], QStringLiteral("Investimento Inicial"),
               QStringLiteral("Informe os investimentos necessários para viabilização do empreendimento"));
    montaLista(m_listas[1], QStringLiteral("Ampliações"),
               QStringLiteral("Informe eventuais ampliações e melhorias na infra-estrutura do empreendimento"));
    ConcluiMontagem();
}

void AddUni_frmEntinvIni::montaLista(Lista& l, const QString& aba, const QString& instrucao)
{
    const int indice = TabEd()->count();
    QVBoxLayout* pagina = AdicionaPagina(aba);
    GradeED& g = *l.grade;
    g.setObjectName(QStringLiteral("F1InvIni"));
    {
        Workbook& wb = g.Pasta();
        bv::sheet::BatchUpdate lote(wb);
        wb.SetSheetName(1, l.nome);
        wb.setDefaultRowHeight(1, 13.5);
        const int totalRow = l.itens + 1;
        g.DefineExtensao(totalRow, ColTotal);
        // The date's heading shows the form it is typed in.
        const QStringList titulos{QStringLiteral("Data\n") + ValidadorDataED::FormaEsperada(),
                                  QStringLiteral("Descrição"),
                                  QStringLiteral("Qtde."),
                                  QStringLiteral("Valor Unitário"),
                                  QStringLiteral("Depreciação (%)"),
                                  QStringLiteral("Crédito Imposto (%)"),
                                  QStringLiteral("total")};
        for (int c = 1; c <= ColTotal; ++c)
            g.DefineTituloColuna(c, titulos[c - 1]);
        g.DefineLarguraColuna(ColData, ColData, 12); // "dd/mm/aaaa" whole in its heading
        g.DefineLarguraColuna(ColDescricao, ColDescricao, 25);
        g.DefineLarguraColuna(ColQtde, ColQtde, 7);
        g.DefineLarguraColuna(ColValor, ColValor, 15);
        // The rate columns as wide as their numbers: their headings wrap.
        g.DefineLarguraColuna(ColDepreciacao, ColDepreciacao, 11);
        g.DefineLarguraColuna(ColCredito, ColCredito, 11);
        g.DefineLarguraColuna(ColTotal, ColTotal, 16);
        g.DefineFormato(1, ColData, l.itens, ColData, FormatoData);
        g.DefineFormato(1, ColQtde, l.itens, ColQtde, QStringLiteral("#,##0_);(#,##0);\"-\"_)"));
        g.DefineFormato(1, ColValor, l.itens, ColValor, FormatoMoeda);
        g.DefineFormato(1, ColDepreciacao, l.itens, ColCredito, QStringLiteral("#,##0.00"));
        g.DefineFormato(1, ColTotal, totalRow, ColTotal, FormatoMoeda);
        for (int r = 1; r <= l.itens; ++r) {
            for (int c = ColQtde; c <= ColCredito; ++c)
                wb.SetNumberSRC(1, r, c, 0);
            wb.SetFormulaSRC(1, r, ColTotal, QStringLiteral("C%1*D%1").arg(r));
        }
        wb.SetTextSRC(1, totalRow, ColCredito, QStringLiteral("TOTAL"));
        wb.SetFormulaSRC(1, totalRow, ColTotal, QStringLiteral("SUM(G1:G%1)").arg(l.itens));
        wb.modifyStyle(1, bv::sheet::RangePos{totalRow, 1, totalRow, ColTotal},
                       [](bv::sheet::Style& s) { s.font.bold = true; });
        g.DefineTipoColuna(ColData, GradeED::TipoColuna::Data);
        g.DefineColunaTexto(ColDescricao);
        g.DefineTipoColuna(ColQtde, GradeED::TipoColuna::Inteiro); // items are counted whole
        g.DefineTipoColuna(ColDepreciacao, GradeED::TipoColuna::Percentual);
        g.DefineTipoColuna(ColCredito, GradeED::TipoColuna::Percentual);
        g.Bloqueia(1, ColData, l.itens, ColCredito, false);
        g.Bloqueia(1, ColTotal, l.itens, ColTotal, true);
        g.Bloqueia(totalRow, 1, totalRow, ColTotal, true);
    }
    // Both totals follow any edit of either list.
    connect(&g, &GradeED::alteradaPeloUsuario, this, [this] {
        atualizaTotais();
        AlteracaoDoUsuario();
    });
    connect(&g, &GradeED::recalculada, this, [this] { atualizaTotais(); });
    // Every column in view at 1024 x 768; on a wider screen the
    // descriptions take the room left.
    g.TitulosEmDuasLinhas();
    g.DefineColunaElastica(ColDescricao, 17);
    pagina->addWidget(&g, 1);

    auto* grupo = new QGroupBox(QStringLiteral("Total:"));
    grupo->setObjectName(QStringLiteral("GroupBox1_%1").arg(indice));
    auto* lg = new QHBoxLayout(grupo);
    lg->addWidget(new QLabel(SimboloMoeda()));
    l.total = new QLabel(QStringLiteral("-"));
    l.total->setObjectName(QStringLiteral("lTotInvIni_%1").arg(indice));
    QFont negrito = l.total->font();
    negrito.setBold(true);
    l.total->setFont(negrito);
    l.total->setMinimumWidth(120);
    lg->addWidget(l.total);
    auto* texto = new QLabel(instrucao);
    texto->setWordWrap(true);
    lg->addWidget(texto, 1);
    pagina->addWidget(grupo);
}

void AddUni_frmEntinvIni::atualizaTotais()
{
    for (Lista& l : m_listas)
        if (l.total)
            l.total->setText(FormataNumero(NumeroDaCelula(l.grade->Pasta(), 1, l.itens + 1, ColTotal), 2, true));
}

void AddUni_frmEntinvIni::Le(const ArmazemED& armazem)
{
    for (Lista& l : m_listas) {
        GradeED& g = *l.grade;
        Workbook& wb = g.Pasta();
        bv::sheet::BatchUpdate lote(wb);
        for (int r = 1; r <= l.itens; ++r) {
            const int s = l.linhaED + r - 1;
            // A date as a date; a text that is none stays (the check names
            // it). A row stored without a date shows none: the check asks
            // for it, as it did before the plan was saved.
            const Value data = armazem.Valor(s, ColData);
            const QDate d = data.isBlank() ? QDate() : DataArmazenada(data);
            if (d.isValid())
                wb.SetNumberSRC(1, r, ColData, bv::sheet::dateToSerial(d));
            else
                wb.setValue(1, r, ColData, data.isBlank() ? Value::empty() : data);
            LeTexto(armazem, s, ColDescricao, g, r, ColDescricao);
            LeNumero(armazem, s, ColQtde, g, r, ColQtde);
            LeNumero(armazem, s, ColValor, g, r, ColValor);
            LePercentual(armazem, s, 6, g, r, ColDepreciacao);
            LePercentual(armazem, s, 5, g, r, ColCredito);
        }
    }
    atualizaTotais();
}

void AddUni_frmEntinvIni::Escreve(ArmazemED& armazem)
{
    for (Lista& l : m_listas) {
        const GradeED& g = *l.grade;
        const Workbook& wb = g.Pasta();
        for (int r = 1; r <= l.itens; ++r) {
            const int s = l.linhaED + r - 1;
            if (CelulaEmBranco(wb, 1, r, ColData))
                armazem.Limpa(s, ColData, s, ColData);
            else
                armazem.DefineValor(s, ColData, wb.value(1, r, ColData));
            EscreveTexto(armazem, s, ColDescricao, g, r, ColDescricao);
            EscreveNumero(armazem, s, ColQtde, g, r, ColQtde);
            EscreveNumero(armazem, s, ColValor, g, r, ColValor);
            EscrevePercentual(armazem, s, 6, g, r, ColDepreciacao);
            EscrevePercentual(armazem, s, 5, g, r, ColCredito);
        }
    }
}

bool AddUni_frmEntinvIni::EscreveDadosPlanilha()
{
    const bool ok = FormularioDetalhado::EscreveDadosPlanilha();
    Workbook* plano = Principal() ? Principal()->Planilha() : nullptr;
    if (!ok || !plano)
        return ok;
    return ZeraEDsPerPlan(*plano, PeriodoPlanejamento(), QStringLiteral("ENTINV"));
}

bool AddUni_frmEntinvIni::VerData(Lista& l, int pagina)
{
    bool ok = true;
    const Workbook& wb = l.grade->Pasta();
    for (int r = 1; r <= l.itens; ++r) {
        if (CelulaEmBranco(wb, 1, r, ColData))
            continue;
        const Value v = wb.value(1, r, ColData);
        if (v.isNumber() && bv::sheet::serialToDate(v.number).isValid())
            continue;
        ok = RelataCampo(l.grade, pagina, l.nome + QStringLiteral(": ") + FormataMensagem(MsgDataInvalida, r));
    }
    return ok;
}

bool AddUni_frmEntinvIni::Verifica()
{
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
        Lista& l = m_listas[std::size_t(i)];
        GradeED& g = *l.grade;
        g.Pasta().SetSheetName(1, l.nome);
        ok = VerPreenchimento(g, QStringLiteral("1;2;4;5;6"), 1, l.itens) && ok;
        ok = VerSequencia(g, 1, l.itens) && ok;
        for (int c = ColQtde; c <= ColCredito; ++c)
            ok = VerNumeros(g, c, 1, l.itens) && ok;
        ok = VerNaoNegativos(g, ColQtde, 1, l.itens) && ok;
        ok = VerPercentuais(g, ColDepreciacao, 1, l.itens) && ok;
        ok = VerPercentuais(g, ColCredito, 1, l.itens) && ok;
        ok = VerData(l, i) && ok;
    }
    return ok;
}

TelaED TelaInvestimentos()
{
    TelaED t;
    t.chaves = {QStringLiteral("ENTINVINI")};
    t.nomeFormulario = QStringLiteral("AddUni_frmEntinvIni");
    t.refresh = false;
    t.cria = [] { return std::make_unique<AddUni_frmEntinvIni>(); };
    return t;
}
