#include "print/PlanilhaImpressao.h"

#include "platform/sheet/CellPainter.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheet/SheetZoom.h"
#include "platform/sheet/Workbook.h"
#include "print/GeometriaPagina.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace Impressao {

using bv::sheet::Workbook;

namespace {

bool mostraAlgo(const Workbook& wb, int s, int linha, int coluna)
{
    return !wb.displayText(s, linha, coluna).trimmed().isEmpty();
}

// The last visible column from `coluna` backwards that shows anything,
// and then the last visible row from `linha` backwards that shows anything
// in the columns up to that one and `alem` after it; 0 when none does.
// Only what a reader sees counts: a cell of a hidden row or column (helper
// rows, years beyond the plan) neither widens nor lengthens the printed
// area.
std::pair<int, int> ultimaCelulaVisivel(const Workbook& wb, int s, int coluna, int linha, int alem)
{
    auto visivel = [&](int r, int c) { return !wb.isRowHidden(s, r) && !wb.isColHidden(s, c); };
    int ultimaColuna = 0, ultimaLinha = 0;
    for (int c = coluna; c >= 1 && !ultimaColuna; --c) {
        if (wb.isColHidden(s, c))
            continue;
        for (int r = linha; r >= 1 && !ultimaColuna; --r)
            if (visivel(r, c) && mostraAlgo(wb, s, r, c))
                ultimaColuna = c;
    }
    const int ate = ultimaColuna ? std::min(coluna, ultimaColuna + alem) : coluna;
    for (int r = linha; r >= 1 && !ultimaLinha; --r) {
        if (wb.isRowHidden(s, r))
            continue;
        for (int c = ate; c >= 1 && !ultimaLinha; --c)
            if (visivel(r, c) && mostraAlgo(wb, s, r, c))
                ultimaLinha = r;
    }
    return {ultimaColuna, ultimaLinha};
}

} // namespace

void AjustaAreaPlanilha(int& coluna, int& linha, Workbook& wb)
{
    const int s = wb.Sheet();
    const auto [c, r] = ultimaCelulaVisivel(wb, s, coluna, linha, 1);
    if (c && c != coluna) {
        coluna = c + 1;
        wb.setColWidth(s, coluna, coluna, 0.3);
    }
    if (r && r != linha) {
        linha = r + 2;
        wb.setRowHeight(s, linha, linha, 5.0);
    }
}

QString AreaUsadaPlanilha(const Workbook& wb, int s)
{
    const auto [c, r] = ultimaCelulaVisivel(wb, s, wb.lastCol(s), wb.lastRow(s), 0);
    return QStringLiteral("A1:%1").arg(bv::sheet::cellAddress(std::max(1, r), std::max(1, c)));
}

void FechaLacunasPlanilha(int coluna, int linha, Workbook& wb)
{
    const int s = wb.Sheet();
    auto vazia = [&](int r) {
        for (int c = 1; c <= coluna; ++c) {
            if (wb.isColHidden(s, c))
                continue;
            const bv::sheet::Value v = wb.value(s, r, c);
            if (!v.isBlank())
                return false;
        }
        return true;
    };
    bool anteriorVazia = false;
    for (int r = 1; r <= linha; ++r) {
        if (wb.isRowHidden(s, r))
            continue;
        const bool v = vazia(r);
        if (v && anteriorVazia)
            wb.SetRowHidden(r, r, true);
        anteriorVazia = v;
    }
}

