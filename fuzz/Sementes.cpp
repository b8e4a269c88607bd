// Writes the seed corpora of the fuzz targets into a folder: rtf/ (topic
// texts as the writer makes them, with tables, merged cells, lists and a
// picture), pasta/ (the template workbooks cut short and a small one with
// formulas)
// and plano/ (plans of both template families with texts, a data-entry
// store and notes). Usage: fuzz_sementes <folder>
#include "foundation/Pastas.h"
#include "model/NovoPlano.h"
#include "platform/db/Database.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/sheet/Workbook.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <cstdio>

namespace {

bool grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray textoRico(int variante)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat negrito;
    negrito.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Sumário executivo %1\n").arg(variante), negrito);
    c.insertText(QStringLiteral("Padaria com produção própria, ação e coração.\t Tabulação.\n"));
    if (variante > 0) {
        QTextTable* t = c.insertTable(3, 3);
        for (int i = 0; i < 9; ++i)
            t->cellAt(i / 3, i % 3).firstCursorPosition().insertText(QString::number(i * 1.5));
        t->mergeCells(0, 0, 1, 2);
        t->mergeCells(1, 2, 2, 1);
        c.movePosition(QTextCursor::End);
    }
    if (variante > 1) {
        c.insertList(QTextListFormat::ListDisc);
        c.insertText(QStringLiteral("primeiro item"));
        c.insertBlock();
        c.insertText(QStringLiteral("segundo item"));
        QImage figura(4, 3, QImage::Format_RGB32);
        figura.fill(Qt::darkGreen);
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("figura.png")), figura);
        c.insertImage(QStringLiteral("figura.png"));
    }
    return bv::richtext::writeRtf(doc);
}

bool sementesRtf(const QDir& d)
{
    bool ok = true;
    for (int v = 0; v < 3; ++v)
        ok = grava(d.filePath(QStringLiteral("texto%1.rtf").arg(v)), textoRico(v)) && ok;
    ok = grava(d.filePath(QStringLiteral("manual.rtf")),
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}"
               "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\desconhecido ignorado}"
               "\\paperw11906\\paperh16838\\margl1134\\f0\\fs24 Ol\\'e1 \\u231?\\u227?o "
               "{\\b\\i\\ul\\cf1 forte}\\par\\pard\\qc\\sb120\\sl360\\tx720\\tqr\\tx4000 a\\tab b\\page "
               "\\trowd\\cellx2000\\clmgf\\cellx4000\\clmrg\\cellx6000 x\\cell y\\cell z\\cell\\row "
               "{\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a}\\par}") &&
         ok;
    // Lengths of millions of pages (spacing, line height, indents, a
    // table's edges and padding), which the reader keeps to a page.
    ok = grava(d.filePath(QStringLiteral("extremos.rtf")),
               "{\\rtf1 \\sa99999999\\sl-99999999 i\\par \\pard\\sb99999999\\sl99999999\\slmult1"
               "\\li-99999999\\fi99999999\\tx99999999 a\\tab b\\par \\trowd\\trgaph99999999"
               "\\clpadt99999999\\clpadft3\\cellx99999999\\pard\\intbl c\\cell\\row\\pard fim\\par}") &&
         ok;
    return ok;
}

