/*
 * Edits a plan's funding on two tabs. The first holds four source amounts with their total, the
 * minimum return rate and a loan flag. The second holds one loan's description, entry date, value,
 * grace and amortization months, repayment system, rate and an interest-during-grace flag. The
 * loan tab is enabled only while the flag is ticked, and each user click on the flag resets the
 * loan fields. LeDadosPlanilha and EscreveDadosPlanilha move every field to and from column 2 of
 * the store, writing the whole block and committing once; ConsistenciaCompleta gathers messages
 * and checks the loan only when it is ticked.
 */
#include "dataentry/simplified/AddSimp_frmEstCap.h"

#include "app/TMain.h"
#include "dataentry/framework/CampoED.h"
#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/EscolhaED.h"
#include "dataentry/framework/ValidadorDataED.h"
#include "dataentry/framework/frmCalculaTaxaJuros.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/simplified/mdlSimp.h"
#include "foundation/TextoLinha.h"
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

// Module tag given to protegido along with each procedure's name.
const char* const ModuloEstCap = "EstCap";
// Every value of this screen sits in column 2 of its store row.
constexpr int Col = 2;
// Flag texts. Reading compares the trimmed cell with S, so anything else, a blank included, reads
// as unticked.
const QString Sim = QStringLiteral("S");
const QString Nao = QStringLiteral("N");

// A right-aligned line edit capped at largura pixels; the description passes 16777215, Qt's
// largest widget size, so it has no cap.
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
    // The unit label is parented to the field's current parent, so the field should already sit on
    // its page.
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

// Amounts (a blank is 0); rates in per cent stored as fractions and months
// as typed, which stay blank when left blank (the check asks for them). The
// rates show as the detailed screens show theirs, typed or read: the
// attractiveness rate as the minimum return, the loan's rate as the
// calculator hands it over (two decimals).
const campoed::Formato DinheiroEstCap{2, true};
const campoed::Formato Atratividade{2, false, false, 100};
const campoed::Formato Taxa{2, true, false, 100};
const campoed::Formato Meses{campoed::Livre, false, false};

} // namespace

