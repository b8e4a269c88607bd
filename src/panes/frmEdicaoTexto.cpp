#include "panes/frmEdicaoTexto.h"

#include "foundation/CorPaleta.h"
#include "foundation/MTrataErro.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlRegional.h"
#include "panes/frmFormatTable.h"
#include "platform/richtext/Units.h"
#include "platform/richtextedit/RichTextEdit.h"
#include "platform/richtextedit/TextRuler.h"
#include "platform/spell/SpellCheckRun.h"
#include "platform/spell/SpellChecker.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <algorithm>
#include <cmath>

long TabelaAtual = 0;

namespace {

const char* const ModuloEdicaoTexto = "EdicaoTexto";

// The page of a topic's text: 12000 x 15000 twips, margins of 1440.
bv::richtext::PageSetup paginaPadrao()
{
    bv::richtext::PageSetup s;
    s.width = 12000;
    s.height = 15000;
    s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 1440;
    return s;
}

// A size typed in the combo: a number as the user writes it ("10,5"), or
// with a point; nothing else, and only sizes a font can take.
std::optional<double> tamanhoDigitado(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    double v = LeNumeroUsuario(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || v < 1 || v > 1638)
        return std::nullopt;
    return v;
}

} // namespace

frmEdicaoTexto::frmEdicaoTexto(IComandosEditorTexto* comandos, QWidget* parent)
    : QWidget(parent), m_comandos(comandos), m_texto(new bv::richtext::RichTextEdit(this)),
      m_controle(m_texto), m_regua(new bv::richtext::TextRuler(m_texto, this))
{
    setObjectName(QStringLiteral("frmEdicaoTexto"));
    m_texto->setObjectName(QStringLiteral("tTexto"));
    m_regua->setObjectName(QStringLiteral("rReguaTexto"));

    // The page: the text is laid out at the page's width less its margins,
    // with the left margin before it, so that the ruler above shows where
    // the text stands on the page.
    m_controle.setPageSetup(paginaPadrao());
    const bv::richtext::PageSetup pagina = m_controle.pageSetup();
    m_texto->document()->setDocumentMargin(bv::richtext::twipsToLayout(pagina.marginLeft));
    m_texto->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_texto->setLineWrapColumnOrWidth(int(std::lround(bv::richtext::twipsToLayout(pagina.width))));
    m_texto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The toolbar follows the selection and the current table follows the
    // caret. The editor raises these notifications while it is still
    // rebuilding its document (replacing the whole text, for one), when the
    // document must not be walked; the refresh runs once the pending events
    // have, and one refresh serves every notification of an edit.
    m_atualiza.setSingleShot(true);
    m_atualiza.setInterval(0);
    connect(&m_atualiza, &QTimer::timeout, this, [this] {
        SetaBotoes();
        AtualizaTabelaAtual();
    });
    for (auto sinal : {&QTextEdit::cursorPositionChanged, &QTextEdit::selectionChanged})
        connect(m_texto, sinal, &m_atualiza, qOverload<>(&QTimer::start));
    connect(m_texto, &QTextEdit::currentCharFormatChanged, &m_atualiza, qOverload<>(&QTimer::start));

    m_texto->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_texto, &QWidget::customContextMenuRequested, this, &frmEdicaoTexto::MostraMenuContexto);
    m_texto->installEventFilter(this);

    // Load: the topic status commands follow the user again.
    if (m_comandos)
        m_comandos->DefineFlagManual(true);
    InicializaCorretor();
}

frmEdicaoTexto::~frmEdicaoTexto() = default;

void frmEdicaoTexto::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    const int altura = m_regua->sizeHint().height();
    m_regua->setGeometry(0, 0, width(), altura);
    m_texto->setGeometry(0, altura, width(), std::max(0, height() - altura));
}

bool frmEdicaoTexto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_texto && evento->type() == QEvent::FocusIn)
        tTexto_GotFocus();
    if (objeto == m_texto && evento->type() == QEvent::KeyPress) {
        const QKeyEvent& tecla = *static_cast<QKeyEvent*>(evento);
        if (celulaVizinha(tecla) || paragrafoVazio(tecla))
            return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

bool frmEdicaoTexto::paragrafoVazio(const QKeyEvent& tecla)
{
    // Enter on an empty paragraph starts another one in the same style, as
    // on any other paragraph: the editor by itself would only take the
    // paragraph's style away (its alignment, spacing and indent), so a blank
    // line could not be left between two paragraphs. In a list it still
    // ends the list, as in a word processor.
    const bool enter = (tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter) &&
                       (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || m_texto->isReadOnly())
        return false;
    QTextCursor c = m_texto->textCursor();
    if (c.hasSelection() || c.currentList() || c.block().length() > 1)
        return false;
    QTextBlockFormat formato = c.blockFormat();
    formato.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth); // a rule is drawn once
    c.insertBlock(formato, c.charFormat());
    m_texto->setTextCursor(c);
    m_texto->ensureCursorVisible();
    return true;
}

