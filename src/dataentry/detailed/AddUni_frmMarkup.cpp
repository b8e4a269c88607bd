#include "dataentry/detailed/AddUni_frmMarkup.h"

#include "dataentry/framework/CampoNumeroED.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlRegional.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
        // Left, a price shows with two decimals and grouping; a blank is 0.
        campoed::Prepara(e, NumeroED::Positivo, campoed::Formato{2, true});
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
    connect(m_ok, &QPushButton::clicked, this, &AddUni_frmMarkup::confirma);
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        ResultadoOK = false;
        reject();
    });
}

void AddUni_frmMarkup::setPrecoCompra(double valor)
{
    campoed::Mostra(m_compra, valor);
}

void AddUni_frmMarkup::setPrecoVenda(double valor)
{
    campoed::Mostra(m_venda, valor);
}

void AddUni_frmMarkup::DefineMarkup(double markup)
{
    bool ok = false;
    const double venda = campoed::Valor(m_venda, &ok);
    if (!ok || markup <= -100)
        return;
    m_markupDado = markup;
    m_temMarkup = true;
    setPrecoCompra(venda * 100.0 / (markup + 100.0));
}

double AddUni_frmMarkup::PrecoVenda() const
{
    bool ok = false;
    const double v = campoed::Valor(m_venda, &ok);
    return ok ? v : 0.0;
}

bool AddUni_frmMarkup::precos(double* compra, double* venda) const
{
    bool okCompra = false, okVenda = false;
    *compra = campoed::Valor(m_compra, &okCompra);
    *venda = campoed::Valor(m_venda, &okVenda);
    return okCompra && okVenda && *compra > 0;
}

double AddUni_frmMarkup::Markup() const
{
    // Neither price changed: the markup the dialog was given.
    if (m_temMarkup && campoed::Inalterado(m_compra) && campoed::Inalterado(m_venda))
        return m_markupDado;
    // The markup of the prices as typed, not the caption's one decimal: the
    // plan costs a resale product at its price / (1 + markup), so purchase 45
    // and sale 80 must give back 45, not 44,99 from a markup of 77,8 %.
    double compra = 0, venda = 0;
    if (precos(&compra, &venda))
        return venda * 100.0 / compra - 100.0;
    bool ok = false;
    const double v = LeNumeroUsuario(m_markup->text(), &ok);
    return ok ? v : 0.0;
}

void AddUni_frmMarkup::CalculaMarkup()
{
    // A blank price is no price: the markup is "Erro!" until both prices
    // are numbers and the purchase price is above 0, and OK then says
    // "Dados inválidos.". The design caption stands until a price changes.
    if (m_compra->text().trimmed().isEmpty() || m_venda->text().trimmed().isEmpty()) {
        m_markup->setText(QStringLiteral("Erro!"));
        return;
    }
    double compra = 0, venda = 0;
    m_markup->setText(precos(&compra, &venda) ? FormataNumero(Markup(), 1, true) : QStringLiteral("Erro!"));
}

void AddUni_frmMarkup::confirma()
{
    // An entry still being typed is judged first; a refused one is put back
    // and the dialog stays.
    if (!campoed::Confirma(m_compra) || !campoed::Confirma(m_venda))
        return;
    bool numero = false;
    LeNumeroUsuario(m_markup->text(), &numero);
    if (!numero) {
        MsgBox(MsgDadosInvalidos, Botoes::Ok, Icone::Informacao, QStringLiteral("Atenção"));
        return;
    }
    const double markup = Markup();
    if (markup <= 0) {
        MsgBox(MsgMarkupNaoPositivo, Botoes::Ok, Icone::Informacao, QStringLiteral("Atenção"));
        return;
    }
    ResultadoOK = true;
    accept();
}
