/*
 * Builds the cover and the table of contents of a printed plan, each as a QTextDocument wrapped in
 * a one-topic section. NovoDocumentoSecao gives the document its default font and page setup, and
 * the generators fill it through a cursor. secaoFrente then lays the document out, makes one topic
 * of its whole text from page 1 to the last page, and calls DiagramarSecao. The cover first
 * measures where its blocks fall with topoBloco, which reflows the document on an endless page. It
 * moves blocks down by giving them top margins, and PaginaSecaoTexto sets the text page's setup
 * again before the paged layout.
 */
#include "print/CapaIndice.h"

#include "app/EstilosTexto.h"
#include "foundation/mdlRegional.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "platform/richtext/PageLayout.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"
#include "print/TVisualizacao.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace Impressao {

namespace {

using bv::richtext::twipsToLayout;

// Device units of the layout (1200 dpi) as format lengths.
double formato(double unidades)
{
    // Multiplies by layoutDpi and divides by ResolucaoLayout, so a distance measured on
    // DispositivoLayout becomes a length a QTextBlockFormat margin accepts; when both resolutions
    // are equal the value passes unchanged.
    return unidades * bv::richtext::layoutDpi() / double(ResolucaoLayout);
}

// Where each block's top falls when the document flows on one endless
// page of the text's width (layout units).
double topoBloco(QTextDocument& doc, const GeometriaPagina& g, int numeroBloco)
{
    // Every call changes the document itself: the paint device makes measures come out in layout
    // units, and zero margin and padding make a block's top its distance from the text's top edge,
    // the same origin afasta's targets use. A page 1e9 units tall keeps every block on the first
    // page.
    doc.documentLayout()->setPaintDevice(DispositivoLayout());
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    ff.setMargin(0);
    ff.setPadding(0);
    doc.rootFrame()->setFrameFormat(ff);
    doc.setPageSize(QSizeF(TwipsLayout(g.LarguraTexto()), 1e9));
    return doc.documentLayout()->blockBoundingRect(doc.findBlockByNumber(numeroBloco)).top();
}

// Wraps a finished front document as a section that starts at page 1.
std::unique_ptr<TSecaoImpressao> secaoFrente(const QString& tipo, std::unique_ptr<QTextDocument> doc,
                                             const GeometriaPagina& g)
{
    auto s = std::make_unique<TSecaoImpressao>();
    s->Tipo = tipo;
    s->Documento = std::move(doc);
    PaginaSecaoTexto(*s, g);
    auto t = std::make_unique<TTopicoImpressao>();
    t->PrimeiraPagina = 1;
    t->UltimaPagina = s->Paginas->pageCount();
    // characterCount includes the document's closing paragraph separator, which the topic's end
    // leaves out.
    t->Fim = s->Documento->characterCount() - 1;
    s->Topicos.push_back(std::move(t));
    s->PaginaInicial = 1;
    s->DiagramarSecao();
    return s;
}

} // namespace

std::unique_ptr<QTextDocument> NovoDocumentoSecao(const TPlano& plano, const GeometriaPagina& g)
{
    // No undo history is kept for the many insertions the generators make.
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    const EstiloTexto corpo = Estilo(plano, EstiloCorpo);
    // A style with no font name falls back to Liberation Serif.
    QFont fonte(corpo.fonte.isEmpty() ? QStringLiteral("Liberation Serif") : corpo.fonte);
    fonte.setPointSizeF(corpo.tamanho);
    doc->setDefaultFont(fonte);
    bv::richtext::setPageSetup(*doc, g.Corpo());
    return doc;
}

bool PaginaSecaoTexto(TSecaoImpressao& secao, const GeometriaPagina& g,
                      const std::function<bool()>& prossegue)
{
    // Set again because topoBloco may have replaced the page size and root-frame margins since the
    // document was made.
    bv::richtext::setPageSetup(*secao.Documento, g.Corpo());
    secao.Paginas =
        std::make_unique<bv::richtext::PageLayout>(*secao.Documento, DispositivoLayout(), prossegue);
    secao.PapelTexto = g.Papel();
    return secao.Paginas->complete();
}

