/*
 * A print options dialog with three groups: how many months or years the spreadsheets show, how
 * they are scaled, and which page range to print (with cover, contents and page numbers). The
 * constructor loads the plan's stored numbering and scaling. ativa then enables the period choices
 * and picks their default from the template's name and the planning period. accept runs valida,
 * writes numbering and scaling back to the plan through GravaOpcoesImpressao, and sets F_selecao.
 * Opcoes hands the period and the range to the caller. OpcoesPlanilha and OpcoesIntervalo hide
 * groups, and valida skips any hidden group.
 */
#include "print/frmOpcImpressao.h"

#include "foundation/MCRITICA.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlRegional.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "print/ComandosImpressao.h"
#include "print/ImpressaoPlano.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The one message for every kind of bad range, whichever field is at fault.
const QString MensagemIntervalo = QStringLiteral("Intervalo indicado está incorreto, por favor confira.");

// A page number as typed: empty is 0, anything but a whole number is nothing.
std::optional<int> pagina(const QLineEdit* campo)
{
    const QString t = campo->text().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // toInt accepts a sign, so "-3" gives -3 and the range check later refuses it. "3a" or "1,5"
    // give nothing.
    const int n = t.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

// Each option is compared with the plan's value and written only when it differs. The return value
// tells whether anything changed.
bool GravaOpcoesImpressao(TPlano& plano, bool numeroPagina, bool ajustarPagina, int zoomMinimo)
{
    bool mudou = false;
    if (plano.NumeroPagina() != numeroPagina) {
        plano.setNumeroPagina(numeroPagina);
        mudou = true;
    }
    if (plano.ImprimirFitToPage() != ajustarPagina) {
        plano.setImprimirFitToPage(ajustarPagina);
        mudou = true;
    }
    if (plano.ZoomMinimo() != zoomMinimo) {
        plano.setZoomMinimo(zoomMinimo);
        mudou = true;
    }
    // A changed option is a change of the plan like any other: without the
    // mark, "Salvar" and closing would leave it out of the file.
    if (mudou)
        plano.Marca(TPlano::StatusModificado);
    return mudou;
}

// The plan is held by reference and must outlive the dialog; accept writes into it.
frmOpcImpressao::frmOpcImpressao(TPlano& plano, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_plano(plano)
{
    setObjectName(QStringLiteral("frmOpcImpressao"));
    setWindowTitle(QStringLiteral("Opções de Impressão"));
    setModal(true);

    fraPeriodo = new QGroupBox(QStringLiteral("Apresentar valores das planilhas:"), this);
    oMeses = new QRadioButton(QStringLiteral("Apenas os 12 primeiros meses."), fraPeriodo);
    oMesAno =
        new QRadioButton(QStringLiteral("12 meses + 4 anos (verifique ajustes de tamanho)"), fraPeriodo);
    oAnos = new QRadioButton(QStringLiteral("Cinco anos consecutivos (apenas totais)."), fraPeriodo);
    // This is only a starting choice; ativa checks the default period later.
    oAnos->setChecked(true);
    auto* lp = new QVBoxLayout(fraPeriodo);
    for (QRadioButton* r : {oMeses, oMesAno, oAnos})
        lp->addWidget(r);

    fraTamanho = new QGroupBox(QStringLiteral("Ajuste de tamanho das planilhas: "), this);
    oTamOri = new QRadioButton(QStringLiteral("Imprimir planilhas no tamanho original."), fraTamanho);
    oPlnFitToPage =
        new QRadioButton(QStringLiteral("Ajustar planilhas ao tamanho de uma página. "), fraTamanho);
    oZoomMin =
        new QRadioButton(QStringLiteral("Ajustar a uma página, respeitando zoom mínimo de:"), fraTamanho);
    // A plain text field; its number is checked in valida and read in accept.
    tZoomMin = new QLineEdit(fraTamanho);
    tZoomMin->setMaximumWidth(48);
    tZoomMin->setAlignment(Qt::AlignRight);
    auto* lt = new QGridLayout(fraTamanho);
    lt->addWidget(oTamOri, 0, 0, 1, 3);
    lt->addWidget(oPlnFitToPage, 1, 0, 1, 3);
    lt->addWidget(oZoomMin, 2, 0);
    lt->addWidget(tZoomMin, 2, 1);
    lt->addWidget(new QLabel(QStringLiteral("%."), fraTamanho), 2, 2);
    lt->setColumnStretch(3, 1);

    fraIntervalo = new QGroupBox(QStringLiteral("Intervalo de páginas"), this);
    otodas = new QRadioButton(QStringLiteral("Imprimir todas as páginas"), fraIntervalo);
    ointer = new QRadioButton(QStringLiteral("Apenas páginas do intervalo:"), fraIntervalo);
    otodas->setChecked(true);
    tPagIni = new QLineEdit(fraIntervalo);
    TPagFim = new QLineEdit(fraIntervalo);
    for (QLineEdit* e : {tPagIni, TPagFim}) {
        e->setMaximumWidth(64);
        e->setAlignment(Qt::AlignRight);
    }
    ccapa = new QCheckBox(QStringLiteral("Imprimir Capa"), fraIntervalo);
    cindice = new QCheckBox(QStringLiteral("Imprimir Índice"), fraIntervalo);
    cPlnNumPag =
        new QCheckBox(QStringLiteral("Incluir numeração de páginas no rodapé ao imprimir"), fraIntervalo);
    auto* li = new QGridLayout(fraIntervalo);
    li->addWidget(otodas, 0, 0, 1, 5);
    li->addWidget(ointer, 1, 0, 1, 5);
    li->addWidget(new QLabel(QStringLiteral("de:"), fraIntervalo), 2, 1);
    li->addWidget(tPagIni, 2, 2);
    li->addWidget(new QLabel(QStringLiteral("até:"), fraIntervalo), 2, 3, Qt::AlignRight);
    li->addWidget(TPagFim, 2, 4);
    li->addWidget(ccapa, 3, 1, 1, 2);
    li->addWidget(cindice, 3, 3, 1, 2);
    li->addWidget(cPlnNumPag, 4, 0, 1, 6);
    li->setColumnMinimumWidth(0, 16);
    li->setColumnStretch(5, 1);

    bOk = new QPushButton(QStringLiteral("&OK"), this);
    bOk->setDefault(true);
    bcancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    bconf = new QPushButton(QStringLiteral("C&onfigurar..."), this);
    auto* lb = new QVBoxLayout;
    lb->addWidget(bOk);
    lb->addWidget(bcancela);
    lb->addSpacing(12);
    lb->addWidget(bconf);
    lb->addStretch();

    auto* frames = new QVBoxLayout;
    frames->addWidget(fraPeriodo);
    frames->addWidget(fraTamanho);
    frames->addWidget(fraIntervalo);
    frames->addStretch();
    auto* l = new QHBoxLayout(this);
    l->addLayout(frames, 1);
    l->addLayout(lb);
    l->setSizeConstraint(QLayout::SetFixedSize);

    // Object names: how the tests and the end-to-end scripts find them.
    const std::pair<QObject*, const char*> nomes[] = {{oMeses, "oMeses"},
                                                      {oMesAno, "oMesAno"},
                                                      {oAnos, "oAnos"},
                                                      {oTamOri, "oTamOri"},
                                                      {oPlnFitToPage, "oPlnFitToPage"},
                                                      {oZoomMin, "oZoomMin"},
                                                      {tZoomMin, "tZoomMin"},
                                                      {otodas, "otodas"},
                                                      {ointer, "ointer"},
                                                      {tPagIni, "tPagIni"},
                                                      {TPagFim, "TPagFim"},
                                                      {ccapa, "ccapa"},
                                                      {cindice, "cindice"},
                                                      {cPlnNumPag, "cPlnNumPag"},
                                                      {fraPeriodo, "fraPeriodo"},
                                                      {fraTamanho, "fraTamanho"},
                                                      {fraIntervalo, "fraIntervalo"},
                                                      {bOk, "bOk"},
                                                      {bcancela, "bcancela"},
                                                      {bconf, "bconf"}};
    for (const auto& [o, n] : nomes)
        o->setObjectName(QString::fromLatin1(n));

    connect(bOk, &QPushButton::clicked, this, &frmOpcImpressao::accept);
    connect(bcancela, &QPushButton::clicked, this, &frmOpcImpressao::reject);
    // Configurar is a callable member. While it is empty, the button does nothing.
    connect(bconf, &QPushButton::clicked, this, [this] {
        if (Configurar)
            Configurar();
    });
    // otodas and ointer share a parent, so they are exclusive. toggled fires on both checking and
    // unchecking, so the range fields follow either choice.
    connect(otodas, &QRadioButton::toggled, this, &frmOpcImpressao::intervaloHabilitado);
    // The zoom field is enabled only while its own option is chosen.
    connect(oZoomMin, &QRadioButton::toggled, tZoomMin, &QLineEdit::setEnabled);

    // Loading: the plan's own choices, the page numbers too, as the
    // properties show them, for every print: OK with nothing touched
    // changes nothing.
    F_selecao = Cancelado;
    cPlnNumPag->setChecked(m_plano.NumeroPagina());
    // Fit-to-page takes priority: a plan with it set shows that option even when a minimum zoom is
    // stored, and leaves the zoom field empty.
    if (m_plano.ImprimirFitToPage()) {
        oPlnFitToPage->setChecked(true);
    } else if (m_plano.ZoomMinimo() > 0) {
        oZoomMin->setChecked(true);
        tZoomMin->setText(QString::number(m_plano.ZoomMinimo()));
    } else {
        oTamOri->setChecked(true);
    }
    // oZoomMin starts unchecked, so checking another option fires no toggled signal that would
    // reach the field; its state is set here instead.
    tZoomMin->setEnabled(oZoomMin->isChecked());
    // otodas was checked before the connection existed, so no toggled call has disabled the range
    // fields yet.
    intervaloHabilitado();
    ativa();
}

void frmOpcImpressao::ativa()
{
    // Without a template, the name is empty and the plan is treated as using the monthly workbook.
    TModelo* modelo = m_plano.Modelo();
    const QString nome = modelo ? modelo->Nome().trimmed().toUpper() : QString();
    const int p = m_plano.PeriodoPlanejamento();
    // The name is compared after trimming and upper-casing, so " simplificado" matches too.
    if (nome == QLatin1String("SIMPLIFICADO")) {
        // A yearly workbook: totals only.
        oMeses->setEnabled(false);
        oMesAno->setEnabled(false);
        oAnos->setEnabled(true);
    } else {
        // The monthly workbook (every other template).
        oMeses->setEnabled(true);
        oAnos->setEnabled(true);
        // Months plus years needs at least one year past the first.
        oMesAno->setEnabled(p > 0);
    }
    // Impressao::PeriodoPadrao decides the default from the same name and period, replacing the
    // oAnos choice made in the constructor.
    switch (Impressao::PeriodoPadrao(nome, p)) {
    case OpcoesImpressao::Periodo::Meses:
        oMeses->setChecked(true);
        break;
    case OpcoesImpressao::Periodo::MesesAnos:
        oMesAno->setChecked(true);
        break;
    case OpcoesImpressao::Periodo::Anos:
        oAnos->setChecked(true);
        break;
    }
    // With no years planned, only the first year's total is offered. Otherwise the labels show p
    // extra years, and p + 1 consecutive years; with p = 3 that is 3 and 4.
    if (p <= 0) {
        oAnos->setText(QStringLiteral("1º ano (apenas total)."));
    } else {
        oMesAno->setText(FormataMensagem(QStringLiteral("12 primeiros meses e mais %1% ano(s)."), p));
        oAnos->setText(FormataMensagem(QStringLiteral("%1% anos consecutivos (apenas totais)."), p + 1));
    }
}

void frmOpcImpressao::intervaloHabilitado()
{
    const bool habilitado = ointer->isChecked();
    // The cover and contents boxes belong to a range, so they are enabled and disabled with the
    // page fields.
    for (QWidget* w : std::initializer_list<QWidget*>{tPagIni, TPagFim, ccapa, cindice})
        w->setEnabled(habilitado);
}

void frmOpcImpressao::OpcoesPlanilha(bool mostrar)
{
    fraPeriodo->setVisible(mostrar);
    fraTamanho->setVisible(mostrar);
    // adjustSize lets the fixed-size dialog shrink or grow to fit the groups that remain visible.
    adjustSize();
}

void frmOpcImpressao::OpcoesIntervalo(bool mostrar)
{
    fraIntervalo->setVisible(mostrar);
    adjustSize();
}

OpcoesImpressao frmOpcImpressao::Opcoes() const
{
    OpcoesImpressao o;
    // If no period option is checked, Anos is returned.
    o.periodo = oMeses->isChecked()    ? OpcoesImpressao::Periodo::Meses
                : oMesAno->isChecked() ? OpcoesImpressao::Periodo::MesesAnos
                                       : OpcoesImpressao::Periodo::Anos;
    o.todasPaginas = !ointer->isChecked();
    // The range fields are read only when a range is chosen; text that does not parse becomes 0.
    // Without a range, cover and contents stay at their defaults.
    if (!o.todasPaginas) {
        o.paginaInicial = pagina(tPagIni).value_or(0);
        o.paginaFinal = pagina(TPagFim).value_or(0);
        o.capa = ccapa->isChecked();
        o.indice = cindice->isChecked();
    }
    return o;
}

bool frmOpcImpressao::valida()
{
    // Only what the chosen options use is checked.
    if (!fraIntervalo->isHidden() && ointer->isChecked()) {
        const std::optional<int> de = pagina(tPagIni), ate = pagina(TPagFim);
        // The first field whose text does not parse is blamed before any range rule applies.
        QLineEdit* errado = !de ? tPagIni : !ate ? TPagFim : nullptr;
        // An empty start (0) passes only when the cover or the contents is to be printed;
        // IntervaloValido judges the rest against m_ultimaPagina.
        if (!errado && (!Impressao::IntervaloValido(*de, *ate, m_ultimaPagina) ||
                        (*de == 0 && !ccapa->isChecked() && !cindice->isChecked())))
            errado = (*de < 1 || (m_ultimaPagina > 0 && *de > m_ultimaPagina)) ? tPagIni : TPagFim;
        if (errado) {
            MsgBox(MensagemIntervalo, Botoes::Ok, Icone::Critico, QStringLiteral("Bravento"));
            errado->setFocus();
            errado->selectAll();
            return false;
        }
    }
    // The zoom is checked only when its group is shown and its option is chosen.
    if (!fraTamanho->isHidden() && oZoomMin->isChecked()) {
        const QString zoom = tZoomMin->text().trimmed();
        // The option means nothing without its value.
        const bool ok =
            zoom.isEmpty()
                ? (MsgBox(QStringLiteral("O zoom mínimo deve estar entre 10% e 100%.Por favor "
                                         "verifique."),
                          Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção")),
                   false)
                : CriticaCampo(QStringLiteral("frmOpcImpressao"), QStringLiteral("PlnZoomMin"), zoom);
        if (!ok) {
            tZoomMin->setFocus();
            tZoomMin->selectAll();
            return false;
        }
    }
    return true;
}

void frmOpcImpressao::accept()
{
    if (!valida())
        return;
    F_selecao = Aceito;
    int zoom = 0;
    // The zoom stays 0 unless its option is chosen, so choosing another option clears the plan's
    // stored minimum zoom.
    if (oZoomMin->isChecked()) {
        // Read as the check read it, whatever the desktop's language, and
        // rounded as the plan's properties round it.
        bool ok = false;
        const double v = LeNumeroUsuario(tZoomMin->text(), &ok);
        if (ok)
            zoom = static_cast<int>(std::nearbyint(v));
    }
    // The result is not needed here: GravaOpcoesImpressao marks the plan modified itself when
    // something changed.
    GravaOpcoesImpressao(m_plano, cPlnNumPag->isChecked(), oPlnFitToPage->isChecked(), zoom);
    QDialog::accept();
}

void frmOpcImpressao::reject()
{
    // Escape and the close button also reach this slot, so they leave the plan untouched.
    F_selecao = Cancelado;
    QDialog::reject();
}
