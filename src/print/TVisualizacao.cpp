/*
 * Implements the small helpers of a print layout: a topic's printed heading, a section's page
 * count and paper, page totals over a layout's sections, and lookups from an absolute page to its
 * section and from a body page number to its index inside a section. Sections sit in print order,
 * and each contributes NumeroPaginas consecutive pages.
 */
#include "print/TVisualizacao.h"

#include "foundation/ServicoMensagens.h"
#include "platform/richtext/PageLayout.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/Workbook.h"

#include <QTextDocument>

QString TTopicoImpressao::Cabecalho() const
{
    // Number "1.2" with title "Vendas" gives "1.2 - Vendas"; an empty number leaves the title
    // alone.
    return NumeroTopico.isEmpty() ? Titulo : NumeroTopico + QStringLiteral(" - ") + Titulo;
}

TSecaoImpressao::TSecaoImpressao() = default;
TSecaoImpressao::~TSecaoImpressao() = default;

bool TSecaoImpressao::DiagramarSecao()
{
    if (Topicos.empty())
        return false;
    // The last topic must carry the section's last page. With PaginaInicial 5 and a last topic
    // ending on 8, the section has 4 pages.
    NumeroPaginas = Topicos.back()->UltimaPagina - PaginaInicial + 1;
    return true;
}

QPageLayout TSecaoImpressao::Papel() const
{
    // A spreadsheet section takes its paper from its paginator; every other section uses
    // PapelTexto.
    if (PaginasPlanilha)
        return PaginasPlanilha->pageLayout();
    return PapelTexto;
}

LayoutImpressao::LayoutImpressao() = default;

LayoutImpressao::~LayoutImpressao()
{
    // Sections paginate the copy: they go first.
    Secoes.clear();
}

long LayoutImpressao::UltimaPaginaCorpo() const
{
    // Scanning from the end finds the last body section; cover and contents sections are passed
    // over.
    for (auto it = Secoes.rbegin(); it != Secoes.rend(); ++it)
        if ((*it)->Corpo())
            return (*it)->UltimaPagina();
    return 0;
}

long LayoutImpressao::PaginasFrente() const
{
    long n = 0;
    for (const auto& s : Secoes)
        if (!s->Corpo())
            n += s->NumeroPaginas;
    return n;
}

long LayoutImpressao::TotalPaginas() const
{
    long n = 0;
    for (const auto& s : Secoes)
        n += s->NumeroPaginas;
    return n;
}

const std::vector<std::unique_ptr<TSecaoImpressao>>& TVisualizacao::Secoes() const
{
    // The static empty vector keeps the returned reference valid while there is no layout.
    static const std::vector<std::unique_ptr<TSecaoImpressao>> nenhuma;
    return m_layout ? m_layout->Secoes : nenhuma;
}

namespace Impressao {

int LocalizaSecao(long pagina, const std::vector<std::unique_ptr<TSecaoImpressao>>& secoes)
{
    // Page bounds accumulate section by section. With sections of 1, 2 and 10 pages, page 3 falls
    // in 2..3 and returns 2, and page 14 returns 0.
    long primeira = 1;
    for (size_t k = 0; k < secoes.size(); ++k) {
        const long ultima = primeira + secoes[k]->NumeroPaginas - 1;
        if (pagina >= primeira && pagina <= ultima)
            return static_cast<int>(k) + 1;
        primeira = ultima + 1;
    }
    return 0;
}

int LocalizaPagina(long pagina, const TSecaoImpressao& secao)
{
    // The search is linear over the section's indices; on a miss the user is warned and 0 comes
    // back.
    for (long k = 1; k <= secao.NumeroPaginas; ++k)
        if (secao.NumeroPagina(static_cast<int>(k)) == pagina)
            return static_cast<int>(k);
    MsgBox(QStringLiteral("Não foi possivel encontrar a página desejada."), Botoes::Ok, Icone::Atencao,
           QStringLiteral("Atenção"));
    return 0;
}

} // namespace Impressao
