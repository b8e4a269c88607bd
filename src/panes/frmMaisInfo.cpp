/*
 * Shows the detailed guidance for a help context, read from a ".info" file under the binary
 * folder's "inf" directory, below a title strip with a button to go back to editing. LoadFromFile
 * fills the read-only editor with the file's text followed by an invitation in grey italics, or
 * with a dark-red notice when the file is missing or no name is given. The event filter uses
 * m_aoInicio to scroll the text back to the top once the editor is really shown and sized. It also
 * shows the current context name on Ctrl+Alt+click on the title strip.
 */
#include "panes/frmMaisInfo.h"

#include "foundation/EnderecosWeb.h"
#include "foundation/MTrataErro.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "panes/OperacoesTexto.h"
#include "platform/richtextedit/RichTextEdit.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The classic 16-colour palette: index 4 dark red, index 8 grey.
const QColor VermelhoEscuro(0x80, 0x00, 0x00);
const QColor Cinza(0x80, 0x80, 0x80);

// Both the title and the back button use this font; only the title is bold.
QFont tahoma(bool negrito = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(negrito);
    return f;
}
} // namespace

frmMaisInfo::frmMaisInfo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMaisInfo"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(1, 1, 1, 1);
    raiz->setSpacing(0);

    picTitulo = new QWidget(this);
    picTitulo->setObjectName(QStringLiteral("picTitulo"));
    picTitulo->setAutoFillBackground(true);
    {
        QPalette p = picTitulo->palette();
        p.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x79));
        p.setColor(QPalette::WindowText, Qt::white);
        picTitulo->setPalette(p);
    }
    auto* faixa = new QHBoxLayout(picTitulo);
    faixa->setContentsMargins(8, 3, 17, 3);
    lbltitulo = new QLabel(QStringLiteral("MODO APRENDIZAGEM - Orientações Detalhadas"), picTitulo);
    lbltitulo->setObjectName(QStringLiteral("lbltitulo"));
    lbltitulo->setFont(tahoma(true));
    faixa->addWidget(lbltitulo, 1);
    bVoltarEdicao = new QPushButton(QStringLiteral("Retornar ao modo de edição"), picTitulo);
    bVoltarEdicao->setObjectName(QStringLiteral("bVoltarEdicao"));
    bVoltarEdicao->setFont(tahoma());
    faixa->addWidget(bVoltarEdicao);
    raiz->addWidget(picTitulo);

    tTexto = new bv::richtext::RichTextEdit(this);
    tTexto->setObjectName(QStringLiteral("tTexto"));
    tTexto->setReadOnly(true);
    tTexto->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    tTexto->document()->setDefaultFont(arial);
    raiz->addWidget(tTexto, 1);

    // The filter watches the editor and its viewport for the scroll reset, and the strip and its
    // label for the hidden click.
    picTitulo->installEventFilter(this);
    lbltitulo->installEventFilter(this);
    tTexto->installEventFilter(this);
    tTexto->viewport()->installEventFilter(this);
    connect(bVoltarEdicao, &QPushButton::clicked, this, &frmMaisInfo::VoltarEdicao);
}

QString frmMaisInfo::CaminhoArquivo(const QString& contexto)
{
    // For the context "abc", this gives PastaBin() followed by "/inf/abc.info".
    return PastaBin() + QStringLiteral("/inf/") + contexto + QStringLiteral(".info");
}