AddSimp_frmEstCap::AddSimp_frmEstCap(QWidget* parent) : FormularioED(QStringLiteral("AddSimp_frmEstCap"), parent)
{
    DefineTamanhoMinimo(4665, 7335);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("TabEd"));

    // --- sources
    auto* fontes = new QWidget(m_abas);
    m_abas->addTab(fontes, QStringLiteral("Estrutura Financeira"));
    // Index i of these labels matches m_fontes[i] and store row LinhaFonte1 + i; the check
    // messages also quote these texts to name the source.
    const char* rotulos[] = {"Capital próprio (dos sócios) que será investido:",
                             "Caixa da empresa (patrimônio líquido):", "Doações:", "Outros:"};
    auto* grade = new QGridLayout;
    grade->setColumnStretch(2, 1);
    for (int i = 0; i < 4; ++i) {
        m_rotulosFontes[std::size_t(i)] = new QLabel(QString::fromUtf8(rotulos[i]), fontes);
        // Object names run from lblRecurso_0 to lblRecurso_3 and from tCapital_0 to tCapital_3.
        m_rotulosFontes[std::size_t(i)]->setObjectName(QStringLiteral("lblRecurso_%1").arg(i));
        m_fontes[std::size_t(i)] = campoed::Prepara(campo(QStringLiteral("tCapital_%1").arg(i), fontes),
                                                    NumeroED::Positivo, DinheiroEstCap);
        m_rotulosFontes[std::size_t(i)]->setBuddy(m_fontes[std::size_t(i)]);
        grade->addWidget(m_rotulosFontes[std::size_t(i)], i, 0);
        grade->addWidget(m_fontes[std::size_t(i)], i, 1);
    }
    auto* rotuloTotal = new QLabel(QStringLiteral("Total ="), fontes);
    rotuloTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts as '-', the same text atualizaTotal shows for a zero or unreadable total.
    m_total = new QLabel(QStringLiteral("-"), fontes);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = m_total->font();
    f.setBold(true);
    m_total->setFont(f);
    rotuloTotal->setFont(f);
    grade->addWidget(rotuloTotal, 4, 0);
    grade->addWidget(m_total, 4, 1);

    m_atratividade =
        campoed::Prepara(campo(QStringLiteral("txtAtratividade"), fontes, 90), NumeroED::Percentual,
                         Atratividade);
    auto* rotuloAtratividade =
        new QLabel(QStringLiteral("Retorno mínimo sobre os investimentos (taxa de atratividade):"), fontes);
    rotuloAtratividade->setWordWrap(true);
    grade->addWidget(rotuloAtratividade, 5, 0);
    // The rate field spans columns 1 and 2 of the grid row.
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
    m_descricao->setValidator(new ValidadorTextoLinha(m_descricao));
    m_descricao->setAlignment(Qt::AlignLeft);
    // The loan comes in within the plan's first year, as the check asks. It
    // has no earliest date: a loan taken before the plan begins is released
    // in the plan's first month by the projections.
    m_data =
        campoed::PreparaData(campo(QStringLiteral("txtDatEnt"), emprestimo, 120), [](QDate&, QDate& maximo) {
            // With no open plan the date has no maximum; no minimum is ever set here.
            const QDate inicio = inicioPlano();
            if (inicio.isValid())
                maximo = DataLimite(inicio);
        });
    m_data->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_valor = campoed::Prepara(campo(QStringLiteral("txtValorFin"), emprestimo), NumeroED::Positivo,
                               DinheiroEstCap);
    m_carencia =
        campoed::Prepara(campo(QStringLiteral("txtPerCarencia"), emprestimo, 70), NumeroED::Meses, Meses);
    m_amortizacao =
        campoed::Prepara(campo(QStringLiteral("txtPerAmortizacao"), emprestimo, 70), NumeroED::Meses, Meses);
    m_sistema = new QComboBox(emprestimo);
    m_sistema->setObjectName(QStringLiteral("cmbJurosAmortiz"));
    m_sistema->addItems({QStringLiteral("Não paga juros durante a amortização"), QStringLiteral("Segundo a tabela PRICE"),
                         QStringLiteral("Segundo a tabela SAC")});
    // PRICE is selected at construction, though LimpaEmprestimo and an out-of-range stored index
    // both select index 0.
    m_sistema->setCurrentIndex(1);
    m_taxa = campoed::Prepara(campo(QStringLiteral("txtTaxa"), emprestimo, 90), NumeroED::Percentual, Taxa);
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
    // The loan tab stays disabled until the flag is ticked, or read from the store as ticked.
    m_abas->setTabEnabled(1, false);

    // --- behaviour: the fields judge and tidy their entries themselves
    for (QLineEdit* c : m_fontes)
        connect(c, &QLineEdit::textChanged, this, [this] { atualizaTotal(); });
    // The total above follows textChanged, so it also moves when Mostra fills a field; leaving any
    // of these numeric fields notifies through AoSair.
    for (QLineEdit* c : {m_fontes[0], m_fontes[1], m_fontes[2], m_fontes[3], m_valor, m_data, m_atratividade,
                         m_carencia, m_amortizacao, m_taxa})
        campoed::AoSair(c, [] { NotificaAlteracaoED(); });
    // The description gets its own field behaviour, with the same notification.
    ComportamentoCampoED(m_descricao, [] { NotificaAlteracaoED(); });
    // textEdited fires on typing only, so fields filled by reading do not mark the form as
    // changed.
    for (QLineEdit* c : {m_fontes[0], m_fontes[1], m_fontes[2], m_fontes[3], m_atratividade, m_descricao, m_data,
                         m_valor, m_carencia, m_amortizacao, m_taxa})
        connect(c, &QLineEdit::textEdited, this, [this] { AlteracaoDoUsuario(); });
    // clicked, unlike toggled, is not emitted by setChecked, so reading a stored flag does not
    // reset the loan fields.
    connect(m_temEmprestimo, &QCheckBox::clicked, this, [this] { emprestimoClicado(); });
    connect(m_pagaJuros, &QCheckBox::clicked, this, [this] { AlteracaoDoUsuario(); });
    AoEscolherOutro(m_sistema, [this] { AlteracaoDoUsuario(); });
    connect(m_calcula, &QPushButton::clicked, this, [this] {
        // The form is marked changed only when Calcula returns true.
        if (frmCalculaTaxaJuros::Calcula(m_taxa, this))
            AlteracaoDoUsuario();
    });
}

QDate AddSimp_frmEstCap::inicioPlano()
{
    // An invalid date when there is no main window or no open plan; otherwise the plan's start
    // date as parsed by LeDataUsuario.
    TMain* m = Principal();
    const auto plano = m && m->PlanoAberto() ? m->Plano() : nullptr;
    return plano ? LeDataUsuario(plano->DataInicioPlano()) : QDate();
}

