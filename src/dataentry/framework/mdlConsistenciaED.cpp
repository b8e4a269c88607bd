#include "dataentry/framework/mdlConsistenciaED.h"

#include "app/TMain.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TDAOBravento.h"
#include "model/TItemSumario.h"
#include "model/TTopico.h"
#include "platform/sheet/Workbook.h"

using bv::sheet::Workbook;
using formaplanilha::protegido;

namespace {

// The hourglass and, for a check of all screens, the main window disabled
// for the length of the run; both come back on every path.
class EsperaVerificacao {
public:
    EsperaVerificacao(IJanelasPlano* j, bool desabilita) : m_j(j), m_desabilita(desabilita)
    {
        if (!m_j)
            return;
        if (m_desabilita)
            m_j->HabilitaJanela(false);
        m_j->Ampulheta(true);
    }
    ~EsperaVerificacao()
    {
        if (!m_j)
            return;
        m_j->Ampulheta(false);
        if (m_desabilita)
            m_j->HabilitaJanela(true);
    }
    EsperaVerificacao(const EsperaVerificacao&) = delete;
    EsperaVerificacao& operator=(const EsperaVerificacao&) = delete;

private:
    IJanelasPlano* m_j;
    bool m_desabilita;
};

// The computed sheets of both families' workbooks, each with the screens
// whose data it is computed from. Level 0 sheets take the screens' data
// directly; the sheets of level 1 sum them up, and the scenarios (level 2)
// rework the sums: an error value in a sheet shows again in every level
// above it.
struct FolhaCalculada {
    const char* nome; // UTF-8; a name ending in "_" stands for the numbered sheets
    int nivel;
    const char* telas[5]; // the screens' form names; unused places stay null
};
const FolhaCalculada FolhasCalculadas[] = {
    {"Investimentos", 0, {"AddUni_frmEntinvIni", "AddSimp_frmEntinvIni"}},
    {"FINANCIAMENTO", 0, {"AddUni_frmEstCap"}},
    {"Receitas", 0, {"AddUni_frmEntrec"}},
    {"Vendas", 0, {"AddSimp_frmEntrec"}},
    {"Custos de Produção", 0, {"AddUni_frmEntCusVar"}},
    {"ProdServ_", 0, {"AddUni_frmEntCusVar"}},
    {"Produção", 0, {"AddSimp_frmEntCusVar"}},
    {"Despesas", 0, {"AddUni_frmEntCusfix", "AddSimp_frmEntCusfix"}},
    {"Equipe",
     0,
     {"AddUni_frmEntMOI", "AddUni_frmEntTer", "AddUni_frmEntDiv", "AddSimp_frmEntMOI", "AddSimp_frmEntTer"}},
    {"Impostos & Taxas", 1, {"AddUni_frmEntImp"}},
    {"Projeção dos Resultados", 1, {"AddUni_frmEntImp", "AddSimp_frmEntrec"}},
    {"Projeção Fluxo de Caixa", 1, {"AddUni_frmEstCap", "AddSimp_frmEstCap"}},
    {"Cenário A", 2, {"AddSimp_frmCenarios"}},
    {"Cenário B", 2, {"AddSimp_frmCenarios"}},
    {"Projeções - Cenario A", 2, {"AddSimp_frmCenarios"}},
    {"Projeções - Cenario B", 2, {"AddSimp_frmCenarios"}},
};

// The computed sheets of the plan workbook that hold error values, scanned
// once per check. Only the lowest level found is kept: the sheets above it
// show the same errors again, and the screen to mend is the one feeding
// the sheet where they start.
class ErrosNasPlanilhas {
public:
    explicit ErrosNasPlanilhas(const Workbook* wb)
    {
        if (!wb)
            return;
        for (int s = 1; s <= wb->NumSheets(); ++s) {
            const QString nome = wb->SheetName(s);
            const FolhaCalculada* f = calculada(nome);
            if (!f || (!m_folhas.empty() && f->nivel > m_folhas.front().origem->nivel))
                continue;
            Folha folha{nome, f};
            const bv::sheet::SheetData& d = wb->sheetData(s);
            d.forEachStored(1, 1, d.storedRows(), std::max(1, d.widest),
                            [&](int, int, const bv::sheet::Cell& c) {
                                if (c.value.isError() && folha.celulas++ == 0)
                                    folha.erro = bv::sheet::errorText(c.value.error);
                                return true;
                            });
            if (folha.celulas == 0)
                continue;
            if (!m_folhas.empty() && f->nivel < m_folhas.front().origem->nivel)
                m_folhas.clear();
            m_folhas.push_back(folha);
        }
    }

