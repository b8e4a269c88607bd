// Export of a plan: the texts as RTF in layout order, the projections as
// .xlsx with the values read from the data-entry sheets frozen, through
// the application object's command with a scripted export dialog; the
// files read back by our RTF reader, by openpyxl and by LibreOffice.
#include "ApoioImpressao.h"
#include "LibreOfficeTeste.h"
#include "PlanoPadaria.h"
#include "TirPlanilhas.h"
#include "XlsxBemFormado.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "model/Sumario.h"
#include "model/TPlano.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxExport.h"
#include "print/ExportacaoPlano.h"
#include "print/PlanilhaImpressao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QXmlStreamReader>
#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

// Debian's interpreter, which carries python3-openpyxl.
const QString Python = QStringLiteral("/usr/bin/python3");

// The wait box of an export as the user sees it: each box's count of
// steps and how far its bar went, and whether it offered "Cancelar".
class JanelasProgresso : public JanelasTeste {
public:
    void Espera(const QString& texto, int passos, bool cancelavel) override
    {
        JanelasTeste::Aguarde(QString(), texto);
        caixas.push_back({passos, 0});
        canceladoras += cancelavel ? 1 : 0;
    }
    void AvancaProgresso() override
    {
        if (!caixas.empty())
            ++caixas.back().second;
    }
    void DefineTituloEspera(const QString& titulo) override { titulos << titulo; }
    std::vector<std::pair<int, int>> caixas;
    QStringList titulos;
    int canceladoras = 0;
};

// Files larger than `bytes` cannot be written while it lives (a full disk,
// as the program meets it: the write fails half-way).
class LimiteArquivo {
public:
    explicit LimiteArquivo(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_antes);
        rlimit r = m_antes;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteArquivo() { setrlimit(RLIMIT_FSIZE, &m_antes); }
    LimiteArquivo(const LimiteArquivo&) = delete;
    LimiteArquivo& operator=(const LimiteArquivo&) = delete;

private:
    rlimit m_antes{};
};

// A workbook of one projection sheet reading one data-entry sheet.
void pastaPequena(bv::sheet::Workbook& wb)
{
    wb.reset();
    wb.SetSheetName(1, QStringLiteral("Projeção"));
    wb.InsertSheets(2, 1);
    wb.SetSheetName(2, QStringLiteral("EntradaDados"));
    for (int r = 1; r <= 200; ++r) {
        wb.SetNumberSRC(2, r, 1, r * 1.5);
        wb.SetFormulaSRC(1, r, 1, QStringLiteral("EntradaDados!A%1*2").arg(r));
        wb.SetFormulaSRC(1, r, 2, QStringLiteral("A%1+1").arg(r));
    }
}

// Runs a Python script with arguments; its standard output, or the error.
QString python(const QString& script, const QStringList& argumentos, bool* ok = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Python, QStringList{QStringLiteral("-c"), script} + argumentos);
    const bool terminou = p.waitForFinished(120000);
    if (ok)
        *ok = terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAll());
}

// LibreOffice converting a file headless; what it said when it failed.
::testing::AssertionResult converte(const QString& arquivo, const QString& formato, const QString& pasta)
{
    QString mensagens;
    if (ConverteNoLibreOffice({arquivo}, formato, pasta, 180000, &mensagens))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mensagens.toStdString();
}

class ExportacaoTeste : public ImpressaoTeste {
protected:
    // Exports the full bakery plan to <pasta>/Padaria.rtf and .xlsx, its
    // sheets printing on one page each or in their own size.
    QString exporta(const QString& modelo = QStringLiteral("UNIVERSAL"), int periodo = 4, int produtos = 3,
                    bool ajustarPagina = true)
    {
        abrePadaria(true, modelo, periodo, produtos);
        main->Plano()->setImprimirFitToPage(ajustarPagina);
        OpcoesExportacao e;
        e.textos = true;
        e.planilhas = true;
        e.nome = QStringLiteral("Padaria");
        e.pasta = pasta.path();
        roteiro.exportacoes.push_back(e);
        EXPECT_TRUE(main->PlanoExportar());
        return pasta.filePath(QStringLiteral("Padaria"));
    }
    // Exports the open plan's texts alone, as <pasta>/<nome>.rtf; false when
    // the export failed.
    [[nodiscard]] bool exportaTextos(const QString& nome)
    {
        OpcoesExportacao e;
        e.textos = true;
        e.nome = nome;
        e.pasta = pasta.path();
        roteiro.exportacoes.push_back(e);
        return main->PlanoExportar();
    }
    // Exports the open plan's workbook alone, as <pasta>/Plano.xlsx; false
    // when the export failed.
    [[nodiscard]] bool exportaPlanilhas()
    {
        OpcoesExportacao e;
        e.planilhas = true;
        e.nome = QStringLiteral("Plano");
        e.pasta = pasta.path();
        roteiro.exportacoes.push_back(e);
        return main->PlanoExportar();
    }
    // The headings of the text topics as the layout for export has them.
    QStringList cabecalhos()
    {
        QStringList r;
        for (const auto& s : layout()->Secoes)
            if (s->Tipo == QLatin1String("T"))
                for (const auto& t : s->Topicos)
                    r << t->Cabecalho();
        return r;
    }
};

QString textoRtf(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QTextDocument doc;
    bv::richtext::readRtf(f.readAll(), doc);
    return doc.toPlainText();
}

// Each heading found after the one before it.
void emOrdem(const QString& texto, const QStringList& cabecalhos)
{
    qsizetype desde = 0;
    for (const QString& c : cabecalhos) {
        const qsizetype i = texto.indexOf(c, desde);
        ASSERT_GE(i, 0) << c.toStdString();
        desde = i + c.size();
    }
}

} // namespace

TEST_F(ExportacaoTeste, TextosEmOrdemEPlanilhasComMensagens)
{
    const QString inicial = PastaInicial(PastaPlanos());
    const QString caminho = exporta();
    ASSERT_TRUE(QFile::exists(caminho + QStringLiteral(".rtf")));
    ASSERT_TRUE(QFile::exists(caminho + QStringLiteral(".xlsx")));
    EXPECT_EQ(textosCaixas(),
              (QStringList{QStringLiteral("Os textos foram exportados com sucesso ! \nVeja o arquivo ") +
                               caminho + QStringLiteral(".rtf"),
                           QStringLiteral("As planilhas foram exportadas com sucesso !\nVeja o arquivo ") +
                               caminho + QStringLiteral(".xlsx")}));
    const QStringList c = cabecalhos();
    ASSERT_GT(c.size(), 30);
    EXPECT_EQ(c.front(), QStringLiteral("1 - Sumário Executivo"));
    const QString texto = textoRtf(caminho + QStringLiteral(".rtf"));
    emOrdem(texto, c);
    // The export dialog starts in the plans folder, or the documents folder
    // when there is none (a folder that is there), with the plan's name.
    ASSERT_EQ(roteiro.pedidosExportacao.size(), 1u);
    EXPECT_EQ(roteiro.pedidosExportacao[0].nome, QStringLiteral("Padaria Pao Quente"));
    EXPECT_EQ(roteiro.pedidosExportacao[0].pasta, inicial);
    EXPECT_TRUE(QFileInfo(inicial).isDir());
}

// A plan whose file name holds characters that other systems refuse in a
// file name (":" and "?") offers export files named without them.
TEST_F(ExportacaoTeste, NomeOferecidoServeDeNomeDeArquivo)
{
    const QString criado = padaria::CriaArquivo(pasta.path());
    const QString caminho = pasta.filePath(QStringLiteral("Salão: Corte & Cor?.plnx"));
    ASSERT_TRUE(QFile::rename(criado, caminho));
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    padaria::Preenche(*main, QStringLiteral(BV_TEST_SOURCE_DIR "/padaria_textos.md"));
    EXPECT_TRUE(main->PlanoExportar()); // the dialog is cancelled
    ASSERT_EQ(roteiro.pedidosExportacao.size(), 1u);
    EXPECT_EQ(roteiro.pedidosExportacao[0].nome.toStdString(), "Salão- Corte & Cor-");
}

// After "Salvar Como", the export offers the plan's new name; a name the
// user chose for the same file is offered again while the file keeps it.
TEST_F(ExportacaoTeste, DepoisDeSalvarComoOfereceONovoNome)
{
    abrePadaria(true); // a filled plan: exporting asks nothing about the data entry
    OpcoesExportacao escolhida;
    escolhida.planilhas = true;
    escolhida.nome = QStringLiteral("Para o banco");
    escolhida.pasta = pasta.path();
    roteiro.exportacoes = {std::nullopt, escolhida, std::nullopt};
    EXPECT_TRUE(main->PlanoExportar());
    EXPECT_TRUE(main->PlanoExportar());
    EXPECT_TRUE(main->PlanoExportar());
    ASSERT_EQ(roteiro.pedidosExportacao.size(), 3u);
    const QString antigo = roteiro.pedidosExportacao[0].nome;
    EXPECT_EQ(antigo, main->Plano()->NomeArquivo());
    EXPECT_EQ(roteiro.pedidosExportacao[2].nome, QStringLiteral("Para o banco"));

    janelas.arquivos.push_back(pasta.filePath(QStringLiteral("Plano revisto.plnx")));
    ASSERT_TRUE(main->PlanoSalvarComo());
    ASSERT_EQ(main->Plano()->NomeArquivo(), QStringLiteral("Plano revisto"));
    roteiro.exportacoes = {std::nullopt};
    EXPECT_TRUE(main->PlanoExportar());
    ASSERT_EQ(roteiro.pedidosExportacao.size(), 4u);
    EXPECT_EQ(roteiro.pedidosExportacao[3].nome, QStringLiteral("Plano revisto"));
}

TEST_F(ExportacaoTeste, PlanilhaSemEntradaDeDadosComValoresCongelados)
{
    if (!TemOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl ausente em /usr/bin/python3";
    const QString xlsx = exporta() + QStringLiteral(".xlsx");
    bool ok = false;
    const QString saida = python(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
nomes = wb.sheetnames
for n in ("EntradaDados", "ED - Emprestimos", "Parâmetros", "Esconde Colunas"):
    assert n not in nomes, n
assert nomes[0] == "Projeção dos Resultados", nomes
fc = wb["Projeção do Fluxo de Caixa"]
# own resources come from the data-entry store: a constant now
assert not isinstance(fc["B12"].value, str), fc["B12"].value
assert abs(fc["B12"].value - 50000) < 1e-6, fc["B12"].value
# the total over the projection rows keeps its formula
assert str(fc["B13"].value).startswith("="), fc["B13"].value
formulas = 0
for ws in wb.worksheets:
    for linha in ws.iter_rows():
        for c in linha:
            if isinstance(c.value, str) and c.value.startswith("="):
                formulas += 1
                for n in ("EntradaDados", "Emprestimos", "Parâmetros", "Esconde Colunas", "#REF!"):
                    assert n.lower() not in c.value.lower(), (ws.title, c.coordinate, c.value)
assert formulas > 500, formulas
print("ok", len(nomes), formulas)
)"),
                                 {xlsx}, &ok);
    EXPECT_TRUE(ok) << saida.toStdString();
}