namespace {

// Text laid out as the sheet printer paints it: the cell's font sized for a
// painter that works in points on a device of the printer's resolution, so
// that its measures are in points.
class MedidaTexto {
public:
    explicit MedidaTexto(const bv::sheet::CellStyle& estilo)
        : m_fonte(bv::sheet::fontFor(estilo, 72.0 / ResolucaoMedida)), m_fm(m_fonte, dispositivo())
    {}
    double largura(const QString& t) const { return m_fm.horizontalAdvance(t); }
    // At least the width of the text, from the widths of its characters
    // (kept): a text this narrow fits without being laid out.
    double larguraMaxima(const QString& t) const
    {
        double w = 0;
        for (const QChar ch : t) {
            auto it = m_caracteres.constFind(ch.unicode());
            if (it == m_caracteres.cend())
                it = m_caracteres.insert(ch.unicode(), m_fm.horizontalAdvance(ch));
            w += *it;
        }
        return w;
    }
    double linha() const { return m_fm.lineSpacing(); }
    double mediaCaractere() const { return m_fm.averageCharWidth(); }
    // The lines of a text wrapped at whole words within `largura` points.
    QStringList linhas(const QString& texto, double largura) const
    {
        QTextLayout layout(texto, m_fonte, dispositivo());
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(opcao);
        QStringList r;
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(largura);
            r << texto.mid(l.textStart(), l.textLength());
        }
        layout.endLayout();
        return r;
    }

private:
    static constexpr int ResolucaoMedida = ResolucaoLayout;
    static QPaintDevice* dispositivo()
    {
        static QImage d = [] {
            QImage i(1, 1, QImage::Format_ARGB32);
            i.setDotsPerMeterX(qRound(ResolucaoMedida / 0.0254));
            i.setDotsPerMeterY(qRound(ResolucaoMedida / 0.0254));
            return i;
        }();
        return &d;
    }
    QFont m_fonte;
    QFontMetricsF m_fm;
    mutable QHash<char16_t, double> m_caracteres;
};

// The printer's inner padding of a cell, in points, and the room kept for
// the difference between this measure and a device's own.
constexpr double Margem = 2.0;
constexpr double Folga = 1.5;
constexpr double EntreLinhas = 5.0;

// The last of the label columns repeated on every page (0: none).
int ultimaColunaTitulo(const Workbook& wb, int s)
{
    const QStringList t = wb.pageSetup(s).printTitleCols.split(QLatin1Char(':'));
    bv::sheet::CellPos pos;
    if (!t.first().isEmpty() &&
        bv::sheet::parseCellAddress(QString(t.last()).remove(QLatin1Char('$')) + QStringLiteral("1"), pos))
        return pos.col;
    return 0;
}

// A text in the place of a figure ("Acima do período" in a cell formatted
// for numbers, beyond the label columns).
bool noLugarDeNumero(const bv::sheet::CellStyle& st, int coluna, int ultimaTitulo)
{
    return coluna > ultimaTitulo && st.numFmt != QLatin1String("General") && st.numFmt != QLatin1String("@");
}

// The width in characters of a column `pontos` points wide.
double caracteresPara(double pontos)
{
    const int pixels = int(std::ceil(pontos * bv::sheet::units::kScreenDpi / 72.0));
    return std::max(0, pixels - 5) / 7.0;
}

} // namespace

void QuebraTextosLongos(int coluna, int linha, Workbook& wb)
{
    const int s = wb.Sheet();
    bv::sheet::EngineWorkbookAccess acesso(wb);
    const bv::sheet::SheetAccess& folha = *acesso.sheet(s);
    QList<int> colunas;
    for (int c = 1; c <= coluna; ++c)
        if (!wb.isColHidden(s, c))
            colunas << c;
    // The label columns repeated on every page stand beside other columns
    // on the later pages: a label there runs on only where its whole row is
    // empty after them.
    const int ultimaTitulo = ultimaColunaTitulo(wb, s);
    for (int r = 1; r <= linha; ++r) {
        if (wb.isRowHidden(s, r))
            continue;
        bool alemDosTitulos = false;
        for (qsizetype k = 0; k < colunas.size() && !alemDosTitulos; ++k)
            alemDosTitulos = colunas[k] > ultimaTitulo && folha.hasValue(r, colunas[k]);
        double altura = folha.rowHeight(r);
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const int c = colunas[i];
            if (!wb.value(s, r, c).isText())
                continue;
            const bv::sheet::CellData d = folha.cell(r, c);
            const bv::sheet::CellStyle st = folha.style(r, c);
            if (d.display.trimmed().isEmpty() || st.wrap || st.hAlign == bv::sheet::TextAlign::CenterAcross ||
                st.hAlign == bv::sheet::TextAlign::Fill)
                continue;
            const MedidaTexto medida(st);
            const double largura = bv::sheet::units::columnPoints(folha.columnWidth(c)) - 2 * Margem -
                                   st.indent * medida.mediaCaractere() * 3 - Folga;
            double livre = largura;
            // A text in the place of a figure keeps to its cell, as the
            // figure would: run on, it would read as the next column's.
            if (bv::sheet::overflowsRight(d, st) && !noLugarDeNumero(st, c, ultimaTitulo))
                for (qsizetype k = i + 1; k < colunas.size() && !folha.hasValue(r, colunas[k]); ++k) {
                    if (c <= ultimaTitulo && colunas[k] > ultimaTitulo && alemDosTitulos)
                        break;
                    livre += bv::sheet::units::columnPoints(folha.columnWidth(colunas[k]));
                }
            if (largura <= 0 || medida.largura(d.display) <= livre)
                continue;
            QStringList linhas = medida.linhas(d.display, largura);
            if (linhas.size() > MaxLinhasTexto) {
                // The last line that shows ends after a whole word, with "...".
                linhas = linhas.mid(0, MaxLinhasTexto);
                QString ultima = linhas.last().trimmed() + QStringLiteral(" ");
                do {
                    const qsizetype espaco = ultima.lastIndexOf(QLatin1Char(' '), ultima.size() - 2);
                    ultima = espaco > 0 ? ultima.left(espaco) : QString();
                } while (!ultima.isEmpty() && medida.largura(ultima + QStringLiteral("...")) > largura);
                linhas.last() = ultima.trimmed() + QStringLiteral("...");
                wb.setValue(s, r, c, bv::sheet::Value::fromText(linhas.join(QString()).trimmed()));
            }
            wb.modifyStyle(s, bv::sheet::RangePos{r, c, r, c}, [](bv::sheet::Style& e) { e.wrap = true; });
            // The room of an ordinary row above the lines: a wrapped label
            // keeps apart from the row above it.
            altura = std::max(altura, linhas.size() * medida.linha() + EntreLinhas);
        }
        if (altura > folha.rowHeight(r) + 0.01)
            wb.setRowHeight(s, r, r, altura);
    }
}

