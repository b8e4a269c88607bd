// The layout assembly: the open plan's summary becomes sections of
// numbered topics with their pages, on a scratch copy of the plan workbook
// shaped for print through the data-entry contract; the contents and the
// cover go in front. The layout is kept while nothing it depends on
// changes, and a failed or cancelled assembly leaves the previous one.
#include "print/MontagemImpressao.h"

#include "app/EstilosTexto.h"
#include "app/TMain.h"
#include "foundation/Objetos.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "model/ErroModelo.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "platform/richtext/PageLayout.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/PagedTables.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/Units.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/Workbook.h"
#include "print/CapaIndice.h"
#include "print/CopiaPlano.h"
#include "print/TVisualizacao.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace Impressao {

// --- numbering and sections -------------------------------------------------------------

QString NumeracaoTopicos::Proximo(int nivel)
{
    if (m_semNumeros) {
        m_anterior = nivel;
        return QString();
    }
    if (!m_primeiro) {
        if (nivel <= 1) {
            const QString inteiro = m_prefixo.section(QLatin1Char('.'), 0, 0);
            m_prefixo = QString::number(inteiro.toInt() + 1);
            m_contador = 0;
            m_pilha.clear();
        } else if (nivel == m_anterior) {
            ++m_contador;
        } else if (nivel > m_anterior) {
            m_pilha << m_prefixo << QString::number(m_contador);
            m_prefixo +=
                m_contador > 0 ? QString::number(m_contador) + QLatin1Char('.') : QStringLiteral(".");
            m_contador = 1;
        } else {
            for (int i = 0; i < m_anterior - nivel - 1 && m_pilha.size() >= 2; ++i)
                m_pilha.resize(m_pilha.size() - 2);
            if (m_pilha.size() >= 2) {
                m_contador = m_pilha.takeLast().toInt() + 1;
                m_prefixo = m_pilha.takeLast();
            } else {
                ++m_contador;
            }
        }
    }
    m_primeiro = false;
    m_anterior = nivel;
    return m_contador > 0 ? m_prefixo + QString::number(m_contador) : m_prefixo;
}

bool AbreSecao(ClasseTopico classe, int nivel, int nivelQuebra, const TSecaoImpressao* ultima)
{
    return !ultima || classe == ClasseTopico::Planilha || nivel <= nivelQuebra || ultima->Planilha();
}

// --- text topics ----------------------------------------------------------------------------

PosicaoTopico RenderizaTopicoTexto(QTextCursor& c, const TPlano& plano, int nivel, const QString& cabecalho,
                                   const QString& valor)
{
    using bv::richtext::twipsToLayout;
    PosicaoTopico pos;
    QTextDocument* doc = c.document();
    c.movePosition(QTextCursor::End);
    const bool primeiro = doc->characterCount() <= 1;

    const EstiloTexto titulo = Estilo(plano, nivel);
    QTextBlockFormat bt = FormatoParagrafo(titulo);
    // Air above a heading, more for the higher levels.
    if (!primeiro)
        bt.setTopMargin(twipsToLayout(nivel <= 1 ? 240 : nivel == 2 ? 160 : 100));
    // The title is a heading of its outline level, so that a word processor
    // reading the exported texts lists it in its navigator and contents.
    bt.setHeadingLevel(std::clamp(nivel, 1, 9));
    const QTextCharFormat ct = FormatoCaractere(titulo);
    if (primeiro) {
        c.setBlockFormat(bt);
        c.setBlockCharFormat(ct);
    } else {
        c.insertBlock(bt, ct);
    }
    pos.inicio = c.position();
    c.insertText(cabecalho, ct);

    const EstiloTexto corpo = Estilo(plano, EstiloCorpo);
    const QTextBlockFormat bc = FormatoParagrafo(corpo);
    const QTextCharFormat cc = FormatoCaractere(corpo);
    QTextCharFormat dez = cc;
    dez.setFontPointSize(10);
    c.insertBlock(bc, dez);

    if (!valor.trimmed().isEmpty()) {
        c.insertBlock(bc, cc);
        pos.inicioTexto = c.position();
        c.setCharFormat(cc);
        const QByteArray bytes = valor.toUtf8();
        if (bv::richtext::looksLikeRtf(bytes))
            bv::richtext::insertRtf(c, bytes);
        else
            c.insertText(valor, cc);
    }

    // The closing space: one empty 10-point paragraph of a 200-twip line.
    QTextBlockFormat fecho;
    fecho.setLineHeight(twipsToLayout(200), QTextBlockFormat::FixedHeight);
    QTextCharFormat arial;
    arial.setFontFamilies({QStringLiteral("Arial")});
    arial.setFontPointSize(10);
    c.movePosition(QTextCursor::End);
    c.insertBlock(fecho, arial);
    pos.fim = c.position();
    if (pos.inicioTexto == 0)
        pos.inicioTexto = pos.fim;
    return pos;
}

} // namespace Impressao

