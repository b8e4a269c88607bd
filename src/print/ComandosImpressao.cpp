/*
 * Paints section pages and sends them to an output as print jobs. ImprimePagina is the one
 * painting path: spreadsheet sections through their sheet paginator with a centred number, text
 * sections through their PageLayout with the footer band. imprimePaginas wraps a page range in a
 * TrabalhoImpressao, and ImpSec prints a whole section inside Protegido. ImpPln and ImpPar loop
 * over the sections and end with saida.Conclui(). ImpPar adds the front pages' count to body page
 * numbers to find the section a page belongs to.
 */
#include "print/ComandosImpressao.h"

#include "foundation/ServicoMensagens.h"
#include "foundation/mdlStrInt.h"
#include "platform/richtext/PageLayout.h"
#include "platform/sheet/SheetPaginator.h"
#include "print/ErroImpressao.h"
#include "print/GeometriaPagina.h"
#include "print/PlanilhaImpressao.h"
#include "print/SaidaImpressao.h"
#include "print/TVisualizacao.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Impressao {

namespace {

const QColor Cinza(128, 128, 128);

// The footer band of a spreadsheet page, between the sheet's side margins.
QRectF faixaPlanilha(const QSizeF& papelLayout)
{
    // The band follows the sheet's own paper: its sides come from MargemLateralPlanilha, and a
    // default GeometriaPagina gives its height and its distance from the paper's bottom edge.
    const double lado = MargemLateralPlanilha * ResolucaoLayout;
    const GeometriaPagina g;
    const double altura = TwipsLayout(g.rodapeAltura);
    const double topo = papelLayout.height() - TwipsLayout(g.altura - g.rodapeTopo);
    return QRectF(lado, topo, papelLayout.width() - 2 * lado, altura);
}

QString nomeTrabalho(const TSecaoImpressao& s)
{
    // The front sections carry fixed names; a body section takes its first topic's header, or
    // "Seção" with its number when it has no topics.
    if (s.Tipo == QLatin1String("C"))
        return QStringLiteral("Capa");
    if (s.Tipo == QLatin1String("I"))
        return QStringLiteral("Índice Analítico");
    if (!s.Topicos.empty())
        return s.Topicos.front()->Cabecalho();
    return QStringLiteral("Seção %1").arg(s.NumeroSecao);
}

void avisaSemItens()
{
    MsgBox(QStringLiteral("Não existem itens para a impressão."), Botoes::Ok, Icone::Atencao,
           QStringLiteral("Atenção"));
}

// Prints pages primeira..ultima of a section as one job.
bool imprimePaginas(const LayoutImpressao& layout, const TSecaoImpressao& s, int primeira, int ultima,
                    ISaidaImpressao& saida, const QString& nome)
{
    TrabalhoImpressao trabalho(saida, nome);
    // A job that does not start prints nothing and reports failure.
    if (!trabalho.Iniciado())
        return false;
    for (int i = primeira; i <= ultima; ++i) {
        QPainter* p = trabalho.NovaPagina(s.Papel());
        // A missing page painter stops the job and the remaining pages.
        if (!p)
            return false;
        ImprimePagina(layout, s, i, *p);
    }
    return trabalho.Termina();
}

} // namespace

void PintaRodape(QPainter& p, const QRectF& faixa, const QString& texto, const QString& numero)
{
    p.save();
    QPen regua(Cinza);
    // Drawn along the band's top edge.
    regua.setWidthF(TwipsLayout(10)); // half a point
    p.setPen(regua);
    p.drawLine(faixa.topLeft(), faixa.topRight());
    QFont fonte(QStringLiteral("Arial"));
    // 10 points in layout pixels: with ResolucaoLayout at 1200, 10 × 1200 / 72 = 166.67, rounded
    // to 167.
    fonte.setPixelSize(qRound(10.0 * ResolucaoLayout / 72.0));
    p.setFont(fonte);
    p.setPen(Cinza);
    // The text line starts 60 twips below the rule.
    const QRectF linha = faixa.adjusted(0, TwipsLayout(60), 0, 0);
    const QFontMetricsF fm(fonte);
    // The footer text gets the left 80% of the band; the number is right-aligned across the full
    // width.
    const QRectF esquerda(linha.left(), linha.top(), linha.width() * 0.8, linha.height());
    // Only what can show is measured, not the whole text on every page: a
    // character of the text is at least a tenth of the font's size wide.
    const qsizetype cabem = static_cast<qsizetype>(esquerda.width() / (fonte.pixelSize() / 10.0)) + 1;
    const QString visivel = CortaTexto(texto, cabem);
    QString rodape = fm.elidedText(visivel, Qt::ElideRight, esquerda.width());
    // When the text was shortened but the shortened part still fits, elidedText adds no ellipsis,
    // so one is added here.
    if (visivel.size() < texto.size() && rodape == visivel)
        rodape += QChar(0x2026); // the rest was cut before measuring
    p.drawText(esquerda, Qt::AlignLeft | Qt::AlignTop, rodape);
    p.drawText(linha, Qt::AlignRight | Qt::AlignTop, numero);
    p.restore();
}

void PintaNumeroPlanilha(QPainter& p, const QRectF& faixa, const QString& numero)
{
    if (numero.isEmpty())
        return;
    p.save();
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(qRound(10.0 * ResolucaoLayout / 72.0));
    p.setFont(fonte);
    p.setPen(Cinza);
    p.drawText(faixa.adjusted(0, TwipsLayout(60), 0, 0), Qt::AlignHCenter | Qt::AlignTop, numero);
    p.restore();
}

