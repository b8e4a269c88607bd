#include "print/ExportacaoPlano.h"

#include "app/IJanelasPlano.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/Formula.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxExport.h"
#include "print/TVisualizacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace Impressao {

namespace {

// The wait box of an export, closed on every path out. An export builds
// its file in memory and writes it at once in a few seconds at most, so it
// offers no "Cancelar": stopping half-way would only leave a partial file.
class EsperaExportacao {
public:
    EsperaExportacao(IJanelasPlano* j, const QString& titulo, const QString& texto, int passos) : m_j(j)
    {
        if (m_j) {
            m_j->Espera(texto, passos, false);
            m_j->DefineTituloEspera(titulo);
            m_j->ProcessaEventos();
        }
    }
    ~EsperaExportacao()
    {
        if (m_j)
            m_j->FechaAguarde();
    }
    EsperaExportacao(const EsperaExportacao&) = delete;
    EsperaExportacao& operator=(const EsperaExportacao&) = delete;
    void Passo(const QString& texto)
    {
        if (!m_j)
            return;
        m_j->AtualizaMensagem(texto);
        m_j->AvancaProgresso();
        m_j->ProcessaEventos();
    }

private:
    IJanelasPlano* m_j;
};

// Pictures are resources of their document: they travel with the text.
void copiaImagens(const QTextDocument& de, QTextDocument& para)
{
    for (QTextBlock b = de.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QUrl nome(f.toImageFormat().name());
                para.addResource(QTextDocument::ImageResource, nome,
                                 de.resource(QTextDocument::ImageResource, nome));
            }
        }
}