// --- the assembly -------------------------------------------------------------------------------

namespace {

using namespace Impressao;

const QString FuncaoExportacao = QStringLiteral("Exportação...");
constexpr qint32 CodigoAnexos = 115;

// The wait box, the disabled auto-save and the hourglass of one assembly,
// restored on every path out.
class EsperaMontagem {
public:
    EsperaMontagem(IJanelasPlano* j, const QString& funcao, int passos) : m_j(j)
    {
        if (!m_j)
            return;
        m_j->PausaAutoSave(true);
        m_j->Espera(funcao, passos, true);
        m_j->ProcessaEventos();
    }
    ~EsperaMontagem()
    {
        if (!m_j)
            return;
        m_j->FechaAguarde();
        m_j->PausaAutoSave(false);
    }
    EsperaMontagem(const EsperaMontagem&) = delete;
    EsperaMontagem& operator=(const EsperaMontagem&) = delete;

    void Mensagem(const QString& texto)
    {
        if (m_j) {
            m_j->AtualizaMensagem(texto);
            m_j->ProcessaEventos();
        }
    }
    // Within a step: false when the user asked to stop.
    bool Prossegue()
    {
        if (!m_j)
            return true;
        m_j->ProcessaEventos();
        return !m_j->CancelamentoPedido();
    }
    // One step done; false when the user asked to stop.
    bool Passo()
    {
        if (!m_j)
            return true;
        m_j->AvancaProgresso();
        m_j->ProcessaEventos();
        return !m_j->CancelamentoPedido();
    }

private:
    IJanelasPlano* m_j;
};

// The body of a layout: the summary's lines, one after the other, made
// into numbered topics in sections with their pages, as the plan prints.
class MontagemCorpo {
public:
    // `prossegue` is asked between the paragraphs of a text section as its
    // pages are laid out: a long text stops as soon as the user asks.
    MontagemCorpo(LayoutImpressao& layout, const TPlano& plano, int nivelQuebra, const OpcoesTamanho& tamanho,
                  std::function<bool()> prossegue)
        : m_layout(layout), m_plano(plano), m_nivelQuebra(nivelQuebra), m_tamanho(tamanho),
          m_prossegue(std::move(prossegue))
    {}

    // Lays out one line of the summary (throws when its sheet is missing).
    // False for a data-entry screen, which prints through the projections
    // it feeds and is no step of the wait box.
    bool Adiciona(const std::shared_ptr<TItemSumario>& item);
    // Closes the last section.
    void Conclui() { fechaSecao(); }
    // The user stopped the layout of a section's pages.
    bool Interrompida() const { return m_interrompida; }

private:
    bool imprime(TItemSumario& item);
    void abreSecao(ClasseTopico classe);
    void fechaSecao();
    void adicionaPlanilha(TTopicoImpressao& topico, int pasta);

