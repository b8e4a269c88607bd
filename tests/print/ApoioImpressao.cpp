/*
 * Backs the print tests with scripted dialogs, a fixture and PDF readers. The dialogs log each
 * request into the shared RoteiroImpressao and answer from its queues. SetUp installs them as the
 * print subsystem's dialog factory, and the fixture lays the bakery plan out. EscolheSaida sends
 * the print to a PDF file or to a wrapper over the shared recording, so the test can inspect the
 * jobs after the command returns. The PDF helpers read printed files back through the pdftotext
 * and pdfinfo tools, caching whole-document runs per file contents.
 */
#include "ApoioImpressao.h"

#include "PlanoPadaria.h"
#include "dataentry/EntradaDeDados.h"
#include "model/Sumario.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TPlano.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <optional>

namespace {

// Hands the recording to the print and keeps it for the test.
class SaidaEspelho final : public Impressao::ISaidaImpressao {
public:
    // Shares ownership of the recording with the script, so the recorded pages stay readable after
    // the print subsystem destroys this output.
    SaidaEspelho(std::shared_ptr<Impressao::SaidaGravacao> g, bool falha) : m_g(std::move(g)), m_falha(falha)
    {}
    bool IniciaTrabalho(const QString& nome) override { return m_g->IniciaTrabalho(nome); }
    QPainter* NovaPagina(const QPageLayout& papel) override
    {
        // With a failing device, every page request throws before the recording is reached, so the
        // recording gets no page from this output.
        if (m_falha)
            throw std::runtime_error("O dispositivo de impressão parou de responder.");
        return m_g->NovaPagina(papel);
    }
    bool TerminaTrabalho() override { return m_g->TerminaTrabalho(); }
    bool Conclui() override { return m_g->Conclui(); }

private:
    std::shared_ptr<Impressao::SaidaGravacao> m_g;
    bool m_falha;
};

} // namespace

// The request is logged before answering, so tests see scripted and default answers alike. Queued
// answers, nullopt meaning cancel, are consumed in order. With the queue empty, the answer is a
// fresh OpcoesImpressao whose period comes from PeriodoPadrao, given the template name (empty
// without a template) and the plan's planning period.
std::optional<OpcoesImpressao> DialogosRoteiro::Opcoes(TPlano& plano, const PedidoOpcoesImpressao& pedido,
                                                       QPageLayout&)
{
    m_r.pedidosOpcoes.push_back(pedido);
    if (!m_r.opcoes.empty()) {
        std::optional<OpcoesImpressao> o = m_r.opcoes.front();
        m_r.opcoes.pop_front();
        return o;
    }
    OpcoesImpressao o;
    o.periodo = Impressao::PeriodoPadrao(plano.Modelo() ? plano.Modelo()->Nome() : QString(),
                                         plano.PeriodoPlanejamento());
    return o;
}

std::unique_ptr<Impressao::ISaidaImpressao> DialogosRoteiro::EscolheSaida(QPageLayout& pagina, const QString&)
{
    // Counted before any refusal, so cancelled requests count too.
    ++m_r.impressorasPedidas;
    if (!m_r.aceitaImpressora)
        return nullptr;
    // A scripted paper overwrites the caller's page layout before the output is chosen; a
    // non-empty `pdf` then wins over the recording.
    if (m_r.papel)
        pagina = *m_r.papel;
    if (!m_r.pdf.isEmpty())
        return std::make_unique<Impressao::SaidaPdf>(m_r.pdf);
    return std::make_unique<SaidaEspelho>(m_r.gravacao, m_r.dispositivoFalha);
}

std::optional<OpcoesExportacao> DialogosRoteiro::Exportacao(const OpcoesExportacao& inicial)
{
    m_r.pedidosExportacao.push_back(inicial);
    // An empty queue cancels; a queued nullopt also cancels but is consumed, so the next queued
    // answer serves the following call.
    if (m_r.exportacoes.empty())
        return std::nullopt;
    const bool aceita = m_r.exportacoes.front().has_value();
    // value_or keeps a queued nullopt from throwing; the value read is discarded when `aceita` is
    // false.
    const OpcoesExportacao e = m_r.exportacoes.front().value_or(OpcoesExportacao());
    m_r.exportacoes.pop_front();
    if (!aceita)
        return std::nullopt;
    return e;
}

