/*
 * Builds the modal About dialog. It has a header with the name and the version label, a rights
 * notice whose closing year is the current year, a painted badge, two buttons and a credits group
 * box that starts hidden. "Exibir créditos" hides itself and shows the box, and the fixed-size
 * layout grows the dialog to fit. OK accepts the dialog. The version text comes from a static
 * method that the splash screen also draws.
 */
#include "shell/sobre.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Badge drawn in code at a fixed 150 by 34 pixels: a filled rounded rectangle with bold white text
// centred on it.
class Marca : public QWidget {
public:
    Marca() { setFixedSize(150, 34); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x42, 0xBC, 0xDF));
        // Shrinking the rectangle by one pixel on the right and bottom keeps the whole rounded
        // shape inside the widget.
        p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 6, 6);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(13);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Quelmar"));
    }
};
} // namespace

// Static, so the splash screen can show the same version text without building a dialog.
QString sobre::TextoVersao()
{
    return QStringLiteral("Versão 10!");
}

sobre::sobre(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sobre"));
    setModal(true);
    // Closing only hides the dialog and never deletes it, so the caller keeps ownership and can
    // read its widgets after exec returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Auto-fill with a white Window colour paints the whole dialog white instead of the style's
    // default background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto* raiz = new QVBoxLayout(this);
    // The dialog's size always follows the layout's size hint and cannot be dragged, so showing
    // the credits box enlarges it by itself.
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    auto* topo = new QHBoxLayout;
    auto* nome = new QLabel(QStringLiteral("Bravento"));
    QFont fn;
    // The families are tried in order, and the first one installed is used.
    fn.setFamilies({QStringLiteral("Franklin Gothic Medium"), QStringLiteral("DejaVu Sans")});
    fn.setPointSizeF(26.25);
    fn.setBold(true);
    nome->setFont(fn);
    topo->addStretch();
    auto* direita = new QVBoxLayout;
    direita->addWidget(nome, 0, Qt::AlignRight);
    m_release = new QLabel(TextoVersao());
    m_release->setObjectName(QStringLiteral("lblRelease"));
    m_release->setAlignment(Qt::AlignRight);
    direita->addWidget(m_release);
    topo->addLayout(direita);
    raiz->addLayout(topo);

    // The current year replaces %1 when the dialog is built, so the notice's range always ends at
    // the system clock's year.
    auto* aviso = new QLabel(
        QStringLiteral(
            "Copyright © 1998-%1 Quelmar. Todos os direitos reservados.\n\n"
            "Este programa é protegido pelas leis de direitos autorais. A reprodução ou distribuição "
            "não autorizada deste programa, ou de qualquer parte dele, é proibida.")
            .arg(QDate::currentDate().year()));
    aviso->setWordWrap(true);
    // A fixed width gives the wrapped text a set width, so the label's height can be worked out
    // under the fixed-size layout.
    aviso->setFixedWidth(440);
    raiz->addWidget(aviso);

    auto* base = new QHBoxLayout;
    base->addWidget(new Marca);
    base->addStretch();
    m_exibir = new QPushButton(QStringLiteral("Exibir créditos"));
    m_exibir->setObjectName(QStringLiteral("bExibirCreditos"));
    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_ok->setObjectName(QStringLiteral("bOk"));
    // Enter presses OK.
    m_ok->setDefault(true);
    base->addWidget(m_exibir);
    base->addWidget(m_ok);
    raiz->addLayout(base);

    m_creditos = new QGroupBox(QStringLiteral("Créditos"));
    m_creditos->setObjectName(QStringLiteral("GroupBox1"));
    auto* lc = new QVBoxLayout(m_creditos);
    auto* intro = new QLabel(QStringLiteral(
        "O Bravento é fruto do trabalho de muitas pessoas e organizações que, ao longo dos anos, "
        "contribuíram com ideias, conteúdos, testes e sugestões.\n\nA todos, o nosso agradecimento."));
    intro->setWordWrap(true);
    intro->setFixedWidth(420);
    lc->addWidget(intro);
    auto* nomes = new QLabel(QStringLiteral("Equipe de Desenvolvimento do Bravento\n"
                                            "Consultores e especialistas colaboradores\n"
                                            "Professores e usuários que enviaram sugestões"));
    lc->addWidget(nomes);
    // A hidden widget takes no room in the layout, so the dialog opens compact.
    m_creditos->hide();
    raiz->addWidget(m_creditos);

    connect(m_exibir, &QPushButton::clicked, this, &sobre::ExibirCreditos);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

// This is one-way: the button disappears so it cannot be pressed twice, and nothing hides the box
// again.
void sobre::ExibirCreditos()
{
    m_exibir->hide();
    m_creditos->show();
}
