#include "PlanoPadaria.h"

#include "../workbooks/PastaModelo.h"
#include "app/TMain.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/NovoPlano.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace padaria {

namespace {

// One topic written as the text pane would keep it: Arial 11, justified
// paragraphs, bold subheadings, bullet lists and bordered tables.
class Redator {
public:
    Redator()
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(11);
        m_doc.setDefaultFont(f);
        m_c = QTextCursor(&m_doc);
    }

    void linha(const QString& texto)
    {
        if (texto.startsWith(QLatin1String("| "))) {
            tabela(texto);
            return;
        }
        m_tabela = nullptr;
        if (texto.startsWith(QLatin1String("- "))) {
            novoBloco(QTextBlockFormat());
            if (!m_lista) {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                m_lista = m_c.createList(lf);
            } else {
                m_lista->add(m_c.block());
            }
            m_c.insertText(texto.mid(2), normal());
            return;
        }
        m_lista = nullptr;
        if (texto.startsWith(QLatin1String("### "))) {
            QTextBlockFormat b;
            b.setTopMargin(6);
            novoBloco(b);
            QTextCharFormat n = normal();
            n.setFontWeight(QFont::Bold);
            m_c.insertText(texto.mid(4), n);
            return;
        }
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignJustify);
        b.setBottomMargin(6);
        novoBloco(b);
        m_c.insertText(texto, normal());
    }

    void paragrafoVazio()
    {
        m_lista = nullptr;
        m_tabela = nullptr;
    }

    QByteArray rtf() const { return bv::richtext::writeRtf(m_doc); }

private:
    static QTextCharFormat normal()
    {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Arial")});
        f.setFontPointSize(11);
        return f;
    }

    void novoBloco(const QTextBlockFormat& b)
    {
        m_c.movePosition(QTextCursor::End);
        if (m_primeiro) {
            m_c.setBlockFormat(b);
            m_primeiro = false;
        } else {
            m_c.insertBlock(b, normal());
        }
    }

    void tabela(const QString& texto)
    {
        QStringList celulas = texto.split(QLatin1Char('|'));
        celulas = celulas.mid(1, celulas.size() - 2);
        for (QString& c : celulas)
            c = c.trimmed();
        bool cabecalho = false;
        if (!m_tabela) {
            novoBloco(QTextBlockFormat());
            QTextTableFormat tf;
            tf.setBorder(0.5);
            tf.setBorderBrush(QColor(0x80, 0x80, 0x80));
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setCellPadding(4);
            tf.setCellSpacing(0);
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            m_tabela = m_c.insertTable(1, int(celulas.size()), tf);
            cabecalho = true;
        } else {
            m_tabela->appendRows(1);
        }
        const int r = m_tabela->rows() - 1;
        for (int k = 0; k < celulas.size() && k < m_tabela->columns(); ++k) {
            QTextTableCell cel = m_tabela->cellAt(r, k);
            QTextCursor cc = cel.firstCursorPosition();
            QTextCharFormat f = normal();
            f.setFontPointSize(10);
            if (cabecalho) {
                f.setFontWeight(QFont::Bold);
                QTextTableCellFormat cf = cel.format().toTableCellFormat();
                cf.setBackground(QColor(0xE8, 0xE8, 0xE8));
                cel.setFormat(cf);
            }
            cc.insertText(celulas[k], f);
        }
        m_c.movePosition(QTextCursor::End);
    }

    QTextDocument m_doc;
    QTextCursor m_c;
    QTextList* m_lista = nullptr;
    QTextTable* m_tabela = nullptr;
    bool m_primeiro = true;
};

} // namespace

QMap<int, QByteArray> Textos(const QString& arquivo, int vezes)
{
    QMap<int, QByteArray> textos;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return textos;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QMap<int, QStringList> porTopico;
    int codigo = 0;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("## ")))
            codigo = l.mid(3).trimmed().toInt();
        else if (codigo && !l.startsWith(QLatin1String("# ")))
            porTopico[codigo] << l.trimmed();
    }
    for (auto it = porTopico.begin(); it != porTopico.end(); ++it) {
        Redator r;
        for (int v = 0; v < vezes; ++v) {
            for (const QString& l : it.value()) {
                if (l.isEmpty())
                    r.paragrafoVazio();
                else
                    r.linha(l);
            }
            r.paragrafoVazio();
        }
        textos.insert(it.key(), r.rtf());
    }
    return textos;
}

QString CriaArquivo(const QString& pasta, const QString& modelo, int periodo, int produtos)
{
    TPropriedadesPlano p;
    p.pasta = pasta;
    p.arquivo = QStringLiteral("Padaria Pao Quente.plnx");
    p.modelo = modelo;
    p.nome = QStringLiteral("Padaria Pão Quente");
    p.nomeEmpresa = QStringLiteral("Pão Quente Panificação Ltda.");
    // The start of the worked example's data (its loans enter then): a loan
    // dated years before the start would fail the capital screen's check.
    p.dataInicioPlano = QDate(2027, 1, 1);
    p.qtdProdutos = produtos;
    p.periodo = periodo;
    bv::db::Database bd = CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb"));
    if (!bd.isOpen())
        return QString();
    bd.close();
    return CaminhoNovoPlano(p.pasta, p.arquivo);
}

