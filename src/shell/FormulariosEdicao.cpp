#include "shell/FormulariosEdicao.h"

#include "shell/FrmCorFonte.h"
#include "shell/frmAnotacao.h"
#include "shell/mdlCommandBars.h"
#include "platform/richtext/RichTextControl.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLocale>
#include <QSignalBlocker>
#include <QLabel>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QWidget* envolve(QWidget* conteudo, const QString& nome, QWidget* pai)
{
    auto* w = new QWidget(pai);
    w->setObjectName(nome);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    conteudo->setParent(w);
    l->addWidget(conteudo);
    return w;
}

QTextBrowser* leitor(const QString& nome)
{
    auto* t = new QTextBrowser;
    t->setObjectName(nome);
    t->setOpenExternalLinks(true);
    return t;
}
} // namespace

QWidget* FabricaFormulariosPadrao::Cria(Formulario qual, IAplicacao* aplicacao, QWidget* pai)
{
    switch (qual) {
    case Formulario::Navegador: {
        auto* arvore = new QTreeWidget;
        arvore->setObjectName(QStringLiteral("tNavegador"));
        arvore->setHeaderHidden(true);
        arvore->setColumnCount(1);
        return envolve(arvore, QStringLiteral("frmNavegador"), pai);
    }
    case Formulario::Orientacao:
        return envolve(leitor(QStringLiteral("tTexto")), QStringLiteral("frmExibeTexto"), pai);
    case Formulario::Exemplo:
        return envolve(leitor(QStringLiteral("tTexto")), QStringLiteral("frmExibeTextoExemplo"), pai);
    case Formulario::Consultoria:
        return envolve(leitor(QStringLiteral("tConsultoria")), QStringLiteral("frmConsultoria"), pai);
    case Formulario::MaisInfo:
        return envolve(leitor(QStringLiteral("tMaisInfo")), QStringLiteral("frmMaisInfo"), pai);
    case Formulario::Anotacao:
        return new frmAnotacao(aplicacao, pai);
    case Formulario::Consistencia: {
        auto* arvore = new QTreeWidget;
        arvore->setObjectName(QStringLiteral("tAvisos"));
        arvore->setHeaderHidden(true);
        return envolve(arvore, QStringLiteral("frmConsistencia"), pai);
    }
    case Formulario::EdicaoED: {
        auto* rotulo = new QLabel;
        rotulo->setAlignment(Qt::AlignCenter);
        return envolve(rotulo, QStringLiteral("frmEdicaoED"), pai);
    }
    case Formulario::EdicaoTexto: {
        auto* e = new EditorTextoSimples(pai);
        e->setObjectName(QStringLiteral("frmEdicaoTexto"));
        return e;
    }
    case Formulario::EdicaoPlanilha: {
        auto* grade = new QTableWidget(60, 20);
        grade->setObjectName(QStringLiteral("fPlanilha"));
        return envolve(grade, QStringLiteral("frmEdicaoPlanilha"), pai);
    }
    }
    return nullptr;
}

EditorTextoSimples::EditorTextoSimples(QWidget* parent) : QWidget(parent), m_texto(new QTextEdit(this))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_texto);
    m_texto->setObjectName(QStringLiteral("tTexto"));
    connect(m_texto, &QTextEdit::cursorPositionChanged, this, &EditorTextoSimples::SetaBotoes);
    connect(m_texto, &QTextEdit::currentCharFormatChanged, this, &EditorTextoSimples::SetaBotoes);
    connect(m_texto, &QTextEdit::selectionChanged, this, &EditorTextoSimples::SetaBotoes);
}