void AddSimp_frmEstCap::atualizaTotal()
{
    // What the store takes from each source.
    double total = 0;
    // If any source holds a value that is no number, the whole total becomes 0 and shows as '-'.
    // For example, 1000, 250.50, 0 and 0 show 1250.50 as currency; the same values with one
    // unreadable field show '-'.
    for (QLineEdit* c : m_fontes) {
        bool numero = false;
        const double v = campoed::ValorArmazem(c, &numero);
        if (!numero) {
            total = 0;
            break;
        }
        total += v;
    }
    // A total of exactly 0 also shows '-'; any other total gets the user locale's currency symbol
    // and two decimals.
    m_total->setText(total == 0 ? QStringLiteral("-") : LocalUsuario().toCurrencyString(total, QString(), 2));
}

void AddSimp_frmEstCap::LimpaEmprestimo()
{
    // Sets the loan defaults: description Empréstimo, entry on the plan's start (blank with no
    // plan), zero months and value, and system index 0. The rate and the interest flag keep what
    // they held.
    m_descricao->setText(QStringLiteral("Empréstimo"));
    const QDate inicio = inicioPlano();
    // as if typed: the user ticked the loan
    m_data->setText(inicio.isValid() ? FormataData(inicio, true) : QString());
    campoed::Confirma(m_data);
    campoed::Define(m_carencia, 0);
    campoed::Define(m_amortizacao, 0);
    campoed::Define(m_valor, 0);
    m_sistema->setCurrentIndex(0);
}

void AddSimp_frmEstCap::emprestimoClicado()
{
    // Runs on ticking and unticking alike, so unticking also discards the loan fields shown.
    LimpaEmprestimo();
    m_abas->setTabEnabled(1, m_temEmprestimo->isChecked());
    AlteracaoDoUsuario();
}