std::optional<QPageLayout> DialogosRoteiro::ConfiguraPagina(const QPageLayout& atual)
{
    m_r.paginasMostradas.push_back(atual);
    // `papel` is not consumed: unset, every call cancels; set, every later call gets the same
    // page.
    return m_r.papel;
}

// Only records the preview and its print action; it never calls `imprimir`, so a test prints from
// the preview by calling imprimirDaVisualizacao itself.
void DialogosRoteiro::Visualiza(std::shared_ptr<LayoutImpressao> layout,
                                const std::function<void()>& imprimir)
{
    ++m_r.visualizacoes;
    m_r.visualizado = std::move(layout);
    m_r.imprimirDaVisualizacao = imprimir;
}

void ImpressaoTeste::SetUp()
{
    AppTeste::SetUp();
    InstalaEntradaDeDados();
    // The factory builds a new DialogosRoteiro per request, each bound to this fixture's
    // `roteiro`.
    Impressao::InstalaImpressao([this] { return std::make_unique<DialogosRoteiro>(roteiro); });
}

void ImpressaoTeste::TearDown()
{
    AppTeste::TearDown();
    // Both factories are reset to empty functions so no later test gets dialogs bound to this
    // fixture's script.
    DefineFabricaImpressao({});
    DefineFabricaEntDad({});
}

void ImpressaoTeste::abrePadaria(bool cheio, const QString& modelo, int periodo, int produtos)
{
    const QString caminho = padaria::CriaArquivo(pasta.path(), modelo, periodo, produtos);
    // ASSERTs here return from this void helper only; the test goes on unless it checks for fatal
    // failures.
    ASSERT_FALSE(caminho.isEmpty());
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    ASSERT_TRUE(main->PlanilhaCarregada());
    if (cheio)
        padaria::Preenche(*main, QStringLiteral(BV_TEST_SOURCE_DIR "/padaria_textos.md"));
}

Impressao::ImpressaoPlano& ImpressaoTeste::impressao()
{
    auto* i = dynamic_cast<Impressao::ImpressaoPlano*>(main->Impressao());
    // Throws instead of asserting because a reference must be returned.
    if (!i)
        throw std::runtime_error("sem impressão");
    return *i;
}

bool ImpressaoTeste::monta(OpcoesImpressao::Periodo periodo)
{
    OpcoesImpressao o;
    o.periodo = periodo;
    // Only the period differs from default options; the plan's current break level is read here,
    // so a test calling setNivelQuebra must lay out again afterwards.
    return impressao().MontarImpressao(main->Plano()->NivelQuebra(), QStringLiteral("Repaginando ..."), &o);
}

std::shared_ptr<TItemSumario> ImpressaoTeste::linha(int codigo)
{
    // Linear scan; lines without a template item are skipped, the first match wins, and nullptr
    // means no line has the code.
    for (const auto& l : *main->Sumario())
        if (l->ItemModelo() && l->ItemModelo()->codigo() == codigo)
            return l;
    return nullptr;
}

std::vector<const TTopicoImpressao*> ImpressaoTeste::topicosCorpo()
{
    std::vector<const TTopicoImpressao*> r;
    // Empty when nothing is laid out; sections whose Corpo() is false contribute nothing.
    if (!layout())
        return r;
    for (const auto& s : layout()->Secoes)
        if (s->Corpo())
            for (const auto& t : s->Topicos)
                r.push_back(t.get());
    return r;
}