// Each sheet of the file prints from a spreadsheet program as the program
// prints it: the label column and the title rows on every page, the
// sheet's own orientation, and the program's fit: on one page when the
// sheet is legible there, else on the program's pages (its page breaks, at
// its scale or a little less), never shrunk to one page across; the file's
// standard font, the unit of its column widths, is the sheets' own face
// (openpyxl reads the file back).
namespace {
class ImpressaoExportada : public ExportacaoTeste {
protected:
    void confere(const QString& modelo);
};
} // namespace

TEST_F(ImpressaoExportada, UniversalImprimeComoOPrograma)
{
    confere(QStringLiteral("UNIVERSAL"));
}

TEST_F(ImpressaoExportada, SimplificadoImprimeComoOPrograma)
{
    confere(QStringLiteral("SIMPLIFICADO"));
}

void ImpressaoExportada::confere(const QString& modelo)
{
    if (!TemOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl ausente em /usr/bin/python3";
    {
        const QString xlsx = exporta(modelo) + QStringLiteral(".xlsx");
        // What the program itself does with each sheet of the file: the
        // set-up of its print, on the workbook as exported.
        std::unique_ptr<bv::sheet::Workbook> copia = impressao().CopiaExportacaoPlano();
        ASSERT_TRUE(copia);
        const bv::sheet::Workbook& plano = *main->Planilha();
        QStringList esperado;
        QMap<QString, double> escalas;
        int umaPagina = 0, emEscala = 0;
        for (int s = 1; s <= copia->NumSheets(); ++s) {
            const int origem =
                plano.findSheet(copia->SheetName(s)) > 0 ? plano.findSheet(copia->SheetName(s)) : s;
            const bv::sheet::PageSetup doModelo = plano.pageSetup(origem);
            bv::sheet::Workbook rascunho;
            rascunho.copyAll(*copia);
            Impressao::ConfiguraPlanilhaImpressao(rascunho, s, Impressao::OpcoesTamanho{});
            const bv::sheet::PageSetup impresso = rascunho.pageSetup(s);
            bv::sheet::EngineWorkbookAccess acesso(rascunho);
            const bv::sheet::SheetPaginator paginas(*acesso.sheet(s));
            const bool fit = impresso.fitWide > 0;
            (fit ? umaPagina : emEscala) += 1;
            // Fitted to a page or at a set scale, never below the 60 % at
            // which the figures still read on paper.
            EXPECT_GE(paginas.scale(), 0.60 - 1e-9) << s;
            // One page, or the program's pages: a page starts where the
            // program starts one, down, and across as on its widest band
            // of rows; at the program's scale or a little less.
            QStringList linhas, colunas;
            int larga = 0;
            for (int b = 1; b < paginas.pagesDown(); ++b) {
                linhas << QString::number(paginas.bandRows(b).value(0));
                if (paginas.bandColumns(b).size() > paginas.bandColumns(larga).size())
                    larga = b;
            }
            for (qsizetype k = 1; k < paginas.bandColumns(larga).size(); ++k)
                colunas << QString::number(paginas.bandColumns(larga)[k].value(0));
            const QString grade = fit ? QStringLiteral("1x1|")
                                      : QStringLiteral("-|%1/%2").arg(linhas.join(QLatin1Char(',')),
                                                                      colunas.join(QLatin1Char(',')));
            if (!fit)
                escalas.insert(copia->SheetName(s), paginas.scale() * 100);
            // The title rows, down to the column headings right under them
            // (a sheet whose first table has none hides them).
            QStringList titulos = doModelo.printTitleRows.split(QLatin1Char(':'));
            const int cabecalho = doModelo.printHeadingRows.section(QLatin1Char(','), 0, 0).toInt();
            if (cabecalho == titulos.last().toInt() + 1 && !copia->isRowHidden(s, cabecalho))
                titulos.last() = QString::number(cabecalho);
            esperado << QStringLiteral("%1|%2|%3|%4")
                            .arg(copia->SheetName(s),
                                 doModelo.orientation == bv::sheet::PageSetup::Landscape
                                     ? QStringLiteral("landscape")
                                     : QStringLiteral("portrait"),
                                 QStringLiteral("$%1:$%2 $A:$A").arg(titulos.first(), titulos.last()), grade);
        }
        EXPECT_GT(umaPagina, 0);
        if (modelo == QLatin1String("UNIVERSAL")) {
            EXPECT_GT(emEscala, 0) << "wide monthly sheets print on several pages";
        }
        bool ok = false;
        const QString saida = python(QStringLiteral(R"(
import sys, openpyxl
from openpyxl.utils.cell import range_boundaries
wb = openpyxl.load_workbook(sys.argv[1])
valores = openpyxl.load_workbook(sys.argv[1], data_only=True)
assert wb._fonts[0].name == "Liberation Sans", wb._fonts[0].name
repetem = 0
for ws in wb.worksheets:
    # The print area ends at the last row and the last column that show
    # anything: the empty rows after a table would print as pages of
    # titles alone.
    ocultas = {c for d in ws.column_dimensions.values() if d.hidden for c in range(d.min, d.max + 1)}
    mostra = [(c.row, c.column) for linha in valores[ws.title].iter_rows() for c in linha
              if c.value not in (None, "") and not ws.row_dimensions[c.row].hidden and c.column not in ocultas]
    area = ws.print_area[0] if isinstance(ws.print_area, list) else ws.print_area
    assert area, ws.title
    _, _, ultimaColuna, ultimaLinha = range_boundaries(area.replace("$", ""))
    assert (ultimaLinha, ultimaColuna) == (max(mostra)[0], max(c for _, c in mostra)), (ws.title, area)
    # The column headings of the periods right under the title rows are
    # among the rows every page repeats.
    de, ate = (int(x.replace("$", "")) for x in ws.print_title_rows.split(":"))
    for linha in ws.iter_rows():
        if ws.row_dimensions[linha[0].row].hidden or all(c.value in (None, "") for c in linha):
            continue
        cabecalho = any(c.value in ("Mês 1", "Ano I") for c in linha[1:])
        if de <= linha[0].row <= ate:
            repetem += cabecalho
            continue
        assert not cabecalho, (ws.title, ws.print_title_rows, linha[0].row)
        break
    ps = ws.page_setup
    ajusta = bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage)
    # a break is kept as the number of the row or column before it
    quebras = "%s/%s" % (",".join(str(b.id + 1) for b in ws.row_breaks.brk),
                         ",".join(str(b.id + 1) for b in ws.col_breaks.brk))
    print("%s|%s|%s %s|%s|%s|%s" % (ws.title, ps.orientation, ws.print_title_rows, ws.print_title_cols,
          # an absent count is 1, as spreadsheet programs read it
          "%sx%s" % (1 if ps.fitToWidth is None else ps.fitToWidth, 1 if ps.fitToHeight is None else ps.fitToHeight)
          if ajusta else "-",
          "" if ajusta else quebras, "-" if ajusta else (ps.scale or 100)))
assert repetem >= 7, repetem
)"),
                                     {xlsx}, &ok);
        ASSERT_TRUE(ok) << saida.toStdString();
        QStringList lidas;
        for (const QString& l : saida.trimmed().split(QLatin1Char('\n'))) {
            const QString escala = l.section(QLatin1Char('|'), -1);
            lidas << l.section(QLatin1Char('|'), 0, -2);
            const QString nome = l.section(QLatin1Char('|'), 0, 0);
            if (!escalas.contains(nome))
                continue;
            // The program's scale, or less where another program's wider
            // columns need it, never far less.
            EXPECT_LE(escala.toInt(), escalas[nome] + 1e-9) << l.toStdString();
            EXPECT_GE(escala.toInt(), 0.85 * escalas[nome]) << l.toStdString();
        }
        EXPECT_EQ(lidas.join(QLatin1Char('\n')).toStdString(),
                  esperado.join(QLatin1Char('\n')).toStdString());
    }
}

// One export read by LibreOffice: Writer finds the same text in the RTF,
// and Calc, computing every formula of the .xlsx anew, the same numbers.
TEST_F(ExportacaoTeste, LibreOfficeLeOMesmoTextoECalculaOsMesmosNumeros)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado: a conferência pelo LibreOffice não roda";
    // Two products of the ten the template has room for: the file holds the
    // two product sheets, and every formula left reads what it did.
    const QString caminho = exporta(QStringLiteral("EVTEC"), 4, 2);
    QTemporaryDir lo;
    const QString rtf = caminho + QStringLiteral(".rtf");
    ASSERT_TRUE(converte(rtf, QStringLiteral("txt:Text (encoded):UTF8"), lo.path()));
    QFile f(lo.filePath(QStringLiteral("Padaria.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto normal = [](QString t) {
        return t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
    };
    const QString deles = normal(QString::fromUtf8(f.readAll()));
    emOrdem(deles, cabecalhos());
    // Every paragraph of ours is in theirs.
    const QStringList nossos = textoRtf(rtf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& p : nossos) {
        const QString n = normal(p);
        if (n.size() > 3 && !n.contains(QLatin1Char('\t'))) {
            EXPECT_TRUE(deles.contains(n)) << n.toStdString();
        }
    }

    if (!TemCalc()) {
        GTEST_SKIP()
            << "LibreOffice Calc não instalado (libreoffice-calc): a conferência dos números não roda";
    }
    if (!TemOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl ausente em /usr/bin/python3";
    // Calc computes every formula anew and finds the same numbers, in the
    // file's two product sheets and in every other.
    const RecalculoLibreOffice r = RecalculaNoLibreOffice(caminho + QStringLiteral(".xlsx"), lo.path());
    ASSERT_TRUE(r.feito) << r.mensagens.toStdString();
    EXPECT_EQ(r.folhas.filter(QRegularExpression(QStringLiteral("^Produto"))),
              (QStringList{QStringLiteral("Produto-Serviço 1"), QStringLiteral("Produto-Serviço 2")}));
    EXPECT_GT(r.comparadas, 1000);
    EXPECT_TRUE(r.diferentes.isEmpty()) << r.diferentes.join(QLatin1Char('\n')).toStdString();
}

namespace {

// What a word processor made of each paragraph of a flat ODF document: the
// element names (prefixed) around each of its texts, in document order, and
// whether the paragraph starts a page.
struct TextoOdf {
    QString texto;
    QStringList pilha;
    bool novaPagina = false;
};

std::vector<TextoOdf> textosOdf(const QString& arquivo)
{
    std::vector<TextoOdf> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    QXmlStreamReader x(&f);
    QStringList pilha;
    QString estilo, paragrafo; // the style being read, the paragraph's
    QSet<QString> quebram;     // styles that break the page before
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            pilha << x.qualifiedName().toString();
            if (pilha.last() == QLatin1String("style:style"))
                estilo = x.attributes().value(QStringLiteral("style:name")).toString();
            else if (pilha.last() == QLatin1String("style:paragraph-properties") &&
                     x.attributes().value(QStringLiteral("fo:break-before")) == QLatin1String("page"))
                quebram << estilo;
            else if (pilha.last() == QLatin1String("text:h") || pilha.last() == QLatin1String("text:p"))
                paragrafo = x.attributes().value(QStringLiteral("text:style-name")).toString();
            break;
        case QXmlStreamReader::EndElement:
            pilha.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (!x.isWhitespace())
                r.push_back({x.text().toString(), pilha, quebram.contains(paragrafo)});
            break;
        default:
            break;
        }
    }
    return r;
}

} // namespace

