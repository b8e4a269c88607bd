/*
 * A dialog that turns an interest rate given per year, per month or per day into a monthly rate.
 * Each edit of the rate or change of period reruns CalculaTaxaMensal. That method refreshes the
 * result label and enables OK only for a monthly rate from 0 up to the percentage maximum. OK
 * stores the outcome in TaxaMensal and ResultadoOK. Calcula runs the dialog modally for a line
 * edit, lets showEvent prefill the rate it holds, and writes a rate back only when it changed.
 */
#include "dataentry/framework/frmCalculaTaxaJuros.h"

#include "dataentry/framework/CampoNumeroED.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlRegional.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

frmCalculaTaxaJuros::frmCalculaTaxaJuros(QWidget* parent)
    : QDialog(parent), m_juros(new QLineEdit), m_periodo(new QComboBox), m_taxaMes(new QLabel),
      m_ok(new QPushButton), m_cancela(new QPushButton)
{
    // CarregaStrings finds frmTaxa, frmAviso, Text1 and Label4 through findChild by these object
    // names, so those names must stay as set here.
    setObjectName(QStringLiteral("frmCalculaTaxaJuros"));
    m_juros->setObjectName(QStringLiteral("txtJuros"));
    m_periodo->setObjectName(QStringLiteral("cmbPeriodicidade"));
    m_taxaMes->setObjectName(QStringLiteral("lblTaxaMes"));
    m_ok->setObjectName(QStringLiteral("bOk"));
    m_cancela->setObjectName(QStringLiteral("bcancela"));

    auto* taxa = new QGroupBox(this);
    taxa->setObjectName(QStringLiteral("frmTaxa"));
    auto* lt = new QHBoxLayout(taxa);
    // Typed in any period: four decimals once left, a blank is 0.
    campoed::Prepara(m_juros, NumeroED::ComSinal, campoed::Formato{4, true});
    m_juros->setAlignment(Qt::AlignRight);
    m_juros->setMaximumWidth(110);
    m_taxaMes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_taxaMes->setMinimumWidth(80);
    QFont negrito = m_taxaMes->font();
    negrito.setBold(true);
    m_taxaMes->setFont(negrito);
    lt->addWidget(m_juros);
    lt->addWidget(new QLabel(QStringLiteral("%")));
    lt->addWidget(m_periodo);
    lt->addWidget(new QLabel(QStringLiteral("=")));
    lt->addWidget(m_taxaMes);
    auto* aoMes = new QLabel;
    aoMes->setObjectName(QStringLiteral("Label4"));
    lt->addWidget(aoMes);
    lt->addStretch(1);

    auto* aviso = new QGroupBox(this);
    aviso->setObjectName(QStringLiteral("frmAviso"));
    auto* texto = new QPlainTextEdit;
    texto->setObjectName(QStringLiteral("Text1"));
    texto->setReadOnly(true);
    texto->setFrameShape(QFrame::NoFrame);
    texto->setMaximumHeight(110);
    auto* la = new QVBoxLayout(aviso);
    la->addWidget(texto);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancela);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(taxa);
    raiz->addWidget(aviso);
    raiz->addLayout(botoes);

    // This runs once every child is parented, because findChild searches only descendants. It also
    // fills the period list before index 0 is selected.
    CarregaStrings();
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    m_periodo->setCurrentIndex(0);
    // A zero here means there is no incoming rate, so showEvent leaves the field blank.
    TaxaMensal = 0;

    // These connections come after the setup, and the call at the end of the constructor computes
    // the first result.
    connect(m_juros, &QLineEdit::textChanged, this, &frmCalculaTaxaJuros::CalculaTaxaMensal);
    connect(m_periodo, &QComboBox::currentIndexChanged, this, &frmCalculaTaxaJuros::CalculaTaxaMensal);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // When campoed::Confirma refuses the typed text, the dialog stays open.
        if (!campoed::Confirma(m_juros))
            return;
        // The monthly rate it came with, left alone, goes back exactly.
        if (!(m_periodo->currentIndex() == 1 && campoed::Inalterado(m_juros))) {
            bool ok = false;
            const double v = LeNumeroUsuario(m_taxaMes->text(), &ok);
            // When the label's text cannot be read as a number, the stored rate is 0.
            TaxaMensal = ok ? v : 0;
        }
        ResultadoOK = true;
        accept();
    });
    connect(m_cancela, &QPushButton::clicked, this, [this] {
        ResultadoOK = false;
        reject();
    });
    // Closing with Escape or from the title bar also records a result that is not OK.
    connect(this, &QDialog::rejected, this, [this] { ResultadoOK = false; });
    CalculaTaxaMensal();
}

