#include "dataentry/detailed/AddUni_frmMarkup.h"

#include "dataentry/framework/ValidadorNumeroED.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlRegional.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString textoDoNumero(double v)
{
    // As the number would be typed: no grouping, the decimals it has.
    QString t = FormataNumero(v, 10, false);
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t;
}

} // namespace

AddUni_frmMarkup::AddUni_frmMarkup(QWidget* parent)
    : QDialog(parent), m_compra(new QLineEdit), m_venda(new QLineEdit), m_markup(new QLabel(QStringLiteral("0,00"))),
      m_ok(new QPushButton(QStringLiteral("&OK"))), m_cancelar(new QPushButton(QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("AddUni_frmMarkup"));
    setWindowTitle(QStringLiteral("Markup"));
    setModal(true);
    m_compra->setObjectName(QStringLiteral("txtCompra"));
    m_venda->setObjectName(QStringLiteral("txtVenda"));
    m_markup->setObjectName(QStringLiteral("lblMarkup"));
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    for (QLineEdit* e : {m_compra, m_venda}) {
        AceitaNumero(e);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(120);
    }
    m_markup->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrito = m_markup->font();
    negrito.setBold(true);
    m_markup->setFont(negrito);

    auto* raiz = new QVBoxLayout(this);
    auto* explicacao = new QLabel(QStringLiteral(
        "Markup, também chamado de sobrepreço ou Margem de Lucro Bruta,  é o percentual aplicado ao preço de compra "
        "de um produto para o cálculo do seu preço de venda."));
    explicacao->setWordWrap(true);
    raiz->addWidget(explicacao);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Preço de compra do produto/serviço:"), m_compra);
    campos->addRow(QStringLiteral("Preço de venda do produto/serviço:"), m_venda);
    campos->addRow(QStringLiteral("Markup (%):"), m_markup);
    raiz->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    raiz->addLayout(botoes);
    m_ok->setDefault(true);

    connect(m_compra, &QLineEdit::textChanged, this, &AddUni_frmMarkup::CalculaMarkup);
    connect(m_venda, &QLineEdit::textChanged, this, &AddUni_frmMarkup::CalculaMarkup);
    connect(m_compra, &QLineEdit::editingFinished, this, [this] { formataAoSair(m_compra); });
    connect(m_venda, &QLineEdit::editingFinished, this, [this] { formataAoSair(m_venda); });
    connect(m_ok, &QPushButton::clicked, this, &AddUni_frmMarkup::confirma);
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        ResultadoOK = false;
        reject();
    });
}

void AddUni_frmMarkup::setPrecoCompra(double valor)
{
    m_compra->setText(textoDoNumero(valor));
}

void AddUni_frmMarkup::setPrecoVenda(double valor)
{
    m_venda->setText(textoDoNumero(valor));
}

double AddUni_frmMarkup::PrecoVenda() const
{
    bool ok = false;
    const double v = LeNumeroUsuario(m_venda->text().trimmed(), &ok);
    return ok ? v : 0.0;
}

double AddUni_frmMarkup::Markup() const
{
    // The markup of the prices as typed, not the caption's one decimal: the
    // plan costs a resale product at its price / (1 + markup), so purchase 45
    // and sale 80 must give back 45, not 44,99 from a markup of 77,8 %.
    bool okCompra = false, okVenda = false;
    const double compra = LeNumeroUsuario(m_compra->text().trimmed(), &okCompra);
    const double venda = LeNumeroUsuario(m_venda->text().trimmed(), &okVenda);
    if (okCompra && okVenda && compra > 0)
        return venda * 100.0 / compra - 100.0;
    bool ok = false;
    const double v = LeNumeroUsuario(m_markup->text(), &ok);
    return ok ? v : 0.0;
}

void AddUni_frmMarkup::CalculaMarkup()
{
    // Until both prices are given there is nothing to reproach: the
    // markup shows its starting "0,00".
    if (m_compra->text().trimmed().isEmpty() || m_venda->text().trimmed().isEmpty()) {
        m_markup->setText(FormataNumero(0, 2, false));
        return;
    }
    QString resultado = QStringLiteral("Erro!");
    bool okCompra = false, okVenda = false;
    const double compra = LeNumeroUsuario(m_compra->text().trimmed(), &okCompra);
    const double venda = LeNumeroUsuario(m_venda->text().trimmed(), &okVenda);
    if (okCompra && okVenda && compra > 0)
        resultado = FormataNumero(venda * 100.0 / compra - 100.0, 1, true);
    m_markup->setText(resultado);
}

void AddUni_frmMarkup::formataAoSair(QLineEdit* campo)
{
    if (campo->text().trimmed().isEmpty())
        campo->setText(QStringLiteral("0"));
    bool ok = false;
    const double v = LeNumeroUsuario(campo->text().trimmed(), &ok);
    if (ok)
        campo->setText(FormataNumero(v, 2, true));
}

void AddUni_frmMarkup::confirma()
{
    bool numero = false;
    const double markup = LeNumeroUsuario(m_markup->text(), &numero);
    if (!numero) {
        MsgBox(MsgDadosInvalidos, Botoes::Ok, Icone::Informacao, QStringLiteral("Atenção"));
        return;
    }
    if (markup <= 0) {
        MsgBox(MsgMarkupNaoPositivo, Botoes::Ok, Icone::Informacao, QStringLiteral("Atenção"));
        return;
    }
    ResultadoOK = true;
    accept();
}
