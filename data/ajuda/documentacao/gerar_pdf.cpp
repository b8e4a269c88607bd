// Turns the documentation sources (Markdown) into the PDFs of the program's
// Documentacao/ folder: a cover, a table of contents, the text with its
// pictures and tables, and a running header and footer on every page.
// A slide deck ("apresentacao") is laid out in landscape with larger type,
// one slide per "## " heading.
//
// Usage: gerar_pdf <documentos.csv> <source folder> <output folder> [version] [template sources]
// Each line of the list is Fonte;Pdf;Tipo;Titulo. A thematic break ("---")
// in a source starts a new page. A line "{{sumário NAME}}" is replaced by the
// outline of template NAME, read from the template database's sources
// (sumario-<name>.csv and topicos.csv), so the document never drifts from it;
// a line "{{exemplo NAME}}" by the example plan of template NAME, the same
// texts the template database holds for its topics.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>
#include <cstdio>
#include <vector>

namespace {

// Azul marks level 1–2 headings, links, the cover band and the contents title; AzulClaro the cover
// stripe and header rule; Cinza borders and header/footer text; FundoTabela the header row of
// tables.
const QColor Azul(0x1F, 0x49, 0x7D);
const QColor AzulClaro(0x42, 0xBC, 0xDF);
const QColor Cinza(0x80, 0x80, 0x80);
const QColor FundoTabela(0xDB, 0xE5, 0xF1);
const QString Fonte = QStringLiteral("Liberation Sans");
// Block property set on blocks that held a "---" ruler; UserProperty + 1 keeps it apart from Qt's
// own property ids.
const int RegraRemovida = QTextFormat::UserProperty + 1;

// One line of the list; apresentacao selects the landscape slide layout, larger type and no
// contents table.
struct Documento {
    QString fonte, pdf, tipo, titulo;
    bool apresentacao() const { return tipo == QLatin1String("apresentacao"); }
};

// Everything is in device pixels at Resolucao; the body is the page less its four margins, and the
// text layout is paged by the body height.
struct Pagina {
    double largura, altura; // device pixels
    double margemEsq, margemDir, margemSup, margemInf;
    double corpoLargura() const { return largura - margemEsq - margemDir; }
    double corpoAltura() const { return altura - margemSup - margemInf; }
};

// Device pixels per inch of the PDF; mm and pt convert into them, e.g. mm(25.4) = 300 and pt(10) ≈
// 41.7.
int Resolucao = 300;
double mm(double v) { return v * Resolucao / 25.4; }
double pt(double v) { return v * Resolucao / 72.0; }

// Exits with status 1, so one error stops the run and the documents listed after it are not
// generated.
void falha(const QString& msg)
{
    std::fprintf(stderr, "gerar_pdf: %s\n", qPrintable(msg));
    std::exit(1);
}

// A complete character format (family, size, weight, colour), unlike the partial formats merged
// into fragments in Estilo.
QTextCharFormat fonte(double pontos, bool negrito = false, const QColor& cor = Qt::black)
{
    QTextCharFormat f;
    f.setFontFamilies({Fonte});
    f.setFontPointSize(pontos);
    f.setFontWeight(negrito ? QFont::Bold : QFont::Normal);
    f.setForeground(cor);
    return f;
}

// Fonts, spacing, pictures, tables and page breaks of the parsed Markdown.
class Estilo {
public:
    // Keeps references to the document and its Documento, so both must outlive the Estilo; gera
    // builds it as a temporary in one statement.
    Estilo(QTextDocument& doc, const Documento& d, const QDir& fontes, double larguraCorpo, double alturaCorpo)
        : doc_(doc), d_(d), fontes_(fontes), largura_(larguraCorpo), altura_(alturaCorpo)
    {
    }

    double base() const { return d_.apresentacao() ? 22 : 10.5; }

