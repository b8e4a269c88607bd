#include "print/ExportacaoPlano.h"

#include "app/IJanelasPlano.h"
#include "foundation/ServicoMensagens.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/Formula.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxExport.h"
#include "print/TVisualizacao.h"

#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace Impressao {

namespace {

// The wait box of an export, closed on every path out. An export builds
// its file in memory and writes it at once in a few seconds at most, so it
// offers no "Cancelar": stopping half-way would only leave a partial file.
class EsperaExportacao {
public:
    EsperaExportacao(IJanelasPlano* j, const QString& texto, int passos) : m_j(j)
    {
        if (m_j) {
            m_j->Espera(texto, passos, false);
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

bool gravaArquivo(const QString& caminho, const QByteArray& bytes)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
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
    EsperaExportacao espera(j, QStringLiteral("Exportando Textos do Plano de Negócios"), topicos);
    QTextDocument doc;
    bool primeira = true;
    for (const auto& s : layout.Secoes) {
        if (s->Tipo != QLatin1String("T") || !s->Documento)
            continue;
        for (const auto& t : s->Topicos)
            espera.Passo(QStringLiteral("Exportando tópico -") + t->Titulo);
        if (primeira)
            doc.setDefaultFont(s->Documento->defaultFont());
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        if (!primeira)
            c.insertBlock();
        const int inicio = c.position();
        c.insertFragment(QTextDocumentFragment(s->Documento.get()));
        copiaImagens(*s->Documento, doc);
        if (!primeira) {
            // Each section starts on a new page, as it prints.
            QTextCursor b(&doc);
            b.setPosition(inicio);
            QTextBlockFormat f = b.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            b.setBlockFormat(f);
        }
        primeira = false;
    }
    bv::richtext::setPageSetup(doc, layout.Geometria.Corpo());
    const QString arquivo = caminho + QStringLiteral(".rtf");
    if (!gravaArquivo(arquivo, bv::richtext::writeRtf(doc))) {
        avisaFalha(arquivo);
        return false;
    }
    return true;
}

int PrePlaExp(bv::sheet::Workbook& wb, int primeiraEntradaDados)
{
    const int projecoes = std::min(primeiraEntradaDados - 1, wb.NumSheets());
    // Sheets are numbered here by their position, so that a reference's
    // sheet tells at once whether it is a data-entry sheet.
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
    for (int s = 1; s <= projecoes; ++s) {
        const int linhas = wb.lastRow(s), colunas = wb.lastCol(s);
        for (int r = 1; r <= linhas; ++r)
            for (int c = 1; c <= colunas; ++c) {
                if (!wb.hasFormula(s, r, c))
                    continue;
                bool leEntrada = false;
                try {
                    const bv::sheet::CompiledFormula f = bv::sheet::compileFormula(
                        wb.FormulaSRC(s, r, c), static_cast<std::uint32_t>(s), nomes);
                    for (const bv::sheet::Token& t : f.code)
                        if ((t.op == bv::sheet::Op::Ref || t.op == bv::sheet::Op::Area) &&
                            int(t.sheet) >= primeiraEntradaDados) {
                            leEntrada = true;
                            break;
                        }
                } catch (const std::exception&) {
                    continue; // a formula that does not read keeps its text
                }
                if (leEntrada) {
                    wb.setValue(s, r, c, wb.value(s, r, c));
                    ++congeladas;
                }
            }
    }
    wb.SetAutoRecalc(recalculo);
    return congeladas;
}

bool ExportaPlanilha(const bv::sheet::Workbook& planilha, int primeiraEntradaDados, const QString& caminho,
                     IJanelasPlano* j)
{
    EsperaExportacao espera(j, QStringLiteral("Lendo dados das planilhas"), 3);
    bv::sheet::Workbook copia;
    copia.copyAll(planilha);
    espera.Passo(QStringLiteral("Preparando Dados Financeiros"));
    PrePlaExp(copia, primeiraEntradaDados);
    espera.Passo(QStringLiteral("Apagando pastas"));
    if (primeiraEntradaDados >= 1 && primeiraEntradaDados <= copia.NumSheets())
        copia.DeleteSheets(primeiraEntradaDados, copia.NumSheets() - primeiraEntradaDados + 1);
    espera.Passo(QStringLiteral("Criando arquivo com as planilhas..."));
    copia.SetAutoRecalc(true);
    for (int s = 1; s <= copia.NumSheets(); ++s) {
        copia.setShowGridlines(s, true);
        copia.setShowHeadings(s, true);
    }
    if (copia.NumSheets() > 0)
        copia.SetSheet(1);
    bv::sheet::EngineWorkbookAccess acesso(copia);
    const QString arquivo = caminho + QStringLiteral(".xlsx");
    const bv::sheet::XlsxResult r = bv::sheet::exportXlsx(acesso, arquivo);
    if (!r.ok) {
        avisaFalha(arquivo + (r.error.isEmpty() ? QString() : QStringLiteral("\n") + r.error));
        return false;
    }
    return true;
}

} // namespace Impressao