bool sementesPasta(const QDir& d)
{
    bool ok = true;
    // The template workbooks cut to their first rows: every feature of the
    // file (styles, formats, page set-up, hidden rows, widths, protection)
    // in a seed small enough for the mutations to matter.
    for (const QString& nome : QDir(PastaBin()).entryList({QStringLiteral("*.bwb")}, QDir::Files)) {
        bv::sheet::Workbook modelo;
        modelo.load(QDir(PastaBin()).filePath(nome));
        for (int folha = 1; folha <= modelo.NumSheets(); ++folha) {
            modelo.SetSheet(folha);
            const int ultima = modelo.LastRow();
            if (ultima >= 25)
                modelo.clearRange(folha, 25, -1, ultima, -1);
        }
        ok = grava(d.filePath(QStringLiteral("inicio-") + nome), modelo.saveToBytes()) && ok;
    }
    bv::sheet::Workbook pasta;
    pasta.InsertSheets(2, 1);
    pasta.SetSheetName(1, QStringLiteral("EntradaDados"));
    pasta.SetSheetName(2, QStringLiteral("Projeções & Cenários"));
    for (int r = 1; r <= 5; ++r) {
        pasta.SetNumberSRC(1, r, 1, r * 1.25);
        pasta.SetTextSRC(1, r, 2, QStringLiteral("item %1").arg(r));
    }
    pasta.SetFormulaSRC(2, 1, 1, QStringLiteral("=SUM(EntradaDados!A1:A5)*2"));
    pasta.SetFormulaSRC(2, 2, 1, QStringLiteral("=IF(A1>3,CONCATENATE(EntradaDados!B1,\"!\"),#N/A)"));
    pasta.SetFormulaSRC(2, 3, 1, QStringLiteral("='Projeções & Cenários'!A1/0"));
    pasta.SetFormulaSRC(2, 4, 1, QStringLiteral("=VLOOKUP(2.5,EntradaDados!A1:B5,2,FALSE)&A2"));
    return grava(d.filePath(QStringLiteral("pequena.bwb")), pasta.saveToBytes()) && ok;
}

bool sementePlano(const QDir& d, const QString& modelo, int produtos)
{
    TPropriedadesPlano p;
    p.pasta = d.path();
    p.arquivo = modelo + QStringLiteral(".plnx");
    p.modelo = modelo;
    p.nomeEmpresa = QStringLiteral("Padaria Pão Quente");
    p.dataInicioPlano = QDate(2031, 3, 1);
    p.qtdProdutos = produtos;
    p.periodo = 2;
    QFile::remove(CaminhoNovoPlano(p.pasta, p.arquivo));
    bv::db::Database bd = CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb"));
    if (!bd.isOpen())
        return false;
    bv::db::Database modelos =
        bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly);
    // Three text topics and the workbook topic of the template.
    bv::db::Query q = modelos.query(QStringLiteral("select tm.TopCod from TopicoModelo tm join Topico t on "
                                                   "t.TopCod = tm.TopCod where tm.ModNom = ? and t.TopTip = "
                                                   "'T' order by tm.TmdOrd limit 3"),
                                    {modelo});
    int v = 0;
    while (q.next())
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval) values "
                                  "('SIGLA', ?, 1, 'Título próprio', ?)"),
                   {q.value(0), QString::fromLatin1(textoRico(v++))});
    const QVariant planilha =
        modelos.scalar(QStringLiteral("select ModTopPla from Modelo where ModNom = ?"), {modelo});
    QString armazem;
    for (int r = 1; r <= 12; ++r) {
        QStringList campos;
        for (int c = 1; c <= 20; ++c)
            campos << (c % 4 == 0 ? QStringLiteral("texto %1").arg(r) : QString::number(r * 100.5 + c));
        armazem += campos.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', ?, 2, ?)"),
               {planilha, armazem});
    bd.execute(QStringLiteral("update Anotacao set Texto = ? where PlnSig = 'SIGLA'"),
               {QString::fromLatin1(textoRico(0))});
    bd.close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: fuzz_sementes <pasta>\n");
        return 2;
    }
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    const QDir raiz(QString::fromLocal8Bit(argv[1]));
    for (const char* sub : {"rtf", "pasta", "plano"})
        raiz.mkpath(QLatin1String(sub));
    const bool ok = sementesRtf(QDir(raiz.filePath(QStringLiteral("rtf")))) &&
                    sementesPasta(QDir(raiz.filePath(QStringLiteral("pasta")))) &&
                    sementePlano(QDir(raiz.filePath(QStringLiteral("plano"))), QStringLiteral("UNIVERSAL"), 2) &&
                    sementePlano(QDir(raiz.filePath(QStringLiteral("plano"))), QStringLiteral("SIMPLIFICADO"), 1);
    if (!ok)
        std::fprintf(stderr, "fuzz_sementes: não foi possível escrever as sementes em %s\n", argv[1]);
    return ok ? 0 : 1;
}