bool frmEdicaoTexto::celulaVizinha(const QKeyEvent& tecla)
{
    // In a table, Tab goes to the next cell and Shift+Tab to the previous
    // one, row by row, as in a word processor; the editor by itself would
    // type a tab character into the cell.
    const bool adiante = tecla.key() == Qt::Key_Tab && tecla.modifiers() == Qt::NoModifier;
    const bool atras = tecla.key() == Qt::Key_Backtab;
    if (!adiante && !atras)
        return false;
    QTextCursor c = m_texto->textCursor();
    QTextTable* tabela = c.currentTable();
    if (!tabela)
        return false;
    const QTextTableCell atual = tabela->cellAt(c);
    int linha = atual.row();
    int coluna = atual.column() + (adiante ? atual.columnSpan() : -1);
    if (coluna >= tabela->columns()) {
        ++linha;
        coluna = 0;
    } else if (coluna < 0) {
        --linha;
        coluna = tabela->columns() - 1;
    }
    if (linha >= 0 && linha < tabela->rows()) {
        const QTextTableCell destino = tabela->cellAt(linha, coluna);
        QTextCursor ir = destino.firstCursorPosition();
        ir.setPosition(destino.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        m_texto->setTextCursor(ir);
    }
    return true;
}

void frmEdicaoTexto::tTexto_GotFocus()
{
    SetaBotoes();
    if (!m_tagTeste.isEmpty())
        return;
    // The toolbar is refreshed a second time once the events pending now have
    // run: a click that gives the focus moves the caret only after the focus
    // arrives, and the toolbar must show the formatting at the new caret.
    // The focus is not bounced through another control to get there; the Tag
    // marks the refresh as pending and is empty again afterwards.
    m_tagTeste = QStringLiteral("A");
    QTimer::singleShot(0, this, [this] {
        SetaBotoes();
        m_tagTeste.clear();
    });
}

void frmEdicaoTexto::SetaBotoes()
{
    if (!m_comandos)
        return;
    // Errors while the font combo is updated are of no consequence.
    QComboBox* fontes = m_comandos->ComboFontes();
    if (fontes) {
        const QString nome = m_controle.fontName();
        const QSignalBlocker bloqueio(fontes);
        if (nome.isEmpty()) {
            fontes->setCurrentIndex(-1);
        } else {
            // A name that is not in the list leaves the combo as it was.
            for (int i = 0; i < fontes->count(); ++i)
                if (fontes->itemText(i) == nome)
                    fontes->setCurrentIndex(i);
        }
    }
    QComboBox* tamanhos = m_comandos->ComboTamanhos();
    if (!tamanhos) {
        // Without any command bars there is no toolbar to follow; a toolbar
        // without its size combo is a fault worth reporting.
        if (fontes)
            TrataErro(91, QString::fromLatin1(ModuloEdicaoTexto), QStringLiteral("SetaBotoes"));
        return;
    }
    const double pontos = m_controle.fontSize();
    {
        const QSignalBlocker bloqueio(tamanhos);
        const QString texto =
            pontos > 0 ? LocalUsuario().toString(pontos) : QStringLiteral(" ");
        // The list entry follows the text: an editable combo whose text
        // differs from its current entry picks that entry when it loses the
        // focus, which would apply the size to the text unasked.
        tamanhos->setCurrentIndex(tamanhos->findText(texto));
        tamanhos->setEditText(texto);
    }
    const auto marca = [this](int id, bool ligada) {
        if (QAction* a = m_comandos->Acao(id))
            a->setChecked(ligada);
    };
    const int alinhamento = m_controle.alignment();
    marca(Comando::AlinharEsquerda, alinhamento == 0);
    marca(Comando::AlinharCentro, alinhamento == 2);
    marca(Comando::AlinharDireita, alinhamento == 1);
    marca(Comando::Justificar, alinhamento == 3);
    marca(Comando::Negrito, m_controle.bold() == bv::richtext::On);
    marca(Comando::Italico, m_controle.italic() == bv::richtext::On);
    marca(Comando::Sublinhado, m_controle.underline() == bv::richtext::On);
}

void frmEdicaoTexto::SetaAlinhamento(int& valor)
{
    m_texto->setFocus();
    m_controle.setAlignment(valor);
    SetaBotoes();
}

void frmEdicaoTexto::AlinharCentro()
{
    int v = 2;
    SetaAlinhamento(v);
}

void frmEdicaoTexto::AlinharEsquerda()
{
    int v = 0;
    SetaAlinhamento(v);
}

void frmEdicaoTexto::AlinharDireita()
{
    int v = 1;
    SetaAlinhamento(v);
}

void frmEdicaoTexto::AlinharJustificar()
{
    int v = 3;
    SetaAlinhamento(v);
}

void frmEdicaoTexto::recua(int passo)
{
    m_texto->setFocus();
    const int atual = m_controle.leftIndent();
    if (atual == bv::richtext::kMixedIndent) {
        MsgBox(QStringLiteral("Há paragrafos com recuos diferentes..."), Botoes::Ok, Icone::Nenhum);
        return;
    }
    // The indent is a 16-bit number of twips and never goes before the margin.
    m_controle.setLeftIndent(std::clamp(atual + passo, 0, 32767));
    m_regua->update();
}

void frmEdicaoTexto::AumentarRecuo()
{
    recua(500);
}

void frmEdicaoTexto::DiminuirRecuo()
{
    recua(-500);
}

void frmEdicaoTexto::SetaEstiloFonte(const QString& estilo)
{
    m_texto->setFocus();
    using bv::richtext::Tristate;
    Tristate (bv::richtext::RichTextControl::*le)() const = nullptr;
    void (bv::richtext::RichTextControl::*define)(bool) = nullptr;
    if (estilo == QLatin1String("Italico")) {
        le = &bv::richtext::RichTextControl::italic;
        define = &bv::richtext::RichTextControl::setItalic;
    } else if (estilo == QLatin1String("Negrito")) {
        le = &bv::richtext::RichTextControl::bold;
        define = &bv::richtext::RichTextControl::setBold;
    } else if (estilo == QLatin1String("Sublinhado")) {
        le = &bv::richtext::RichTextControl::underline;
        define = &bv::richtext::RichTextControl::setUnderline;
    } else {
        return;
    }
    // Off turns on; on and a mixed selection turn off.
    (m_controle.*define)((m_controle.*le)() == bv::richtext::Off);
    SetaBotoes();
}

void frmEdicaoTexto::FormataFonte()
{
    if (QComboBox* c = m_comandos ? m_comandos->ComboFontes() : nullptr)
        FormataFonte(c->currentText());
}

void frmEdicaoTexto::FormataFonte(const QString& nome)
{
    // The font the selection already has is no change (and no edit).
    if (nome.trimmed().isEmpty() || nome.trimmed() == m_controle.fontName())
        return;
    m_controle.setFontName(nome.trimmed());
}

void frmEdicaoTexto::FormataFonteTamanho()
{
    if (QComboBox* c = m_comandos ? m_comandos->ComboTamanhos() : nullptr)
        FormataFonteTamanho(c->currentText());
}

void frmEdicaoTexto::FormataFonteTamanho(const QString& tamanho)
{
    if (const auto pontos = tamanhoDigitado(tamanho); pontos && *pontos != m_controle.fontSize())
        m_controle.setFontSize(*pontos);
}

void frmEdicaoTexto::FormataFonteCor()
{
    FormataFonteCor(m_comandos ? m_comandos->CorEscolhida() : -1);
}

void frmEdicaoTexto::FormataFonteCor(int indicePaleta)
{
    if (indicePaleta != -1)
        Setacorfonte(indicePaleta);
}

void frmEdicaoTexto::Setacorfonte(int cor)
{
    if (!m_comandos || cor < 0 || cor > 15)
        return;
    m_texto->setFocus();
    const QColor escolhida = m_comandos->CorPaleta(cor);
    if (!escolhida.isValid())
        return;
    if (m_texto->palette().color(QPalette::Base).rgb() == escolhida.rgb()) {
        MsgBox(QStringLiteral("A cor selecionada para o texto é igual à cor de fundo. Selecione outra cor."),
               Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
        return;
    }
    // Through another colour first, so that the colour is applied even where
    // the selection already had it; one undo step for both.
    QTextCursor grupo = m_texto->textCursor();
    grupo.beginEditBlock();
    m_controle.setTextColor(m_comandos->CorPaleta((cor + 1) % 16));
    m_controle.setTextColor(escolhida);
    grupo.endEditBlock();
    m_texto->viewport()->update();
}

long frmEdicaoTexto::CriaTabela(int linhas, int colunas)
{
    // The table goes in at the caret and replaces nothing.
    m_controle.setSelStart(m_controle.selStart());
    const int id = m_controle.insertTable(linhas, colunas);
    const int quantas = m_controle.tableColumns(id);
    if (id >= 0 && quantas > 0) {
        const double largura =
            double(m_controle.pageWidth() - m_controle.pageMarginR() - 1500) / double(quantas);
        for (int c = 1; c <= quantas; ++c)
            m_controle.setTableCellAttribute(id, 0, c, bv::richtext::CellWidth, int(std::lround(largura)));
    }
    m_texto->viewport()->update();
    AtualizaTabelaAtual();
    return id;
}

// ------------------------------------- table and picture commands of TMain

namespace {

// The caret's cell and its place in it: a row or column inserted after the
// cell must not carry the caret away from the cell it was in.
struct CaretNaCelula {
    int tabela, linha, coluna, deslocamento;
    explicit CaretNaCelula(const bv::richtext::RichTextControl& c)
        : tabela(c.tableAtInputPos()), linha(c.tableRowAtInputPos()), coluna(c.tableColAtInputPos()),
          deslocamento(std::max(0, c.selStart() - c.tableCellStart(tabela, linha, coluna)))
    {
    }
    void restaura(bv::richtext::RichTextControl& c) const
    {
        const int inicio = c.tableCellStart(tabela, linha, coluna);
        if (inicio >= 0)
            c.setSelStart(inicio + deslocamento);
    }
};

} // namespace

bool frmEdicaoTexto::NaTabela() const
{
    return m_controle.tableAtInputPos() != 0;
}

bool frmEdicaoTexto::FormatarTabela()
{
    frmFormatTable dialogo(&m_controle, CorPaleta, window());
    return dialogo.exec() == QDialog::Accepted && dialogo.Aplicou();
}

bool frmEdicaoTexto::InserirLinhaTabela()
{
    bv::richtext::RichTextControl* c = &m_controle;
    const CaretNaCelula caret(*c);
    if (!c->insertRowAtInputPos(true))
        return false;
    caret.restaura(*c);
    return true;
}

bool frmEdicaoTexto::InserirColunaTabela()
{
    bv::richtext::RichTextControl* c = &m_controle;
    const int t = c->tableAtInputPos();
    const CaretNaCelula caret(*c);
    if (!c->insertColumnAtInputPos(true))
        return false;
    caret.restaura(*c);
    // Every column of the table gets the same width again: the page width
    // less the right margin and 1500 twips, shared equally.
    const int n = c->tableColumns(t);
    const auto w = static_cast<qint16>(c->pageWidth() - c->pageMarginR() - 1500);
    for (int col = 1; col <= n; ++col)
        c->setTableCellAttribute(t, 0, col, bv::richtext::CellWidth,
                                 static_cast<qint16>(std::nearbyint(double(w) / double(n))));
    return true;
}

bool frmEdicaoTexto::ExcluirLinhaTabela()
{
    return m_controle.removeRowAtInputPos();
}

bool frmEdicaoTexto::ExcluirColunaTabela()
{
    return m_controle.removeColumnAtInputPos();
}

bool frmEdicaoTexto::InserirFigura(const QString& arquivo)
{
    return m_controle.insertPicture(arquivo);
}

void frmEdicaoTexto::AtualizaTabelaAtual()
{
    TabelaAtual = m_controle.tableAtInputPos();
}

void frmEdicaoTexto::MostraMenuContexto(const QPoint& posicao)
{
    AtualizaTabelaAtual();
    QMenu* menu = m_comandos ? m_comandos->MenuContexto() : nullptr;
    if (menu)
        menu->popup(m_texto->viewport()->mapToGlobal(posicao));
}

void frmEdicaoTexto::InicializaCorretor()
{
    // The dictionaries are named now and read at the first check, so that
    // opening a plan does not wait for them.
    m_corretor.reset();
    m_principal = bv::spell::SpellChecker::defaultMainDictionary();
    m_usuario = bv::spell::SpellChecker::defaultUserDictionary();
}

bool frmEdicaoTexto::CorretorOrtografico(IDialogoCorretor& dialogo)
{
    if (!m_corretor) {
        auto corretor = std::make_unique<bv::spell::SpellChecker>();
        if (!corretor->open(m_principal, m_usuario)) {
            TrataErro(53, QString::fromLatin1(ModuloEdicaoTexto), QStringLiteral("InitCorretor"));
            return false;
        }
        m_corretor = std::move(corretor);
    }
    bv::spell::DocumentTarget alvo(m_texto->document());
    bv::spell::SpellCheckRun run(*m_corretor, alvo, 0, int(m_texto->toPlainText().size()));
    run.onMisspelled = [&dialogo](bv::spell::SpellCheckRun& r) { dialogo.Executar(r); };
    run.onEnd = [&dialogo](bv::spell::SpellCheckRun&) {
        if (!dialogo.Cancelado())
            MsgBox(QStringLiteral("O conteúdo do tópico atual foi verificado."), Botoes::Ok,
                   Icone::Informacao, QStringLiteral("Correção Ortográfica"));
    };
    run.run();
    return true;
}
