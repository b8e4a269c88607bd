/*
 * Builds the template-choice dialog: for each entry of Opcoes a radio button with a grey summary
 * line, then a read-only description box and OK/Cancel. The constructor reads one descriptor per
 * template acronym into F_ModEsc and then selects the second option. Each selection sets Roteiro
 * to that option's acronym, shows its description as rich text, and enables OK only when F_ModEsc
 * holds an entry under that acronym. F_Resultado starts as Cancelado; only OK turns it into
 * Aceito, and the close box and Esc set Cancelado again.
 */
#include "panes/Wizard.h"

#include "foundation/MTrataErro.h"
#include "panes/BotoesDialogo.h"
#include "platform/richtext/RtfReader.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

struct Opcao {
    const char* titulo;
    const char* linha;
    const char* sigla;
};

// An entry's position is its option index, its object-name suffix and the argument of
// SiglaRoteiro. The third field is the acronym a template is loaded and looked up by.
const Opcao Opcoes[Wizard::NumeroOpcoes] = {
    {"APE - Apresentação Preliminar de Empreendimento",
     "Resultados ultra-rápidos para quem tem pouco tempo, mas sabe a importância do planejamento.",
     "SIMPLIFICADO"},
    {"PN - Plano de Negócio", "Planejamento completo de um empreendimento nascente ou já existente.",
     "UNIVERSAL"},
    {"EVTEC - Estudo de Viabilidade Técnica, Econômica e Comercial",
     "Avaliação de uma inovação, quer seja em produto, serviço, processo ou uso de matéria-prima", "EVTEC"},
    {"PIC - Plano de Inovação e Competitividade", "Construindo o crescimento pela via da inovação.", "PIC"},
};

} // namespace

Wizard::Wizard(bv::db::Database& bdBravento, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Wizard"));
    setWindowTitle(QStringLiteral("Escolha um Roteiro de Projeto"));
    // Fixed frame without a control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(this);
    auto* lg = new QVBoxLayout(grupo);
    for (int i = 0; i < NumeroOpcoes; ++i) {
        auto* opt = new QRadioButton(QString::fromUtf8(Opcoes[i].titulo), grupo);
        // The object names optRoteiro0 to optRoteiro3 let the caller and the tests find each
        // button.
        opt->setObjectName(QStringLiteral("optRoteiro%1").arg(i));
        auto* linha = new QLabel(QString::fromUtf8(Opcoes[i].linha), grupo);
        linha->setWordWrap(true);
        linha->setIndent(24);
        linha->setStyleSheet(QStringLiteral("color: #555555;"));
        lg->addWidget(opt);
        lg->addWidget(linha);
        m_opcoes.at(static_cast<size_t>(i)) = opt;
        // Only a click emits clicked; a call to setChecked does not, so code that selects an
        // option calls SelecionaOpcao.
        connect(opt, &QRadioButton::clicked, this, [this, i] { SelecionaOpcao(i); });
    }
    raiz->addWidget(grupo);
    raiz->addWidget(new QLabel(QStringLiteral("Descrição do Roteiro Selecionado: "), this));
    m_tdesc = new QTextEdit(this);
    m_tdesc->setObjectName(QStringLiteral("tdesc"));
    m_tdesc->setReadOnly(true);
    m_tdesc->setMinimumHeight(160);
    raiz->addWidget(m_tdesc, 1);

    const BotoesOkCancelar botoes = CriaBotoesOkCancelar(this);
    m_bOk = botoes.ok;
    m_bcancela = botoes.cancela;
    raiz->addLayout(botoes.linha);
    resize(560, 520);

    connect(m_bOk, &QPushButton::clicked, this, [this] {
        // OK does nothing when the selected template has no descriptor, even if the button is
        // enabled.
        if (!F_ModEsc.contains(Roteiro))
            return;
        F_Resultado = Aceito;
        accept();
    });
    connect(m_bcancela, &QPushButton::clicked, this, [this] {
        F_Resultado = Cancelado;
        reject();
    });

    // Stays disabled until a selection finds a loaded template.
    m_bOk->setEnabled(false);
    // Must run before SelecionaOpcao(1), because the selection reads F_ModEsc to fill the
    // description and to enable OK.
    carregaModelos(bdBravento);
    // The dialog starts on the second option, whose acronym is UNIVERSAL.
    m_opcoes[1]->setChecked(true);
    SelecionaOpcao(1);
}