    LayoutImpressao& m_layout;
    const TPlano& m_plano;
    const int m_nivelQuebra;
    const OpcoesTamanho m_tamanho;
    const std::function<bool()> m_prossegue;
    bool m_interrompida = false;
    NumeracaoTopicos m_numeracao;
    int m_nivelPulo = 99;
    long m_pagina = 0; // the last body page laid out
    TSecaoImpressao* m_secao = nullptr;
    std::unique_ptr<QTextCursor> m_cursor;
    std::vector<PosicaoTopico> m_posicoes;
};

bool MontagemCorpo::Adiciona(const std::shared_ptr<TItemSumario>& item)
{
    if (item->ItemModelo() && item->ItemModelo()->codigo() == CodigoAnexos)
        m_numeracao.SemNumeros();
    const ClasseTopico classe = item->Classe();
    if (classe == ClasseTopico::EntradaDados)
        return false;
    if (!imprime(*item))
        return true;
    if (AbreSecao(classe, item->Nivel(), m_nivelQuebra, m_secao))
        abreSecao(classe);

    auto topico = std::make_unique<TTopicoImpressao>();
    topico->Topico = item;
    topico->Titulo = item->Titulo();
    topico->Nivel = item->Nivel();
    topico->NumeroTopico = m_numeracao.Proximo(item->Nivel());
    if (classe == ClasseTopico::Texto) {
        const PosicaoTopico p = RenderizaTopicoTexto(*m_cursor, m_plano, topico->Nivel, topico->Cabecalho(),
                                                     item->Valor().toString());
        topico->Inicio = p.inicio;
        topico->Fim = p.fim;
        m_posicoes.push_back(p);
    } else if (!m_layout.Exportacao && m_layout.Copia) {
        adicionaPlanilha(*topico, item->Pasta());
    }
    m_secao->Topicos.push_back(std::move(topico));
    return true;
}

// Whether a line prints: not under an ignored topic (which leaves out its
// subtopics), a text or a spreadsheet topic, and not a sheet the shaping
// hid (a product slot with no name and no figure), whose numbers and
// contents go on without it.
bool MontagemCorpo::imprime(TItemSumario& item)
{
    const int nivel = item.Nivel();
    if (nivel > m_nivelPulo)
        return false;
    if (item.StatusEdicao() == StatusTopico::Ignorado) {
        m_nivelPulo = nivel;
        return false;
    }
    m_nivelPulo = 99;
    const ClasseTopico classe = item.Classe();
    if (classe != ClasseTopico::Texto && classe != ClasseTopico::Planilha)
        return false;
    return classe != ClasseTopico::Planilha || !m_layout.Acesso ||
           !m_layout.Acesso->isSheetHidden(item.Pasta());
}

void MontagemCorpo::abreSecao(ClasseTopico classe)
{
    fechaSecao();
    auto nova = std::make_unique<TSecaoImpressao>();
    nova->Tipo = classe == ClasseTopico::Texto ? QStringLiteral("T") : QStringLiteral("P");
    nova->NumeroSecao = QString::number(m_layout.Secoes.size() + 1);
    nova->PaginaInicial = m_pagina + 1;
    m_secao = nova.get();
    m_layout.Secoes.push_back(std::move(nova));
    m_posicoes.clear();
    m_cursor.reset();
    if (classe == ClasseTopico::Texto) {
        m_secao->Documento = NovoDocumentoSecao(m_plano, m_layout.Geometria);
        m_cursor = std::make_unique<QTextCursor>(m_secao->Documento.get());
    }
}

// The section being filled gets its pages, and its topics theirs.
void MontagemCorpo::fechaSecao()
{
    if (!m_secao || m_secao->Planilha() || m_layout.Exportacao || m_interrompida)
        return;
    if (!PaginaCorpoTexto(*m_secao, m_layout.Geometria, m_posicoes, m_prossegue)) {
        m_interrompida = true;
        return;
    }
    const long base = m_secao->PaginaInicial - 1;
    for (size_t i = 0; i < m_secao->Topicos.size(); ++i) {
        TTopicoImpressao& t = *m_secao->Topicos[i];
        t.PrimeiraPagina = base + m_secao->Paginas->pageOf(m_posicoes[i].inicio);
        t.UltimaPagina = base + m_secao->Paginas->pageOf(m_posicoes[i].fim);
    }
    m_secao->NumeroPaginas = m_secao->Paginas->pageCount();
    m_pagina = m_secao->UltimaPagina();
}

// A spreadsheet topic's sheet of the copy, paginated, in its own section.
void MontagemCorpo::adicionaPlanilha(TTopicoImpressao& topico, int pasta)
{
    if (pasta < 1 || pasta > m_layout.Copia->NumSheets())
        throw std::runtime_error("A planilha deste tópico não existe na pasta de trabalho do plano.");
    // The sheet shows the topic's title as the plan names it.
    m_layout.Copia->SetTextSRC(pasta, 3, 1, topico.Titulo);
    ConfiguraPlanilhaImpressao(*m_layout.Copia, pasta, m_tamanho);
    m_secao->Pasta = pasta;
    m_secao->PaginasPlanilha = std::make_unique<bv::sheet::SheetPaginator>(*m_layout.Acesso->sheet(pasta));
    topico.PrimeiraPagina = m_secao->PaginaInicial;
    topico.UltimaPagina = m_secao->PaginaInicial + m_secao->PaginasPlanilha->pageCount() - 1;
    m_secao->NumeroPaginas = m_secao->PaginasPlanilha->pageCount();
    m_pagina = m_secao->UltimaPagina();
}

// The contents and the cover in front of the body; false when the user
// asked to stop.
bool poeFrente(LayoutImpressao& layout, const TPlano& plano, EsperaMontagem& espera)
{
    espera.Mensagem(QStringLiteral("Atualizando Numeração de Páginas..."));
    if (!espera.Passo())
        return false;
    if (layout.Secoes.empty())
        return true;
    espera.Mensagem(QStringLiteral("Gerando Índice do Plano..."));
    auto indice = GeraIndice(plano, layout.Secoes, layout.Geometria);
    if (!espera.Passo())
        return false;
    espera.Mensagem(QStringLiteral("Gerando Capa do Plano..."));
    auto capa = GeraCapa(plano, layout.Geometria, QDate::currentDate());
    layout.Secoes.insert(layout.Secoes.begin(), std::move(indice));
    layout.Secoes.insert(layout.Secoes.begin(), std::move(capa));
    return espera.Passo();
}

// A failed assembly told to the user, by the topic it failed at when any.
void relataFalha(const QString& titulo, const QString& motivo)
{
    const QString texto =
        titulo.isEmpty()
            ? FormataMensagem(QStringLiteral("Não foi possível montar a impressão do plano.%nl%%1%"), motivo)
            : FormataMensagem(QStringLiteral("Não foi possível montar a impressão do tópico \"%1%\".%nl%%2%"),
                              titulo, motivo);
    MsgBox(texto, Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
}

} // namespace

namespace Impressao {

bool PaginaCorpoTexto(TSecaoImpressao& s, const GeometriaPagina& g,
                      const std::vector<PosicaoTopico>& posicoes, const std::function<bool()>& prossegue)
{
    // Tables typed on a wider page fit this one, and carry their header
    // over to the pages they run on.
    bv::richtext::setPageSetup(*s.Documento, g.Corpo());
    bv::richtext::fitTablesToPage(*s.Documento);
    bv::richtext::repeatTableHeaders(*s.Documento);
    if (!PaginaSecaoTexto(s, g, prossegue))
        return false;
    // Each move is made in the section's document and in its pages, which
    // follow it from there on.
    for (int passo = 0; passo < 4; ++passo) {
        bool mudou = bv::richtext::keepTableHeadersWithRows(*s.Documento, *s.Paginas);
        for (size_t i = 1; i < posicoes.size(); ++i) {
            const PosicaoTopico& p = posicoes[i];
            if (s.Paginas->pageOf(p.inicio) == s.Paginas->pageOf(p.inicioTexto))
                continue;
            QTextCursor c(s.Documento.get());
            c.setPosition(p.inicio);
            if (c.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const int inicio = p.inicio;
            bv::richtext::startParagraphOnNewPage(*s.Documento, inicio);
            s.Paginas->change(inicio, [](QTextDocument& copia, int posicao) {
                bv::richtext::startParagraphOnNewPage(copia, posicao);
            });
            mudou = true;
        }
        if (!mudou)
            return true;
    }
    return true;
}

} // namespace Impressao

TVisualizacao::TVisualizacao(TMain& principal) : m_main(principal)
{
    // Any change of the plan workbook (a screen's values, the period) is a
    // change of the layout's spreadsheet pages.
    if (bv::sheet::Workbook* wb = m_main.Planilha()) {
        auto conta = [this] { ++m_alteracoesPlanilha; };
        m_conexoes[0] = QObject::connect(wb, &bv::sheet::Workbook::cellsChanged, conta);
        m_conexoes[1] = QObject::connect(wb, &bv::sheet::Workbook::structureChanged, conta);
        m_conexoes[2] = QObject::connect(wb, &bv::sheet::Workbook::sheetsChanged, conta);
    }
}

TVisualizacao::~TVisualizacao()
{
    for (auto& c : m_conexoes)
        QObject::disconnect(c);
}

ChaveLayout TVisualizacao::chave(int nivelQuebra, bool exportacao, OpcoesImpressao::Periodo periodo,
                                 const QPageLayout& pagina) const
{
    ChaveLayout k;
    k.exportacao = exportacao;
    k.nivelQuebra = nivelQuebra;
    k.periodo = exportacao ? OpcoesImpressao::Periodo::MesesAnos : periodo;
    k.geometria = GeometriaPagina::Para(pagina);
    k.alteracoesPlanilha = m_alteracoesPlanilha;
    std::shared_ptr<TPlano> plano = m_main.Plano();
    if (plano) {
        k.tamanho = OpcoesTamanho{plano->ImprimirFitToPage(), plano->ZoomMinimo()};
        k.numeroPagina = plano->NumeroPagina();
        k.periodoPlanejamento = plano->PeriodoPlanejamento();
        k.alteracoesPlano = plano->Alteracoes();
        k.plano << plano->Nome() << plano->NomeEmpresa() << plano->NomeResponsavel() << plano->Enderecamento()
                << plano->Cabecalho() << (plano->Modelo() ? plano->Modelo()->Nome() : QString());
        for (int n = 0; n < TPlano::NiveisEstilo; ++n)
            k.plano << plano->Fonte(n)
                    << QStringLiteral("%1/%2/%3/%4")
                           .arg(plano->TamanhoFonte(n))
                           .arg(plano->Efeito(n))
                           .arg(plano->CorFonte(n))
                           .arg(plano->Alinhamento(n));
    }
    // The summary as it is now: a text typed, a topic ignored or renamed.
    size_t h = 0;
    if (TSumario* s = m_main.Sumario())
        for (const auto& linha : *s) {
            h = qHash(linha->Key(), h);
            h = qHash(linha->Titulo(), h);
            h = qHash(qToUnderlying(linha->StatusEdicao()), h);
            h = qHash(linha->Valor().toString(), h);
        }
    k.sumario = h;
    return k;
}

bool TVisualizacao::MontarImpressao(int nivelQuebra, const QString& funcao, OpcoesImpressao::Periodo periodo,
                                    const QPageLayout& pagina)
{
    const bool exportacao = funcao == FuncaoExportacao;
    m_main.ItemSincroniza();
    std::shared_ptr<TPlano> plano = m_main.Plano();
    TSumario* sumario = m_main.Sumario();
    if (!plano || !sumario)
        return false;
    const ChaveLayout k = chave(nivelQuebra, exportacao, periodo, pagina);
    if (m_layout && m_chave && *m_chave == k)
        return true;

    EsperaMontagem espera(m_main.Janelas(), funcao, static_cast<int>(sumario->Count()) + 3);
    auto novo = std::make_shared<LayoutImpressao>();
    novo->Exportacao = exportacao;
    novo->Geometria = k.geometria;
    novo->Rodape = plano->Cabecalho();
    novo->NumeroPagina = plano->NumeroPagina();
    QString tituloAtual;
    try {
        // The scratch copy of the plan workbook, shaped as the plan prints.
        if (!exportacao)
            novo->Copia = CopiaPlanilhaPlano(m_main);
        if (novo->Copia) {
            novo->Acesso = std::make_unique<bv::sheet::EngineWorkbookAccess>(*novo->Copia);
            FormaCopiaImpressao(*novo->Copia, ContratoEntradaDados(m_main), plano->PeriodoPlanejamento(),
                                periodo);
            plano->setSuprimirMeses(periodo == OpcoesImpressao::Periodo::Anos);
            plano->setSuprimirAnos(periodo == OpcoesImpressao::Periodo::Meses);
        }

        espera.Mensagem(QStringLiteral("Processando textos e planilhas.... Por favor Aguarde..."));
        MontagemCorpo corpo(*novo, *plano, nivelQuebra, k.tamanho, [&espera] { return espera.Prossegue(); });
        for (const auto& item : *sumario) {
            tituloAtual = item->Titulo();
            espera.Mensagem(FormataMensagem(QStringLiteral("Processando Tópico: %1%"), tituloAtual));
            if ((corpo.Adiciona(item) && !espera.Passo()) || corpo.Interrompida())
                return false;
        }
        tituloAtual.clear();
        corpo.Conclui();
        if (corpo.Interrompida())
            return false;
        if (!exportacao && !poeFrente(*novo, *plano, espera))
            return false;
    } catch (const std::exception& e) {
        relataFalha(tituloAtual, QString::fromUtf8(e.what()));
        return false;
    }
    m_layout = std::move(novo);
    m_chave = k;
    ++m_montagens;
    return true;
}
