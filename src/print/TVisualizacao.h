#pragma once
// The print layout of a plan. A layout is a list of sections in print
// order: the cover ("C"), the table of contents ("I"), then the body
// sections of text topics ("T") and of spreadsheet topics ("P"), each
// starting on a new sheet of paper. A section holds its laid-out topics,
// each with its number and its pages, and the pages themselves: a text
// section's document laid out on the text page, a spreadsheet section's
// sheet paginated on a shaped copy of the plan workbook that the layout
// keeps. Body pages are numbered from 1 across the body; the cover and the
// contents number their own pages from 1.
//
// TVisualizacao keeps the open plan's layout and builds it again only when
// something it depends on changed (MontagemImpressao.cpp).
#include "app/IImpressaoPlano.h"
#include "print/GeometriaPagina.h"
#include "print/PlanilhaImpressao.h"

#include <QMetaObject>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;
class TItemSumario;
class TMain;
namespace bv::richtext {
class PageLayout;
}
namespace bv::sheet {
class EngineWorkbookAccess;
class SheetPaginator;
class Workbook;
} // namespace bv::sheet

class TTopicoImpressao {
public:
    // The summary line laid out; null for the cover and the contents.
    std::shared_ptr<TItemSumario> Topico;
    QString Titulo;
    int Nivel = 1;
    QString NumeroTopico; // "1", "1.2", "1.2.3"; empty for an unnumbered topic
    long PrimeiraPagina = 0;
    long UltimaPagina = 0;
    long NumeroPaginas() const { return UltimaPagina - PrimeiraPagina + 1; }
    // A text topic's characters in its section's document.
    int Inicio = 0;
    int Fim = 0;
    // The heading as printed: the number, " - " and the title.
    QString Cabecalho() const;
};

class TSecaoImpressao {
public:
    TSecaoImpressao();
    ~TSecaoImpressao();
    TSecaoImpressao(const TSecaoImpressao&) = delete;
    TSecaoImpressao& operator=(const TSecaoImpressao&) = delete;

    QString Tipo = QStringLiteral("T"); // "T", "P", "I" or "C"
    QString NumeroSecao;                // ordinal among the body sections
    long PaginaInicial = 0;
    long NumeroPaginas = 0;
    std::vector<std::unique_ptr<TTopicoImpressao>> Topicos;

    long UltimaPagina() const { return PaginaInicial + NumeroPaginas - 1; }
    bool Corpo() const { return Tipo == QLatin1String("T") || Tipo == QLatin1String("P"); }
    bool Planilha() const { return Tipo == QLatin1String("P"); }
    // Counts the pages from the last topic's last page; false without topics.
    bool DiagramarSecao();

    // The paper of page `indice` (from 1).
    QPageLayout Papel() const;
    // The body page number of page `indice` (from 1).
    long NumeroPagina(int indice) const { return PaginaInicial + indice - 1; }

    // Text-like sections: the document and its pages on the text page.
    std::unique_ptr<QTextDocument> Documento;
    std::unique_ptr<bv::richtext::PageLayout> Paginas;
    QPageLayout PapelTexto;
    // Spreadsheet sections: the sheet of the layout's workbook copy.
    int Pasta = 0;
    std::unique_ptr<bv::sheet::SheetPaginator> PaginasPlanilha;
};

// One finished layout. The preview keeps the layout it shows, so a layout
// built meanwhile never pulls the pages from under it.
class LayoutImpressao {
public:
    LayoutImpressao();
    ~LayoutImpressao();
    LayoutImpressao(const LayoutImpressao&) = delete;
    LayoutImpressao& operator=(const LayoutImpressao&) = delete;

    bool Exportacao = false; // body sections only, without pages
    Impressao::GeometriaPagina Geometria;
    QString Rodape;           // the plan's footer text
    bool NumeroPagina = true; // page numbers in the footers
    bool Rodapes = true;      // body pages carry a footer; a topic printed alone has none
    // The plan workbook copy shaped for print (period and unused rows).
    std::unique_ptr<bv::sheet::Workbook> Copia;
    std::unique_ptr<bv::sheet::EngineWorkbookAccess> Acesso;
    // Declared last: sections refer to the copy.
    std::vector<std::unique_ptr<TSecaoImpressao>> Secoes;

    // The last body page; 0 without body sections.
    long UltimaPaginaCorpo() const;
    // The number of cover and contents pages before the body.
    long PaginasFrente() const;
    // Every page of the layout in print order.
    long TotalPaginas() const;
};

// Everything a layout depends on: when none of it changed, the layout is
// kept.
struct ChaveLayout {
    bool exportacao = false;
    int nivelQuebra = 1;
    OpcoesImpressao::Periodo periodo = OpcoesImpressao::Periodo::Anos;
    Impressao::GeometriaPagina geometria;
    Impressao::OpcoesTamanho tamanho;
    bool numeroPagina = true;
    int periodoPlanejamento = 0;
    QStringList plano;           // the cover's properties, footer text and styles
    quint64 alteracoesPlano = 0; // the plan's change counter
    quint64 alteracoesPlanilha = 0;
    size_t sumario = 0; // the summary's lines, titles, statuses and texts
    bool operator==(const ChaveLayout&) const = default;
};

class TVisualizacao {
public:
    explicit TVisualizacao(TMain& principal);
    ~TVisualizacao();
    TVisualizacao(const TVisualizacao&) = delete;
    TVisualizacao& operator=(const TVisualizacao&) = delete;

    // Lays the plan out for printing (with cover and contents, the period
    // shown as `periodo`) or, when `funcao` is "Exportação...", for export.
    // True when the layout is ready, built or kept; false when it failed or
    // was cancelled, and the previous layout stays.
    bool MontarImpressao(int nivelQuebra, const QString& funcao, OpcoesImpressao::Periodo periodo,
                         const QPageLayout& pagina);

    std::shared_ptr<LayoutImpressao> Layout() const { return m_layout; }
    // The sections of the current layout (none before the first).
    const std::vector<std::unique_ptr<TSecaoImpressao>>& Secoes() const;
    long PrimeiraPagina() const { return 1; }
    long UltimaPagina() const { return m_layout ? m_layout->UltimaPaginaCorpo() : 0; }
    // How many layouts were built (tests: kept or rebuilt).
    int Montagens() const { return m_montagens; }

private:
    ChaveLayout chave(int nivelQuebra, bool exportacao, OpcoesImpressao::Periodo periodo,
                      const QPageLayout& pagina) const;

    TMain& m_main;
    std::shared_ptr<LayoutImpressao> m_layout;
    std::optional<ChaveLayout> m_chave;
    quint64 m_alteracoesPlanilha = 0;
    QMetaObject::Connection m_conexoes[3];
    int m_montagens = 0;
};

namespace Impressao {

// The section (position from 1) that holds an absolute page of a print
// layout (cover pages first, then contents pages, then body pages); 0 when
// none does.
int LocalizaSecao(long pagina, const std::vector<std::unique_ptr<TSecaoImpressao>>& secoes);
// The index (from 1) inside a section of the page with that number; 0 when
// the section has none ("Não foi possivel encontrar a página desejada.").
int LocalizaPagina(long pagina, const TSecaoImpressao& secao);

} // namespace Impressao