void EditorTextoSimples::SetaBotoes()
{
    TBarraComandos* barra = BarraComandos();
    if (!barra)
        return;
    const bv::richtext::RichTextControl controle(m_texto);
    if (QComboBox* fontes = barra->ComboFontes()) {
        const QString nome = controle.fontName();
        // A name that is not in the list leaves the combo as it was; mixed
        // fonts select nothing.
        const int i = nome.isEmpty() ? -1 : fontes->findText(nome);
        if (nome.isEmpty() || i >= 0) {
            const QSignalBlocker bloqueio(fontes);
            fontes->setCurrentIndex(i);
        }
    }
    if (QComboBox* tamanhos = barra->ComboTamanhos()) {
        const double pontos = controle.fontSize();
        const QSignalBlocker bloqueio(tamanhos);
        tamanhos->setEditText(pontos > 0 ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(pontos)
                                         : QStringLiteral(" "));
    }
    const auto marca = [](int id, bool ligada) {
        if (QAction* a = AcaoComando(id))
            a->setChecked(ligada);
    };
    const int alinhamento = controle.alignment();
    marca(10003, alinhamento == 0);
    marca(10004, alinhamento == 2);
    marca(10005, alinhamento == 1);
    marca(10006, alinhamento == 3);
    marca(10000, controle.bold() == bv::richtext::On);
    marca(10001, controle.italic() == bv::richtext::On);
    marca(10002, controle.underline() == bv::richtext::On);
}

void EditorTextoSimples::SetaEstiloFonte(const QString& estilo)
{
    QTextCursor c = m_texto->textCursor();
    const QTextCharFormat atual = c.charFormat();
    QTextCharFormat f;
    if (estilo == QLatin1String("Negrito"))
        f.setFontWeight(atual.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    else if (estilo == QLatin1String("Italico"))
        f.setFontItalic(!atual.fontItalic());
    else if (estilo == QLatin1String("Sublinhado"))
        f.setFontUnderline(!atual.fontUnderline());
    else
        return;
    m_texto->mergeCurrentCharFormat(f);
}

void EditorTextoSimples::alinha(Qt::Alignment a)
{
    m_texto->setAlignment(a);
}
void EditorTextoSimples::AlinharEsquerda()
{
    alinha(Qt::AlignLeft | Qt::AlignAbsolute);
}
void EditorTextoSimples::AlinharCentro()
{
    alinha(Qt::AlignHCenter);
}
void EditorTextoSimples::AlinharDireita()
{
    alinha(Qt::AlignRight | Qt::AlignAbsolute);
}
void EditorTextoSimples::AlinharJustificar()
{
    alinha(Qt::AlignJustify);
}

void EditorTextoSimples::recua(int passo)
{
    QTextCursor c = m_texto->textCursor();
    QTextBlockFormat f = c.blockFormat();
    f.setIndent(std::max(0, f.indent() + passo));
    c.setBlockFormat(f);
}
void EditorTextoSimples::DiminuirRecuo()
{
    recua(-1);
}
void EditorTextoSimples::AumentarRecuo()
{
    recua(1);
}

void EditorTextoSimples::FormataFonte(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({nome.trimmed()});
    m_texto->mergeCurrentCharFormat(f);
}

void EditorTextoSimples::FormataFonteTamanho(const QString& tamanho)
{
    bool ok = false;
    const double pt = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(tamanho.trimmed(), &ok);
    if (!ok || pt < 1 || pt > 1638)
        return;
    QTextCharFormat f;
    f.setFontPointSize(pt);
    m_texto->mergeCurrentCharFormat(f);
}

void EditorTextoSimples::FormataFonteCor(int indicePaleta)
{
    const QColor cor = CorPaleta(indicePaleta);
    if (!cor.isValid())
        return;
    QTextCharFormat f;
    f.setForeground(cor);
    m_texto->mergeCurrentCharFormat(f);
}

long EditorTextoSimples::CriaTabela(int linhas, int colunas)
{
    if (linhas < 1 || colunas < 1)
        return 0;
    QTextTableFormat f;
    f.setCellPadding(3);
    f.setBorder(1);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor cursor = m_texto->textCursor();
    QTextTable* tabela = cursor.insertTable(linhas, colunas, f);
    // Typing goes on in the first cell.
    m_texto->setTextCursor(tabela->cellAt(0, 0).firstCursorPosition());
    return m_proximaTabela++;
}
