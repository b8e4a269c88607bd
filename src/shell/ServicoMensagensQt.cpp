/*
 * Shows the program's prompts: a message box built from a button set, an icon and a default
 * answer, an error report dialog, a beep and a folder chooser. montaCaixa tags each button with
 * the answer it stands for, and respostaDe reads that tag back from the button that closed the
 * box, so caixa only builds, runs and translates. Each modal prompt holds a GuardaTeclado for its
 * whole run, and the message box also holds the arrow pointer.
 */
#include "shell/ServicoMensagensQt.h"

#include "shell/ErroForm.h"
#include "shell/GuardaTeclado.h"
#include "shell/SeletorArquivo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace {
// The dynamic property on each button that holds its Resposta as an int; respostaDe reads it back
// under the same name.
const char* PropriedadeResposta = "bv_resposta";

QWidget* pai()
{
    // The program's active window, or null when none is active, in which case the dialogs open
    // without a parent.
    return QApplication::activeWindow();
}

// The answers for a button set, in the order the buttons are added; a value outside the listed
// sets gets a lone OK.
QList<Resposta> respostasDe(Botoes b)
{
    switch (b) {
    case Botoes::Ok:
        return {Resposta::Ok};
    case Botoes::OkCancelar:
        return {Resposta::Ok, Resposta::Cancelar};
    case Botoes::SimNao:
        return {Resposta::Sim, Resposta::Nao};
    case Botoes::SimNaoCancelar:
        return {Resposta::Sim, Resposta::Nao, Resposta::Cancelar};
    case Botoes::RepetirCancelar:
        return {Resposta::Repetir, Resposta::Cancelar};
    }
    return {Resposta::Ok};
}

QString legenda(Resposta r)
{
    switch (r) {
    case Resposta::Ok:
        return QStringLiteral("&OK");
    case Resposta::Cancelar:
        return QStringLiteral("&Cancelar");
    case Resposta::Sim:
        return QStringLiteral("&Sim");
    case Resposta::Nao:
        return QStringLiteral("&Não");
    case Resposta::Repetir:
        return QStringLiteral("&Repetir");
    }
    return QString();
}

// Repetir takes the accept role like OK, so the box treats both as its affirmative button.
QMessageBox::ButtonRole papel(Resposta r)
{
    switch (r) {
    case Resposta::Ok:
        return QMessageBox::AcceptRole;
    case Resposta::Cancelar:
        return QMessageBox::RejectRole;
    case Resposta::Sim:
        return QMessageBox::YesRole;
    case Resposta::Nao:
        return QMessageBox::NoRole;
    case Resposta::Repetir:
        return QMessageBox::AcceptRole;
    }
    return QMessageBox::AcceptRole;
}

QMessageBox::Icon icone(Icone i)
{
    switch (i) {
    case Icone::Nenhum:
        return QMessageBox::NoIcon;
    case Icone::Informacao:
        return QMessageBox::Information;
    case Icone::Atencao:
        return QMessageBox::Warning;
    case Icone::Critico:
        return QMessageBox::Critical;
    case Icone::Pergunta:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
// Shows the arrow pointer for its lifetime and puts the previous one back.
class SetaDuranteCaixa {
public:
    SetaDuranteCaixa() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~SetaDuranteCaixa() { QApplication::restoreOverrideCursor(); }
    SetaDuranteCaixa(const SetaDuranteCaixa&) = delete;
    SetaDuranteCaixa& operator=(const SetaDuranteCaixa&) = delete;
};
} // namespace

std::unique_ptr<QMessageBox> ServicoMensagensQt::montaCaixa(QWidget* pai, const QString& titulo,
                                                            const QString& texto, Botoes botoes, Icone i,
                                                            Resposta padrao)
{
    auto caixa = std::make_unique<QMessageBox>(pai);
    caixa->setWindowTitle(titulo);
    caixa->setText(texto);
    // Plain text, so a '<' in the message shows as typed instead of being read as markup.
    caixa->setTextFormat(Qt::PlainText);
    caixa->setIcon(icone(i));
    const QList<Resposta> respostas = respostasDe(botoes);
    QPushButton* escape = nullptr;
    // Example for SimNaoCancelar: Sim is skipped, Não takes the escape, then Cancelar replaces it;
    // for SimNao the escape stays on Não; for Ok the single button gets it.
    for (Resposta r : respostas) {
        QPushButton* b = caixa->addButton(legenda(r), papel(r));
        b->setProperty(PropriedadeResposta, static_cast<int>(r));
        if (r == padrao)
            caixa->setDefaultButton(b);
        // Escape answers Cancel, else No, else the only button.
        if (r == Resposta::Cancelar || (r == Resposta::Nao && !escape) || respostas.size() == 1)
            escape = b;
    }
    if (escape)
        caixa->setEscapeButton(escape);
    return caixa;
}

Resposta ServicoMensagensQt::respostaDe(const QMessageBox&, const QAbstractButton* clicado, Resposta padrao)
{
    if (!clicado)
        return padrao;
    const QVariant v = clicado->property(PropriedadeResposta);
    // A button without the tag also yields the default answer.
    return v.isValid() ? static_cast<Resposta>(v.toInt()) : padrao;
}

Resposta ServicoMensagensQt::caixa(const QString& titulo, const QString& texto, Botoes botoes, Icone i,
                                   Resposta padrao)
{
    auto c = montaCaixa(pai(), titulo, texto, botoes, i, padrao);
    // The box is answered with the arrow even in the middle of long work.
    SetaDuranteCaixa seta;
    GuardaTeclado teclado;
    c->exec();
    // The box is still alive here, owned by c, so its clicked button can be read after exec
    // returns.
    return respostaDe(*c, c->clickedButton(), padrao);
}

void ServicoMensagensQt::erro(const RelatorioErro& relatorio)
{
    GuardaTeclado teclado;
    ErroForm f(pai());
    f.carrega(relatorio);
    f.exec();
}

void ServicoMensagensQt::beep()
{
    QApplication::beep();
}

std::optional<QString> ServicoMensagensQt::escolhePasta(const QString& instrucao, const QString& inicial)
{
    GuardaTeclado teclado;
    const QString p = SeletorArquivo::Pasta(pai(), instrucao, inicial);
    // Pasta returns an empty string on cancel, so an empty result is reported as no choice.
    if (p.isEmpty())
        return std::nullopt;
    return p;
}