bool AddSimp_frmEstCap::LeDadosPlanilha()
{
    const bool ok = protegido(ModuloEstCap, "LeDadPla", [&] {
        ArmazemED armazem;
        // Sources i = 0 to 3 come from rows LinhaFonte1 to LinhaFonte1 + 3.
        for (int i = 0; i < 4; ++i)
            campoed::Mostra(m_fontes[std::size_t(i)], armazem.Valor(LinhaFonte1 + i, Col));
        m_temEmprestimo->setChecked(armazem.Texto(LinhaEmprestimo, Col).trimmed() == Sim);
        campoed::Mostra(m_atratividade, armazem.Valor(LinhaAtratividade, Col));
        m_descricao->setText(armazem.Texto(LinhaDescricao, Col));
        campoed::Mostra(m_valor, armazem.Valor(LinhaValor, Col));
        // The mark of a date left empty reads as the empty field it stands for.
        const Value data = armazem.Valor(LinhaData, Col);
        campoed::MostraData(m_data,
                            data.isText() && data.text.trimmed() == QLatin1String(SemData) ? Value() : data);
        campoed::Mostra(m_amortizacao, armazem.Valor(LinhaAmortizacao, Col));
        campoed::Mostra(m_carencia, armazem.Valor(LinhaCarencia, Col));
        // The stored number is truncated to an index; anything outside 0 to 2, such as 3 or -1,
        // selects index 0.
        const int sistema = int(armazem.Numero(LinhaSistema, Col));
        m_sistema->setCurrentIndex(sistema >= 0 && sistema < m_sistema->count() ? sistema : 0);
        campoed::Mostra(m_taxa, armazem.Valor(LinhaTaxa, Col));
        m_pagaJuros->setChecked(armazem.Texto(LinhaPagaJuros, Col).trimmed() == Sim);
        // The loan tab follows the stored flag; setChecked does not fire clicked, so the loan
        // fields keep what was read.
        m_abas->setTabEnabled(1, m_temEmprestimo->isChecked());
    });
    // Runs outside the protected block, after every source has been shown.
    atualizaTotal();
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmEstCap::EscreveDadosPlanilha()
{
    const bool ok = protegido(ModuloEstCap, "EscDadPla", [&] {
        ArmazemED armazem;
        // What the user did not change goes back as it was read; a stored
        // text that is no number is stored as 0 (the check reports it), so
        // the block is always written whole.
        auto numero = [](QLineEdit* c) { return campoed::ValorArmazem(c); };
        for (int i = 0; i < 4; ++i)
            simp::DefineNumero(armazem, LinhaFonte1 + i, Col, numero(m_fontes[std::size_t(i)]));
        // The flag is written as S or N, never left blank.
        armazem.DefineTexto(LinhaEmprestimo, Col, m_temEmprestimo->isChecked() ? Sim : Nao);
        // The attractiveness rate, a numeric date and the loan rate each get PreparaCelulaED
        // before their value is written.
        PreparaCelulaED(armazem.Pasta(), LinhaAtratividade, Col);
        simp::DefineNumero(armazem, LinhaAtratividade, Col, numero(m_atratividade));
        armazem.DefineTexto(LinhaDescricao, Col, m_descricao->text());
        simp::DefineNumero(armazem, LinhaValor, Col, numero(m_valor));
        const Value data = campoed::DataArmazem(m_data);
        // An emptied date writes the SemData mark only over a cell that held something; a cell
        // that is already empty stays empty. LeDadosPlanilha turns the mark back into an empty
        // field.
        if (data.isEmpty()) {
            if (!armazem.Valor(LinhaData, Col).isEmpty())
                armazem.DefineTexto(LinhaData, Col, QString::fromLatin1(SemData));
        } else if (data.isNumber()) {
            // a date as a date, so the projections can count its months
            PreparaCelulaED(armazem.Pasta(), LinhaData, Col);
            armazem.DefineValor(LinhaData, Col, data);
        } else {
            armazem.DefineValor(LinhaData, Col, data); // as it was read; the check reports it
        }
        simp::DefineNumero(armazem, LinhaAmortizacao, Col, numero(m_amortizacao));
        simp::DefineNumero(armazem, LinhaCarencia, Col, numero(m_carencia));
        // The system's index, 0 to 2, is stored as a number, the same index LeDadosPlanilha
        // restores.
        simp::DefineNumero(armazem, LinhaSistema, Col, m_sistema->currentIndex());
        PreparaCelulaED(armazem.Pasta(), LinhaTaxa, Col);
        simp::DefineNumero(armazem, LinhaTaxa, Col, numero(m_taxa));
        armazem.DefineTexto(LinhaPagaJuros, Col, m_pagaJuros->isChecked() ? Sim : Nao);
        // one recalculation: the loan's schedule lives in the projection sheets
        armazem.Conclui();
    });
    ConcluiLeituraEscrita();
    return ok;
}

// The silent flag is ignored: nothing takes focus, and messages go only to P_Inconsistencia when
// one is given.
bool AddSimp_frmEstCap::ConsistenciaCompleta(bool, TInconsistencia* P_Inconsistencia)
{
    QStringList achados;
    const bool ok = protegido(ModuloEstCap, "Consistencia", [&] {
        for (int i = 0; i < 4; ++i) {
            bool numero = false;
            // A source fails when its text is no number or is below 0; the message quotes the
            // source's label.
            const double v = simp::NumeroDoCampo(m_fontes[std::size_t(i)]->text(), &numero);
            if (!numero || v < 0)
                achados << QStringLiteral("Valor informado para '") + m_rotulosFontes[std::size_t(i)]->text() +
                               QStringLiteral("' é inválido");
        }
        achados << simp::VerificaNumero(m_atratividade->text(),
                                        {QStringLiteral("Informe a Taxa de Atratividade"),
                                         QStringLiteral("Taxa de Atratividade - Valor inválido"),
                                         QStringLiteral("Taxa de Atratividade - Valor deve ser maior que zero")});
        // Leaves only the lambda: with no loan, the loan fields are not checked and protegido
        // still returns its own result.
        if (!m_temEmprestimo->isChecked())
            return;
        if (m_descricao->text().trimmed().isEmpty())
            achados << QStringLiteral("Informe a descrição do empréstimo.");
        const QString data = m_data->text().trimmed();
        const QDate d = ValidadorDataED::LeData(data);
        // An empty date is reported as missing and then also goes through the validity test below.
        if (data.isEmpty())
            achados << QStringLiteral("Informe a data de entrada do empréstimo.");
        // An invalid date stops here. A valid one past DataLimite of the plan's start is rejected;
        // with no open plan there is no upper bound.
        if (!d.isValid())
            achados << QStringLiteral("Data inválida.");
        else if (const QDate inicio = inicioPlano(); inicio.isValid() && d > DataLimite(inicio))
            achados << QStringLiteral("A data do empréstimo deve ser menor que a data de início das operações mais "
                                      "onze meses. Verifique por favor.");
        // Grace, amortization, value and rate each get three messages: missing, not a number, out
        // of range.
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
    // Messages are handed over after the protected block, so those gathered before a failure still
    // reach the list.
    if (P_Inconsistencia)
        for (const QString& a : achados)
            P_Inconsistencia->AddInconsistencia(a);
    // False when protegido fails or any message was gathered.
    return ok && achados.isEmpty();
}