void AlargaColunasNumeros(int coluna, int linha, Workbook& wb)
{
    const int s = wb.Sheet();
    bv::sheet::EngineWorkbookAccess acesso(wb);
    const bv::sheet::SheetAccess& folha = *acesso.sheet(s);
    const int ultimaTitulo = ultimaColunaTitulo(wb, s);
    // A sheet has a few fonts: each measured once.
    std::map<std::tuple<QString, double, bool, bool>, MedidaTexto> medidas;
    auto medidaDe = [&](const bv::sheet::CellStyle& st) -> const MedidaTexto& {
        const auto chave = std::tuple(st.fontName, st.fontSize, st.bold, st.italic);
        auto it = medidas.find(chave);
        if (it == medidas.end())
            it = medidas.emplace(chave, MedidaTexto(st)).first;
        return it->second;
    };
    for (int c = 1; c <= coluna; ++c) {
        if (wb.isColHidden(s, c))
            continue;
        const double largura = bv::sheet::units::columnPoints(folha.columnWidth(c));
        double precisa = 0;
        for (int r = 1; r <= linha; ++r) {
            if (wb.isRowHidden(s, r))
                continue;
            const bv::sheet::Value v = wb.value(s, r, c);
            if (!v.isNumber() && !v.isText())
                continue;
            const bv::sheet::CellStyle st = folha.style(r, c);
            if (st.wrap || st.hAlign == bv::sheet::TextAlign::CenterAcross ||
                st.hAlign == bv::sheet::TextAlign::Fill ||
                (v.isText() && !noLugarDeNumero(st, c, ultimaTitulo)))
                continue;
            const bv::sheet::CellData d = folha.cell(r, c);
            if (d.display.trimmed().isEmpty())
                continue;
            // A text stands beside right-aligned figures as they do.
            if (v.isText() && st.hAlign == bv::sheet::TextAlign::General)
                wb.modifyStyle(s, bv::sheet::RangePos{r, c, r, c},
                               [](bv::sheet::Style& e) { e.hAlign = bv::sheet::HAlign::Right; });
            const MedidaTexto& medida = medidaDe(st);
            const double extra = 2 * Margem + st.indent * medida.mediaCaractere() * 3 + Folga;
            if (medida.larguraMaxima(d.display) + extra + 1 < std::max(largura, precisa))
                continue;
            double w = medida.largura(d.display) + extra;
            // A long text still wraps rather than stretch its column out of
            // shape.
            if (v.isText())
                w = std::min(w, 2 * largura);
            precisa = std::max(precisa, w);
        }
        // A figure wider than the widest column is painted smaller there.
        if (precisa > largura + 0.01)
            wb.setColWidth(s, c, c, std::min(caracteresPara(precisa), bv::sheet::units::kMaxColumnChars));
    }
}