std::unique_ptr<TSecaoImpressao> GeraCapa(const TPlano& plano, const GeometriaPagina& g, const QDate& hoje)
{
    auto doc = NovoDocumentoSecao(plano, g);
    QTextCursor c(doc.get());
    // A new document already holds one empty block, so the first call restyles that block instead
    // of inserting another. Setting the cursor's char format makes the following insertText use
    // the style.
    auto paragrafo = [&](int estilo, bool primeiro = false) {
        const EstiloTexto e = Estilo(plano, estilo);
        if (primeiro) {
            c.setBlockFormat(FormatoParagrafo(e));
            c.setBlockCharFormat(FormatoCaractere(e));
        } else {
            c.insertBlock(FormatoParagrafo(e), FormatoCaractere(e));
        }
        c.setCharFormat(FormatoCaractere(e));
    };
    // A blank 8-point paragraph that carries a horizontal rule.
    auto regua = [&](int propriedade) {
        // The rule property is the only thing set on the block; a one-space text in 8 points gives
        // the paragraph content.
        QTextBlockFormat b;
        b.setProperty(propriedade, 20);
        QTextCharFormat f;
        f.setFontPointSize(8);
        c.insertBlock(b, f);
        c.insertText(QStringLiteral(" "), f);
    };
    TModelo* modelo = plano.Modelo();
    // An empty first paragraph: the space above the title is the top
    // margin of the title's own paragraph (the first one keeps none).
    paragrafo(EstiloCapaTitulo, true);
    paragrafo(EstiloCapaTitulo);
    // Kept so afasta can move the title once the whole page is built.
    const int blocoTitulo = c.blockNumber();
    c.insertText(TituloCapa(modelo ? modelo->Nome() : QString()));
    QTextBlockFormat bt = c.blockFormat();
    // 160 twips of space between the title and the rule paragraph that follows it.
    bt.setBottomMargin(twipsToLayout(160));
    c.setBlockFormat(bt);
    regua(bv::richtext::kRuleAboveProperty);
    paragrafo(EstiloCapaNome);
    c.insertText(plano.Nome());
    regua(bv::richtext::kRuleBelowProperty);
    paragrafo(EstiloCapaData);
    // Day, full month name and year in the user's locale.
    c.insertText(LocalUsuario().toString(hoje, QStringLiteral("d 'de' MMMM 'de' yyyy")));

    // Company and person: labels against a common tab, names in bold.
    paragrafo(EstiloCapaEmpresa);
    // The block the first label line is written into, moved later to two thirds of the page.
    const int blocoEmpresa = c.blockNumber();
    QTextBlockFormat tabulado = c.blockFormat();
    // One left tab at 3400 twips, so every value starts at the same column whatever its label's
    // length.
    tabulado.setTabPositions({QTextOption::Tab(twipsToLayout(3400), QTextOption::LeftTab)});
    c.setBlockFormat(tabulado);
    auto linhaRotulo = [&](const QString& rotulo, const QString& valor) {
        // An empty or blank value leaves out the whole line, label included.
        if (valor.trimmed().isEmpty())
            return;
        // When the block already holds a line, two blocks are added: one blank line and the new
        // line. If the company name is blank, the responsible person's line lands in blocoEmpresa
        // itself.
        if (!c.block().text().isEmpty()) {
            c.insertBlock(tabulado, FormatoCaractere(Estilo(plano, EstiloCapaEmpresa)));
            c.insertBlock(tabulado, FormatoCaractere(Estilo(plano, EstiloCapaEmpresa)));
        }
        QTextCharFormat normal = FormatoCaractere(Estilo(plano, EstiloCapaEmpresa));
        c.insertText(rotulo + QLatin1Char('\t'), normal);
        QTextCharFormat negrito = normal;
        negrito.setFontWeight(QFont::Bold);
        c.insertText(valor.trimmed(), negrito);
    };
    linhaRotulo(QStringLiteral("Empresa/Empreendimento:"), plano.NomeEmpresa());
    linhaRotulo(QStringLiteral("Responsável pelo documento:"), plano.NomeResponsavel());

    // -1 means there is no address, and afasta then does nothing.
    int blocoEndereco = -1;
    if (!plano.Enderecamento().trimmed().isEmpty()) {
        paragrafo(EstiloCapaEndereco);
        blocoEndereco = c.blockNumber();
        // Trimmed first, so no blank lines open or close it; CRLF, CR and LF each end a line, and
        // each line becomes a block of the same format.
        const QStringList linhas =
            plano.Enderecamento().trimmed().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (int i = 0; i < linhas.size(); ++i) {
            if (i > 0)
                c.insertBlock(c.blockFormat(), FormatoCaractere(Estilo(plano, EstiloCapaEndereco)));
            c.insertText(linhas[i]);
        }
    }

    // The blocks are spread over the page: the name a third of the way
    // down, the company two thirds, the address at the foot. Blank lines
    // would push a long address onto a second page; spaces never do.
    const double altura = TwipsLayout(g.altura - g.margemSuperior - g.margemInferior);
    // Adds a top margin equal to the gap between the block's measured top and the target. Example:
    // top at 4000 and target at 6000 gives 2000 layout units, converted by formato. A block
    // already at or below its target is left alone. Each margin pushes every later block down, so
    // the calls go from top to bottom.
    auto afasta = [&](int bloco, double alvo) {
        if (bloco < 0)
            return;
        const double y = topoBloco(*doc, g, bloco);
        if (y >= alvo)
            return;
        QTextCursor b(doc->findBlockByNumber(bloco));
        QTextBlockFormat f = b.blockFormat();
        f.setTopMargin(formato(alvo - y));
        b.setBlockFormat(f);
    };
    // The title stands a little above the name, between its rules.
    afasta(blocoTitulo, altura * 0.24);
    // Measured after the title has moved, so this accounts for that shift.
    afasta(blocoEmpresa, altura * 0.66);
    if (blocoEndereco >= 0) {
        // The bottom of the text is the top of the last block plus that block's height; topoBloco
        // has just laid out the document, so the second measure uses the same layout.
        const double fim = topoBloco(*doc, g, doc->blockCount() - 1) +
                           doc->documentLayout()->blockBoundingRect(doc->lastBlock()).height();
        const double alturaEndereco = fim - topoBloco(*doc, g, blocoEndereco);
        afasta(blocoEndereco, altura - alturaEndereco - TwipsLayout(60));
    }
    // "C" is the type ComandosImpressao uses to name the job and to print the cover on its own.
    return secaoFrente(QStringLiteral("C"), std::move(doc), g);
}