bool TemPdftotext()
{
    // Both tools are needed: pdfinfo gives page counts and sizes, pdftotext the text and word
    // boxes.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

namespace {

// What pdftotext prints for a page of a PDF (options as `opcoes`). From the
// second page asked of the same contents on, a document of a plan's size is
// read whole, once: pdftotext lays out each page apart, so a page's text is
// the same either way, and a test that reads every page of a plan starts it
// once instead of once a page.
QString SaidaPdftotext(const QStringList& opcoes, const QString& pdf, int pagina,
                       const std::function<QStringList(const QString&)>& separa)
{
    // conteudo is the SHA-1 of the file when last read, pedidos the requests since then, paginas
    // the split whole output once cached.
    struct Lido {
        QByteArray conteudo;
        int pedidos = 0;
        QStringList paginas;
    };
    // Lives for the whole test process, keyed by the options and the absolute path, so files
    // rewritten under the same name are told apart by their hash.
    static QHash<QString, Lido> lidos;
    const auto executa = [&](const QStringList& paginas) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), opcoes + paginas + QStringList{pdf, QStringLiteral("-")});
        // A run that does not finish within 30 s yields an empty optional.
        return p.waitForFinished(30000) ? std::optional(QString::fromUtf8(p.readAllStandardOutput()))
                                        : std::nullopt;
    };
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray conteudo = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    Lido& l = lidos[opcoes.join(QLatin1Char(' ')) + QLatin1Char(' ') + QFileInfo(pdf).absoluteFilePath()];
    if (l.conteudo != conteudo)
        l = Lido{conteudo, 0, {}};
    // Only the second request for unchanged contents tries a whole run, for 1 to 200 pages, and
    // keeps it only when the split gives exactly pdfinfo's page count. For a 12-page PDF, the
    // second call runs one full conversion and later pages come from the cache; otherwise every
    // request runs pdftotext for its page alone.
    if (++l.pedidos == 2)
        if (const int total = PaginasPdf(pdf); total > 0 && total <= 200)
            if (const auto tudo = executa({}); tudo && separa(*tudo).size() == total)
                l.paginas = separa(*tudo);
    if (!l.paginas.isEmpty())
        return pagina >= 1 && pagina <= l.paginas.size() ? l.paginas[pagina - 1] : QString();
    return executa(
               {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"), QString::number(pagina)})
        .value_or(QString());
}

} // namespace

QString TextoPaginaPdf(const QString& pdf, int pagina)
{
    // Each page's text ends in a form feed.
    return SaidaPdftotext({QStringLiteral("-layout")}, pdf, pagina, [](const QString& tudo) {
        QStringList paginas = tudo.split(QLatin1Char('\f'));
        // Splitting "a\fb\f" gives "a", "b" and an empty tail; the tail is dropped and each page
        // gets its form feed back, matching a single-page run's output.
        paginas.removeLast();
        for (QString& p : paginas)
            p += QLatin1Char('\f');
        return paginas;
    });
}

QSizeF TamanhoPaginaPdf(const QString& pdf, int pagina)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                        QString::number(pagina), pdf});
    if (!p.waitForFinished(30000))
        return {};
    // pdfinfo with -f/-l prints one size line per page; the pattern picks the asked page's line,
    // and a timeout or no match gives an empty size.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)").arg(pagina))
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QList<PalavraPdf> PalavrasComTextoPdf(const QString& pdf, int pagina)
{
    // Each page's words in a <page> element of their own.
    const QString saida = SaidaPdftotext({QStringLiteral("-bbox")}, pdf, pagina, [](const QString& tudo) {
        QStringList paginas = tudo.split(QStringLiteral("<page "));
        // The piece before the first "<page " is the document's head, not a page.
        paginas.removeFirst();
        return paginas;
    });
    QList<PalavraPdf> r;
    // Captures 1 and 2 are the top left corner and 3 and 4 the bottom right, in points; the word
    // text is taken as it stands in the output.
    const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = palavra.globalMatch(saida);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r << PalavraPdf{m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return r;
}

QList<QRectF> PalavrasPdf(const QString& pdf, int pagina)
{
    QList<QRectF> r;
    for (const PalavraPdf& p : PalavrasComTextoPdf(pdf, pagina))
        r << p.caixa;
    return r;
}

int PaginasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    // -1 on timeout or when no "Pages:" line is found, which callers such as SaidaPdftotext treat
    // as unknown.
    if (!p.waitForFinished(30000))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int AnoDoCabecalho(const QString& texto)
{
    static const QStringList romanos{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                                     QStringLiteral("IV"), QStringLiteral("V")};
    const QString t = texto.trimmed();
    if (!t.startsWith(QLatin1String("Ano ")))
        return 0;
    // "  Ano III " trims to "Ano III", "III" is at index 2, so the result is 3; "Ano VI" is not in
    // the list, indexOf gives -1, and the result is 0.
    return int(romanos.indexOf(t.mid(4))) + 1;
}