    // Page breaks go first so the RegraRemovida mark exists when bloco looks for it; tables come
    // last, their header bold merged over the fonts bloco has set.
    void aplica()
    {
        quebras();
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
            bloco(b);
        tabelas(doc_.rootFrame());
    }

private:
    // "---" becomes a page break before the block that follows it; the
    // ruler's own empty block stays, without its line.
    void quebras()
    {
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            // The Markdown reader gives a thematic break this ruler-width property, which is how
            // the "---" blocks are found.
            if (!b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
                continue;
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            f.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
            // A fixed one-pixel line and no margins leave the emptied block taking almost no
            // space.
            f.setLineHeight(1, QTextBlockFormat::FixedHeight);
            f.setTopMargin(0);
            f.setBottomMargin(0);
            f.setProperty(RegraRemovida, true);
            c.setBlockFormat(f);
            QTextBlock seguinte = b.next();
            // A ruler on the last block has nothing after it, so it only loses its line.
            if (seguinte.isValid()) {
                QTextCursor s(seguinte);
                QTextBlockFormat sf = seguinte.blockFormat();
                sf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                s.setBlockFormat(sf);
            }
        }
    }

    void bloco(QTextBlock b)
    {
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        const int nivel = bf.headingLevel();
        const bool apres = d_.apresentacao();
        QTextCharFormat cf;
        if (nivel > 0) {
            // Indexed by heading level, index 0 unused and levels 4 to 6 at 11 pt; a level-2
            // heading is 15 pt in a document and 32 pt on a slide.
            const double tamanhos[] = {0, apres ? 36.0 : 20.0, apres ? 32.0 : 15.0, apres ? 24.0 : 12.5, 11, 11, 11};
            cf = fonte(tamanhos[std::min(nivel, 6)], true, nivel <= 2 ? Azul : Qt::black);
            // Level 2 gets 16 pt above (none on slides, where it opens a page) and 6 pt below (18
            // on slides); other levels 10 above and 4 below.
            bf.setTopMargin(pt(nivel == 2 ? (apres ? 0 : 16) : 10));
            bf.setBottomMargin(pt(nivel == 2 ? (apres ? 18 : 6) : 4));
            // Every "## " heading but one on the very first block starts a slide page.
            if (apres && nivel == 2 && b.blockNumber() > 0)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        } else if (b.textList()) {
            cf = fonte(base());
            bf.setTopMargin(0);
            bf.setBottomMargin(pt(apres ? 6 : 2));
        } else {
            cf = fonte(base());
            bf.setTopMargin(0);
            bf.setBottomMargin(pt(apres ? 8 : 5));
            bf.setLineHeight(apres ? 115 : 112, QTextBlockFormat::ProportionalHeight);
        }
        // Ruler blocks keep the format quebras gave them: no margins, alignment or fonts from
        // here.
        if (bf.hasProperty(RegraRemovida))
            return;
        if (c.currentTable())
            bf.setBottomMargin(0); // cells keep the alignment of their column
        else
            bf.setAlignment(b.textList() || nivel ? Qt::AlignLeft : Qt::AlignJustify);
        c.setBlockFormat(bf);
        if (b.textList())
            c.setBlockCharFormat(cf); // the list marker takes the block's character format
        // Characters keep their bold, italic and link marks; only the font
        // family, size and (outside links) colour are set.
        std::vector<QTextFragment> fragmentos;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            fragmentos.push_back(it.fragment());
        for (const QTextFragment& fr : fragmentos) {
            QTextCursor s(&doc_);
            s.setPosition(fr.position());
            // The cursor selects exactly this fragment's characters.
            s.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            QTextCharFormat f = fr.charFormat();
            // Pictures get their size and centring instead of a font.
            if (f.isImageFormat()) {
                imagem(s, f.toImageFormat());
                continue;
            }
            if (nivel > 0) {
                // The Markdown reader marks headings with a size adjustment
                // that would override the point size; the heading gets its
                // whole format here.
                QTextCharFormat titulo = f;
                titulo.clearProperty(QTextFormat::FontSizeAdjustment);
                titulo.setFontFamilies({Fonte});
                titulo.setFontPointSize(cf.fontPointSize());
                titulo.setFontWeight(QFont::Bold);
                titulo.setForeground(cf.foreground());
                s.setCharFormat(titulo);
                continue;
            }
            // Only family, size and link colour are set and then merged, so the fragment's bold,
            // italic and anchor survive.
            QTextCharFormat novo;
            novo.setFontFamilies({Fonte});
            novo.setFontPointSize(cf.fontPointSize());
            if (f.isAnchor()) {
                novo.setForeground(Azul);
            }
            // Code spans arrive from the Markdown reader as fixed-pitch or "monospace" text; they
            // are printed in the mono family.
            if (f.fontFixedPitch() || f.fontFamilies().toStringList().contains(QStringLiteral("monospace")))
                novo.setFontFamilies({QStringLiteral("Liberation Mono")});
            s.mergeCharFormat(novo);
        }
    }