void Preenche(TMain& principal, const QString& arquivoTextos, int vezes)
{
    std::shared_ptr<TPlano> plano = principal.Plano();
    plano->setNome(QStringLiteral("Padaria Pão Quente"));
    plano->setNomeEmpresa(QStringLiteral("Pão Quente Panificação Ltda."));
    plano->setNomeResponsavel(QStringLiteral("Ana Beatriz Souza"));
    plano->setEnderecamento(
        QStringLiteral("Rua das Palmeiras, 450 — Jardim América\nRibeirão Preto (SP) — CEP 14020-000\n"
                       "(16) 3610-4455 · contato@paoquente.com.br"));
    plano->setCabecalho(QStringLiteral("Padaria Pão Quente — Plano de Negócio"));

    const QMap<int, QByteArray> textos = Textos(arquivoTextos, vezes);
    for (const auto& linha : *principal.Sumario()) {
        if (linha->Classe() != ClasseTopico::Texto || !linha->ItemModelo())
            continue;
        const auto it = textos.find(linha->ItemModelo()->codigo());
        if (it != textos.end()) {
            linha->SetValor(QString::fromLatin1(it.value()));
            LigaStatus(*linha, TPlano::StatusModificado); // written by the next save
        }
    }

    bv::sheet::Workbook& wb = *principal.Planilha();
    const bool simplificado =
        plano->Modelo() && plano->Modelo()->Nome().toUpper() == QLatin1String("SIMPLIFICADO");
    if (simplificado)
        pastamodelo::preencheSimplificado(wb);
    else
        pastamodelo::preencheDetalhado(wb);
    // The products as the texts name them.
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    const QString nomes[3] = {QStringLiteral("Pães de fermentação natural"), QStringLiteral("Bolos caseiros"),
                              QStringLiteral("Salgados e doces")};
    for (int p = 0; p < 3; ++p)
        wb.SetTextSRC(ed, (simplificado ? 84 : 239) + p, 1, nomes[p]);
    wb.recalcAll();
    // Years beyond the planning period are cleared, as when the plan opens.
    if (AddIn_IEntDadProxy* contrato = principal.DaoBravento()->EntradasDeDados())
        contrato->ZeraEDsPerPlanejamento();
    // What the screens do once their values are in: the loans and products
    // the plan uses show, the others hide.
    if (AddIn_IEntDadProxy* contrato = principal.DaoBravento()->EntradasDeDados())
        contrato->EscondeLinhasColunasNaoUsadas(true, true);
    // The store is saved with the workbook topic.
    const QString chave = principal.ChaveTopicoPlanilha();
    if (principal.Sumario()->Existe(chave))
        LigaStatus(*principal.Sumario()->Item(chave), TPlano::StatusModificado);
    plano->Marca(TPlano::StatusModificado);
}

void Distribuidora(TMain& principal, double fator)
{
    bv::sheet::Workbook& wb = *principal.Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    const std::shared_ptr<TPlano> plano = principal.Plano();
    const bool simplificado =
        plano->Modelo() && plano->Modelo()->Nome().toUpper() == QLatin1String("SIMPLIFICADO");
    for (int p = 1; p <= 3; ++p) {
        // the quantities typed: months and years, or the monthly average and the years
        const int linha = simplificado ? 100 + p : 190 + p;
        for (int c = simplificado ? 9 : 2; c <= (simplificado ? 14 : 17); ++c)
            wb.SetNumberSRC(ed, linha, c, wb.value(ed, linha, c).number * fator);
    }
    wb.recalcAll();
}

void GastoNoAnoIII(TMain& principal, bool recuperaDeNovo)
{
    bv::sheet::Workbook& wb = *principal.Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    const int fc = wb.findSheet(QStringLiteral("Projeção Fluxo de Caixa"));
    // investment, running totals of years III and V, flow of year IV
    const double investimento = wb.value(fc, 34, 2).number;
    const double valor = recuperaDeNovo
                             ? wb.value(fc, 48, 5).number - investimento + wb.value(fc, 47, 6).number / 2
                             : 2 * (wb.value(fc, 48, 7).number - investimento) + 100000;
    const std::shared_ptr<TPlano> plano = principal.Plano();
    if (plano->Modelo() && plano->Modelo()->Nome().toUpper() == QLatin1String("SIMPLIFICADO")) {
        // name, monthly average, years I to V
        wb.SetTextSRC(ed, 74, 1, QStringLiteral("Reforma da loja"));
        for (int c = 2; c <= 7; ++c)
            wb.SetNumberSRC(ed, 74, c, c == 5 ? valor : 0.0);
    } else {
        // the first expansion: date, description, quantity, value, credit, depreciation
        wb.SetNumberSRC(ed, 55, 1, QDate(1899, 12, 30).daysTo(QDate(2029, 3, 1)));
        wb.SetTextSRC(ed, 55, 2, QStringLiteral("Ampliação da loja"));
        wb.SetNumberSRC(ed, 55, 3, 1);
        wb.SetNumberSRC(ed, 55, 4, valor);
        wb.SetNumberSRC(ed, 55, 6, 0.1);
    }
    wb.recalcAll();
}

} // namespace padaria
