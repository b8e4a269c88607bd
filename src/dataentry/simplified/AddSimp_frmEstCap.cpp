#include "dataentry/simplified/AddSimp_frmEstCap.h"

#include "app/TMain.h"
#include "dataentry/framework/CampoED.h"
#include "dataentry/framework/ValidadorDataED.h"
#include "dataentry/framework/ValidadorNumeroED.h"
#include "dataentry/framework/frmCalculaTaxaJuros.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/simplified/mdlSimp.h"
#include "foundation/mdlRegional.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"
#include "platform/sheet/DateSerial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using bv::sheet::Value;
using formaplanilha::protegido;

namespace {

const char* const Modulo = "EstCap";
constexpr int Col = 2;
const QString Sim = QStringLiteral("S");
const QString Nao = QStringLiteral("N");

QLineEdit* campo(const QString& nome, QWidget* pai, int largura = 140)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setAlignment(Qt::AlignRight);
    c->setMaximumWidth(largura);
    return c;
}

// A field followed by its unit.
QHBoxLayout* comUnidade(QWidget* campo, const QString& unidade, QWidget* extra = nullptr)
{
    auto* l = new QHBoxLayout;
    l->addWidget(campo);
    l->addWidget(new QLabel(unidade, campo->parentWidget()));
    if (extra)
        l->addWidget(extra);
    l->addStretch(1);
    return l;
}

QLabel* negrito(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// A stored date as the field shows it: a date (a serial number or a date
// text) in the user's short form with four-digit year; anything else as
// it stands.
QString dataDoArmazem(const Value& v)
{
    QDate d;
    if (v.isNumber())
        d = bv::sheet::serialToDate(v.number);
    else if (v.isText())
        d = LeDataUsuario(v.text);
    if (d.isValid())
        return FormataData(d, true);
    return v.isText() ? v.text : QString();
}

} // namespace