std::unique_ptr<TSecaoImpressao> GeraIndice(const TPlano& plano,
                                            const std::vector<std::unique_ptr<TSecaoImpressao>>& corpo,
                                            const GeometriaPagina& g)
{
    auto doc = NovoDocumentoSecao(plano, g);
    QTextCursor c(doc.get());
    const EstiloTexto titulo = Estilo(plano, 1);
    QTextBlockFormat bt = FormatoParagrafo(titulo);
    // 360 twips of space under the heading before the first entry.
    bt.setBottomMargin(twipsToLayout(360));
    c.setBlockFormat(bt);
    c.setBlockCharFormat(FormatoCaractere(titulo));
    c.insertText(QStringLiteral("Índice Analítico"), FormatoCaractere(titulo));

    const bool numeros = plano.NumeroPagina();
    // The page numbers end at nine tenths of the text's width.
    const double direita = twipsToLayout(0.9 * g.LarguraTexto());
    bool primeiro = true;
    for (const auto& secao : corpo) {
        for (const auto& t : secao->Topicos) {
            // Levels below 1 count as 1, and levels past 3 share the third contents style. The
            // left tab is 400 twips per level (level 2 starts at 800), and the leading tab in the
            // text moves each entry to that tab.
            const int n = std::max(1, t->Nivel);
            // Style numbers are assumed consecutive from EstiloIndice1 to EstiloIndice3.
            const EstiloTexto e = Estilo(plano, std::min(EstiloIndice1 + n - 1, int(EstiloIndice3)));
            QTextBlockFormat b = FormatoParagrafo(e);
            b.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
            QList<QTextOption::Tab> tabs{QTextOption::Tab(twipsToLayout(400.0 * n), QTextOption::LeftTab)};
            // The right tab aligns page numbers at their right edge on `direita`.
            if (numeros)
                tabs << QTextOption::Tab(direita, QTextOption::RightTab);
            b.setTabPositions(tabs);
            // A level-1 entry opens a group of the contents.
            if (n == 1 && !primeiro)
                b.setTopMargin(twipsToLayout(120));
            primeiro = false;
            const QTextCharFormat f = FormatoCaractere(e);
            // Each entry is a new block, so the heading keeps the document's first block.
            c.insertBlock(b, f);
            QString texto = QStringLiteral("\t");
            if (!t->NumeroTopico.trimmed().isEmpty())
                texto += t->NumeroTopico.trimmed() + QStringLiteral(" - ");
            // A topic number, when it has one, precedes the title with " - ".
            texto += n == 1 ? t->Titulo.toUpper() : t->Titulo;
            if (numeros)
                texto += QLatin1Char('\t') + QString::number(t->PrimeiraPagina);
            c.insertText(texto, f);
        }
    }
    // "I" is the type ComandosImpressao recognises for the contents.
    return secaoFrente(QStringLiteral("I"), std::move(doc), g);
}

} // namespace Impressao
