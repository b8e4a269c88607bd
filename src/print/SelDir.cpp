/*
 * A modal dialog that collects the export choices: RTF texts, XLSX spreadsheets, a file name and a
 * target folder. The constructor fills the widgets from the given OpcoesExportacao. Opcoes reads
 * them back, normalised, on every call. accept checks those values and closes only when they pass,
 * setting F_Resultado to Aceito. reject sets it to Cancelado. After exec the caller reads
 * F_Resultado and Opcoes.
 */
#include "print/SelDir.h"

#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// With CustomizeWindowHint, only the listed hints apply: a title bar and a close button, with no
// minimise or maximise buttons.
SelDir::SelDir(const OpcoesExportacao& inicial, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SelDir"));
    setWindowTitle(QStringLiteral("Exportação do Plano"));
    setModal(true);

    auto* grupo = new QGroupBox(QStringLiteral("Parâmetros de Exportação:"), this);
    SSCRTF = new QCheckBox(QStringLiteral("Exportar textos no formato RTF (MS Word, LibreOffice)."), grupo);
    SSCXLS = new QCheckBox(QStringLiteral("Exportar planilhas no formato XLSX."), grupo);
    tNomArq = new QLineEdit(grupo);
    tDiretorio = new QLineEdit(grupo);
    tDiretorio->setMinimumWidth(320);
    bArq = new QPushButton(QStringLiteral("..."), grupo);
    bArq->setToolTip(QStringLiteral("Selecione um diretório."));
    auto* lg = new QGridLayout(grupo);
    lg->addWidget(SSCRTF, 0, 0, 1, 2);
    lg->addWidget(SSCXLS, 1, 0, 1, 2);
    lg->addItem(new QSpacerItem(0, 8), 2, 0);
    lg->addWidget(new QLabel(QStringLiteral("Nome do arquivo de exportação"), grupo), 3, 0, 1, 2);
    lg->addWidget(tNomArq, 4, 0);
    lg->addWidget(new QLabel(QStringLiteral("Pasta para exportação"), grupo), 5, 0, 1, 2);
    lg->addWidget(tDiretorio, 6, 0);
    lg->addWidget(bArq, 6, 1);

    bOk = new QPushButton(QStringLiteral("&OK"), this);
    bOk->setDefault(true);
    bcancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto* lb = new QVBoxLayout;
    lb->addWidget(bOk);
    lb->addWidget(bcancela);
    lb->addStretch();
    auto* l = new QHBoxLayout(this);
    l->addWidget(grupo, 1);
    l->addLayout(lb);
    // SetFixedSize ties the dialog to its layout's size hint, so the user cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);

    // Each widget gets its member's name, so code that looks widgets up with findChild can reach
    // them by that name.
    const std::pair<QObject*, const char*> nomes[] = {
        {SSCRTF, "SSCRTF"}, {SSCXLS, "SSCXLS"}, {tNomArq, "tNomArq"},  {tDiretorio, "tDiretorio"},
        {bArq, "bArq"},     {bOk, "bOk"},       {bcancela, "bcancela"}};
    for (const auto& [o, n] : nomes)
        o->setObjectName(QString::fromLatin1(n));

    SSCRTF->setChecked(inicial.textos);
    SSCXLS->setChecked(inicial.planilhas);
    tNomArq->setText(inicial.nome);
    // The folder is shown with the platform's separators and Opcoes turns them back into '/'. On
    // Windows, "C:/dados" shows as "C:\dados".
    tDiretorio->setText(QDir::toNativeSeparators(inicial.pasta));

    connect(bOk, &QPushButton::clicked, this, &SelDir::accept);
    connect(bcancela, &QPushButton::clicked, this, &SelDir::reject);
    // The folder picker starts at whatever is typed now, and its result replaces the field's text.
    connect(bArq, &QPushButton::clicked, this, [this] {
        tDiretorio->setText(SelecionaPasta(QStringLiteral("Selecione um diretório."), tDiretorio->text()));
    });
}

OpcoesExportacao SelDir::Opcoes() const
{
    OpcoesExportacao o;
    o.textos = SSCRTF->isChecked();
    o.planilhas = SSCXLS->isChecked();
    o.nome = tNomArq->text().trimmed();
    o.pasta = QDir::fromNativeSeparators(tDiretorio->text().trimmed());
    while (o.pasta.size() > 1 && o.pasta.endsWith(QLatin1Char('/')))
        o.pasta.chop(1);
    return o;
}

void SelDir::accept()
{
    // The checks run in a fixed order: a format, then the name, then the folder. The first failure
    // shows its message, focuses the widget at fault and returns, so the dialog stays open.
    const OpcoesExportacao o = Opcoes();
    if (!o.textos && !o.planilhas) {
        MsgBox(QStringLiteral("Selecione pelo menos uma forma de exportação."), Botoes::Ok, Icone::Atencao,
               QStringLiteral("Bravento"));
        SSCRTF->setFocus();
        return;
    }
    // A name is a name: no folder inside it.
    if (o.nome.isEmpty() || o.nome.contains(QLatin1Char('/')) || o.nome.contains(QLatin1Char('\\')) ||
        o.nome == QLatin1String(".") || o.nome == QLatin1String("..")) {
        // Besides separators, "." and ".." are refused, since they would name a directory rather
        // than a file.
        MsgBox(QStringLiteral("Informe um nome para o arquivo de exportação."), Botoes::Ok, Icone::Atencao,
               QStringLiteral("Bravento"));
        tNomArq->setFocus();
        return;
    }
    // The folder must already exist; a relative path is resolved against the process's current
    // directory.
    if (o.pasta.isEmpty() || !QDir(o.pasta).exists()) {
        MsgBox(QStringLiteral("Caminho inválido ou inexistente. Verifique."), Botoes::Ok, Icone::Atencao,
               QStringLiteral("Atenção"));
        tDiretorio->setFocus();
        return;
    }
    // The result is set before QDialog::accept, so slots on accepted or finished already see
    // Aceito.
    F_Resultado = Aceito;
    QDialog::accept();
}

void SelDir::reject()
{
    // The Escape key and the window's close button also reach this slot through QDialog, so any
    // way of leaving except OK records Cancelado.
    F_Resultado = Cancelado;
    QDialog::reject();
}