    void imagem(QTextCursor& s, QTextImageFormat f)
    {
        const QString nome = f.name();
        // Picture names are relative to the folder of the source file.
        QImage img(fontes_.filePath(nome));
        if (img.isNull())
            falha(QStringLiteral("%1: figura '%2' não encontrada").arg(d_.fonte, nome));
        // Registered under its name, so the layout draws it without reading the file again.
        doc_.addResource(QTextDocument::ImageResource, QUrl(nome), img);
        // Screenshots are printed at most the body width, at 150 dpi or less,
        const double natural = img.width() * Resolucao / 150.0;
        // and at most 55% of the body height, so a picture and its text share a page.
        const double w = std::min({natural, largura_ * (d_.apresentacao() ? 0.8 : 1.0),
                                   altura_ * 0.55 * img.width() / img.height()});
        // The layout scales image sizes from 96 dpi to the paint device's
        // resolution, so the size is given in 96-dpi pixels.
        const double escala = Resolucao / 96.0;
        // E.g. a 1200 × 900 screenshot in a portrait document: natural 2400, body width ≈ 1984,
        // 55% height limit ≈ 2191, so w ≈ 1984 and the format gets ≈ 635 × 476 at scale 3.125.
        f.setWidth(w / escala);
        f.setHeight(w * img.height() / img.width() / escala);
        s.setCharFormat(f);
        // The whole block holding the picture is centred with 4 pt above and below.
        QTextBlockFormat bf = s.blockFormat();
        bf.setAlignment(Qt::AlignHCenter);
        bf.setTopMargin(pt(4));
        bf.setBottomMargin(pt(4));
        s.setBlockFormat(bf);
    }

    // Recurses into every child frame, so tables inside other frames or table cells are styled
    // too.
    void tabelas(QTextFrame* frame)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            QTextFrame* filho = it.currentFrame();
            if (!filho)
                continue;
            if (auto* t = qobject_cast<QTextTable*>(filho)) {
                QTextTableFormat tf = t->format();
                tf.setBorder(pt(0.5));
                tf.setBorderBrush(Cinza);
                tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                tf.setBorderCollapse(true);
                tf.setCellSpacing(0);
                tf.setCellPadding(pt(3));
                tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                tf.setTopMargin(pt(4));
                tf.setBottomMargin(pt(8));
                // One header row, which the layout repeats at the top of each page a table runs
                // onto.
                tf.setHeaderRowCount(1);
                t->setFormat(tf);
                // Row 0 is the header: shaded background on the cell and bold merged over all its
                // text.
                for (int c = 0; c < t->columns(); ++c) {
                    QTextTableCell cell = t->cellAt(0, c);
                    QTextCharFormat f = cell.format();
                    f.setBackground(FundoTabela);
                    cell.setFormat(f);
                    QTextCursor cc = cell.firstCursorPosition();
                    cc.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                    QTextCharFormat b;
                    b.setFontWeight(QFont::Bold);
                    cc.mergeCharFormat(b);
                }
            }
            tabelas(filho);
        }
    }

    QTextDocument& doc_;
    const Documento& d_;
    QDir fontes_;
    double largura_;
    double altura_;
};

// One contents line: the heading text and its level, 2 or 3.
struct Entrada {
    QString texto;
    int nivel;
    int bloco;
};