// What an export killed half-way left beside its file: the temporary of
// this scheme, and the randomly named one ("<name>.XXXXXX") of the scheme
// before it, taken only when it is a text cut short (a whole copy under such
// a name may be the user's).
void apagaSobras(const QFileInfo& destino, const QString& temporario)
{
    QFile::remove(temporario);
    const QDir pasta = destino.absoluteDir();
    static const QRegularExpression sufixo(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QString nome = destino.fileName();
    for (const QString& f : pasta.entryList({nome + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden)) {
        if (!f.startsWith(nome) || !sufixo.match(f.mid(nome.size())).hasMatch())
            continue;
        QFile sobra(pasta.filePath(f));
        if (!sobra.open(QIODevice::ReadOnly))
            continue;
        const bool rtf = sobra.read(5) == "{\\rtf";
        sobra.seek(std::max<qint64>(0, sobra.size() - 64));
        const bool inteiro = sobra.readAll().trimmed().endsWith('}');
        sobra.close();
        if (rtf && !inteiro)
            sobra.remove();
    }
}

// Written under a fixed temporary name beside the file, put on disk, and
// renamed over it only when whole: a kill leaves the old file (or none) and
// the temporary, which the next export of that name removes; a failed
// write removes its own. Through a symbolic link, the file it names is the
// one written, in its own folder, and the link stays.
bool gravaArquivo(const QString& caminho, const QByteArray& bytes)
{
    const QFileInfo destino(CaminhoReal(caminho));
    const QString temporario =
        destino.absoluteDir().filePath(QStringLiteral(".%1.tmp").arg(destino.fileName()));
    apagaSobras(destino, temporario);
    QFile f(temporario);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = f.write(bytes) == bytes.size() && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    ok = ok && f.error() == QFileDevice::NoError;
    if (ok) {
        std::error_code erro;
        std::filesystem::rename(QFile::encodeName(temporario).constData(),
                                QFile::encodeName(destino.absoluteFilePath()).constData(), erro);
        ok = !erro;
    }
    if (!ok)
        QFile::remove(temporario);
    return ok;
}

// The empty paragraphs that close the document's text (a topic's closing
// space, the last line a typed text leaves empty) go: before the page
// break of the next section, or at the end, they would only spill over a
// full page onto a page of their own. The paragraph that must follow a
// table stays.
void semVaziasNoFim(QTextDocument& doc)
{
    QTextCursor c(&doc);
    while (doc.blockCount() > 1) {
        const QTextBlock ultimo = doc.lastBlock();
        const QTextBlock anterior = ultimo.previous();
        if (!ultimo.text().isEmpty() || QTextCursor(anterior).currentTable() ||
            QTextCursor(ultimo).currentFrame() != doc.rootFrame() ||
            QTextCursor(anterior).currentFrame() != doc.rootFrame())
            return;
        c.setPosition(anterior.position() + anterior.length() - 1);
        c.setPosition(ultimo.position() + ultimo.length() - 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
}

void avisaFalha(const QString& arquivo)
{
    MsgBox(QStringLiteral("Não foi possível gravar o arquivo de exportação:\n%1").arg(arquivo), Botoes::Ok,
           Icone::Atencao, QStringLiteral("Atenção"));
}

} // namespace

bool ExportaTextos(const LayoutImpressao& layout, const QString& caminho, IJanelasPlano* j)
{
    int topicos = 0;
    for (const auto& s : layout.Secoes)
        if (s->Tipo == QLatin1String("T") && s->Documento)
            topicos += static_cast<int>(s->Topicos.size());
    if (topicos == 0) {
        MsgBox(QStringLiteral("Não existem itens para a exportação de textos."), Botoes::Ok, Icone::Atencao,
               QStringLiteral("Atenção"));
        return false;
    }
    EsperaExportacao espera(j, QStringLiteral("Exportando Textos do Plano de Negócios"),
                            QStringLiteral("Exportando Textos do Plano de Negócios"), topicos);
    QTextDocument doc;
    bool primeira = true;
    for (const auto& s : layout.Secoes) {
        if (s->Tipo != QLatin1String("T") || !s->Documento)
            continue;
        for (const auto& t : s->Topicos)
            espera.Passo(QStringLiteral("Exportando tópico -") + t->Titulo);
        if (primeira)
            doc.setDefaultFont(s->Documento->defaultFont());
        semVaziasNoFim(doc);
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        if (!primeira)
            c.insertBlock();
        const int inicio = c.position();
        c.insertFragment(QTextDocumentFragment(s->Documento.get()));
        copiaImagens(*s->Documento, doc);
        if (!primeira) {
            // Each section starts on a new page, as it prints. Its first
            // block took the format of the empty block it went into: it gets
            // its own back (the title's heading level and spacing).
            QTextCursor b(&doc);
            b.setPosition(inicio);
            QTextBlockFormat f = s->Documento->begin().blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            b.setBlockFormat(f);
        }
        primeira = false;
    }
    semVaziasNoFim(doc);
    bv::richtext::setPageSetup(doc, layout.Geometria.Corpo());
    const QString arquivo = caminho + QStringLiteral(".rtf");
    if (!gravaArquivo(arquivo, bv::richtext::writeRtf(doc))) {
        avisaFalha(arquivo);
        return false;
    }
    return true;
}

int CongelaReferencias(bv::sheet::Workbook& wb, const std::vector<bool>& fora)
{
    auto sai = [&fora](int s) { return s >= 1 && s < int(fora.size()) && fora[std::size_t(s)]; };
    // Sheets are numbered here by their position, so that a reference's
    // sheet tells at once whether it leaves the file.
    bv::sheet::SheetNames nomes;
    nomes.idByName = [&wb](const QString& nome) -> std::uint32_t {
        const int n = wb.findSheet(nome);
        return n > 0 ? static_cast<std::uint32_t>(n) : 0u;
    };
    nomes.nameById = [&wb](std::uint32_t id) {
        return id >= 1 && int(id) <= wb.NumSheets() ? wb.SheetName(int(id)) : QString();
    };
    const bool recalculo = wb.AutoRecalc();
    wb.SetAutoRecalc(false);
    int congeladas = 0;
    for (int s = 1; s <= wb.NumSheets(); ++s) {
        if (sai(s))
            continue;
        const int linhas = wb.lastRow(s), colunas = wb.lastCol(s);
        for (int r = 1; r <= linhas; ++r)
            for (int c = 1; c <= colunas; ++c) {
                if (!wb.hasFormula(s, r, c))
                    continue;
                bool leFora = false;
                try {
                    const bv::sheet::CompiledFormula f = bv::sheet::compileFormula(
                        wb.FormulaSRC(s, r, c), static_cast<std::uint32_t>(s), nomes);
                    for (const bv::sheet::Token& t : f.code)
                        if ((t.op == bv::sheet::Op::Ref || t.op == bv::sheet::Op::Area) &&
                            sai(int(t.sheet))) {
                            leFora = true;
                            break;
                        }
                } catch (const std::exception&) {
                    continue; // a formula that does not read keeps its text
                }
                if (leFora) {
                    wb.setValue(s, r, c, wb.value(s, r, c));
                    ++congeladas;
                }
            }
    }
    wb.SetAutoRecalc(recalculo);
    return congeladas;
}

int PrePlaExp(bv::sheet::Workbook& wb, int primeiraEntradaDados)
{
    std::vector<bool> fora(std::size_t(wb.NumSheets()) + 1, false);
    for (int s = std::max(1, primeiraEntradaDados); s <= wb.NumSheets(); ++s)
        fora[std::size_t(s)] = true;
    return CongelaReferencias(wb, fora);
}

namespace {

// The title rows a spreadsheet program repeats on every page of a sheet:
// the sheet's own, run down to the column headings of its first table
// when nothing but empty or hidden rows lies between them ("Mês 1 ...
// Ano I" over the figures of every page). A spreadsheet program repeats
// one run of rows, so the headings of the tables below are not repeated.
QString TitulosComCabecalho(const bv::sheet::Workbook& wb, int s, const bv::sheet::PageSetup& p)
{
    const QStringList titulos = p.printTitleRows.split(QLatin1Char(':'));
    bool ok1 = false, ok2 = false;
    const int primeira = titulos.first().trimmed().remove(QLatin1Char('$')).toInt(&ok1);
    const int ultima = titulos.last().trimmed().remove(QLatin1Char('$')).toInt(&ok2);
    if (!ok1 || !ok2 || primeira < 1 || ultima < primeira)
        return p.printTitleRows;
    QList<int> cabecalhos;
    for (const QString& t : p.printHeadingRows.split(QLatin1Char(','), Qt::SkipEmptyParts))
        cabecalhos << t.trimmed().toInt();
    const int colunas = wb.lastCol(s);
    auto mostra = [&](int r) {
        for (int c = 1; c <= colunas; ++c)
            if (!wb.isColHidden(s, c) && !wb.displayText(s, r, c).trimmed().isEmpty())
                return true;
        return false;
    };
    for (int r = ultima + 1; r <= wb.lastRow(s); ++r) {
        if (wb.isRowHidden(s, r) || !mostra(r))
            continue;
        return cabecalhos.contains(r) ? QStringLiteral("%1:%2").arg(primeira).arg(r) : p.printTitleRows;
    }
    return p.printTitleRows;
}

// The texts a row shows in the visible columns: two heading rows head
// their columns alike when they read alike.
QStringList textosLinha(const bv::sheet::Workbook& wb, int s, int r)
{
    QStringList t;
    for (int c = 1; c <= wb.lastCol(s); ++c)
        if (!wb.isColHidden(s, c))
            t << wb.displayText(s, r, c).trimmed();
    return t;
}

// Room a spreadsheet program's measures of fonts and row heights may take
// beyond the program's own: the pages it cuts at the program's breaks must
// not overflow into pages of their own.
constexpr double FolgaOutroPrograma = 0.97;

// A sheet the program prints on several pages prints from a spreadsheet
// program on the same pages: a page starts where the program starts one
// (breaks set by hand, down, and across as on the sheet's widest band of
// rows), at a scale at which each such page holds its rows and columns with
// that program's measures. A spreadsheet program repeats one run of title
// rows on every page, where the program repeats, on each page, the
// headings of the table it holds: the titles take the first table's
// headings only when they read right over every page down.
void quebrasComoOPrograma(const bv::sheet::Workbook& wb, int s, const bv::sheet::PageSetup& feito,
                          const bv::sheet::SheetPaginator& paginas, bv::sheet::PageSetup& p)
{
    const int bandas = paginas.pagesDown();
    QStringList linhas, colunas;
    QList<int> inicios{1};
    for (int b = 1; b < bandas; ++b)
        if (const int r = paginas.bandRows(b).value(0); r > inicios.last()) {
            inicios << r;
            linhas << QString::number(r);
        }
    // Breaks across hold for the whole sheet: those of its widest band.
    int larga = 0;
    for (int b = 1; b < bandas; ++b)
        if (paginas.bandColumns(b).size() > paginas.bandColumns(larga).size())
            larga = b;
    QList<int> cortes{1};
    const QList<QList<int>> atravessa = paginas.bandColumns(larga);
    for (qsizetype k = 1; k < atravessa.size(); ++k)
        if (const int c = atravessa[k].value(0); c > cortes.last()) {
            cortes << c;
            colunas << QString::number(c);
        }
    p.rowBreaks = linhas.join(QLatin1Char(','));
    p.colBreaks = colunas.join(QLatin1Char(','));

    // The title rows, and with them the first table's headings unless a
    // page down would show them over rows they do not head; where no page
    // goes on with a table, a table that starts a page under headings that
    // read alike keeps only its own.
    p.printTitleRows = feito.printTitleRows;
    const QString comCabecalho = TitulosComCabecalho(wb, s, feito);
    if (comCabecalho != feito.printTitleRows) {
        const QStringList texto = textosLinha(wb, s, comCabecalho.section(QLatin1Char(':'), 1).toInt());
        QList<int> cabecalhos;
        for (const QString& t : feito.printHeadingRows.split(QLatin1Char(','), Qt::SkipEmptyParts))
            cabecalhos << t.trimmed().toInt();
        int erradas = 0, repetidas = 0, continuam = 0;
        for (int b = 1; b < bandas; ++b) {
            const int precisa = paginas.bandHeading(b);
            const int primeira = paginas.bandRows(b).value(0);
            if (precisa) {
                ++continuam;
                erradas += textosLinha(wb, s, precisa) == texto ? 0 : 1;
            } else if (cabecalhos.contains(primeira) && textosLinha(wb, s, primeira) == texto) {
                ++repetidas;
            } else {
                ++erradas;
            }
        }
        if (erradas == 0 && (repetidas == 0 || continuam > 0))
            p.printTitleRows = comCabecalho;
    }

    // The scale: the program's, or less when a page the breaks cut would
    // not hold its rows with a spreadsheet program's measures.
    const QSizeF papel = bv::sheet::paperPoints(bv::sheet::EngineWorkbookAccess::toPrintSetup(feito).paper,
                                                feito.orientation == bv::sheet::PageSetup::Landscape);
    const double altura = papel.height() - (feito.marginTop + feito.marginBottom) * 72.0;
    const double largura = papel.width() - (feito.marginLeft + feito.marginRight) * 72.0;
    const QString area = AreaUsadaPlanilha(wb, s);
    bv::sheet::RangePos usada;
    if (!bv::sheet::parseRangeAddress(area, usada))
        return;
    auto alturas = [&](int de, int ate) {
        double h = 0;
        for (int r = de; r <= ate; ++r)
            if (!wb.isRowHidden(s, r))
                h += wb.rowHeight(s, r);
        return h;
    };
    auto larguras = [&](int de, int ate) {
        double w = 0;
        for (int c = de; c <= ate; ++c)
            if (!wb.isColHidden(s, c))
                w += bv::sheet::xlsxColumnPoints(wb.colWidth(s, c));
        return w;
    };
    // "1:4" rows, "A:A" columns; 0 when none.
    auto span = [](const QString& texto, bool letras) {
        const QStringList partes = QString(texto).remove(QLatin1Char('$')).split(QLatin1Char(':'));
        auto numero = [letras](const QString& t) {
            bv::sheet::CellPos pos;
            if (!letras)
                return t.trimmed().toInt();
            return bv::sheet::parseCellAddress(t.trimmed() + QStringLiteral("1"), pos) ? pos.col : 0;
        };
        return std::pair(numero(partes.first()), numero(partes.last()));
    };
    const auto [t1, t2] = span(p.printTitleRows, false);
    const double titulos = t1 > 0 ? alturas(t1, t2) : 0;
    double maisAlta = 0, maisLarga = 0;
    for (qsizetype b = 0; b < inicios.size(); ++b) {
        const int ate = b + 1 < inicios.size() ? inicios[b + 1] - 1 : usada.row2;
        maisAlta = std::max(maisAlta, (b > 0 ? titulos : 0) + alturas(inicios[b], ate));
    }
    const auto [c1, c2] = span(feito.printTitleCols, true);
    const double colunasTitulo = c1 > 0 ? larguras(c1, c2) : 0;
    for (qsizetype k = 0; k < cortes.size(); ++k) {
        const int ate = k + 1 < cortes.size() ? cortes[k + 1] - 1 : usada.col2;
        maisLarga = std::max(maisLarga, (k > 0 ? colunasTitulo : 0) + larguras(cortes[k], ate));
    }
    double escala = paginas.scale();
    if (maisAlta > 0)
        escala = std::min(escala, FolgaOutroPrograma * altura / maisAlta);
    if (maisLarga > 0)
        escala = std::min(escala, FolgaOutroPrograma * largura / maisLarga);
    p.scale = std::clamp(int(std::floor(escala * 100.0 + 1e-9)), 10, 400);
    p.fitWide = p.fitTall = 0;
}

// The print set-up of each sheet as the program gives it when it prints
// that sheet, worked out on a scratch copy (the set-up trims and narrows
// what it prints); the file keeps its own header and footer, and prints
// what shows: the empty rows after a table would make a page of titles.
// A sheet the program prints on one page asks a spreadsheet program for
// one page; one it prints on several, for the same pages.
void configuraImpressao(bv::sheet::Workbook& wb, const OpcoesTamanho& tamanho)
{
    bv::sheet::Workbook rascunho;
    rascunho.copyAll(wb);
    bv::sheet::EngineWorkbookAccess acesso(rascunho);
    for (int s = 1; s <= wb.NumSheets(); ++s) {
        ConfiguraPlanilhaImpressao(rascunho, s, tamanho);
        const bv::sheet::PageSetup feito = rascunho.pageSetup(s);
        const bv::sheet::SheetPaginator paginas(*acesso.sheet(s));
        bv::sheet::PageSetup p = wb.pageSetup(s);
        p.orientation = feito.orientation;
        p.paper = feito.paper;
        p.marginLeft = feito.marginLeft;
        p.marginRight = feito.marginRight;
        p.marginTop = feito.marginTop;
        p.marginBottom = feito.marginBottom;
        p.centerH = feito.centerH;
        p.centerV = feito.centerV;
        p.printArea = AreaUsadaPlanilha(wb, s);
        p.printTitleCols = feito.printTitleCols;
        p.rowBreaks.clear();
        p.colBreaks.clear();
        if (paginas.pageCount() > 1) {
            quebrasComoOPrograma(wb, s, feito, paginas, p);
        } else {
            p.scale = feito.scale;
            p.fitWide = feito.fitWide;
            p.fitTall = feito.fitTall;
            p.printTitleRows = TitulosComCabecalho(wb, s, feito);
        }
        wb.setPageSetup(s, p);
    }
}

} // namespace

QString NomePlanilhaExportacao(const QString& titulo, const QStringList& usados)
{
    // The engine refuses "!" in a name; the file, the rest of what it refuses.
    QString nome = titulo;
    nome.replace(u'!', u'.');
    return bv::sheet::xlsxSheetName(nome, usados);
}

std::unique_ptr<bv::sheet::Workbook> CopiaExportacao(const bv::sheet::Workbook& planilha,
                                                     const PlanilhasExportacao& p,
                                                     const std::function<void(const QString&)>& passo)
{
    auto copia = std::make_unique<bv::sheet::Workbook>();
    copia->copyAll(planilha);
    bv::sheet::Workbook& wb = *copia;
    const int total = wb.NumSheets();
    const int projecoes = std::clamp(p.primeiraEntradaDados - 1, 0, total);
    // The sheets that leave: the data-entry ones, and the projections the
    // plan does not show when it says which it shows.
    std::vector<bool> fora(std::size_t(total) + 1, false);
    std::vector<QString> titulos(std::size_t(total) + 1);
    for (int s = projecoes + 1; s <= total; ++s)
        fora[std::size_t(s)] = true;
    if (!p.planilhas.empty()) {
        for (int s = 1; s <= projecoes; ++s)
            fora[std::size_t(s)] = true;
        for (const auto& [pasta, titulo] : p.planilhas)
            if (pasta >= 1 && pasta <= projecoes) {
                fora[std::size_t(pasta)] = false;
                titulos[std::size_t(pasta)] = titulo;
            }
    }
    if (passo)
        passo(QStringLiteral("Preparando Dados Financeiros"));
    CongelaReferencias(wb, fora);

    const bv::sheet::Workbook* forma = p.forma && p.forma->NumSheets() == total ? p.forma : nullptr;
    for (int s = 1; s <= total; ++s) {
        if (fora[std::size_t(s)])
            continue;
        // The rows and columns hidden and shown as on the shaped copy.
        if (forma) {
            wb.SetSheet(s);
            const int linhas = std::max(wb.lastRow(s), forma->lastRow(s));
            const int colunas = std::max(wb.lastCol(s), forma->lastCol(s));
            for (int r = 1; r <= linhas; ++r)
                if (wb.isRowHidden(s, r) != forma->isRowHidden(s, r))
                    wb.SetRowHidden(r, r, forma->isRowHidden(s, r));
            for (int c = 1; c <= colunas; ++c)
                if (wb.isColHidden(s, c) != forma->isColHidden(s, c))
                    wb.SetColHidden(c, c, forma->isColHidden(s, c));
        }
        // The title rows: the plan's title, then the topic's as the plan
        // names it (a heading typed in the sheet, not a formula).
        auto titulo = [&](int linha, const QString& texto) {
            if (!texto.isEmpty() && !wb.hasFormula(s, linha, 1) &&
                wb.value(s, linha, 1).type == bv::sheet::ValueType::Text)
                wb.SetTextSRC(s, linha, 1, texto);
        };
        titulo(2, p.tituloPlano);
        titulo(3, titulos[std::size_t(s)]);
    }

    if (passo)
        passo(QStringLiteral("Apagando pastas"));
    for (int s = total; s >= 1; --s)
        if (fora[std::size_t(s)] && wb.NumSheets() > 1)
            wb.DeleteSheets(s, 1);

    // The names the navigator shows, made acceptable to the file; the
    // formulas follow the sheets, whatever their names.
    if (!p.planilhas.empty()) {
        std::vector<QString> novos;
        QStringList usados;
        for (int s = 1; s <= total; ++s)
            if (!fora[std::size_t(s)]) {
                const QString t = titulos[std::size_t(s)].trimmed();
                novos.push_back(NomePlanilhaExportacao(t.isEmpty() ? planilha.SheetName(s) : t, usados));
                usados << novos.back();
            }
        for (int i = 1; i <= wb.NumSheets() && i <= int(novos.size()); ++i)
            wb.SetSheetName(i, QStringLiteral("~%1~").arg(i));
        for (int i = 1; i <= wb.NumSheets() && i <= int(novos.size()); ++i)
            wb.SetSheetName(i, novos[std::size_t(i - 1)]);
    }
    // The rates found by iteration start another program's iteration at the
    // rate itself, so that it lands on the one the plan shows.
    for (int s = 1; s <= wb.NumSheets(); ++s)
        wb.pinIrrGuesses(s);
    // Every figure whole in the spreadsheet program too, never "###".
    for (int s = 1; s <= wb.NumSheets(); ++s) {
        wb.SetSheet(s);
        AlargaColunasNumeros(wb.lastCol(s), wb.lastRow(s), wb);
    }
    configuraImpressao(wb, p.tamanho);
    return copia;
}

bool ExportaPlanilha(const bv::sheet::Workbook& planilha, const PlanilhasExportacao& p,
                     const QString& caminho, IJanelasPlano* j)
{
    EsperaExportacao espera(j, QStringLiteral("Exportando Planilhas do Plano de Negócios"),
                            QStringLiteral("Lendo dados das planilhas"), 3);
    std::unique_ptr<bv::sheet::Workbook> copia =
        CopiaExportacao(planilha, p, [&espera](const QString& texto) { espera.Passo(texto); });
    espera.Passo(QStringLiteral("Criando arquivo com as planilhas..."));
    copia->SetAutoRecalc(true);
    for (int s = 1; s <= copia->NumSheets(); ++s) {
        copia->setShowGridlines(s, true);
        copia->setShowHeadings(s, true);
    }
    if (copia->NumSheets() > 0)
        copia->SetSheet(1);
    bv::sheet::EngineWorkbookAccess acesso(*copia);
    const QString arquivo = caminho + QStringLiteral(".xlsx");
    // Through a symbolic link, into the file it names.
    const bv::sheet::XlsxResult r = bv::sheet::exportXlsx(acesso, CaminhoReal(arquivo));
    if (!r.ok) {
        avisaFalha(arquivo + (r.error.isEmpty() ? QString() : QStringLiteral("\n") + r.error));
        return false;
    }
    return true;
}

} // namespace Impressao