void ImprimePagina(const LayoutImpressao& layout, const TSecaoImpressao& s, int indice, QPainter& p)
{
    // Pages are numbered from 1; an index outside the section paints nothing.
    if (indice < 1 || indice > s.NumeroPaginas)
        return;
    QRectF faixa;
    if (s.Planilha()) {
        if (!s.PaginasPlanilha)
            return;
        // paperSize is in points; scaling by ResolucaoLayout/72 gives layout units for the whole
        // page.
        const QSizeF papel = s.PaginasPlanilha->paperSize() * (ResolucaoLayout / 72.0);
        s.PaginasPlanilha->paintPage(indice, p, QRectF(QPointF(0, 0), papel));
        // A spreadsheet page carries its page number alone, centred.
        PintaNumeroPlanilha(p, faixaPlanilha(papel),
                            layout.NumeroPagina ? QString::number(s.NumeroPagina(indice)) : QString());
        return;
    } else {
        if (!s.Paginas)
            return;
        s.Paginas->paintPage(indice, p);
        // Text pages take the footer band from the layout's page geometry.
        faixa = layout.Geometria.Rodape();
    }
    // The cover and the contents carry no footer, nor a topic printed alone.
    if (s.Corpo() && layout.Rodapes)
        PintaRodape(p, faixa, layout.Rodape,
                    layout.NumeroPagina ? QString::number(s.NumeroPagina(indice)) : QString());
}

bool ImpSec(const LayoutImpressao& layout, const TSecaoImpressao& s, ISaidaImpressao& saida)
{
    // The page count is narrowed to int for the page loop.
    return Protegido(ModuloImpressao, "ImpSec", [&] {
        return imprimePaginas(layout, s, 1, static_cast<int>(s.NumeroPaginas), saida, nomeTrabalho(s));
    });
}

bool ImpPln(const LayoutImpressao& layout, ISaidaImpressao& saida)
{
    // With no sections a warning is shown and Conclui is not called.
    if (layout.Secoes.empty()) {
        avisaSemItens();
        return false;
    }
    bool ok = true;
    for (const auto& s : layout.Secoes) {
        if (!ImpSec(layout, *s, saida)) {
            ok = false;
            break;
        }
    }
    // Conclui is the left operand, so the output is concluded even after a failed section.
    return saida.Conclui() && ok;
}

bool IntervaloValido(int inicial, int final, long ultimaPagina)
{
    // 0 and 0 means no body range. Examples with ultimaPagina 10: 3..5 passes, 5..3 fails, 3..12
    // fails; with ultimaPagina 0, 3..12 passes. A half range such as 0..4 fails.
    if (inicial == 0 && final == 0)
        return true;
    if (inicial < 1 || final < 1 || inicial > final)
        return false;
    return ultimaPagina <= 0 || final <= ultimaPagina;
}

bool ImpPar(const LayoutImpressao& layout, const OpcoesImpressao& o, ISaidaImpressao& saida)
{
    if (layout.Secoes.empty()) {
        avisaSemItens();
        return false;
    }
    // A range needs at least one page given; with neither a range, a cover nor a contents there is
    // nothing to print and the options are refused.
    const bool intervalo = o.paginaInicial > 0 || o.paginaFinal > 0;
    if (!IntervaloValido(o.paginaInicial, o.paginaFinal, layout.UltimaPaginaCorpo()) ||
        (!intervalo && !o.capa && !o.indice)) {
        MsgBox(QStringLiteral("Intervalo indicado está incorreto, por favor confira."), Botoes::Ok,
               Icone::Critico, QStringLiteral("Bravento"));
        return false;
    }
    bool ok = true;
    for (const auto& s : layout.Secoes) {
        if ((s->Tipo == QLatin1String("C") && o.capa) || (s->Tipo == QLatin1String("I") && o.indice))
            ok = ImpSec(layout, *s, saida) && ok;
    }
    // Section lookup works in absolute page numbers, body page plus the front pages before it.
    const long frente = layout.PaginasFrente();
    const TSecaoImpressao* ultimaPlanilha = nullptr;
    // Stops at the first failure, and at once when no range was given.
    for (long pagina = o.paginaInicial; ok && intervalo && pagina <= o.paginaFinal; ++pagina) {
        const int k = LocalizaSecao(pagina + frente, layout.Secoes);
        // 0 means no section holds the page; sections are found from 1.
        if (k == 0) {
            ok = false;
            break;
        }
        const TSecaoImpressao& s = *layout.Secoes[static_cast<size_t>(k - 1)];
        if (s.Planilha()) {
            // A spreadsheet section the range touches prints whole, once.
            if (&s != ultimaPlanilha)
                ok = ImpSec(layout, s, saida);
            ultimaPlanilha = &s;
            continue;
        }
        // The index of the body page inside its section, from 1; 0 when it is not found.
        const int indice = LocalizaPagina(pagina, s);
        if (indice == 0) {
            ok = false;
            break;
        }
        // Each text page is a job of its own, named with the body page number.
        ok = imprimePaginas(layout, s, indice, indice, saida,
                            nomeTrabalho(s) + QStringLiteral(" - página %1").arg(pagina));
    }
    return saida.Conclui() && ok;
}

} // namespace Impressao
