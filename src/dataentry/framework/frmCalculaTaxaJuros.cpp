#include "dataentry/framework/frmCalculaTaxaJuros.h"

#include "dataentry/framework/ValidadorNumeroED.h"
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
    setObjectName(QStringLiteral("frmCalculaTaxaJuros"));
    m_juros->setObjectName(QStringLiteral("txtJuros"));
    m_periodo->setObjectName(QStringLiteral("cmbPeriodicidade"));
    m_taxaMes->setObjectName(QStringLiteral("lblTaxaMes"));
    m_ok->setObjectName(QStringLiteral("bOk"));
    m_cancela->setObjectName(QStringLiteral("bcancela"));

    auto* taxa = new QGroupBox(this);
    taxa->setObjectName(QStringLiteral("frmTaxa"));
    auto* lt = new QHBoxLayout(taxa);
    AceitaNumero(m_juros);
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

    CarregaStrings();
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    m_periodo->setCurrentIndex(0);
    TaxaMensal = 0;

    connect(m_juros, &QLineEdit::textChanged, this, &frmCalculaTaxaJuros::CalculaTaxaMensal);
    connect(m_periodo, &QComboBox::currentIndexChanged, this, &frmCalculaTaxaJuros::CalculaTaxaMensal);
    m_juros->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const double v = LeNumeroUsuario(m_taxaMes->text(), &ok);
        TaxaMensal = ok ? v : 0;
        ResultadoOK = true;
        accept();
    });
    connect(m_cancela, &QPushButton::clicked, this, [this] {
        ResultadoOK = false;
        reject();
    });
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
    if (!std::isfinite(r) || r <= -100)
        return false;
    switch (periodicidade) {
    case 0: mensal = (std::pow(1 + r / 100, 1.0 / 12) - 1) * 100; break;
    case 1: mensal = r; break;
    default: mensal = (std::pow(1 + r / 100, 30) - 1) * 100; break;
    }
    return std::isfinite(mensal);
}

void frmCalculaTaxaJuros::CalculaTaxaMensal()
{
    bool numero = false;
    const double r = LeNumeroUsuario(m_juros->text(), &numero);
    double mensal = 0;
    const bool valida = numero && Converte(r, m_periodo->currentIndex(), mensal);
    m_ok->setEnabled(valida);
    if (!valida)
        m_taxaMes->setText(FormataNumero(0, 4, true));
    else if (m_periodo->currentIndex() == 1)
        m_taxaMes->setText(m_juros->text().trimmed()); // a monthly rate is shown as typed
    else
        m_taxaMes->setText(FormataNumero(mensal, 4, true));
}

void frmCalculaTaxaJuros::showEvent(QShowEvent* event)
{
    if (TaxaMensal != 0 && m_juros->text().isEmpty()) {
        m_juros->setText(FormataNumero(TaxaMensal, 4, true));
        m_periodo->setCurrentIndex(1);
    }
    ResultadoOK = false;
    QDialog::showEvent(event);
}

bool frmCalculaTaxaJuros::eventFilter(QObject* alvo, QEvent* event)
{
    if (alvo == m_juros && event->type() == QEvent::FocusOut) {
        bool numero = false;
        const double r = LeNumeroUsuario(m_juros->text(), &numero);
        if (numero)
            m_juros->setText(FormataNumero(r, 4, true));
    }
    return QDialog::eventFilter(alvo, event);
}

bool frmCalculaTaxaJuros::Calcula(QLineEdit* campo, int decimais, QWidget* parent)
{
    frmCalculaTaxaJuros dialogo(parent);
    bool numero = false;
    const double atual = campo ? LeNumeroUsuario(campo->text(), &numero) : 0;
    if (numero)
        dialogo.TaxaMensal = atual;
    dialogo.exec();
    if (!dialogo.ResultadoOK || !campo)
        return false;
    campo->setText(FormataNumero(dialogo.TaxaMensal, decimais, true));
    return true;
}