// A contents table on its own pages at the start; its page numbers are
// filled after the layout, when the pages of the headings are known.
class Sumario {
public:
    // Collects the level 2 and 3 headings in document order; with none, no contents is inserted
    // and numera does nothing.
    void insere(QTextDocument& doc)
    {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const int n = b.blockFormat().headingLevel();
            if (n == 2 || n == 3)
                entradas_.push_back({b.text(), n, 0});
        }
        if (entradas_.empty())
            return;
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::Start);
        QTextBlock primeiro = doc.begin();
        {
            // The old first block gets a page break, so the text starts on a fresh page after the
            // contents.
            QTextCursor p(primeiro);
            QTextBlockFormat f = primeiro.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            p.setBlockFormat(f);
        }
        // The new block at the start becomes the contents title; the table goes right after it,
        // ahead of the old first block.
        c.insertBlock();
        c.movePosition(QTextCursor::Start);
        QTextBlockFormat tbf;
        tbf.setBottomMargin(pt(10));
        c.setBlockFormat(tbf);
        c.insertText(QStringLiteral("Sumário"), fonte(20, true, Azul));
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellPadding(pt(1.5));
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // 90% for the heading text, 10% for its page number.
        tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                      QTextLength(QTextLength::PercentageLength, 10)});
        c.movePosition(QTextCursor::EndOfBlock);
        tabela_ = c.insertTable(int(entradas_.size()), 2, tf);
        for (int i = 0; i < int(entradas_.size()); ++i) {
            const Entrada& e = entradas_[size_t(i)];
            QTextCursor t = tabela_->cellAt(i, 0).firstCursorPosition();
            QTextBlockFormat bf;
            // Level 3 lines are indented 14 pt; level 2 lines get 4 pt above and bold 11 pt type.
            bf.setLeftMargin(e.nivel == 3 ? pt(14) : 0);
            bf.setTopMargin(e.nivel == 2 ? pt(4) : 0);
            t.setBlockFormat(bf);
            t.insertText(e.texto, fonte(e.nivel == 2 ? 11 : 10, e.nivel == 2));
            QTextCursor p = tabela_->cellAt(i, 1).firstCursorPosition();
            QTextBlockFormat pf;
            pf.setAlignment(Qt::AlignRight);
            pf.setTopMargin(e.nivel == 2 ? pt(4) : 0);
            p.setBlockFormat(pf);
            // A three-digit placeholder, so the contents takes about its final space before
            // headings' pages are measured.
            p.insertText(QStringLiteral("000"), fonte(e.nivel == 2 ? 11 : 10, e.nivel == 2));
        }
    }

    // Headings found by text, in order, after the contents pages.
    void numera(QTextDocument& doc, double alturaPagina, int primeiraPagina)
    {
        if (!tabela_)
            return;
        size_t k = 0;
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        // The table's own cells repeat the heading texts, so everything up to its end is skipped.
        const int fimSumario = tabela_->lastPosition();
        for (QTextBlock b = doc.begin(); b.isValid() && k < entradas_.size(); b = b.next()) {
            if (b.position() <= fimSumario)
                continue;
            const int n = b.blockFormat().headingLevel();
            // Entries are matched in order: entry k only by the next level 2 or 3 heading with the
            // same text.
            if ((n == 2 || n == 3) && b.text() == entradas_[k].texto) {
                // Layout pages are stacked at alturaPagina, so a top of 7000 with a body of ≈ 2988
                // lies on layout page 2, printed as 4 when primeiraPagina is 2.
                const int pagina = int(layout->blockBoundingRect(b).top() / alturaPagina) + primeiraPagina;
                QTextTableCell cell = tabela_->cellAt(int(k), 1);
                QTextCursor c = cell.firstCursorPosition();
                // The whole cell content, placeholder included, is replaced, keeping its character
                // format.
                c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                c.insertText(QString::number(pagina), c.charFormat());
                ++k;
            }
        }
        // A heading left unmatched stops the run instead of leaving a wrong or placeholder number.
        if (k != entradas_.size())
            falha(QStringLiteral("sumário: título '%1' não encontrado no texto").arg(entradas_[k].texto));
    }

private:
    std::vector<Entrada> entradas_;
    QTextTable* tabela_ = nullptr;
};

