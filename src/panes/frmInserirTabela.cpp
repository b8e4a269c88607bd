/*
 * Runs the "Inserir tabela" dialog, which asks for a row count and a column count. Pergunta shows
 * the single instance modally. bOk_Click validates both fields, each as a number from 1 to 50, and
 * stores them rounded half to even along with M_SelOK. reject clears M_SelOK for every other way
 * of closing, so Pergunta returns a pair only after a successful OK.
 */
#include "panes/frmInserirTabela.h"

#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlRegional.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString Titulo = QStringLiteral("Inserir tabela");

} // namespace

std::optional<double> NumeroTabela(const QString& texto)
{
    const QString t = texto.trimmed();
    // Blank or whitespace-only text is "not a number", so confere reports the field as incorrect.
    if (t.isEmpty())
        return std::nullopt;
    // Read the Brazilian way whatever the desktop's language: "1,5" is one
    // and a half.
    bool ok = false;
    const double v = LeNumeroUsuario(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

int ArredondaPar(double valor)
{
    // For 2.5 the remainder is exactly 0.5 and 2 is even, so the result is 2; 3.5 gives 4, and 2.7
    // gives 3.
    const double baixo = std::floor(valor);
    const double resto = valor - baixo;
    if (resto > 0.5)
        return int(baixo) + 1;
    if (resto < 0.5)
        return int(baixo);
    return std::fmod(baixo, 2.0) == 0.0 ? int(baixo) : int(baixo) + 1;
}

frmInserirTabela::frmInserirTabela(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInserirTabela"));
    setWindowTitle(Titulo);
    setModal(true);

    auto* grupo = new QGroupBox(QStringLiteral("Tamanho da Tabela"), this);
    auto* campos = new QFormLayout(grupo);
    m_linhas = new QLineEdit(grupo);
    m_linhas->setObjectName(QStringLiteral("txtNumero0"));
    m_colunas = new QLineEdit(grupo);
    m_colunas->setObjectName(QStringLiteral("txtNumero1"));
    campos->addRow(QStringLiteral("Número de linhas: "), m_linhas);
    campos->addRow(QStringLiteral("Número de colunas :"), m_colunas);

    auto* botoes = new QDialogButtonBox(this);
    // OK uses ActionRole, not AcceptRole, so the button box never closes the dialog by itself;
    // only bOk_Click calls accept.
    m_ok = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::ActionRole);
    m_ok->setObjectName(QStringLiteral("bOk"));
    m_ok->setDefault(true);
    m_cancela = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::ActionRole);
    m_cancela->setObjectName(QStringLiteral("bcancela"));
    // The checks decide whether OK closes the dialog.
    connect(m_ok, &QPushButton::clicked, this, &frmInserirTabela::bOk_Click);
    connect(m_cancela, &QPushButton::clicked, this, &frmInserirTabela::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(botoes);
}

bool frmInserirTabela::confere(QLineEdit* campo, const QString& nomeCampo)
{
    const auto valor = NumeroTabela(campo->text());
    QString mensagem;
    // The range is checked on the typed value before rounding, so 0.7 fails and 50.4 passes.
    if (!valor)
        mensagem =
            FormataMensagem(QStringLiteral("O %1% está incorreto. Verifique por favor.\" "), nomeCampo);
    else if (*valor < 1 || *valor > 50)
        mensagem = FormataMensagem(QStringLiteral("O %1% deve estar entre ZERO e 50. Verifique por favor."),
                                   nomeCampo);
    if (mensagem.isEmpty())
        return true;
    MsgBox(mensagem, Botoes::Ok, Icone::Atencao, Titulo);
    // Focus goes back to the field that failed. The rows field is checked first, so only one
    // message appears at a time.
    campo->setFocus();
    return false;
}

void frmInserirTabela::bOk_Click()
{
    if (!confere(m_linhas, QStringLiteral("Número de Linhas")) ||
        !confere(m_colunas, QStringLiteral("Número de Colunas")))
        return;
    // Both texts already parsed in confere, so dereferencing the optional here cannot find it
    // empty.
    M_Linhas = ArredondaPar(*NumeroTabela(m_linhas->text()));
    M_Colunas = ArredondaPar(*NumeroTabela(m_colunas->text()));
    M_SelOK = true;
    QDialog::accept();
}

void frmInserirTabela::reject()
{
    // Closing the dialog in any way other than OK is a cancel: a result left
    // from an earlier display must not insert a table again.
    M_SelOK = false;
    QDialog::reject();
}

frmInserirTabela* frmInserirTabela::Instancia(QWidget* pai)
{
    // The QPointer clears itself if the dialog is destroyed, so the next call builds a new one.
    // `pai` is only used when the dialog is created.
    static QPointer<frmInserirTabela> instancia;
    if (!instancia)
        instancia = new frmInserirTabela(pai);
    return instancia;
}

std::optional<std::pair<int, int>> frmInserirTabela::Pergunta(QWidget* pai)
{
    frmInserirTabela* d = Instancia(pai);
    // exec returns once bOk_Click has accepted or reject has run, and both of those set M_SelOK.
    d->exec();
    if (!d->M_SelOK)
        return std::nullopt;
    return std::make_pair(d->M_Linhas, d->M_Colunas);
}