// A chapter after a topic that ends with a bulleted list: in the exported
// texts, read by LibreOffice, the chapter's title is a heading of the
// first level on a new page, outside the list, whose items stay items.
TEST_F(ExportacaoTeste, CapituloDepoisDeUmaListaContinuaTituloNoLibreOffice)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado: a conferência pelo LibreOffice não roda";
    abrePadaria(true);
    // "Objetivos e Metas", the last topic of the first chapter.
    QTextDocument metas;
    QTextCursor c(&metas);
    c.insertText(QStringLiteral("Metas do primeiro ano:"));
    c.insertBlock();
    QTextListFormat lista;
    lista.setStyle(QTextListFormat::ListDisc);
    c.createList(lista);
    c.insertText(QStringLiteral("Abrir a loja em março"));
    c.insertBlock();
    c.insertText(QStringLiteral("Atender trezentos clientes por dia"));
    linha(14)->SetValor(QString::fromLatin1(bv::richtext::writeRtf(metas)));
    ASSERT_TRUE(exportaTextos(QStringLiteral("Padaria")));

    QTemporaryDir lo;
    ASSERT_TRUE(converte(pasta.filePath(QStringLiteral("Padaria.rtf")), QStringLiteral("fodt"), lo.path()));
    const auto textos = textosOdf(lo.filePath(QStringLiteral("Padaria.fodt")));
    ASSERT_FALSE(textos.empty());
    const auto onde = [&](const QString& texto) {
        for (const TextoOdf& t : textos)
            if (t.texto.contains(texto))
                return t;
        ADD_FAILURE() << texto.toStdString() << " not in LibreOffice's document";
        return TextoOdf{};
    };
    const TextoOdf capitulo = onde(QStringLiteral("2 - A Empresa"));
    const std::string caminho = capitulo.pilha.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(capitulo.pilha.contains(QStringLiteral("text:h"))) << caminho;
    EXPECT_FALSE(capitulo.pilha.contains(QStringLiteral("text:list"))) << caminho;
    EXPECT_TRUE(capitulo.novaPagina);
    for (const QString& item : {QStringLiteral("Abrir a loja em março"), QStringLiteral("Atender trezentos")})
        EXPECT_TRUE(onde(item).pilha.contains(QStringLiteral("text:list-item"))) << item.toStdString();
}

namespace {

// Plans of figures of their own: a venture whose flows never pay its
// investment back (a negative IRR, which a spreadsheet program's iteration
// from 10 % misses), one that pays it back within months (above 100 %),
// and one whose flows turn negative after year I for good (no rate).
struct PlanoTir {
    const char* nome;
    const char* modelo;
    int periodo;
    std::vector<std::tuple<int, int, double>> entradas; // EntradaDados row, column, value
    int tir;                                            // -1 negative, 1 above 100 %, 0 none
};

const PlanoTir PlanosTir[] = {
    {"Negativa", "UNIVERSAL", 3, {{3, 4, 1500000.0}}, -1},
    {"AcimaDe100", "EVTEC", 4, {{3, 4, 3000.0}}, 1},
    {"SemTaxa",
     "SIMPLIFICADO",
     4,
     {{26, 4, 900000.0}, {26, 5, 900000.0}, {26, 6, 900000.0}, {26, 7, 900000.0}},
     0},
};

void PrintTo(const PlanoTir& p, std::ostream* os)
{
    *os << p.nome;
}

// The sheet and row of the plan's IRR, where its label is.
std::pair<int, int> celulaTir(const bv::sheet::Workbook& wb)
{
    for (int s = 1; s <= wb.NumSheets(); ++s)
        for (int r = 1; r <= std::min(wb.lastRow(s), 100); ++r)
            if (wb.displayText(s, r, 1).startsWith(QLatin1String("Taxa interna de retorno")))
                return {s, r};
    return {0, 0};
}

class TirExportada : public ExportacaoTeste, public ::testing::WithParamInterface<PlanoTir> {
protected:
    void abre()
    {
        abrePadaria(true, QString::fromLatin1(GetParam().modelo), GetParam().periodo);
        bv::sheet::Workbook& wb = *main->Planilha();
        const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
        for (const auto& [r, c, v] : GetParam().entradas)
            wb.SetNumberSRC(ed, r, c, v);
        wb.recalcAll();
    }
    // The rate the plan shows, checked against what the plan is made of.
    bv::sheet::Value tirNaTela()
    {
        const auto [s, r] = celulaTir(*main->Planilha());
        EXPECT_GT(s, 0);
        const bv::sheet::Value v = s ? main->Planilha()->value(s, r, 2) : bv::sheet::Value();
        switch (GetParam().tir) {
        case -1:
            EXPECT_TRUE(v.isNumber() && v.number < -0.2) << v.text.toStdString() << v.number;
            break;
        case 1:
            EXPECT_TRUE(v.isNumber() && v.number > 1) << v.text.toStdString() << v.number;
            break;
        default:
            EXPECT_EQ(v, bv::sheet::Value::fromText(QStringLiteral("n/d")));
        }
        return v;
    }
};

} // namespace

// The IRR of the exported workbook: the program's own rate, under a formula
// whose guess takes a spreadsheet program's iteration to that rate (and
// none where the plan has none), so that the file computed anew gives what
// the plan shows.
TEST_P(TirExportada, FormulaExportadaLevaOutroProgramaATaxaDoPlano)
{
    abre();
    const bv::sheet::Value naTela = tirNaTela();
    std::unique_ptr<bv::sheet::Workbook> copia = impressao().CopiaExportacaoPlano();
    ASSERT_TRUE(copia);
    const auto [s, r] = celulaTir(*copia);
    ASSERT_GT(s, 0);
    const bv::sheet::Value exportada = copia->value(s, r, 2);
    if (naTela.isNumber()) {
        ASSERT_TRUE(exportada.isNumber());
        EXPECT_NEAR(exportada.number, naTela.number, 1e-12);
    } else {
        EXPECT_EQ(exportada, naTela);
    }
    const QString formula = copia->FormulaSRC(s, r, 2);
    static const QRegularExpression irr(QStringLiteral("IRR\\(([A-Z]+)(\\d+):([A-Z]+)\\d+,([^)]+)\\)"));
    const QRegularExpressionMatch m = irr.match(formula);
    ASSERT_TRUE(m.hasMatch()) << formula.toStdString();
    bv::sheet::CellPos de, ate;
    ASSERT_TRUE(bv::sheet::parseCellAddress(m.captured(1) + m.captured(2), de));
    ASSERT_TRUE(bv::sheet::parseCellAddress(m.captured(3) + m.captured(2), ate));
    std::vector<double> fluxos;
    for (int c = de.col; c <= ate.col; ++c)
        fluxos.push_back(copia->value(s, de.row, c).number);
    bool ok = false;
    const double chute = m.captured(4).toDouble(&ok);
    ASSERT_TRUE(ok) << formula.toStdString();
    const std::optional<double> deles = TirComoPlanilhas(fluxos, chute);
    if (naTela.isNumber()) {
        ASSERT_TRUE(deles.has_value()) << formula.toStdString();
        EXPECT_NEAR(*deles, exportada.number, 1e-9);
    } else {
        // The rate is sought (an investment, then some flow that returns),
        // and a spreadsheet program finds none either.
        EXPECT_LT(fluxos.front(), 0);
        EXPECT_GT(*std::max_element(fluxos.begin() + 1, fluxos.end()), 0);
        EXPECT_FALSE(deles.has_value()) << *deles;
    }
}

// LibreOffice computes every formula of the exported workbook anew and
// finds the program's figures, the plan's IRR among them.
TEST_P(TirExportada, LibreOfficeRecalculaCadaFormulaComoOPrograma)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado: a conferência pelo LibreOffice não roda";
    if (!TemCalc())
        GTEST_SKIP()
            << "LibreOffice Calc não instalado (libreoffice-calc): a conferência dos números não roda";
    if (!TemOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl ausente em /usr/bin/python3";
    abre();
    const bv::sheet::Value naTela = tirNaTela();
    // The rate's cell in the file, under the name the export gives its sheet.
    std::unique_ptr<bv::sheet::Workbook> copia = impressao().CopiaExportacaoPlano();
    ASSERT_TRUE(copia);
    const auto [s, r] = celulaTir(*copia);
    ASSERT_GT(s, 0);
    const QString tir = copia->SheetName(s) + QStringLiteral("!B") + QString::number(r);
    ASSERT_TRUE(exportaPlanilhas());
    QTemporaryDir lo;
    const RecalculoLibreOffice calculo =
        RecalculaNoLibreOffice(pasta.filePath(QStringLiteral("Plano.xlsx")), lo.path(), {tir});
    ASSERT_TRUE(calculo.feito) << calculo.mensagens.toStdString();
    EXPECT_GT(calculo.comparadas, 2000);
    EXPECT_TRUE(calculo.diferentes.isEmpty()) << calculo.diferentes.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(calculo.valores.contains(tir))
        << tir.toStdString() << " in " << calculo.folhas.join(QLatin1Char('|')).toStdString();
    // Without a rate, LibreOffice's text is the plan's "n/d": every formula
    // cell compared above reads alike.
    if (naTela.isNumber())
        EXPECT_NEAR(calculo.valores.value(tir).second, naTela.number, 1e-9);
    else
        EXPECT_TRUE(std::isnan(calculo.valores.value(tir).second));
}

INSTANTIATE_TEST_SUITE_P(Planos, TirExportada, ::testing::ValuesIn(PlanosTir),
                         [](const ::testing::TestParamInfo<PlanoTir>& i) {
                             return std::string(i.param.nome);
                         });