// The layout has no "keep with next": a heading left alone at the foot of a
// page is moved to the top of the next one, until no heading is alone.
void mantemTitulosComTexto(QTextDocument& doc, double alturaPagina)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    // At most 500 rounds; each round moves one heading at most.
    for (int volta = 0; volta < 500; ++volta) {
        bool mudou = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const int n = b.blockFormat().headingLevel();
            QTextBlock seguinte = b.next();
            // Only level 2 and lower headings that are not last and do not already start a page
            // are checked.
            if (n < 2 || !seguinte.isValid() ||
                (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
                continue;
            const QRectF r = layout->blockBoundingRect(b);
            // A following block with no laid-out lines is measured as the heading itself.
            const QRectF rs = seguinte.layout() && seguinte.layout()->lineCount() > 0
                                  ? layout->blockBoundingRect(seguinte)
                                  : r;
            const int pagina = int(r.top() / alturaPagina);
            const double primeiraLinha = rs.top() + (seguinte.layout()->lineCount() > 0
                                                         ? seguinte.layout()->lineAt(0).height()
                                                         : 0);
            // E.g. page height 2988, heading top 2900 (page 0), next block top 2960 with a
            // 60-pixel first line ending at 3020 (page 1): the heading is pushed to page 1.
            if (int(primeiraLinha / alturaPagina) != pagina || int(rs.top() / alturaPagina) != pagina) {
                QTextCursor c(b);
                QTextBlockFormat f = b.blockFormat();
                f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.setBlockFormat(f);
                mudou = true;
                // Rescan from the start, since every block after this heading has moved.
                break; // the layout after this heading has moved
            }
        }
        if (!mudou)
            return;
    }
}