    // The findings of the screen `tela`, whose topic is titled `titulo`.
    QStringList Achados(const QString& tela, const QString& titulo) const
    {
        QStringList r;
        for (const Folha& f : m_folhas)
            for (const char* t : f.origem->telas)
                if (t && tela.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                    r << QStringLiteral(
                             "A planilha \"%1\" tem %2 com valor de erro (%3), %4 com os dados da tela "
                             "\"%5\": confira os valores informados.")
                             .arg(f.nome,
                                  f.celulas == 1 ? QStringLiteral("1 célula")
                                                 : QString::number(f.celulas) + QStringLiteral(" células"),
                                  f.erro,
                                  f.celulas == 1 ? QStringLiteral("calculada") : QStringLiteral("calculadas"),
                                  titulo);
        return r;
    }

private:
    struct Folha {
        QString nome;
        const FolhaCalculada* origem = nullptr;
        int celulas = 0;
        QString erro;
    };
    static const FolhaCalculada* calculada(const QString& nome)
    {
        for (const FolhaCalculada& f : FolhasCalculadas) {
            const QString n = QString::fromUtf8(f.nome);
            if (n.endsWith(QLatin1Char('_')) ? nome.startsWith(n) : nome == n)
                return &f;
        }
        return nullptr;
    }
    std::vector<Folha> m_folhas;
};

// Checks one topic's screen into the list: its findings, those of the
// sheets computed from it, the "all consistent" line when there are none,
// then the topic's heading.
void verifica(TItemSumario& item, IFormularioED& tela, const ErrosNasPlanilhas& erros, TInconsistencia& lista)
{
    bool consistente = tela.ConsistenciaCompleta(true, &lista);
    for (const QString& achado : erros.Achados(tela.NomeFormulario(), item.Titulo())) {
        lista.AddInconsistencia(achado);
        consistente = false;
    }
    if (consistente)
        lista.AddInconsistencia(QString::fromUtf8(TodosConsistentes), QString(), 0, 2);
    const auto topico = item.Topico();
    const QString codigo = topico ? topico->codigo() : QString();
    lista.AddInconsistencia(item.Titulo(), codigo, codigo.toLong(), 1);
}

// A check reads the screen as it stands: the hand-out for checks never
// refreshes it.
IFormularioED* telaDe(AddIn_IEntDadProxy& contrato, TItemSumario& item)
{
    IFormularioED* tela = contrato.GetFormularioConsulta(item.EntradaDadosKey());
    if (!tela)
        throw std::runtime_error("O tópico não tem tela de entrada de dados.");
    return tela;
}

} // namespace

std::unique_ptr<TInconsistencia> ConEntDad()
{
    auto lista = std::make_unique<TInconsistencia>();
    TMain* m = MainObjectED();
    if (!m || !m->PlanoAberto())
        return lista;
    EsperaVerificacao espera(m->Janelas(), false);
    const bool ok = protegido("EntDat", "ConEntDad", [&] {
        const auto item = m->ItemAtual();
        if (!item || item->Classe() != ClasseTopico::EntradaDados)
            return;
        AddIn_IEntDadProxy* contrato = m->DaoBravento() ? m->DaoBravento()->EntradasDeDados() : nullptr;
        if (!contrato)
            throw std::runtime_error("O modelo do plano não tem entrada de dados.");
        verifica(*item, *telaDe(*contrato, *item), ErrosNasPlanilhas(m->Planilha()), *lista);
    });
    return ok ? std::move(lista) : nullptr;
}

std::unique_ptr<TInconsistencia> ConEntDadTodas(AddIn_IEntDadProxy& contrato)
{
    TMain* m = MainObjectED();
    if (!m || !m->PlanoAberto())
        return nullptr;
    auto lista = std::make_unique<TInconsistencia>();
    int verificados = 0;
    EsperaVerificacao espera(m->Janelas(), true);
    const bool ok = protegido("EntDat", "ConEntDad", [&] {
        TSumario* sumario = m->Sumario();
        if (!sumario)
            return;
        const ErrosNasPlanilhas erros(m->Planilha());
        // Each topic's entries go in front of the list: walking the outline
        // from the bottom up leaves it reading from the top down.
        for (long p = sumario->Count(); p >= 1; --p) {
            const auto& item = sumario->Item(p);
            if (!item || item->Classe() != ClasseTopico::EntradaDados)
                continue;
            IFormularioED* tela = telaDe(contrato, *item);
            tela->SetProxy(&contrato);
            if (!item->LoadForm() && !tela->LeDadosPlanilha())
                throw std::runtime_error("Não foi possível ler a tela de entrada de dados.");
            verifica(*item, *tela, erros, *lista);
            ++verificados;
        }
    });
    if (!ok || verificados == 0)
        return nullptr;
    return lista;
}

bool PrePlanAux(const Workbook& origem, Workbook& destino, int primeiraPastaED)
{
    return protegido("EntDat", "PrePlanAux", [&] {
        destino.copyAll(origem);
        const int antes = std::max(0, primeiraPastaED - 1);
        if (antes > 0)
            destino.DeleteSheets(1, std::min(antes, destino.NumSheets() - 1));
        if (destino.NumSheets() > 2)
            destino.DeleteSheets(destino.NumSheets() - 1, 2);
    });
}

bool AtualizaPlanilhasED(Workbook& origem, Workbook& destino, int primeiraPastaED)
{
    const int d = destino.NumSheets() - origem.NumSheets() - 2;
    if (d > 0)
        origem.InsertSheets(1, d);
    bv::sheet::BatchUpdate lote(destino);
    for (int s = primeiraPastaED; s <= origem.NumSheets() && s <= destino.NumSheets(); ++s) {
        const int linhas = origem.lastRow(s), colunas = origem.lastCol(s);
        if (linhas > 0 && colunas > 0)
            destino.CopyRangeEx(s, 1, 1, origem, s, 1, 1, linhas, colunas);
    }
    return true;
}