AddSimp_frmEstCap::AddSimp_frmEstCap(QWidget* parent) : FormularioED(QStringLiteral("AddSimp_frmEstCap"), parent)
{
    DefineTamanhoMinimo(4665, 7335);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("TabEd"));

    // --- sources
    auto* fontes = new QWidget(m_abas);
    m_abas->addTab(fontes, QStringLiteral("Estrutura Financeira"));
    const char* rotulos[] = {"Capital próprio (dos sócios) que será investido:",
                             "Caixa da empresa (patrimônio líquido):", "Doações:", "Outros:"};
    auto* grade = new QGridLayout;
    grade->setColumnStretch(2, 1);
    for (int i = 0; i < 4; ++i) {
        m_rotulosFontes[std::size_t(i)] = new QLabel(QString::fromUtf8(rotulos[i]), fontes);
        m_rotulosFontes[std::size_t(i)]->setObjectName(QStringLiteral("lblRecurso_%1").arg(i));
        m_fontes[std::size_t(i)] = AceitaNumero(campo(QStringLiteral("tCapital_%1").arg(i), fontes));
        m_rotulosFontes[std::size_t(i)]->setBuddy(m_fontes[std::size_t(i)]);
        grade->addWidget(m_rotulosFontes[std::size_t(i)], i, 0);
        grade->addWidget(m_fontes[std::size_t(i)], i, 1);
    }
    auto* rotuloTotal = new QLabel(QStringLiteral("Total ="), fontes);
    rotuloTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total = new QLabel(QStringLiteral("-"), fontes);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = m_total->font();
    f.setBold(true);
    m_total->setFont(f);
    rotuloTotal->setFont(f);
    grade->addWidget(rotuloTotal, 4, 0);
    grade->addWidget(m_total, 4, 1);

    m_atratividade = AceitaNumero(campo(QStringLiteral("txtAtratividade"), fontes, 90));
    auto* rotuloAtratividade =
        new QLabel(QStringLiteral("Retorno mínimo sobre os investimentos (taxa de atratividade):"), fontes);
    rotuloAtratividade->setWordWrap(true);
    grade->addWidget(rotuloAtratividade, 5, 0);
    grade->addLayout(comUnidade(m_atratividade, QStringLiteral("% ao ano")), 5, 1, 1, 2);
    m_temEmprestimo = new QCheckBox(QStringLiteral("O empreendimento recorrerá a empréstimos"), fontes);
    m_temEmprestimo->setObjectName(QStringLiteral("chkEmprestimo"));

    auto* lf = new QVBoxLayout(fontes);
    lf->addWidget(negrito(QStringLiteral("Origem e montante dos recursos financeiros disponíveis para o empreendimento"),
                          fontes));
    lf->addSpacing(6);
    lf->addLayout(grade);
    lf->addSpacing(10);
    lf->addWidget(m_temEmprestimo);
    lf->addStretch(1);

    // --- the loan
    auto* emprestimo = new QWidget(m_abas);
    m_abas->addTab(emprestimo, QStringLiteral("Empréstimo"));
    m_descricao = campo(QStringLiteral("txtDescricao"), emprestimo, 16777215);
    m_descricao->setAlignment(Qt::AlignLeft);
    m_data = AceitaData(campo(QStringLiteral("txtDatEnt"), emprestimo, 120));
    m_data->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_valor = AceitaNumero(campo(QStringLiteral("txtValorFin"), emprestimo));
    m_carencia = AceitaNumero(campo(QStringLiteral("txtPerCarencia"), emprestimo, 70), NumeroED::Inteiro);
    m_amortizacao = AceitaNumero(campo(QStringLiteral("txtPerAmortizacao"), emprestimo, 70), NumeroED::Inteiro);
    m_sistema = new QComboBox(emprestimo);
    m_sistema->setObjectName(QStringLiteral("cmbJurosAmortiz"));
    m_sistema->addItems({QStringLiteral("Não paga juros durante a amortização"), QStringLiteral("Segundo a tabela PRICE"),
                         QStringLiteral("Segundo a tabela SAC")});
    m_sistema->setCurrentIndex(1);
    m_taxa = AceitaNumero(campo(QStringLiteral("txtTaxa"), emprestimo, 90));
    m_calcula = new QPushButton(QStringLiteral("Calcular..."), emprestimo);
    m_calcula->setObjectName(QStringLiteral("btnCalculaTaxa"));
    m_pagaJuros = new QCheckBox(QStringLiteral("Pagam-se os juros durante o período de carência"), emprestimo);
    m_pagaJuros->setObjectName(QStringLiteral("chkPagJurCar"));

    auto* fe = new QFormLayout;
    fe->addRow(QStringLiteral("Descrição:"), m_descricao);
    fe->addRow(QStringLiteral("Data Entrada:"), m_data);
    fe->addRow(QStringLiteral("Valor (%1):").arg(SimboloMoeda()), m_valor);
    fe->addRow(QStringLiteral("Carência:"), comUnidade(m_carencia, QStringLiteral("mes(es)")));
    fe->addRow(QStringLiteral("Amortização:"), comUnidade(m_amortizacao, QStringLiteral("mes(es)")));
    fe->addRow(QStringLiteral("Sistema:"), m_sistema);
    fe->addRow(QStringLiteral("Juros e Taxas:"), comUnidade(m_taxa, QStringLiteral("% a.m."), m_calcula));
    auto* le = new QVBoxLayout(emprestimo);
    le->addWidget(negrito(QStringLiteral("Informações sobre o financiamento"), emprestimo));
    le->addSpacing(6);
    le->addLayout(fe);
    le->addWidget(m_pagaJuros);
    le->addStretch(1);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->addWidget(m_abas);
    m_abas->setTabEnabled(1, false);

    // --- behaviour
    auto dinheiro = [](QLineEdit* c) {
        return [c] {
            // a blank amount is 0
            const QString t = simp::CampoFormatado(c->text().trimmed().isEmpty() ? QStringLiteral("0") : c->text(), 2, true);
            if (t != c->text())
                c->setText(t);
            NotificaAlteracaoED();
        };
    };
    for (QLineEdit* c : m_fontes) {
        connect(c, &QLineEdit::textChanged, this, [this] { atualizaTotal(); });
        ComportamentoCampoED(c, dinheiro(c));
    }
    ComportamentoCampoED(m_valor, dinheiro(m_valor));
    ComportamentoCampoED(m_data, [this] {
        const QDate d = ValidadorDataED::LeData(m_data->text());
        if (d.isValid() && FormataData(d, true) != m_data->text())
            m_data->setText(FormataData(d, true));
        NotificaAlteracaoED();
    });
    for (QLineEdit* c : {m_atratividade, m_descricao, m_carencia, m_amortizacao, m_taxa})
        ComportamentoCampoED(c, [] { NotificaAlteracaoED(); });
    for (QLineEdit* c : {m_fontes[0], m_fontes[1], m_fontes[2], m_fontes[3], m_atratividade, m_descricao, m_data,
                         m_valor, m_carencia, m_amortizacao, m_taxa})
        connect(c, &QLineEdit::textEdited, this, [this] { AlteracaoDoUsuario(); });
    connect(m_temEmprestimo, &QCheckBox::clicked, this, [this] { emprestimoClicado(); });
    connect(m_pagaJuros, &QCheckBox::clicked, this, [this] { AlteracaoDoUsuario(); });
    connect(m_sistema, &QComboBox::activated, this, [this] { AlteracaoDoUsuario(); });
    connect(m_calcula, &QPushButton::clicked, this, [this] {
        if (frmCalculaTaxaJuros::Calcula(m_taxa, 2, this))
            AlteracaoDoUsuario();
    });
}