// The cover is painted directly on the first PDF page, outside the text layout.
void capa(QPainter& p, const Pagina& pg, const Documento& d, const QString& versao)
{
    // Blue band over the top 42% of the page, then a 4 mm light stripe below it.
    p.fillRect(QRectF(0, 0, pg.largura, pg.altura * 0.42), Azul);
    p.fillRect(QRectF(0, pg.altura * 0.42, pg.largura, mm(4)), AzulClaro);
    QFont f(Fonte);
    f.setPointSizeF(16);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(pg.margemEsq, pg.altura * 0.12, pg.corpoLargura(), mm(12)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Bravento %1").arg(versao));
    f.setPointSizeF(d.apresentacao() ? 36 : 30);
    f.setBold(true);
    p.setFont(f);
    // The title wraps inside a box from 18% to 40% of the page height.
    p.drawText(QRectF(pg.margemEsq, pg.altura * 0.18, pg.corpoLargura(), pg.altura * 0.22),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, d.titulo);
    f.setBold(false);
    f.setPointSizeF(12);
    p.setFont(f);
    p.setPen(Cinza);
    p.drawText(QRectF(pg.margemEsq, pg.altura * 0.48, pg.corpoLargura(), mm(30)), Qt::AlignLeft | Qt::TextWordWrap,
               d.apresentacao() ? QStringLiteral("Apresentação do acervo de apoio ao empreendedor")
                                : QStringLiteral("Documentação do programa"));
    // The last line sits just above the bottom margin.
    p.drawText(QRectF(pg.margemEsq, pg.altura - pg.margemInf - mm(10), pg.corpoLargura(), mm(10)),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Planos de negócios, estudos de viabilidade e planos de inovação"));
}

void cabecalhoRodape(QPainter& p, const Pagina& pg, const Documento& d, int pagina, int total)
{
    QFont f(Fonte);
    f.setPointSizeF(8);
    p.setFont(f);
    p.setPen(Cinza);
    // The header text box spans 15–21 mm from the top, the rule is at 22 mm and the body starts at
    // 24 mm.
    const double yCab = pg.margemSup - mm(9);
    p.drawText(QRectF(pg.margemEsq, yCab, pg.corpoLargura(), mm(6)), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Bravento"));
    p.drawText(QRectF(pg.margemEsq, yCab, pg.corpoLargura(), mm(6)), Qt::AlignRight | Qt::AlignBottom, d.titulo);
    p.setPen(QPen(AzulClaro, pt(0.8)));
    p.drawLine(QPointF(pg.margemEsq, yCab + mm(7)), QPointF(pg.largura - pg.margemDir, yCab + mm(7)));
    p.setPen(Cinza);
    // The footer starts 4 mm below the body.
    const double yRod = pg.altura - pg.margemInf + mm(4);
    p.drawText(QRectF(pg.margemEsq, yRod, pg.corpoLargura(), mm(6)), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Página %1 de %2").arg(pagina).arg(total));
}

// Returns the trimmed data lines: blank and '#' lines are dropped, and the first remaining line is
// taken as the header and skipped.
QStringList linhasCsv(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        falha(QStringLiteral("%1: não foi possível ler").arg(caminho));
    QStringList out;
    bool cabecalho = true;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        out << l.trimmed();
    }
    return out;
}

// The outline of a template as a nested Markdown list; the product sheets
// are folded into one line.
QString sumarioEmMarkdown(const QString& modelo, const QDir& pastaModelo)
{
    // Topic id (field 0) to its type (field 3); lines with fewer than four fields are ignored.
    QHash<QString, QString> tipo;
    for (const QString& l : linhasCsv(pastaModelo.filePath(QStringLiteral("topicos.csv")))) {
        const QStringList c = l.split(QLatin1Char(';'));
        if (c.size() >= 4)
            tipo.insert(c[0], c[3]);
    }
    const QString arquivo = pastaModelo.filePath(QStringLiteral("sumario-%1.csv").arg(modelo.toLower()));
    QString md;
    int produtos = 0;
    for (const QString& l : linhasCsv(arquivo)) {
        const QStringList c = l.split(QLatin1Char(';'));
        // Outline lines need seven fields: id in 0, level in 4, title in 6.
        if (c.size() < 7)
            falha(QStringLiteral("%1: linha sem o título do tópico").arg(arquivo));
        const int nivel = c[4].toInt();
        QString titulo = c[6];
        // The first product sheet stays under a generic title and the rest are dropped, since
        // produtos is 0 only the first time.
        if (titulo.startsWith(QStringLiteral("Produto/Serviço "))) {
            if (produtos++)
                continue;
            titulo = QStringLiteral("Produto/Serviço 1 a 10, uma planilha por produto do plano");
        }
        QString nota;
        if (tipo.value(c[0]) == QLatin1String("E"))
            nota = QStringLiteral(" *(tela de entrada de dados)*");
        else if (tipo.value(c[0]) == QLatin1String("P"))
            nota = QStringLiteral(" *(planilha)*");
        // Two spaces per level below 1 nest the list, e.g. a level-3 sheet of type P becomes "
        // - Title *(planilha)*"; level 1 is bold.
        md += QString(size_t(2 * (nivel - 1)), QLatin1Char(' ')) + QStringLiteral("- ") +
              (nivel == 1 ? QStringLiteral("**%1**").arg(titulo) : titulo) + nota + QLatin1Char('\n');
    }
    if (md.isEmpty())
        falha(QStringLiteral("%1: sumário vazio").arg(arquivo));
    return md;
}

// The example plan of a template, topic by topic in the order of its
// outline: each topic's section of textos/exemplo/<name>.md under a heading
// of the topic's level. Sections shared by a range of topics (the product
// sheets the example plan does not use) are left out.
QString exemploEmMarkdown(const QString& modelo, const QDir& pastaModelo)
{
    const QString arquivo = pastaModelo.filePath(QStringLiteral("textos/exemplo/%1.md").arg(modelo.toLower()));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        falha(QStringLiteral("%1: não foi possível ler").arg(arquivo));
    // Comments are removed first, so a heading inside one never starts a section.
    static const QRegularExpression comentario(QStringLiteral("<!--.*?-->"),
                                               QRegularExpression::DotMatchesEverythingOption);
    // Only "## <number> title" lines are keyed sections; any "## " line ends the section before
    // it, so ranged or unnumbered sections end others but are never stored.
    static const QRegularExpression secao(QStringLiteral("^## (\\d+) [^\\n]*$"), QRegularExpression::MultilineOption);
    static const QRegularExpression qualquerSecao(QStringLiteral("^## "), QRegularExpression::MultilineOption);
    const QString texto = QString::fromUtf8(f.readAll()).remove(comentario);
    QHash<QString, QString> corpo;
    for (auto it = secao.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int fim = int(texto.indexOf(qualquerSecao, m.capturedEnd()));
        // A repeated number replaces the earlier section's text.
        corpo.insert(m.captured(1), texto.mid(m.capturedEnd(), fim < 0 ? -1 : fim - m.capturedEnd()).trimmed());
    }
    const QString sumario = pastaModelo.filePath(QStringLiteral("sumario-%1.csv").arg(modelo.toLower()));
    QString md;
    for (const QString& l : linhasCsv(sumario)) {
        const QStringList c = l.split(QLatin1Char(';'));
        if (c.size() < 7)
            falha(QStringLiteral("%1: linha sem o título do tópico").arg(sumario));
        if (!corpo.contains(c[0]))
            continue;
        // Levels are clamped to 1–3 and given one extra '#', so a level-2 topic becomes "### " and
        // only levels 1 and 2 reach the contents.
        const int nivel = qBound(1, c[4].toInt(), 3);
        md += QString(size_t(nivel + 1), QLatin1Char('#')) + QLatin1Char(' ') + c[6] + QStringLiteral("\n\n") +
              corpo.value(c[0]) + QStringLiteral("\n\n");
    }
    if (md.isEmpty())
        falha(QStringLiteral("%1: nenhum tópico do sumário tem exemplo").arg(arquivo));
    return md;
}

// Replaces the lines "{{sumário NAME}}" and "{{exemplo NAME}}" by the
// template's outline or example plan.
QString expandeModelos(const QString& md, const QString& pastaModelo)
{
    static const QRegularExpression marca(QStringLiteral("^\\{\\{(sumário|exemplo) (\\w+)\\}\\}$"),
                                          QRegularExpression::MultilineOption);
    QString out = md;
    QRegularExpressionMatch m;
    // Each pass searches from the start of the text, so markers inside inserted text are expanded
    // too.
    while ((m = marca.match(out)).hasMatch()) {
        // The folder is only required when a marker is actually present.
        if (pastaModelo.isEmpty())
            falha(QStringLiteral("o documento pede o %1 de um modelo e a pasta do modelo não foi informada")
                      .arg(m.captured(1)));
        const QDir pasta(pastaModelo);
        out.replace(m.capturedStart(), m.capturedLength(),
                    m.captured(1) == QLatin1String("exemplo") ? exemploEmMarkdown(m.captured(2), pasta)
                                                              : sumarioEmMarkdown(m.captured(2), pasta));
    }
    return out;
}

void gera(const Documento& d, const QDir& fontes, const QDir& saida, const QString& versao,
          const QString& pastaModelo)
{
    QFile f(fontes.filePath(d.fonte));
    if (!f.open(QIODevice::ReadOnly))
        falha(QStringLiteral("%1: não foi possível ler").arg(f.fileName()));
    const QString md = expandeModelos(QString::fromUtf8(f.readAll()), pastaModelo);

    const QString destino = saida.filePath(d.pdf);
    // Painting goes to a temporary file; the destination is replaced only after the painter has
    // finished.
    const QString temporario = destino + QStringLiteral(".tmp");
    int paginas = 0;
    {
        QPdfWriter w(temporario);
        w.setResolution(Resolucao);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageOrientation(d.apresentacao() ? QPageLayout::Landscape : QPageLayout::Portrait);
        // No writer margins, so the full page rect is the painting area and the code draws its own
        // margins.
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setTitle(d.titulo);
        w.setCreator(QStringLiteral("Bravento"));
        // A4 at 300 dpi is about 2480 × 3508 pixels, swapped in landscape.
        const QRect r = w.pageLayout().fullRectPixels(Resolucao);
        Pagina pg{double(r.width()), double(r.height()), mm(22), mm(20), mm(24), mm(20)};

        QTextDocument doc;
        // The layout measures fonts and images at the writer's resolution, the same pixels the
        // page sizes use.
        doc.documentLayout()->setPaintDevice(&w);
        doc.setDefaultFont(QFont(Fonte, 10));
        // The GitHub dialect is what gives the documents their tables.
        doc.setMarkdown(md, QTextDocument::MarkdownDialectGitHub);
        // The first level-1 heading is the cover's title, not part of the text.
        QTextBlock primeiro = doc.begin();
        if (primeiro.blockFormat().headingLevel() == 1) {
            QTextCursor c(primeiro);
            // Selecting into the next block removes the heading together with its block separator.
            c.select(QTextCursor::BlockUnderCursor);
            c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        // No document margin, so layout pages line up exactly with the body rectangle.
        doc.setDocumentMargin(0);
        Estilo(doc, d, QDir(QFileInfo(f.fileName()).absolutePath()), pg.corpoLargura(), pg.corpoAltura()).aplica();
        Sumario sumario;
        if (!d.apresentacao())
            sumario.insere(doc);
        // With a page size set the layout is paged, so block tops divided by the body height give
        // pages in mantemTitulosComTexto and numera.
        doc.setPageSize(QSizeF(pg.corpoLargura(), pg.corpoAltura()));
        mantemTitulosComTexto(doc, pg.corpoAltura());
        // Numbers are written after headings have moved; page 2 is the first text page, the cover
        // being page 1.
        sumario.numera(doc, pg.corpoAltura(), 2);
        doc.setPageSize(QSizeF(pg.corpoLargura(), pg.corpoAltura()));
        paginas = doc.pageCount();

        QPainter p(&w);
        capa(p, pg, d, versao);
        // Layout page i is shifted up by i body heights to the body origin and clipped to its
        // strip; e.g. page 1 draws y from ≈ 2988 to ≈ 5976.
        for (int i = 0; i < paginas; ++i) {
            w.newPage();
            // Printed numbers start at 2 and the total counts the cover.
            cabecalhoRodape(p, pg, d, i + 2, paginas + 1);
            p.save();
            p.translate(pg.margemEsq, pg.margemSup - i * pg.corpoAltura());
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = QRectF(0, i * pg.corpoAltura(), pg.corpoLargura(), pg.corpoAltura());
            p.setClipRect(ctx.clip);
            doc.documentLayout()->draw(&p, ctx);
            p.restore();
        }
        // end() reports whether the PDF was written.
        if (!p.end())
            falha(QStringLiteral("%1: falha ao gravar o PDF").arg(destino));
    }
    // Qt's rename does not overwrite, so the old PDF goes first.
    QFile::remove(destino);
    if (!QFile::rename(temporario, destino))
        falha(QStringLiteral("%1: não foi possível gravar").arg(destino));
    std::printf("%s: %d páginas\n", qPrintable(d.pdf), paginas + 1);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application exists, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        falha(QStringLiteral("uso: gerar_pdf <documentos.csv> <pasta das fontes> <pasta de saída> [versão]"));
    // Version printed on the cover when none is given.
    const QString versao = args.size() > 4 ? args[4] : QStringLiteral("10");
    const QString pastaModelo = args.size() > 5 ? args[5] : QString();
    QFile lista(args[1]);
    if (!lista.open(QIODevice::ReadOnly | QIODevice::Text))
        falha(QStringLiteral("%1: não foi possível ler").arg(args[1]));
    const QDir fontes(args[2]);
    QDir().mkpath(args[3]);
    const QDir saida(args[3]);
    // The first non-blank, non-'#' line of the list is its header.
    bool cabecalho = true;
    int numero = 0;
    while (!lista.atEnd()) {
        // Counted for every physical line, skipped ones included, so errors name the line of the
        // file.
        ++numero;
        const QString linha = QString::fromUtf8(lista.readLine()).trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        const QStringList c = linha.split(QLatin1Char(';'));
        // Exactly four fields, so a title containing ';' is rejected.
        if (c.size() != 4)
            falha(QStringLiteral("%1:%2: esperados 4 campos (Fonte;Pdf;Tipo;Titulo)").arg(args[1]).arg(numero));
        gera(Documento{c[0], c[1], c[2], c[3]}, fontes, saida, versao, pastaModelo);
    }
    return 0;
}