QSizeF PaginaUtilPlanilha(const Workbook& wb, int pasta)
{
    const bv::sheet::PrintSetup s = bv::sheet::EngineWorkbookAccess::toPrintSetup(wb.pageSetup(pasta));
    const QSizeF papel = bv::sheet::paperPoints(s.paper, s.landscape);
    const QMarginsF& m = s.margins;
    return QSizeF((papel.width() - (m.left() + m.right()) * 72.0) * 20.0,
                  (papel.height() - (m.top() + m.bottom()) * 72.0) * 20.0);
}

int CalculaZoomPlanilha(const Workbook& wb, int coluna, int linha, int minimo, QSizeF pagina)
{
    bv::sheet::EngineWorkbookAccess acesso(const_cast<Workbook&>(wb));
    const QSizeF area = bv::sheet::visibleAreaTwips(*acesso.sheet(wb.Sheet()), coluna, linha);
    return bv::sheet::fitZoom(area.width(), area.height(), pagina, minimo);
}

void ConfiguraPlanilhaImpressao(Workbook& wb, int pasta, const OpcoesTamanho& tamanho)
{
    wb.SetSheet(pasta);
    int c = wb.lastCol(pasta);
    int r = wb.lastRow(pasta);
    AjustaAreaPlanilha(c, r, wb);
    FechaLacunasPlanilha(c, r, wb);
    AlargaColunasNumeros(c, r, wb);
    QuebraTextosLongos(c, r, wb);

    bv::sheet::PageSetup p = wb.pageSetup(pasta);
    p.printArea = QStringLiteral("A1:%1").arg(bv::sheet::cellAddress(std::max(2, r), std::max(2, c)));
    p.marginHeader = 0.5;
    p.marginFooter = 0.5;
    p.centerH = true;
    p.centerV = true;
    // The page's own margins: a sheet printed to the paper's edge would
    // lose its borders on most printers.
    p.marginLeft = p.marginRight = MargemLateralPlanilha;
    p.marginTop = MargemSuperiorPlanilha;
    p.marginBottom = MargemInferiorPlanilha;
    // The program paints the footer of every body page itself.
    p.header.clear();
    p.footer.clear();
    wb.setPageSetup(pasta, p);

    const QSizeF pagina = PaginaUtilPlanilha(wb, pasta);
    bv::sheet::EngineWorkbookAccess acesso(wb);
    auto aplica = [&](int largura, int altura) {
        p.fitWide = largura;
        p.fitTall = altura;
        wb.setPageSetup(pasta, p);
    };
    auto escala = [&](int largura, int altura) {
        aplica(largura, altura);
        return bv::sheet::SheetPaginator(*acesso.sheet(pasta)).scale() * 100.0;
    };
    if (!tamanho.ajustarPagina) {
        p.scale = tamanho.zoomMinimo > 0 ? CalculaZoomPlanilha(wb, c, r, tamanho.zoomMinimo, pagina) : 100;
        aplica(0, 0);
    } else {
        // One page, as long as its figures can still be read. A sheet that
        // would shrink below the legible scale takes the pages it needs at
        // that scale, and then grows as far as those pages allow without
        // breaking more of its tables: fewer pages, better filled, never
        // figures too small to read.
        p.scale = 100;
        if (escala(1, 1) + 1e-9 < EscalaMinimaLegivel) {
            // Pages and tables broken across them at a zoom.
            auto paginas = [&](int zoom) {
                p.scale = zoom;
                aplica(0, 0);
                const bv::sheet::SheetPaginator pag(*acesso.sheet(pasta));
                return std::pair(pag.pageCount(), pag.brokenTables());
            };
            // Not a structured binding: clang before 16 cannot capture one.
            const std::pair<int, int> legivel = paginas(EscalaMinimaLegivel);
            const int minimo = legivel.first, partidas = legivel.second;
            auto serve = [&](int zoom) {
                const auto [n, q] = paginas(zoom);
                return n <= minimo && q <= partidas;
            };
            int lo = EscalaMinimaLegivel, hi = 100;
            if (serve(hi))
                lo = hi;
            while (hi - lo > 1) {
                const int meio = (lo + hi) / 2;
                (serve(meio) ? lo : hi) = meio;
            }
            p.scale = lo;
            aplica(0, 0);
        }
    }
    // A sheet of several pages starts each page at its top.
    if (bv::sheet::SheetPaginator(*acesso.sheet(pasta)).pageCount() > 1) {
        p.centerV = false;
        wb.setPageSetup(pasta, p);
    }
}

} // namespace Impressao