QDate AddSimp_frmEstCap::inicioPlano()
{
    TMain* m = Principal();
    const auto plano = m && m->PlanoAberto() ? m->Plano() : nullptr;
    return plano ? LeDataUsuario(plano->DataInicioPlano()) : QDate();
}

void AddSimp_frmEstCap::atualizaTotal()
{
    double total = 0;
    for (QLineEdit* c : m_fontes) {
        bool numero = false;
        const double v = simp::NumeroDoCampo(c->text(), &numero);
        if (!numero) {
            total = 0;
            break;
        }
        total += v;
    }
    m_total->setText(total == 0 ? QStringLiteral("-") : LocalUsuario().toCurrencyString(total, QString(), 2));
}

void AddSimp_frmEstCap::LimpaEmprestimo()
{
    m_descricao->setText(QStringLiteral("Empréstimo"));
    const QDate inicio = inicioPlano();
    m_data->setText(inicio.isValid() ? FormataData(inicio, true) : QString());
    m_carencia->setText(QStringLiteral("0"));
    m_amortizacao->setText(QStringLiteral("0"));
    m_valor->setText(FormataNumero(0, 2, true));
    m_sistema->setCurrentIndex(0);
}

void AddSimp_frmEstCap::emprestimoClicado()
{
    LimpaEmprestimo();
    m_abas->setTabEnabled(1, m_temEmprestimo->isChecked());
    AlteracaoDoUsuario();
}