void frmMaisInfo::LoadFromFile(const QString& P_NomeArquivo)
{
    try {
        // The editor stays hidden while its content is rebuilt; it is shown again at the end, even
        // after an exception.
        tTexto->hide();
        tTexto->clear();
        const QString caminho = CaminhoArquivo(P_NomeArquivo);
        QFile arquivo(caminho);
        // An empty name skips opening the file, so it always takes the missing-file branch.
        if (!P_NomeArquivo.isEmpty() && arquivo.open(QIODevice::ReadOnly)) {
            OperacoesTexto::Carrega(*tTexto, arquivo.readAll());
            QTextCursor c(tTexto->document());
            c.movePosition(QTextCursor::End);
            QTextCharFormat f;
            f.setFontItalic(true);
            f.setFontWeight(QFont::Normal);
            f.setForeground(Cinza);
            // The invitation keeps the alignment in force at the end of the
            // text, not the indents of a last list item.
            QTextBlockFormat b;
            b.setAlignment(c.blockFormat().alignment());
            // Three empty paragraphs separate the invitation from the loaded text.
            for (int i = 0; i < 3; ++i)
                c.insertBlock(b, f);
            c.insertText(QStringLiteral("Você é um consultor, professor ou especialista nesse assunto e deseja "
                                        "contribuir com esse espaço ou com a área 'Opinião dos Especialistas'?"));
            c.insertBlock(b, f);
            c.insertText(QStringLiteral("Envie suas sugestões para ") + EmailContato());
        } else {
            QTextCursor c(tTexto->document());
            QTextBlockFormat b;
            b.setAlignment(Qt::AlignHCenter);
            c.setBlockFormat(b);
            QTextCharFormat f;
            f.setFontItalic(true);
            f.setFontWeight(QFont::Normal);
            f.setForeground(VermelhoEscuro);
            c.setCharFormat(f);
            c.insertText(QStringLiteral("Não foi possível exibir instruções sobre este tópico."));
            c.insertBlock(b, f);
            c.insertBlock(b, f);
            // The missing path is shown with the platform's own separators.
            c.insertText(QStringLiteral("O arquivo ") + QDir::toNativeSeparators(caminho) +
                         QStringLiteral(" não foi encontrado."));
        }
        // The context is kept for the Ctrl+Alt+click message, whether or not its file was found.
        m_contexto = P_NomeArquivo;
        tTexto->moveCursor(QTextCursor::Start);
        m_aoInicio = true;
        // The scroll is reset now; m_aoInicio stays set until the viewport has a real height, so
        // the event filter can repeat the reset.
        voltaAoInicio();
    } catch (const std::exception&) {
        TrataErro(0, QStringLiteral("frmMaisInfo"), QStringLiteral("LoadFromFile"), 0);
    }
    tTexto->show();
}

void frmMaisInfo::voltaAoInicio()
{
    tTexto->verticalScrollBar()->setValue(0);
    tTexto->horizontalScrollBar()->setValue(0);
    // The reset only counts once the editor is visible with a non-empty viewport. Until then the
    // flag stays set so later Show and Resize events retry it.
    if (tTexto->isVisible() && tTexto->viewport()->height() > 0)
        m_aoInicio = false;
}

bool frmMaisInfo::eventFilter(QObject* alvo, QEvent* e)
{
    // A text loaded while the pane was hidden is first shown at a size the
    // layout has not settled yet, and the editor scrolls its cursor into
    // that sliver: once shown and sized, the text goes back to its top.
    if (m_aoInicio && ((alvo == tTexto && e->type() == QEvent::Show) ||
                       (alvo == tTexto->viewport() && e->type() == QEvent::Resize)))
        QTimer::singleShot(0, this, [this] {
            if (m_aoInicio)
                voltaAoInicio();
        });
    // Ctrl+Alt+click on the title strip names the help context on display.
    if ((alvo == picTitulo || alvo == lbltitulo) && e->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // Both Ctrl and Alt must be held; other modifiers, such as Shift, do not prevent the
        // message.
        if ((m->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == (Qt::ControlModifier | Qt::AltModifier)) {
            MsgBox(m_contexto, Botoes::Ok, Icone::Nenhum, QStringLiteral("Bravento"));
            // Returning true consumes the press, so the strip does not handle it any further.
            return true;
        }
    }
    return QWidget::eventFilter(alvo, e);
}
