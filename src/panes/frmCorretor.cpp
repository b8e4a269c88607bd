/*
 * Runs the modal spelling dialog for one misspelt word at a time of a spell-check run. Executar
 * stores the run in M_Spell, fills the word and either its suggestions or a no-suggestion entry,
 * then blocks in exec. Each button handler sends its answer to the run (ignore, add, replace,
 * cancel), and responde closes the dialog. Once exec returns, M_Spell is cleared, so the next word
 * needs a new Executar call. Cancelling also moves the run to the end of its text and sets the
 * flag read through Cancelado.
 */
#include "panes/frmCorretor.h"

#include "platform/spell/SpellCheckRun.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmCorretor::frmCorretor(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Corretor Ortográfico"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Misspell = new QLineEdit(this);
    Misspell->setObjectName(QStringLiteral("Misspell"));
    // The word comes from the text; what is added to the user dictionary is
    // the word the checker found, so the box only shows it.
    Misspell->setReadOnly(true);
    ReplaceWith = new QLineEdit(this);
    ReplaceWith->setObjectName(QStringLiteral("ReplaceWith"));
    SuggestList = new QListWidget(this);
    SuggestList->setObjectName(QStringLiteral("SuggestList"));

    lblMisspell = new QLabel(QStringLiteral("Não encontrada :"), this);
    lblReplaceWith = new QLabel(QStringLiteral("Alterar para") + QStringLiteral(":"), this);
    lblSuggestList = new QLabel(QStringLiteral("Sugestões :"), this);
    lblMisspell->setBuddy(Misspell);
    lblReplaceWith->setBuddy(ReplaceWith);
    lblSuggestList->setBuddy(SuggestList);

    // Buttons are not auto-default, so Enter always triggers btnSubstitui, the one default button,
    // whichever button has focus.
    auto botao = [this](const char* nome, const QString& titulo) {
        auto* b = new QPushButton(titulo, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    btnIgnorar = botao("btnIgnorar", QStringLiteral("&Ignorar"));
    btnIgnorarTudo = botao("btnIgnorarTudo", QStringLiteral("I&gnorar Todas"));
    AddTo = botao("AddTo", QStringLiteral("&Adicionar"));
    btnSubstitui = botao("btnSubstitui", QStringLiteral("A&lterar"));
    btnSubstituirTudo = botao("btnSubstituirTudo", QStringLiteral("Al&terar Todas"));
    btnVolta = botao("btnVolta", QStringLiteral("&Cancelar"));
    // Enter in the replacement field replaces the word by what it holds.
    btnSubstitui->setDefault(true);

    auto* campos = new QGridLayout;
    campos->addWidget(lblMisspell, 0, 0);
    campos->addWidget(Misspell, 1, 0);
    campos->addWidget(lblReplaceWith, 2, 0);
    campos->addWidget(ReplaceWith, 3, 0);
    campos->addWidget(lblSuggestList, 4, 0);
    campos->addWidget(SuggestList, 5, 0);
    campos->setRowStretch(5, 1);

    auto* botoes = new QVBoxLayout;
    // The spacing matches the label's height so that the first button lines up with the word box
    // below the label.
    botoes->addSpacing(lblMisspell->sizeHint().height());
    botoes->addWidget(btnIgnorar);
    botoes->addWidget(btnIgnorarTudo);
    botoes->addSpacing(8);
    botoes->addWidget(btnSubstitui);
    botoes->addWidget(btnSubstituirTudo);
    botoes->addSpacing(8);
    botoes->addWidget(AddTo);
    botoes->addStretch(1);
    botoes->addWidget(btnVolta);

    auto* geral = new QHBoxLayout(this);
    geral->addLayout(campos, 1);
    geral->addLayout(botoes);
    resize(420, 300);

    connect(btnIgnorar, &QPushButton::clicked, this, &frmCorretor::btnIgnorar_Click);
    connect(btnIgnorarTudo, &QPushButton::clicked, this, &frmCorretor::btnIgnorarTudo_Click);
    connect(AddTo, &QPushButton::clicked, this, &frmCorretor::AddTo_Click);
    connect(btnSubstitui, &QPushButton::clicked, this, &frmCorretor::btnSubstitui_Click);
    connect(btnSubstituirTudo, &QPushButton::clicked, this, &frmCorretor::btnSubstituirTudo_Click);
    connect(btnVolta, &QPushButton::clicked, this, &frmCorretor::btnVolta_Click);
}

frmCorretor::~frmCorretor()
{
    M_Spell = nullptr;
    RTFObject = nullptr;
}

QString frmCorretor::TextoSemSugestoes()
{
    return QStringLiteral("[Sem sugestões]");
}

void frmCorretor::Executar(bv::spell::SpellCheckRun& run)
{
    // Stored only for this call; the handlers check it so that a click after the run ended does
    // nothing to the run.
    M_Spell = &run;
    m_cancelado = false;
    Misspell->setText(run.misspelledWord());
    if (run.suggestionCount() > 0) {
        CarregaSugestoes();
    } else {
        // No suggestion: the word itself is offered for editing, and the
        // list says so instead of keeping the previous word's suggestions.
        ReplaceWith->setText(run.misspelledWord());
        SuggestList->clear();
        SuggestList->addItem(TextoSemSugestoes());
        // The list is disabled so its placeholder entry cannot be chosen; CarregaSugestoes enables
        // it again for the next word that has suggestions.
        SuggestList->setEnabled(false);
    }
    ReplaceWith->selectAll();
    ReplaceWith->setFocus();
    // Blocks until a handler calls done, through responde or btnVolta_Click.
    exec();
    M_Spell = nullptr;
}

void frmCorretor::CarregaSugestoes()
{
    if (!M_Spell)
        return;
    SuggestList->clear();
    const int n = M_Spell->suggestionCount();
    for (int i = 0; i < n; ++i)
        SuggestList->addItem(M_Spell->suggestion(i));
    SuggestList->setEnabled(true);
    if (SuggestList->count() > 0) {
        SuggestList->setCurrentRow(0);
        // The first suggestion is preselected and copied into the field, so Enter replaces the
        // word by it at once.
        ReplaceWith->setText(SuggestList->item(0)->text());
    }
    btnSubstitui->setEnabled(true);
    btnSubstituirTudo->setEnabled(true);
}

void frmCorretor::responde()
{
    // Only a shown dialog is closed; the run has already been answered by the caller.
    if (isVisible())
        done(QDialog::Accepted);
}

void frmCorretor::btnIgnorar_Click()
{
    if (M_Spell)
        M_Spell->ignoreOnce();
    responde();
}

void frmCorretor::btnIgnorarTudo_Click()
{
    if (M_Spell)
        M_Spell->ignoreAll();
    responde();
}

void frmCorretor::AddTo_Click()
{
    // With no word shown, nothing is added and the dialog stays open.
    if (Misspell->text().isEmpty())
        return;
    if (M_Spell)
        M_Spell->addToUserDictionary();
    responde();
}

void frmCorretor::btnSubstitui_Click()
{
    const QString por = ReplaceWith->text();
    // An empty replacement is refused and the dialog stays open, so a word is never replaced by
    // nothing.
    if (por.isEmpty())
        return;
    if (M_Spell)
        M_Spell->replaceOnce(por);
    responde();
}

void frmCorretor::btnSubstituirTudo_Click()
{
    const QString por = ReplaceWith->text();
    if (por.isEmpty())
        return;
    if (M_Spell)
        M_Spell->replaceAll(por);
    responde();
}

void frmCorretor::btnVolta_Click()
{
    // Moving the run's position to the end of its text leaves no more words for the run to visit.
    if (M_Spell)
        M_Spell->setPosition(int(M_Spell->text().size()));
    m_cancelado = true;
    if (isVisible())
        done(QDialog::Rejected);
}

void frmCorretor::reject()
{
    // Escape and the close box go through the same path as the cancel button, so the run is moved
    // to its end and m_cancelado is set.
    btnVolta_Click();
}