bool AddSimp_frmEstCap::LeDadosPlanilha()
{
    const bool ok = protegido(Modulo, "LeDadPla", [&] {
        ArmazemED armazem;
        for (int i = 0; i < 4; ++i) {
            const Value v = simp::ValorNumerico(armazem, LinhaFonte1 + i, Col);
            m_fontes[std::size_t(i)]->setText(v.isNumber() ? FormataNumero(v.number, 2, true) : v.text);
        }
        m_temEmprestimo->setChecked(armazem.Texto(LinhaEmprestimo, Col).trimmed() == Sim);
        m_atratividade->setText(simp::TextoDoNumero(100 * armazem.Numero(LinhaAtratividade, Col)));
        m_descricao->setText(armazem.Texto(LinhaDescricao, Col));
        m_valor->setText(FormataNumero(armazem.Numero(LinhaValor, Col), 2, true));
        m_data->setText(dataDoArmazem(armazem.Valor(LinhaData, Col)));
        auto meses = [&](int linha) {
            const Value v = armazem.Valor(linha, Col);
            return v.isNumber() ? simp::TextoDoNumero(v.number) : armazem.Texto(linha, Col);
        };
        m_amortizacao->setText(meses(LinhaAmortizacao));
        m_carencia->setText(meses(LinhaCarencia));
        const int sistema = int(armazem.Numero(LinhaSistema, Col));
        m_sistema->setCurrentIndex(sistema >= 0 && sistema < m_sistema->count() ? sistema : 0);
        m_taxa->setText(simp::TextoDoNumero(100 * armazem.Numero(LinhaTaxa, Col)));
        m_pagaJuros->setChecked(armazem.Texto(LinhaPagaJuros, Col).trimmed() == Sim);
        m_abas->setTabEnabled(1, m_temEmprestimo->isChecked());
    });
    atualizaTotal();
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmEstCap::EscreveDadosPlanilha()
{
    const bool ok = protegido(Modulo, "EscDadPla", [&] {
        ArmazemED armazem;
        // Every number is checked before it is stored: a text that is no
        // number is stored as 0 (the check reports it), so the block is
        // always written whole.
        auto numero = [](QLineEdit* c) { return simp::NumeroDoCampo(c->text(), nullptr); };
        for (int i = 0; i < 4; ++i)
            armazem.DefineNumero(LinhaFonte1 + i, Col, numero(m_fontes[std::size_t(i)]));
        armazem.DefineTexto(LinhaEmprestimo, Col, m_temEmprestimo->isChecked() ? Sim : Nao);
        PreparaCelulaED(armazem.Pasta(), LinhaAtratividade, Col);
        armazem.DefineNumero(LinhaAtratividade, Col, numero(m_atratividade) / 100);
        armazem.DefineTexto(LinhaDescricao, Col, m_descricao->text());
        armazem.DefineNumero(LinhaValor, Col, numero(m_valor));
        const QString data = m_data->text().trimmed();
        const QDate d = ValidadorDataED::LeData(data);
        if (data.isEmpty()) {
            armazem.DefineTexto(LinhaData, Col, QString::fromLatin1(SemData));
        } else if (d.isValid()) {
            // a date as a date, so the projections can count its months
            PreparaCelulaED(armazem.Pasta(), LinhaData, Col);
            armazem.DefineNumero(LinhaData, Col, bv::sheet::dateToSerial(d));
        } else {
            armazem.DefineTexto(LinhaData, Col, data); // kept as typed; the check reports it
        }
        armazem.DefineNumero(LinhaAmortizacao, Col, numero(m_amortizacao));
        armazem.DefineNumero(LinhaCarencia, Col, numero(m_carencia));
        armazem.DefineNumero(LinhaSistema, Col, m_sistema->currentIndex());
        PreparaCelulaED(armazem.Pasta(), LinhaTaxa, Col);
        armazem.DefineNumero(LinhaTaxa, Col, numero(m_taxa) / 100);
        armazem.DefineTexto(LinhaPagaJuros, Col, m_pagaJuros->isChecked() ? Sim : Nao);
        // one recalculation: the loan's schedule lives in the projection sheets
        armazem.Conclui();
    });
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmEstCap::ConsistenciaCompleta(bool, TInconsistencia* P_Inconsistencia)
{
    QStringList achados;
    const bool ok = protegido(Modulo, "Consistencia", [&] {
        for (int i = 0; i < 4; ++i) {
            bool numero = false;
            const double v = simp::NumeroDoCampo(m_fontes[std::size_t(i)]->text(), &numero);
            if (!numero || v < 0)
                achados << QStringLiteral("Valor informado para '") + m_rotulosFontes[std::size_t(i)]->text() +
                               QStringLiteral("' é inválido");
        }
        achados << simp::VerificaNumero(m_atratividade->text(),
                                        {QStringLiteral("Informe a Taxa de Atratividade"),
                                         QStringLiteral("Taxa de Atratividade - Valor inválido"),
                                         QStringLiteral("Taxa de Atratividade - Valor deve ser maior que zero")});
        if (!m_temEmprestimo->isChecked())
            return;
        if (m_descricao->text().trimmed().isEmpty())
            achados << QStringLiteral("Informe a descrição do empréstimo.");
        const QString data = m_data->text().trimmed();
        const QDate d = ValidadorDataED::LeData(data);
        if (data.isEmpty())
            achados << QStringLiteral("Informe a data de entrada do empréstimo.");
        if (!d.isValid())
            achados << QStringLiteral("Data inválida.");
        else if (const QDate inicio = inicioPlano(); inicio.isValid() && d > DataLimite(inicio))
            achados << QStringLiteral("A data do empréstimo deve ser menor que a data de início das operações mais "
                                      "onze meses. Verifique por favor.");
        achados << simp::VerificaNumero(m_carencia->text(),
                                        {QStringLiteral("Informe o período de carência."),
                                         QStringLiteral("Valor inválido para período de carência."),
                                         QStringLiteral("Período de carência deve ser maior ou igual a ZERO.")});
        achados << simp::VerificaNumero(m_amortizacao->text(),
                                        {QStringLiteral("Informe o período de amortização."),
                                         QStringLiteral("Valor inválido para período de amortização."),
                                         QStringLiteral("Período de amortização deve ser maior que ZERO."), true});
        achados << simp::VerificaNumero(m_valor->text(),
                                        {QStringLiteral("Informe o valor do empréstimo."),
                                         QStringLiteral("Valor inválido para empréstimo."),
                                         QStringLiteral("O valor do empréstimo deve ser maior que ZERO."), true});
        achados << simp::VerificaNumero(
            m_taxa->text(), {QStringLiteral("Informe o valor da taxa de juros/correção monetária."),
                             QStringLiteral("Valor inválido para taxa de juros/correção monetária."),
                             QStringLiteral("O valor da taxa de juros/correção deve ser igual ou maior que ZERO.")});
    });
    if (P_Inconsistencia)
        for (const QString& a : achados)
            P_Inconsistencia->AddInconsistencia(a);
    return ok && achados.isEmpty();
}
