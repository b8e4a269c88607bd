/*
 * Builds the find or find-and-replace dialog and turns its buttons into signals that carry the
 * typed texts. The owning pane does the searching and reports back through NaoEncontrado or
 * Substituidos, which write into the notice label under the fields. Aberto lets a pane find a
 * visible dialog of the same kind among its direct children and bring it forward instead of
 * opening a second one.
 */
#include "panes/DialogoLocalizar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogoLocalizar::DialogoLocalizar(bool substituir, QWidget* parent)
    : QDialog(parent), m_localizar(new QLineEdit(this)), m_aviso(new QLabel(this))
{
    // The dialog is deleted when it is closed, so a closed dialog does not stay among the pane's
    // children.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(substituir ? QStringLiteral("Substituir") : QStringLiteral("Localizar"));
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Localizar:"), m_localizar);
    if (substituir) {
        // The replace field is created only for the replace kind, so Substituicao can tell the
        // kind from whether this pointer is set.
        m_substituir = new QLineEdit(this);
        campos->addRow(QStringLiteral("&Substituir por:"), m_substituir);
    }
    auto* botoes = new QHBoxLayout;
    auto* proxima = new QPushButton(QStringLiteral("Localizar &próxima"), this);
    proxima->setDefault(true);
    botoes->addWidget(proxima);
    connect(proxima, &QPushButton::clicked, this, [this] {
        // Each button clears the previous notice before it emits, so a "not found" from an earlier
        // search does not stay next to a new result.
        m_aviso->clear();
        emit LocalizarProxima(m_localizar->text());
    });
    if (substituir) {
        auto* uma = new QPushButton(QStringLiteral("&Substituir"), this);
        auto* todas = new QPushButton(QStringLiteral("Substituir &todas"), this);
        botoes->addWidget(uma);
        botoes->addWidget(todas);
        connect(uma, &QPushButton::clicked, this, [this] {
            m_aviso->clear();
            emit SubstituirAtual(m_localizar->text(), m_substituir->text());
        });
        connect(todas, &QPushButton::clicked, this, [this] {
            m_aviso->clear();
            emit SubstituirTodos(m_localizar->text(), m_substituir->text());
        });
    }
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(fechar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    auto* l = new QVBoxLayout(this);
    l->addLayout(campos);
    l->addWidget(m_aviso);
    l->addLayout(botoes);
}

DialogoLocalizar* DialogoLocalizar::Aberto(QWidget* pane, bool substituir)
{
    for (DialogoLocalizar* d : pane->findChildren<DialogoLocalizar*>(Qt::FindDirectChildrenOnly)) {
        // A dialog of the other kind, or one that is not shown, is skipped. The first match is
        // raised and activated, and its search text is focused and selected so it can be retyped
        // at once.
        if (d->Substituicao() != substituir || !d->isVisible())
            continue;
        d->raise();
        d->activateWindow();
        d->m_localizar->setFocus();
        d->m_localizar->selectAll();
        return d;
    }
    return nullptr;
}

void DialogoLocalizar::NaoEncontrado()
{
    m_aviso->setText(QStringLiteral("O texto procurado não foi encontrado."));
}

void DialogoLocalizar::Substituidos(int n)
{
    m_aviso->setText(QStringLiteral("%1 substituição(ões) feita(s).").arg(n));
}