void frmCalculaTaxaJuros::CarregaStrings()
{
    setWindowTitle(QStringLiteral("Cálculo da taxa de juros mensal"));
    findChild<QGroupBox*>(QStringLiteral("frmTaxa"))->setTitle(QStringLiteral("Taxa de juros:"));
    findChild<QGroupBox*>(QStringLiteral("frmAviso"))->setTitle(QStringLiteral("Importante:"));
    findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setPlainText(FormataMensagem(QString::fromUtf8(Explicacao)));
    m_periodo->clear();
    m_periodo->addItems({QStringLiteral("ao ano"), QStringLiteral("ao mês"), QStringLiteral("ao dia")});
    findChild<QLabel*>(QStringLiteral("Label4"))->setText(QStringLiteral("% ao mês"));
    m_ok->setText(QStringLiteral("&OK"));
    m_cancela->setText(QStringLiteral("&Cancelar"));
}

bool frmCalculaTaxaJuros::Converte(double r, int periodicidade, double& mensal)
{
    // At -100% or below, 1 + r/100 is zero or negative, and a fractional power of it is not a
    // finite number.
    if (!std::isfinite(r) || r <= -100)
        return false;
    switch (periodicidade) {
    // Yearly rates take the twelfth root of the yearly factor: 12% a year gives 1.12^(1/12) - 1,
    // about 0.9489% a month.
    case 0: mensal = (std::pow(1 + r / 100, 1.0 / 12) - 1) * 100; break;
    case 1: mensal = r; break;
    // Every index other than 0 and 1 is treated as daily and compounded over 30 days: 0.1% a day
    // gives 1.001^30 - 1, about 3.0439%.
    default: mensal = (std::pow(1 + r / 100, 30) - 1) * 100; break;
    }
    // A daily rate large enough to overflow gives infinity and is refused.
    return std::isfinite(mensal);
}

void frmCalculaTaxaJuros::CalculaTaxaMensal()
{
    bool numero = false;
    // A blank field skips Valor, so numero stays false; OK is then disabled and 0 is shown.
    const double r = m_juros->text().trimmed().isEmpty() ? 0.0 : campoed::Valor(m_juros, &numero);
    double mensal = 0;
    const bool valida = numero && Converte(r, m_periodo->currentIndex(), mensal);
    // OK only for a monthly rate a loan's rate field takes.
    m_ok->setEnabled(valida && mensal >= 0 && mensal <= ValidadorNumeroED::Maximo(NumeroED::Percentual));
    if (!valida)
        m_taxaMes->setText(FormataNumero(0, 4, true));
    else if (m_periodo->currentIndex() == 1)
        m_taxaMes->setText(m_juros->text().trimmed()); // a monthly rate is shown as typed
    else
        m_taxaMes->setText(FormataNumero(mensal, 4, true));
}

void frmCalculaTaxaJuros::showEvent(QShowEvent* event)
{
    // The dialog opens on the monthly period with the incoming rate only when a rate came in and
    // the field is still blank. Changing the index recomputes the result at once.
    if (TaxaMensal != 0 && m_juros->text().isEmpty()) {
        m_periodo->setCurrentIndex(1);
        campoed::Mostra(m_juros, TaxaMensal);
    }
    // Each showing starts with a result that is not OK.
    ResultadoOK = false;
    QDialog::showEvent(event);
}

bool frmCalculaTaxaJuros::Calcula(QLineEdit* campo, QWidget* parent)
{
    frmCalculaTaxaJuros dialogo(parent);
    bool numero = false;
    // An unreadable or empty field leaves TaxaMensal at 0, so the dialog opens blank.
    const double atual = campo ? campoed::Valor(campo, &numero) : 0;
    if (numero)
        dialogo.TaxaMensal = atual;
    dialogo.exec();
    if (!dialogo.ResultadoOK || !campo)
        return false;
    // When the dialog returns the same monthly rate, the field is left untouched and false is
    // returned; true means the field was written.
    if (numero && dialogo.TaxaMensal == atual)
        return false;
    campoed::Define(campo, dialogo.TaxaMensal);
    return true;
}