namespace {

class PaybackExportado : public ExportacaoTeste,
                         public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

} // namespace

// The bakery whose outlay of year III takes its running total back below
// the investment: the exported payback is the plan's ("Acima do período"
// when the period ends below it), under a formula of IF and arithmetic
// alone that LibreOffice, computing it anew, brings to the same.
TEST_P(PaybackExportado, PaybackDoArquivoEODoPlano)
{
    if (!TemOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl ausente em /usr/bin/python3";
    const auto [modelo, recuperaDeNovo] = GetParam();
    abrePadaria(true, QString::fromLatin1(modelo), 4, 3);
    padaria::GastoNoAnoIII(*main, recuperaDeNovo);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int fc = wb.findSheet(QStringLiteral("Projeção Fluxo de Caixa"));
    const bv::sheet::Value naTela = wb.value(fc, 38, 2);
    if (recuperaDeNovo)
        ASSERT_TRUE(naTela.isNumber() && naTela.number > 3 && naTela.number < 4) << naTela.text.toStdString();
    else
        ASSERT_EQ(naTela, bv::sheet::Value::fromText(QStringLiteral("Acima do período")));
    ASSERT_TRUE(exportaPlanilhas());
    const QString xlsx = pasta.filePath(QStringLiteral("Plano.xlsx"));
    // The payback's cell, its formula and the value the file keeps.
    const QString leitura = QStringLiteral(R"py(
import sys, openpyxl, re
formulas = openpyxl.load_workbook(sys.argv[1])
valores = openpyxl.load_workbook(sys.argv[2], data_only=True)
for ws in formulas.worksheets:
    for linha in ws.iter_rows():
        for c in linha:
            if c.value == "Payback (anos)":
                f = ws.cell(c.row, c.column + 1)
                v = valores[ws.title][f.coordinate].value
                print(sorted(set(re.findall(r"([A-Z]+)[(]", f.value))))
                print(repr(v))
                sys.exit(0)
sys.exit("no payback")
)py");
    bool ok = false;
    const QStringList nosso = python(leitura, {xlsx, xlsx}, &ok).trimmed().split(QLatin1Char('\n'));
    ASSERT_TRUE(ok) << nosso.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(nosso.size(), 2);
    EXPECT_EQ(nosso[0].toStdString(), "['IF']");
    auto confere = [&](const QString& lido) {
        if (naTela.isNumber())
            EXPECT_NEAR(lido.toDouble(), naTela.number, 1e-9) << lido.toStdString();
        else
            EXPECT_EQ(lido.toStdString(), "'Acima do período'");
    };
    confere(nosso[1]);

    if (Soffice().isEmpty() || !TemCalc())
        GTEST_SKIP() << "LibreOffice Calc não instalado: o cálculo pelo LibreOffice não foi conferido";
    QTemporaryDir lo;
    QString mensagens;
    const QString calculado = CalculadoPeloLibreOffice(xlsx, lo.path(), &mensagens);
    ASSERT_FALSE(calculado.isEmpty()) << mensagens.toStdString();
    const QStringList deles = python(leitura, {xlsx, calculado}, &ok).trimmed().split(QLatin1Char('\n'));
    ASSERT_TRUE(ok) << deles.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(deles.size(), 2);
    confere(deles[1]);
}

INSTANTIATE_TEST_SUITE_P(Planos, PaybackExportado,
                         ::testing::Combine(::testing::Values("UNIVERSAL", "SIMPLIFICADO"),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& i) {
                             return std::string(std::get<0>(i.param)) +
                                    (std::get<1>(i.param) ? "RecuperaDeNovo" : "NaoRecupera");
                         });

// A plan whose product count was left at 10 with three products named, and
// whose small investment returns more than 1.000 %: the file holds the
// sheets of the three products alone, and every percentage of it is
// grouped as the other figures are.
TEST_F(ExportacaoTeste, SoProdutosUsadosEPercentuaisComMilhar)
{
    if (!TemOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl ausente em /usr/bin/python3";
    abrePadaria(true, QStringLiteral("UNIVERSAL"), 4, 10);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    wb.SetNumberSRC(ed, 3, 4, 300);
    wb.SetNumberSRC(ed, 4, 4, 300);
    wb.SetNumberSRC(ed, 218, 3, 1000);
    wb.recalcAll();
    // The empty product slots make the plan inconsistent: exported all the same.
    prompt->respostas.push_back(Resposta::Sim);
    ASSERT_TRUE(exportaPlanilhas()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    bool ok = false;
    const QString saida = python(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
produtos = [n for n in wb.sheetnames if n.startswith("Produto")]
assert produtos == ["Produto-Serviço 1", "Produto-Serviço 2", "Produto-Serviço 3"], wb.sheetnames
percentuais, grandes, soltos = 0, 0, set()
for ws in wb.worksheets:
    for linha in ws.iter_rows():
        for c in linha:
            if "%" not in c.number_format:
                continue
            percentuais += 1
            if not c.number_format.startswith("#,##0"):
                soltos.add(c.number_format)
assert not soltos, soltos
valores = openpyxl.load_workbook(sys.argv[1], data_only=True)
for ws in wb.worksheets:
    for linha in ws.iter_rows():
        for c in linha:
            v = valores[ws.title][c.coordinate].value
            if "%" in c.number_format and isinstance(v, float) and v >= 10:
                grandes += 1
assert grandes > 0, "no percentage of 1.000 % or more"
print("ok", percentuais, grandes)
)"),
                                 {pasta.filePath(QStringLiteral("Plano.xlsx"))}, &ok);
    EXPECT_TRUE(ok) << saida.toStdString();
}

namespace {

// A plan printed in its own size and at a scale: the exported workbook
// printed by a spreadsheet program.
struct ImpressaoOutroPrograma {
    const char* nome;
    const char* modelo;
    int periodo;
    bool ajustarPagina;
    int zoomMinimo;
};

void PrintTo(const ImpressaoOutroPrograma& c, std::ostream* os)
{
    *os << c.nome;
}

const ImpressaoOutroPrograma ImpressoesOutroPrograma[] = {
    {"UniversalTamanhoOriginal", "UNIVERSAL", 3, false, 0},
    {"SimplificadoTamanhoOriginal", "SIMPLIFICADO", 4, false, 0},
    {"EvtecUmaPagina", "EVTEC", 4, true, 0},
    {"PicZoom80", "PIC", 2, false, 80},
};

// "1:4" or "A:A" to its first and last row or column (0 when none).
std::pair<int, int> intervalo(const QString& texto, bool colunas)
{
    const QStringList partes = QString(texto).remove(QLatin1Char('$')).split(QLatin1Char(':'));
    auto um = [colunas](const QString& t) {
        bv::sheet::CellPos pos;
        if (!colunas)
            return t.trimmed().toInt();
        return bv::sheet::parseCellAddress(t.trimmed() + QStringLiteral("1"), pos) ? pos.col : 0;
    };
    return {um(partes.first()), um(partes.last())};
}

QList<int> numeros(const QString& texto)
{
    QList<int> r;
    for (const QString& t : texto.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r << t.trimmed().toInt();
    return r;
}

QStringList textosDaLinha(const bv::sheet::Workbook& wb, int s, int r)
{
    QStringList t;
    for (int c = 1; c <= wb.lastCol(s); ++c)
        if (!wb.isColHidden(s, c))
            t << wb.displayText(s, r, c).trimmed();
    return t;
}

class PaginasExportadas : public ExportacaoTeste,
                          public ::testing::WithParamInterface<ImpressaoOutroPrograma> {
protected:
    void abre()
    {
        const ImpressaoOutroPrograma& c = GetParam();
        abrePadaria(true, QString::fromLatin1(c.modelo), c.periodo);
        main->Plano()->setImprimirFitToPage(c.ajustarPagina);
        main->Plano()->setZoomMinimo(c.zoomMinimo);
    }
    Impressao::OpcoesTamanho tamanho() const { return {GetParam().ajustarPagina, GetParam().zoomMinimo}; }
    // The title rows the program repeats on the sheet of the file named so:
    // those of its sheet in the plan's workbook.
    QString titulosDoPrograma(const QString& nome)
    {
        for (const auto& linha : *main->Sumario())
            if (linha->Classe() == ClasseTopico::Planilha &&
                Impressao::NomePlanilhaExportacao(linha->Titulo().trimmed(), {}) == nome)
                return main->Planilha()->pageSetup(linha->Pasta()).printTitleRows;
        return {};
    }
};

// The program's print of one sheet of the exported workbook.
struct PaginasDoPrograma {
    bv::sheet::Workbook copia;
    std::unique_ptr<bv::sheet::EngineWorkbookAccess> acesso;
    std::unique_ptr<bv::sheet::SheetPaginator> paginas;
};

} // namespace

// The exported workbook asks a spreadsheet program for the pages the
// program prints: each page it cuts holds its rows and columns with that
// program's measures (so it adds no page of its own), no page goes on with a
// table for its last row or two, and the rows repeated on every page never
// head a table with another's headings (the cash-flow indicators under
// "Mês 1 ...").
TEST_P(PaginasExportadas, CadaPaginaCortadaCabeComSeusCabecalhos)
{
    abre();
    std::unique_ptr<bv::sheet::Workbook> copia = impressao().CopiaExportacaoPlano();
    ASSERT_TRUE(copia);
    int variasPaginas = 0, paginasAbaixo = 0;
    for (int s = 1; s <= copia->NumSheets(); ++s) {
        const bv::sheet::Workbook& wb = *copia;
        const bv::sheet::PageSetup p = wb.pageSetup(s);
        const std::string onde = wb.SheetName(s).toStdString();
        const QList<int> quebrasLinhas = numeros(p.rowBreaks), quebrasColunas = numeros(p.colBreaks);
        if (p.fitWide > 0 || p.fitTall > 0) {
            EXPECT_TRUE(quebrasLinhas.isEmpty() && quebrasColunas.isEmpty()) << onde;
            continue;
        }
        ++variasPaginas;
        const QSizeF papel = bv::sheet::paperPoints(bv::sheet::EngineWorkbookAccess::toPrintSetup(p).paper,
                                                    p.orientation == bv::sheet::PageSetup::Landscape);
        const double escala = p.scale / 100.0;
        const double altura = papel.height() - (p.marginTop + p.marginBottom) * 72.0;
        const double largura = papel.width() - (p.marginLeft + p.marginRight) * 72.0;
        bv::sheet::RangePos area;
        ASSERT_TRUE(bv::sheet::parseRangeAddress(p.printArea, area)) << onde;
        const auto [t1, t2] = intervalo(p.printTitleRows, false);
        const auto [k1, k2] = intervalo(p.printTitleCols, true);
        const QList<int> cabecalhos = numeros(p.printHeadingRows);
        auto mostra = [&](int r, bool alemDoRotulo) {
            for (int c = alemDoRotulo ? 2 : 1; c <= area.col2; ++c)
                if (!wb.isColHidden(s, c) && !wb.displayText(s, r, c).trimmed().isEmpty())
                    return true;
            return false;
        };
        double titulos = 0;
        for (int r = t1; r > 0 && r <= t2; ++r)
            titulos += wb.isRowHidden(s, r) ? 0 : wb.rowHeight(s, r);
        // Down: every page between two breaks.
        QList<int> inicios{1};
        inicios += quebrasLinhas;
        for (qsizetype b = 0; b < inicios.size(); ++b) {
            const int de = inicios[b], ate = b + 1 < inicios.size() ? inicios[b + 1] - 1 : area.row2;
            double h = b > 0 ? titulos : 0;
            int figuras = 0;
            for (int r = de; r <= ate; ++r)
                if (!wb.isRowHidden(s, r)) {
                    h += wb.rowHeight(s, r);
                    figuras += mostra(r, true) ? 1 : 0;
                }
            EXPECT_LE(h * escala, altura + 1e-6) << onde << ": rows " << de << " to " << ate;
            if (b == 0)
                continue;
            ++paginasAbaixo;
            int primeira = de;
            while (primeira < ate && (wb.isRowHidden(s, primeira) || !mostra(primeira, false)))
                ++primeira;
            // A page that goes on with a table, not one that opens a table
            // or a block under its label, holds a few of its rows.
            const bool abre = cabecalhos.contains(primeira) || !mostra(primeira, true);
            if (!abre) {
                EXPECT_GE(figuras, 3) << onde << ": page of rows " << de << " to " << ate;
            }
            // The headings repeated over it are the ones of its rows.
            if (t2 > 0 && cabecalhos.contains(t2)) {
                int acima = 0;
                for (int c : cabecalhos)
                    if (c <= primeira)
                        acima = c;
                EXPECT_EQ(textosDaLinha(wb, s, acima), textosDaLinha(wb, s, t2))
                    << onde << ": the headings of row " << t2 << " over rows " << de << " to " << ate;
            }
        }
        // Across: every page between two breaks.
        double rotulos = 0;
        for (int c = k1; c > 0 && c <= k2; ++c)
            rotulos += wb.isColHidden(s, c) ? 0 : bv::sheet::xlsxColumnPoints(wb.colWidth(s, c));
        QList<int> cortes{1};
        cortes += quebrasColunas;
        for (qsizetype k = 0; k < cortes.size(); ++k) {
            const int de = cortes[k], ate = k + 1 < cortes.size() ? cortes[k + 1] - 1 : area.col2;
            double w = k > 0 ? rotulos : 0;
            for (int c = de; c <= ate; ++c)
                w += wb.isColHidden(s, c) ? 0 : bv::sheet::xlsxColumnPoints(wb.colWidth(s, c));
            EXPECT_LE(w * escala, largura + 1e-6) << onde << ": columns " << de << " to " << ate;
        }
    }
    EXPECT_GT(variasPaginas, 0);
    if (QLatin1String(GetParam().modelo) == QLatin1String("UNIVERSAL")) {
        EXPECT_GT(paginasAbaixo, 0) << "sheets in their own size go on down the pages";
    }
}

// LibreOffice prints the exported workbook on the program's pages: each
// sheet on as many pages as the program prints it on, each page with the
// program's rows (every label the program prints there) under the
// program's period headings, none of a table's last row or two.
TEST_P(PaginasExportadas, LibreOfficeImprimeAsPaginasDoPrograma)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado: a conferência pelo LibreOffice não roda";
    if (!TemCalc())
        GTEST_SKIP()
            << "LibreOffice Calc não instalado (libreoffice-calc): a impressão das planilhas não roda";
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    abre();
    ASSERT_TRUE(exportaPlanilhas());
    QTemporaryDir lo;
    ASSERT_TRUE(converte(pasta.filePath(QStringLiteral("Plano.xlsx")), QStringLiteral("pdf"), lo.path()));
    const QString pdf = lo.filePath(QStringLiteral("Plano.pdf"));
    // LibreOffice's pages of each sheet, by the sheet's name in the footer.
    QMap<QString, QStringList> deles;
    const int total = PaginasPdf(pdf);
    for (int k = 1; k <= total; ++k) {
        QStringList linhas = TextoPaginaPdf(pdf, k).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
            linhas.removeLast();
        ASSERT_FALSE(linhas.isEmpty()) << "page " << k;
        const QString rodape = linhas.takeLast().simplified();
        deles[rodape.section(QStringLiteral(" Página "), 0, 0)]
            << linhas.join(QLatin1Char('\n')).simplified();
    }

    std::unique_ptr<bv::sheet::Workbook> copia = impressao().CopiaExportacaoPlano();
    ASSERT_TRUE(copia);
    static const QRegularExpression periodo(QStringLiteral("^(Mês \\d+|Ano [IV]+)$"));
    static const QRegularExpression periodoNoTexto(QStringLiteral("(Mês \\d+|Ano [IV]+)(?![IV\\d])"));
    int comparadas = 0;
    for (int s = 1; s <= copia->NumSheets(); ++s) {
        // The program's print of the sheet, from its own title rows.
        PaginasDoPrograma prog;
        prog.copia.copyAll(*copia);
        bv::sheet::PageSetup setup = prog.copia.pageSetup(s);
        setup.printTitleRows = titulosDoPrograma(copia->SheetName(s));
        prog.copia.setPageSetup(s, setup);
        Impressao::ConfiguraPlanilhaImpressao(prog.copia, s, tamanho());
        prog.acesso = std::make_unique<bv::sheet::EngineWorkbookAccess>(prog.copia);
        prog.paginas = std::make_unique<bv::sheet::SheetPaginator>(*prog.acesso->sheet(s));
        const bv::sheet::SheetPaginator& paginas = *prog.paginas;
        const QString nome = copia->SheetName(s);
        const QStringList& suas = deles[nome];
        // the longer labels go first: a shorter one may begin them
        QStringList rotulos;
        for (int r = 1; r <= prog.copia.lastRow(s); ++r)
            if (const QString t = prog.copia.displayText(s, r, 1).simplified();
                !t.isEmpty() && !periodo.match(t).hasMatch())
                rotulos << t;
        std::sort(rotulos.begin(), rotulos.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        ASSERT_EQ(suas.size(), paginas.pageCount()) << nome.toStdString();
        for (int k = 1; k <= paginas.pageCount(); ++k) {
            const std::string onde = nome.toStdString() + ", page " + std::to_string(k);
            const QString& texto = suas[k - 1];
            QSet<QString> periodos, periodosDeles;
            for (int r : paginas.pageRows(k)) {
                const QString rotulo = prog.copia.displayText(s, r, 1).simplified();
                if (!rotulo.isEmpty() && !rotulo.endsWith(QLatin1String("..."))) {
                    EXPECT_TRUE(texto.contains(rotulo)) << onde << ": \"" << rotulo.toStdString() << "\"";
                }
                for (int c : paginas.pageColumns(k)) {
                    const QString t = prog.copia.displayText(s, r, c).trimmed();
                    if (periodo.match(t).hasMatch())
                        periodos << t;
                }
            }
            // The headings, not the labels that name a period
            // ("Rentabilidade - Ano I"), of every row of the sheet: a page
            // across prints every row of its band, with its label, where
            // the program leaves off those that close it with nothing in
            // its own columns.
            QString semRotulos = texto;
            for (const QString& r : rotulos)
                semRotulos.remove(r);
            for (auto it = periodoNoTexto.globalMatch(semRotulos); it.hasNext();)
                periodosDeles << it.next().captured(1);
            auto lista = [](const QSet<QString>& conjunto) {
                QStringList l = conjunto.values();
                l.sort();
                return l.join(QLatin1Char(' ')).toStdString();
            };
            EXPECT_EQ(lista(periodosDeles), lista(periodos))
                << onde << ": LibreOffice's period headings, the program's";
            ++comparadas;
        }
    }
    EXPECT_EQ(comparadas, total) << "pages of no sheet";
}

INSTANTIATE_TEST_SUITE_P(Planos, PaginasExportadas, ::testing::ValuesIn(ImpressoesOutroPrograma),
                         [](const ::testing::TestParamInfo<ImpressaoOutroPrograma>& i) {
                             return std::string(i.param.nome);
                         });

// LibreOffice prints the exported sheets in their own size: every page
// holds figures, none only the titles repeated over the empty rows that
// follow a sheet's last table.
TEST_F(ExportacaoTeste, LibreOfficeImprimeCadaPaginaComNumeros)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado: a conferência pelo LibreOffice não roda";
    if (!TemCalc())
        GTEST_SKIP()
            << "LibreOffice Calc não instalado (libreoffice-calc): a impressão das planilhas não roda";
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    const QString xlsx = exporta(QStringLiteral("UNIVERSAL"), 4, 3, false) + QStringLiteral(".xlsx");
    QTemporaryDir lo;
    ASSERT_TRUE(converte(xlsx, QStringLiteral("pdf"), lo.path()));
    const QString pdf = lo.filePath(QStringLiteral("Padaria.pdf"));
    const int paginas = PaginasPdf(pdf);
    ASSERT_GT(paginas, 20);
    // A figure: an amount with its cents, a percentage, or the dash of a zero.
    static const QRegularExpression numero(QStringLiteral("\\d,\\d\\d|\\d%|(^|\\s)-(\\s|$)"),
                                           QRegularExpression::MultilineOption);
    QStringList semNumeros;
    for (int p = 1; p <= paginas; ++p) {
        QStringList linhas;
        for (const QString& l : TextoPaginaPdf(pdf, p).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linhas << l;
        // The footer: the sheet's name and the page's number.
        const QString rodape = linhas.isEmpty() ? QString() : linhas.takeLast().simplified();
        if (!linhas.join(QLatin1Char('\n')).contains(numero))
            semNumeros << QStringLiteral("%1 (%2)").arg(p).arg(rodape);
    }
    EXPECT_TRUE(semNumeros.isEmpty())
        << semNumeros.size() << " of " << paginas
        << " pages without figures: " << semNumeros.join(QStringLiteral(", ")).toStdString();
}

// A distributor's plan whose texts hold control characters, as an older
// plan or a paste from a word processor left them: the company's name and a
// product's with a manual line break (U+000B), an item's description with
// U+0001, and an item's quantity stored as 1,5. Every part of the exported
// workbook is well-formed XML; LibreOffice reads every row of every sheet,
// prints no figure as "###" (a column of figures of ten million or more is
// as wide as they need) and shows the quantity as stored beside its total.
TEST_F(ExportacaoTeste, PlanilhasExportadasInteirasComCaracteresDeControle)
{
    if (!TemOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl ausente em /usr/bin/python3";
    abrePadaria(true);
    padaria::Distribuidora(*main, 400);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    const int par = wb.findSheet(QStringLiteral("Parâmetros"));
    wb.SetTextSRC(par, 3, 2, QStringLiteral("Distribuidora\vSul Ltda."));
    wb.SetTextSRC(ed, 239, 1, QStringLiteral("Farinha de trigo\vtipo 1"));
    wb.SetTextSRC(ed, 3, 2, QStringLiteral("Empilhadeira\x01 elétrica"));
    wb.SetNumberSRC(ed, 3, 3, 1.5);
    wb.SetNumberSRC(ed, 3, 4, 1500.9);
    wb.recalcAll();
    ASSERT_TRUE(exportaPlanilhas());
    const QString xlsx = pasta.filePath(QStringLiteral("Plano.xlsx"));

    // Each XML part of the file read by a strict parser; each sheet's rows
    // as the file holds them, for LibreOffice's count.
    ASSERT_EQ(PartesMalFormadasXlsx(xlsx).join(QLatin1Char('\n')).toStdString(), "");
    bool ok = false;
    const QString linhas = python(QStringLiteral(R"(
import sys, openpyxl
for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:
    print("%s\t%d" % (ws.title, ws.max_row))
)"),
                                  {xlsx}, &ok);
    ASSERT_TRUE(ok) << linhas.toStdString();
    QMap<QString, int> nossas;
    for (const QString& l : linhas.trimmed().split(QLatin1Char('\n')))
        nossas.insert(l.section(QLatin1Char('\t'), 0, 0), l.section(QLatin1Char('\t'), 1).toInt());
    ASSERT_GT(nossas.size(), 10) << linhas.toStdString();

    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado: a conferência pelo LibreOffice não roda";
    if (!TemCalc())
        GTEST_SKIP() << "LibreOffice Calc não instalado (libreoffice-calc): a leitura das planilhas não roda";
    // Every sheet as LibreOffice reads it, its cells as shown.
    QTemporaryDir lo;
    ASSERT_TRUE(converte(
        xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
        lo.path()));
    int lidas = 0;
    for (auto it = nossas.cbegin(); it != nossas.cend(); ++it) {
        QFile csv(lo.filePath(QStringLiteral("Plano-%1.csv").arg(it.key())));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
        const QString texto = QString::fromUtf8(csv.readAll());
        const QStringList deles = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_GE(deles.size(), it.value()) << it.key().toStdString() << ": LibreOffice reads every row";
        // No escape of the file's shows as text.
        EXPECT_FALSE(texto.contains(QLatin1String("_x00"))) << it.key().toStdString();
        ++lidas;
        if (it.key() != QLatin1String("Investimentos"))
            continue;
        // Row 8, the item: its quantity as stored, beside the total it makes.
        const QString linha = deles.value(7);
        EXPECT_TRUE(linha.contains(QStringLiteral("\"1.5\"")) || linha.contains(QStringLiteral(",1.5,")) ||
                    linha.contains(QStringLiteral("\"1,5\"")))
            << linha.toStdString();
        EXPECT_TRUE(linha.contains(QStringLiteral("2,251.35")) || linha.contains(QStringLiteral("2.251,35")))
            << linha.toStdString();
    }
    EXPECT_EQ(lidas, nossas.size());

    // Printed by LibreOffice: no figure hidden behind "###".
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    ASSERT_TRUE(converte(xlsx, QStringLiteral("pdf"), lo.path()));
    const QString pdf = lo.filePath(QStringLiteral("Plano.pdf"));
    const int paginas = PaginasPdf(pdf);
    ASSERT_GT(paginas, 20);
    QStringList comCerquilhas;
    for (int p = 1; p <= paginas; ++p)
        if (TextoPaginaPdf(pdf, p).contains(QLatin1String("###")))
            comCerquilhas << QString::number(p);
    EXPECT_TRUE(comCerquilhas.isEmpty())
        << "pages with ###: " << comCerquilhas.join(QLatin1Char(' ')).toStdString();
}

// LibreOffice reads the exported texts as a word-processor document: every
// topic title is a heading of the topic's outline level (what its Navigator
// and a generated table of contents list), and the texts are body paragraphs.
TEST_F(ExportacaoTeste, LibreOfficeListaOsTitulosNosSeusNiveis)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado: a conferência pelo LibreOffice não roda";
    const QString rtf = exporta() + QStringLiteral(".rtf");
    std::vector<std::pair<QString, int>> esperados;
    for (const auto& s : layout()->Secoes)
        if (s->Tipo == QLatin1String("T"))
            for (const auto& t : s->Topicos)
                esperados.emplace_back(t->Cabecalho(), t->Nivel);
    ASSERT_GT(esperados.size(), 30u);
    ASSERT_TRUE(std::any_of(esperados.begin(), esperados.end(), [](const auto& e) { return e.second == 2; }));

    QTemporaryDir lo;
    ASSERT_TRUE(converte(rtf, QStringLiteral("fodt"), lo.path()));
    QFile f(lo.filePath(QStringLiteral("Padaria.fodt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The headings of the body, with their outline levels, in order.
    std::vector<std::pair<QString, int>> titulos;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("h"))
            continue;
        const int nivel = xml.attributes().value(QStringLiteral("text:outline-level")).toInt();
        const QString texto = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        titulos.emplace_back(texto, nivel);
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(titulos.size(), esperados.size());
    for (std::size_t i = 0; i < titulos.size(); ++i) {
        EXPECT_EQ(titulos[i].first.toStdString(), esperados[i].first.simplified().toStdString());
        EXPECT_EQ(titulos[i].second, esperados[i].second) << esperados[i].first.toStdString();
    }
}

namespace {

// Texts of stepping lengths, each ending with an empty paragraph as a
// typed text does, in topics that each start a page: one of them ends at
// the foot of its page, whatever the fonts' measures.
class TextosEscalonados : public ExportacaoTeste {
protected:
    QString exportaEscalonados()
    {
        abrePadaria(true);
        main->Plano()->setNivelQuebra(9);
        int n = 0;
        for (const auto& linha : *main->Sumario()) {
            if (linha->Classe() != ClasseTopico::Texto)
                continue;
            QTextDocument doc;
            QTextCursor c(&doc);
            for (int k = 0; k < 30 + n; ++k) {
                if (k)
                    c.insertBlock();
                c.insertText(QStringLiteral("Linha %1 do texto %2.").arg(k + 1).arg(n + 1));
            }
            c.insertBlock();
            linha->SetValor(QString::fromLatin1(bv::richtext::writeRtf(doc)));
            ++n;
        }
        EXPECT_GT(n, 30);
        main->Plano()->Marca(TPlano::StatusModificado);
        EXPECT_TRUE(exportaTextos(QStringLiteral("Escalonados")));
        return pasta.filePath(QStringLiteral("Escalonados.rtf"));
    }
};

} // namespace

// The exported texts never put empty paragraphs before a page break, nor
// at the end: where a section fills its page, nothing spills onto the next
// page to leave it blank.
TEST_F(TextosEscalonados, SemParagrafosVaziosAntesDeUmaQuebraDePagina)
{
    const QString rtf = exportaEscalonados();
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    bv::richtext::readRtf(f.readAll(), doc);
    int quebras = 0;
    auto confere = [&](const QTextBlock& antes, const std::string& onde) {
        EXPECT_FALSE(antes.text().trimmed().isEmpty())
            << onde << " after \"" << antes.previous().text().toStdString() << "\"";
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            ++quebras;
            confere(b.previous(), "before \"" + b.text().toStdString() + "\"");
        }
    confere(doc.lastBlock(), "at the end");
    EXPECT_GT(quebras, 30);
}

// LibreOffice lays the exported texts out: no page is blank.
TEST_F(TextosEscalonados, LibreOfficeSemPaginaEmBranco)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado: a conferência pelo LibreOffice não roda";
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    const QString rtf = exportaEscalonados();
    QTemporaryDir lo;
    ASSERT_TRUE(converte(rtf, QStringLiteral("pdf"), lo.path()));
    const QString pdf = lo.filePath(QStringLiteral("Escalonados.pdf"));
    const int paginas = PaginasPdf(pdf);
    ASSERT_GT(paginas, 30);
    QList<int> brancas;
    for (int p = 1; p <= paginas; ++p)
        if (TextoPaginaPdf(pdf, p).trimmed().isEmpty())
            brancas << p;
    EXPECT_TRUE(brancas.isEmpty()) << brancas.size() << " of " << paginas << " pages blank, the first "
                                   << brancas.value(0);
}

TEST_F(ExportacaoTeste, ArquivoExistentePerguntaENaoPedeOutroNome)
{
    abrePadaria(true); // exporting checks the data entry first: a filled plan passes
    const QString caminho = pasta.filePath(QStringLiteral("Padaria"));
    QFile velho(caminho + QStringLiteral(".xlsx"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("bom");
    velho.close();
    OpcoesExportacao e;
    e.planilhas = true;
    e.nome = QStringLiteral("Padaria");
    e.pasta = pasta.path();
    // "No" asks for another name; the second answer is cancelled.
    roteiro.exportacoes = {e, std::nullopt};
    prompt->respostas = {Resposta::Nao};
    EXPECT_TRUE(main->PlanoExportar());
    EXPECT_EQ(roteiro.pedidosExportacao.size(), 2u);
    EXPECT_EQ(roteiro.pedidosExportacao[1].nome, QStringLiteral("Padaria"));
    QFile f(caminho + QStringLiteral(".xlsx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("bom"));
    f.close();
    // "Yes" replaces it; only the file about to be written is asked about.
    roteiro.exportacoes = {e};
    prompt->respostas = {Resposta::Sim};
    prompt->caixas.clear();
    EXPECT_TRUE(main->PlanoExportar());
    EXPECT_EQ(caixas().front().texto,
              QStringLiteral("Os arquivos de exportação já existem. Deseja substituí-los ?"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "PK");
    // Only the texts: the spreadsheet file does not count.
    e.planilhas = false;
    e.textos = true;
    roteiro.exportacoes = {e};
    prompt->caixas.clear();
    EXPECT_TRUE(main->PlanoExportar());
    EXPECT_FALSE(textosCaixas().contains(
        QStringLiteral("Os arquivos de exportação já existem. Deseja substituí-los ?")));
}

// Export files whose names are symbolic links (to files kept in another
// folder, as a synced folder is reached) are written where the links point:
// the links stay links, their files get the new texts and spreadsheets, and
// nothing is left beside either.
TEST_F(ExportacaoTeste, ArquivosQueSaoLigacoesSaoGravadosOndeElasApontam)
{
    abrePadaria(true);
    QTemporaryDir outraPasta;
    const QString caminho = pasta.filePath(QStringLiteral("Padaria"));
    for (const char* extensao : {".rtf", ".xlsx"}) {
        const QString alvo = outraPasta.filePath(QStringLiteral("velho") + QLatin1String(extensao));
        QFile velho(alvo);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("velho");
        velho.close();
        ASSERT_TRUE(QFile::link(alvo, caminho + QLatin1String(extensao)));
    }
    const QStringList antesAqui =
        QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    OpcoesExportacao e;
    e.textos = true;
    e.planilhas = true;
    e.nome = QStringLiteral("Padaria");
    e.pasta = pasta.path();
    roteiro.exportacoes = {e};
    prompt->respostas = {Resposta::Sim};
    EXPECT_TRUE(main->PlanoExportar());
    for (const char* extensao : {".rtf", ".xlsx"}) {
        SCOPED_TRACE(extensao);
        const QString ligacao = caminho + QLatin1String(extensao);
        EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
        QFile f(outraPasta.filePath(QStringLiteral("velho") + QLatin1String(extensao)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(4), QByteArray(extensao == QByteArray(".rtf") ? "{\\rt" : "PK\x03\x04"));
    }
    EXPECT_TRUE(textoRtf(caminho + QStringLiteral(".rtf")).contains(QStringLiteral("Sumário Executivo")));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              antesAqui);
    EXPECT_EQ(QDir(outraPasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("velho.rtf"), QStringLiteral("velho.xlsx")}));
}

TEST(Congelamento, ReferenciasAEntradaDeDadosEmQualquerCaixa)
{
    bv::sheet::Workbook wb;
    wb.reset();
    wb.SetSheetName(1, QStringLiteral("Projeção"));
    wb.InsertSheets(2, 2);
    wb.SetSheetName(2, QStringLiteral("EntradaDados"));
    wb.SetSheetName(3, QStringLiteral("ED - Emprestimos"));
    wb.SetNumberSRC(2, 1, 1, 1234.5678);
    wb.SetNumberSRC(3, 2, 2, 10);
    wb.SetFormulaSRC(1, 1, 1, QStringLiteral("entradadados!A1*2"));        // other letter case
    wb.SetFormulaSRC(1, 2, 1, QStringLiteral("'ED - Emprestimos'!B2+A1")); // quoted, mixed
    wb.SetFormulaSRC(1, 3, 1, QStringLiteral("A1+A2"));                    // projection only
    wb.SetFormulaSRC(1, 4, 1, QStringLiteral("\"EntradaDados\"&\"!\""));   // a text, no reference
    wb.setNumberFormat(1, bv::sheet::RangePos{1, 1, 1, 1}, QStringLiteral("#,##0.0"));
    EXPECT_EQ(Impressao::PrePlaExp(wb, 2), 2);
    EXPECT_FALSE(wb.hasFormula(1, 1, 1));
    EXPECT_DOUBLE_EQ(wb.NumberSRC(1, 1, 1), 2469.1356); // the value, not its text "2.469,1"
    EXPECT_EQ(wb.style(1, 1, 1).numFmt, QStringLiteral("#,##0.0"));
    EXPECT_FALSE(wb.hasFormula(1, 2, 1));
    EXPECT_DOUBLE_EQ(wb.NumberSRC(1, 2, 1), 2479.1356);
    EXPECT_TRUE(wb.hasFormula(1, 3, 1));
    EXPECT_TRUE(wb.hasFormula(1, 4, 1));
}

TEST_F(ExportacaoTeste, BarraDeProgressoVaiAteOFimSemPassar)
{
    abrePadaria(true);
    ASSERT_TRUE(
        impressao().MontarImpressao(main->Plano()->NivelQuebra(), QStringLiteral("Exportação..."), nullptr));
    const QStringList topicos = cabecalhos();
    JanelasProgresso j;
    const QString caminho = pasta.filePath(QStringLiteral("Progresso"));
    ASSERT_TRUE(Impressao::ExportaTextos(*layout(), caminho, &j));
    bv::sheet::Workbook wb;
    pastaPequena(wb);
    ASSERT_TRUE(Impressao::ExportaPlanilha(wb, Impressao::PlanilhasExportacao{2}, caminho, &j));
    // One step a topic for the texts; reading, freezing, removing for the
    // spreadsheets: each bar ends full, and the box is closed.
    const std::vector<std::pair<int, int>> esperado{{int(topicos.size()), int(topicos.size())}, {3, 3}};
    EXPECT_EQ(j.caixas, esperado);
    EXPECT_TRUE(j.aguarde.isEmpty());
    // The exports never ask whether to stop, so their boxes offer no button.
    EXPECT_EQ(j.canceladoras, 0);
    EXPECT_EQ(j.titulos, (QStringList{QStringLiteral("Exportando Textos do Plano de Negócios"),
                                      QStringLiteral("Exportando Planilhas do Plano de Negócios")}));
}

TEST_F(ExportacaoTeste, GravacaoQueFalhaGuardaOArquivoAnterior)
{
    abrePadaria(true);
    ASSERT_TRUE(
        impressao().MontarImpressao(main->Plano()->NivelQuebra(), QStringLiteral("Exportação..."), nullptr));
    QDir saida(pasta.filePath(QStringLiteral("saida")));
    ASSERT_TRUE(saida.mkpath(QStringLiteral(".")));
    const QString caminho = saida.filePath(QStringLiteral("Padaria"));
    for (const char* ext : {".rtf", ".xlsx"}) {
        QFile f(caminho + QLatin1String(ext));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bom");
    }
    bv::sheet::Workbook wb;
    pastaPequena(wb);
    bool textos = true, planilhas = true;
    {
        LimiteArquivo limite(1024);
        textos = Impressao::ExportaTextos(*layout(), caminho, nullptr);
        planilhas = Impressao::ExportaPlanilha(wb, Impressao::PlanilhasExportacao{2}, caminho, nullptr);
    }
    EXPECT_FALSE(textos);
    EXPECT_FALSE(planilhas);
    for (const char* ext : {".rtf", ".xlsx"}) {
        QFile f(caminho + QLatin1String(ext));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("bom")) << ext;
    }
    // No half-written file is left beside them.
    EXPECT_EQ(saida.entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Padaria.rtf"), QStringLiteral("Padaria.xlsx")}));
    ASSERT_EQ(caixas().size(), 2);
    EXPECT_TRUE(
        caixas()[0].texto.startsWith(QStringLiteral("Não foi possível gravar o arquivo de exportação")));
    // Without the limit the same exports replace both files.
    EXPECT_TRUE(Impressao::ExportaTextos(*layout(), caminho, nullptr));
    EXPECT_TRUE(Impressao::ExportaPlanilha(wb, Impressao::PlanilhasExportacao{2}, caminho, nullptr));
    QFile x(caminho + QStringLiteral(".xlsx"));
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_EQ(x.read(2), QByteArray("PK"));
}

// An export killed while it writes (here by the file-size signal, at the
// first write past 1 KiB) leaves the old file whole and its temporary
// beside it; the next export of the same name removes that temporary, and
// one cut short by the earlier, randomly named scheme, but not a whole copy
// the user keeps under a name of that shape.
TEST_F(ExportacaoTeste, ExportacaoInterrompidaNaoDeixaSobras)
{
    abrePadaria(true);
    ASSERT_TRUE(
        impressao().MontarImpressao(main->Plano()->NivelQuebra(), QStringLiteral("Exportação..."), nullptr));
    QDir saida(pasta.filePath(QStringLiteral("saida")));
    ASSERT_TRUE(saida.mkpath(QStringLiteral(".")));
    const QString caminho = saida.filePath(QStringLiteral("Padaria"));
    for (const char* ext : {".rtf", ".xlsx"}) {
        QFile f(caminho + QLatin1String(ext));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bom");
    }
    bv::sheet::Workbook wb;
    pastaPequena(wb);
    auto interrompe = [&](const std::function<void()>& exporta) {
        const pid_t filho = fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit r{};
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &r);
            exporta();
            _exit(0);
        }
        int estado = 0;
        ASSERT_EQ(waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFSIGNALED(estado));
        EXPECT_EQ(WTERMSIG(estado), SIGXFSZ);
    };
    interrompe([&] { Impressao::ExportaTextos(*layout(), caminho, nullptr); });
    interrompe([&] { Impressao::ExportaPlanilha(wb, Impressao::PlanilhasExportacao{2}, caminho, nullptr); });
    for (const char* ext : {".rtf", ".xlsx"}) {
        QFile f(caminho + QLatin1String(ext));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("bom")) << ext;
    }
    const QStringList deixados = saida.entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(deixados.size(), 4) << deixados.join(QLatin1Char(' ')).toStdString();
    // What the randomly named scheme left, and the user's own copy.
    auto escreve = [&](const QString& nome, const QByteArray& conteudo) {
        QFile f(saida.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    escreve(QStringLiteral("Padaria.rtf.a1B2c3"),
            "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0 Sum\\'e1rio Exe");
    escreve(QStringLiteral("Padaria.rtf.antigo"), "{\\rtf1\\ansi Texto guardado.\\par}\n");

    prompt->caixas.clear();
    EXPECT_TRUE(Impressao::ExportaTextos(*layout(), caminho, nullptr));
    EXPECT_TRUE(Impressao::ExportaPlanilha(wb, Impressao::PlanilhasExportacao{2}, caminho, nullptr));
    EXPECT_EQ(saida.entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString(),
              "Padaria.rtf Padaria.rtf.antigo Padaria.xlsx");
    EXPECT_TRUE(textoRtf(caminho + QStringLiteral(".rtf")).contains(QStringLiteral("Sumário Executivo")));
    QFile x(caminho + QStringLiteral(".xlsx"));
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_EQ(x.read(2), QByteArray("PK"));
}

namespace {

bool visivel(const bv::sheet::Workbook& wb, int s, int r, int c)
{
    return !wb.isRowHidden(s, r) && !wb.isColHidden(s, c);
}

// The exported workbook of the open plan against the plan: sheet by sheet
// (`pastas`, the plan's sheet of each), the name the navigator shows, the
// plan's title and the topic's in rows 2 and 3, every figure the plan's
// own, no year beyond the planning period in sight (some year in sight on
// every sheet) and no placeholder of an unnamed contractor.
void confereExportacao(const bv::sheet::Workbook& copia, const bv::sheet::Workbook& plano, int periodo,
                       const QStringList& nomes, const std::vector<int>& pastas)
{
    ASSERT_EQ(copia.NumSheets(), nomes.size());
    ASSERT_EQ(pastas.size(), size_t(nomes.size()));
    for (int s = 1; s <= copia.NumSheets(); ++s) {
        SCOPED_TRACE(nomes[s - 1].toStdString());
        const int origem = pastas[size_t(s - 1)];
        EXPECT_EQ(copia.SheetName(s), nomes[s - 1]);
        EXPECT_EQ(copia.TextSRC(s, 2, 1), QStringLiteral("Padaria Pão Quente"));
        EXPECT_EQ(copia.TextSRC(s, 3, 1), QString(nomes[s - 1]).replace(QLatin1Char('-'), QLatin1Char('/')));
        EXPECT_FALSE(copia.isRowHidden(s, 1) || copia.isRowHidden(s, 2));
        const int linhas = std::max(copia.lastRow(s), plano.lastRow(origem));
        const int colunas = std::max(copia.lastCol(s), plano.lastCol(origem));
        int anosVistos = 0;
        for (int r = 1; r <= linhas; ++r)
            for (int c = 1; c <= colunas; ++c) {
                // The figures the plan computes (the titles aside).
                if (r > 3) {
                    const bv::sheet::Value a = plano.value(origem, r, c), b = copia.value(s, r, c);
                    if (a.isNumber()) {
                        ASSERT_TRUE(b.isNumber()) << r << "," << c;
                        ASSERT_NEAR(b.number, a.number, 1e-6 * std::max(1.0, std::abs(a.number)))
                            << r << "," << c;
                    } else {
                        ASSERT_EQ(copia.TextSRC(s, r, c), plano.TextSRC(origem, r, c)) << r << "," << c;
                    }
                }
                if (!visivel(copia, s, r, c))
                    continue;
                const QString texto = copia.TextSRC(s, r, c);
                if (const int a = AnoDoCabecalho(texto)) {
                    EXPECT_LE(a, periodo + 1) << texto.toStdString() << " em " << r << "," << c;
                    ++anosVistos;
                } else if (texto == QLatin1String("TOTAL")) {
                    ++anosVistos; // the first year's heading when it is the only one
                }
                // No placeholder of a contractor nobody named.
                EXPECT_NE(texto.trimmed(), QStringLiteral("Terceiros -")) << r << "," << c;
            }
        EXPECT_GT(anosVistos, 0);
    }
}

} // namespace

// An EVTEC plan of two products read in its exported workbook, for every
// planning period: the sheets the navigator shows under its names, the
// plan's title, no year beyond the period, totals of the years shown, no
// unused row, and every value the plan's own.
class ExportacaoPorPeriodo : public ExportacaoTeste, public ::testing::WithParamInterface<int> {};

TEST_P(ExportacaoPorPeriodo, PlanilhasLidasComoOPlano)
{
    const int periodo = GetParam();
    abrePadaria(true, QStringLiteral("EVTEC"), periodo, 2);
    std::unique_ptr<bv::sheet::Workbook> copia = impressao().CopiaExportacaoPlano();
    ASSERT_TRUE(copia);
    copia->recalcAll();
    // The first nine sheets, products 1 and 2 (of ten), the scenarios.
    confereExportacao(
        *copia, *main->Planilha(), periodo,
        {QStringLiteral("Projeção dos Resultados"), QStringLiteral("Projeção do Fluxo de Caixa"),
         QStringLiteral("Investimentos"), QStringLiteral("Financiamento"), QStringLiteral("Receitas"),
         QStringLiteral("Custos de Produção"), QStringLiteral("Despesas"), QStringLiteral("Equipe"),
         QStringLiteral("Impostos e Taxas"), QStringLiteral("Produto-Serviço 1"),
         QStringLiteral("Produto-Serviço 2"), QStringLiteral("Cenário A"), QStringLiteral("Cenário B")},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21});
    if (HasFatalFailure())
        return;

    // Every total is the sum of the years shown: on the results, "Ano I"
    // N, years O..R and the total S; on the investments, each block's
    // "Ano I", four years and total.
    struct Bloco {
        int planilha, linha1, linha2, ano1;
    };
    for (const Bloco b : {Bloco{1, 6, 29, 14}, Bloco{3, 8, 95, 22}, Bloco{3, 8, 95, 41}}) {
        const int total = b.ano1 + 5;
        EXPECT_EQ(copia->isColHidden(b.planilha, total), periodo == 0);
        EXPECT_EQ(copia->TextSRC(b.planilha, b.planilha == 1 ? 5 : 6, b.ano1),
                  periodo == 0 ? QStringLiteral("TOTAL") : QStringLiteral("Ano I"));
        int somas = 0;
        for (int r = b.linha1; r <= b.linha2; ++r) {
            const bv::sheet::Value t = copia->value(b.planilha, r, total);
            // Rates (margins in per cent) are no sums.
            if (copia->isRowHidden(b.planilha, r) || !t.isNumber() ||
                copia->style(b.planilha, r, total).numFmt.contains(QLatin1Char('%')))
                continue;
            double soma = 0;
            for (int c = b.ano1; c < total; ++c)
                if (!copia->isColHidden(b.planilha, c))
                    soma += copia->value(b.planilha, r, c).number;
            EXPECT_NEAR(t.number, soma, 1e-6 * std::max(1.0, std::abs(soma))) << b.planilha << ":" << r;
            ++somas;
        }
        EXPECT_GT(somas, 3);
    }

    // Nothing but filled rows in the investments and the staff.
    for (int r = 8; r <= 57; ++r) {
        if (!copia->isRowHidden(3, r)) {
            EXPECT_FALSE(copia->TextSRC(3, r, 1).trimmed().isEmpty()) << "Investimentos " << r;
        }
    }
    for (int r = 7; r <= 26; ++r) {
        if (!copia->isRowHidden(8, r)) {
            EXPECT_FALSE(copia->TextSRC(8, r, 1).trimmed().isEmpty()) << "Equipe " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Periodos, ExportacaoPorPeriodo, ::testing::Values(0, 1, 2, 3, 4));

// The simplified plan alike: its scenario sheets under the navigator's
// names, nothing beyond its period.
TEST_F(ExportacaoTeste, SimplificadoLidoComoOPlano)
{
    abrePadaria(true, QStringLiteral("SIMPLIFICADO"), 2);
    std::unique_ptr<bv::sheet::Workbook> copia = impressao().CopiaExportacaoPlano();
    ASSERT_TRUE(copia);
    copia->recalcAll();
    confereExportacao(*copia, *main->Planilha(), 2,
                      {QStringLiteral("Projeção dos Resultados"),
                       QStringLiteral("Projeção do Fluxo de Caixa"), QStringLiteral("Investimentos"),
                       QStringLiteral("Vendas"), QStringLiteral("Produção"), QStringLiteral("Despesas"),
                       QStringLiteral("Equipe"), QStringLiteral("Cenário A"), QStringLiteral("Cenário B")},
                      {1, 2, 3, 4, 5, 6, 7, 8, 9});
}

// A name the file refuses is mended, and the formulas that name the sheet
// follow it.
TEST(NomesExportacao, NomesLongosOuProibidosSaoTrocadosEAsFormulasAcompanham)
{
    bv::sheet::Workbook wb;
    wb.reset();
    wb.InsertSheets(2, 3);
    wb.SetSheetName(4, QStringLiteral("EntradaDados"));
    wb.SetNumberSRC(4, 1, 1, 7);
    wb.SetFormulaSRC(1, 1, 1, QStringLiteral("EntradaDados!A1*2"));
    wb.SetFormulaSRC(2, 1, 1, QStringLiteral("Planilha1!A1+1"));
    wb.SetFormulaSRC(3, 1, 1, QStringLiteral("Planilha1!A1+Planilha2!A1"));
    Impressao::PlanilhasExportacao p;
    p.primeiraEntradaDados = 4;
    p.planilhas = {{1, QStringLiteral("Projeção/Cenário: o melhor caso de todos os anos")},
                   {2, QStringLiteral("Projeção/Cenário: o melhor caso de todos os meses")},
                   {3, QStringLiteral("Resumo!")}};
    std::unique_ptr<bv::sheet::Workbook> c = Impressao::CopiaExportacao(wb, p);
    ASSERT_EQ(c->NumSheets(), 3);
    EXPECT_EQ(c->SheetName(1), QStringLiteral("Projeção-Cenário- o melhor caso"));
    EXPECT_EQ(c->SheetName(2), QStringLiteral("Projeção-Cenário- o melhor (2)"));
    EXPECT_EQ(c->SheetName(3), QStringLiteral("Resumo."));
    c->recalcAll();
    EXPECT_DOUBLE_EQ(c->NumberSRC(2, 1, 1), 15);
    EXPECT_DOUBLE_EQ(c->NumberSRC(3, 1, 1), 29);
    EXPECT_EQ(c->FormulaSRC(3, 1, 1),
              QStringLiteral("'Projeção-Cenário- o melhor caso'!A1+'Projeção-Cenário- o melhor (2)'!A1"));
}

// The export dialog keeps its folder and its choices for the run; the name
// it offers is the open plan's own.
TEST_F(ExportacaoTeste, DialogoGuardaPastaEEscolhasNaExecucao)
{
    abrePadaria(true);
    QDir saida(pasta.filePath(QStringLiteral("exportados")));
    ASSERT_TRUE(saida.mkpath(QStringLiteral(".")));
    OpcoesExportacao e;
    e.textos = true;
    e.nome = QStringLiteral("Versão para o banco");
    e.pasta = saida.path();
    roteiro.exportacoes = {e};
    ASSERT_TRUE(main->PlanoExportar());
    // The same plan again: everything as answered.
    roteiro.exportacoes = {std::nullopt};
    ASSERT_TRUE(main->PlanoExportar());
    ASSERT_EQ(roteiro.pedidosExportacao.size(), 2u);
    EXPECT_EQ(roteiro.pedidosExportacao[1].nome, e.nome);
    // Another plan: its own name, the same folder and choices.
    prompt->respostas = {Resposta::Nao};
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(QFile::remove(pasta.filePath(QStringLiteral("Padaria Pao Quente.plnx"))));
    abrePadaria(true);
    roteiro.exportacoes = {std::nullopt};
    ASSERT_TRUE(main->PlanoExportar());
    ASSERT_EQ(roteiro.pedidosExportacao.size(), 3u);
    const OpcoesExportacao& oferecido = roteiro.pedidosExportacao[2];
    EXPECT_EQ(oferecido.nome, QStringLiteral("Padaria Pao Quente"));
    EXPECT_EQ(oferecido.pasta, saida.path());
    EXPECT_TRUE(oferecido.textos);
    EXPECT_FALSE(oferecido.planilhas);
}