Wizard::~Wizard() = default;

QString Wizard::SiglaRoteiro(int P_Index)
{
    // An out-of-range index gives an empty acronym, which matches no loaded template.
    if (P_Index < 0 || P_Index >= NumeroOpcoes)
        return QString();
    return QString::fromLatin1(Opcoes[P_Index].sigla);
}

void Wizard::carregaModelos(bv::db::Database& bd)
{
    // Cleared first, so a reload replaces the entries rather than adding to them.
    F_ModEsc.clear();
    try {
        for (int i = 0; i < NumeroOpcoes; ++i) {
            // A disabled option is skipped, so it gets no descriptor and its OK stays off.
            if (!m_opcoes.at(static_cast<size_t>(i))->isEnabled())
                continue;
            TModeloEscolha m;
            m.load(bd, SiglaRoteiro(i));
            // A template missing from the database gives no descriptor, and
            // its option cannot be accepted.
            if (!m.Nome.isEmpty())
                F_ModEsc.insert(m.Nome, m);
        }
    } catch (const std::exception&) {
        // Any std::exception stops the loop. Descriptors read before it stay in F_ModEsc, the rest
        // are missing, and the error goes to TrataErro.
        TrataErro(0, QStringLiteral("Wizard"), QStringLiteral("ConsCol"));
    }
}

void Wizard::SelecionaOpcao(int n)
{
    // An out-of-range index changes nothing.
    if (n < 0 || n >= NumeroOpcoes)
        return;
    for (int i = 0; i < NumeroOpcoes; ++i) {
        QRadioButton* opt = m_opcoes.at(static_cast<size_t>(i));
        QFont f = opt->font();
        f.setBold(i == n);
        opt->setFont(f);
    }
    // When the call comes from code rather than a click, this checks the button too;
    // auto-exclusivity then unchecks its siblings in the group.
    if (!m_opcoes.at(static_cast<size_t>(n))->isChecked())
        m_opcoes.at(static_cast<size_t>(n))->setChecked(true);
    Roteiro = SiglaRoteiro(n);
    // Cleared first, so an option without a descriptor or without a description shows a blank box,
    // not the previous text.
    m_tdesc->clear();
    const auto it = F_ModEsc.constFind(Roteiro);
    if (it != F_ModEsc.constEnd() && !it->Descricao.isEmpty()) {
        QTextCursor c(m_tdesc->document());
        // Descricao goes to the RTF reader as UTF-8 bytes.
        bv::richtext::insertRtf(c, it->Descricao.toUtf8());
        // Brings the view back to the top after the insert.
        m_tdesc->moveCursor(QTextCursor::Start);
    }
    // OK depends only on the descriptor existing, even when its description is empty.
    m_bOk->setEnabled(it != F_ModEsc.constEnd());
}

std::optional<TModeloEscolha> Wizard::Escolhido() const
{
    // Looks up the current Roteiro, so the answer follows the last selection, not whether OK was
    // pressed.
    const auto it = F_ModEsc.constFind(Roteiro);
    if (it == F_ModEsc.constEnd())
        return std::nullopt;
    return *it;
}

void Wizard::closeEvent(QCloseEvent* e)
{
    // Closing the window counts as cancelling.
    F_Resultado = Cancelado;
    QDialog::closeEvent(e);
}

void Wizard::keyPressEvent(QKeyEvent* e)
{
    // The result is set before QDialog's own Esc handling rejects the dialog.
    if (e->key() == Qt::Key_Escape)
        F_Resultado = Cancelado;
    QDialog::keyPressEvent(e);
}
