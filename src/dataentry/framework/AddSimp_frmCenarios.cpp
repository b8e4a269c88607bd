#include "dataentry/framework/AddSimp_frmCenarios.h"

#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/EscolhaED.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "foundation/mdlRegional.h"
#include "model/TInconsistencia.h"
#include "platform/sheet/NumberFormat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using formaplanilha::protegido;

namespace {
const char* const Modulo = "EntCenarios";
} // namespace

AddSimp_frmCenarios::AddSimp_frmCenarios(QWidget* parent) : FormularioED(QStringLiteral("AddSimp_frmCenarios"), parent)
{
    DefineTamanhoMinimo(6630, 8385);

    auto* grupoTexto = new QGroupBox(this);
    grupoTexto->setObjectName(QStringLiteral("GroupBox1"));
    auto* convite = new QLabel(QStringLiteral("Monte e avalie até dois cenários alternativos para o seu plano, "
                                              "informando abaixo quanto cada item deve variar."),
                               grupoTexto);
    convite->setObjectName(QStringLiteral("Label4"));
    convite->setWordWrap(true);
    QFont negrito = convite->font();
    negrito.setBold(true);
    convite->setFont(negrito);
    auto* explica = new QLabel(QStringLiteral("Cenários permitem realizar análises de sensibilidade e responder "
                                              "perguntas do tipo: o que aconteceria com as projeções financeiras se "
                                              "as receitas fossem 20% maiores que as informadas? E se os custos fixos "
                                              "fossem 10% menores?"),
                               grupoTexto);
    explica->setObjectName(QStringLiteral("Label3"));
    explica->setWordWrap(true);
    auto* lt = new QVBoxLayout(grupoTexto);
    lt->addWidget(convite);
    lt->addWidget(explica);

    m_abas = new QTabBar(this);
    m_abas->setObjectName(QStringLiteral("tabED"));
    m_abas->addTab(QStringLiteral("Cenário A"));
    m_abas->addTab(QStringLiteral("Cenário B"));
    m_abas->setExpanding(false);
    m_abas->setDrawBase(true);
    connect(m_abas, &QTabBar::currentChanged, this, [this](int aba) {
        m_cenario = aba + 1;
        AtuText(m_cenario);
    });

    auto* grupoItens = new QGroupBox(this);
    grupoItens->setObjectName(QStringLiteral("GroupBox2"));
    auto* grade = new QGridLayout(grupoItens);
    grade->setHorizontalSpacing(10);
    grade->setColumnStretch(4, 1);
    for (int i = 0; i < Itens; ++i) {
        Linha& l = m_linhas[std::size_t(i)];
        l.recurso = new QLabel(QStringLiteral("Item de Análise de Sensibilidade"), grupoItens);
        l.recurso->setObjectName(QStringLiteral("lblRecurso_%1").arg(i));
        // A whole percentage; a negative change is taken as a reduction and
        // a fraction is rounded when the field is left.
        l.indice = campoed::Prepara(new QLineEdit(grupoItens), NumeroED::Variacao,
                                    campoed::Formato{campoed::Livre, true, false});
        l.indice->setObjectName(QStringLiteral("txtIndice_%1").arg(i));
        l.indice->setAlignment(Qt::AlignRight);
        l.indice->setMaximumWidth(90);
        l.recurso->setBuddy(l.indice);
        auto* pct = new QLabel(QStringLiteral("%"), grupoItens);
        l.direcao = new QComboBox(grupoItens);
        l.direcao->setObjectName(QStringLiteral("cmbMaiorMenor_%1").arg(i));
        l.direcao->addItems({QStringLiteral("Maior"), QStringLiteral("Menor")});
        l.direcao->setCurrentIndex(0);
        l.direcao->setVisible(false);
        // Shown once its field holds a value, in the middle of the typing:
        // out of the Tab order, so that Tab goes from field to field the
        // same way whatever is filled (a minus sign types "Menor").
        l.direcao->setFocusPolicy(Qt::ClickFocus);
        // Keeps the row's height when the list is hidden.
        QSizePolicy sp = l.direcao->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        l.direcao->setSizePolicy(sp);
        grade->addWidget(l.recurso, i, 0);
        grade->addWidget(l.indice, i, 1);
        grade->addWidget(pct, i, 2);
        grade->addWidget(l.direcao, i, 3);

        connect(l.indice, &QLineEdit::textChanged, this, [this, i](const QString& t) { campoAlterado(i, t); });
        connect(l.indice, &QLineEdit::textEdited, this, [this] { AlteracaoDoUsuario(); });
        campoed::AoSair(l.indice, [this, i] { campoDeixado(i); });
        connect(l.direcao, &QComboBox::currentIndexChanged, this, [this, i](int pos) {
            if (!m_preenchendo && pos >= 0)
                m_tabela[std::size_t(m_cenario - 1)][std::size_t(i)].direcao = pos;
        });
        AoEscolherOutro(l.direcao, [this] { AlteracaoDoUsuario(); });
    }

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grupoTexto);
    raiz->addSpacing(6);
    raiz->addWidget(m_abas);
    raiz->addWidget(grupoItens);
    raiz->addStretch(1);
}

void AddSimp_frmCenarios::campoAlterado(int i, const QString& texto)
{
    Linha& l = m_linhas[std::size_t(i)];
    const bool visivel = !texto.trimmed().isEmpty();
    l.direcao->setVisible(visivel);
    QFont f = l.recurso->font();
    f.setBold(visivel);
    l.recurso->setFont(f);
    if (!m_preenchendo)
        m_tabela[std::size_t(m_cenario - 1)][std::size_t(i)].percentual = texto;
}

AddSimp_frmCenarios::Entrada AddSimp_frmCenarios::ComoDeixada(Entrada e)
{
    e.percentual = e.percentual.trimmed();
    bool numero = false;
    double v = LeNumeroUsuario(e.percentual, &numero);
    if (!numero)
        return e;
    if (v < 0) {
        // A negative change is a reduction: the direction says so.
        v = -v;
        e.direcao = 1;
    }
    const double inteiro = std::nearbyint(v);
    e.percentual = inteiro == 0 ? QString() : FormataNumero(inteiro, 0, true);
    return e;
}

void AddSimp_frmCenarios::campoDeixado(int i)
{
    Linha& l = m_linhas[std::size_t(i)];
    const Entrada e = ComoDeixada({l.indice->text(), l.direcao->currentIndex()});
    if (e.direcao != l.direcao->currentIndex())
        l.direcao->setCurrentIndex(e.direcao);
    if (e.percentual != l.indice->text())
        l.indice->setText(e.percentual);
}

void AddSimp_frmCenarios::AtuText(int cenario)
{
    protegido(Modulo, "AtuText", [&] {
        const auto& tabela = m_tabela[std::size_t(cenario - 1)];
        for (int i = 0; i < Itens; ++i) {
            const Entrada& e = tabela[std::size_t(i)];
            Linha& l = m_linhas[std::size_t(i)];
            // The field's own change handling shows the list and stores
            // the same text back, exactly as typing would.
            l.indice->setText(e.percentual);
            m_preenchendo = true;
            l.direcao->setCurrentIndex(e.direcao);
            m_preenchendo = false;
        }
    });
}

void AddSimp_frmCenarios::MostraCenario(int cenario)
{
    // The tab bar, the fields and the scenario the fields edit are always
    // the same one: the tab's change handling makes it current and shows it.
    if (m_abas->currentIndex() != cenario - 1) {
        m_abas->setCurrentIndex(cenario - 1);
        return;
    }
    m_cenario = cenario;
    AtuText(cenario);
}

double AddSimp_frmCenarios::Multiplicador(const QString& percentual, int direcao)
{
    bool numero = false;
    const double p = LeNumeroUsuario(percentual, &numero);
    if (!numero)
        return 1.0;
    // The multiplier of a change of p per cent, from the per cent itself:
    // a reduction of 7 % is 0.93, never 1 - 0.07 with its binary noise.
    return bv::sheet::shiftDecimalPoint(direcao == 0 ? 100.0 + p : 100.0 - p, -2);
}

bool AddSimp_frmCenarios::LeDadosPlanilha()
{
    const bool ok = protegido(Modulo, "LeDadPla", [&] {
        ArmazemED armazem;
        const int b = linhaBase();
        for (int i = 1; i <= Itens; ++i)
            m_linhas[std::size_t(i - 1)].recurso->setText(armazem.Texto(b + i, 1) + QStringLiteral(":"));
        for (int s = 1; s <= 2; ++s)
            for (int i = 1; i <= Itens; ++i) {
                Entrada& e = m_tabela[std::size_t(s - 1)][std::size_t(i - 1)];
                const bv::sheet::Value v = armazem.Valor(b + i, s + 1);
                if (v.isBlank()) {
                    // No multiplier stored: no change.
                    e = Entrada{};
                    continue;
                }
                const double q = std::nearbyint(armazem.Numero(b + i, s + 1) * 100.0);
                const double limitado = std::clamp(q, double(std::numeric_limits<qint16>::min()),
                                                   double(std::numeric_limits<qint16>::max()));
                const int n = int(limitado);
                const int pct = n > 100 ? n - 100 : 100 - n;
                e.percentual = pct == 0 ? QString() : FormataNumero(pct, 0, true);
                e.direcao = n >= 100 ? 0 : 1;
            }
    });
    MostraCenario(1);
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmCenarios::EscreveDadosPlanilha()
{
    const bool ok = protegido(Modulo, "EscDadPla", [&] {
        ArmazemED armazem;
        const int b = linhaBase();
        for (int s = 1; s <= 2; ++s)
            for (int i = 1; i <= Itens; ++i) {
                // A field being typed (a save) stores what leaving it would.
                const Entrada e = ComoDeixada(m_tabela[std::size_t(s - 1)][std::size_t(i - 1)]);
                const double m = Multiplicador(e.percentual, e.direcao);
                // The multiplier an older plan stored with binary noise
                // (0.9299999999999999 for 7 % less) stays as it is.
                const bv::sheet::Value antes = armazem.Valor(b + i, s + 1);
                if (antes.isNumber() && antes.number != m && std::fabs(antes.number - m) <= 1e-12)
                    continue;
                armazem.DefineNumero(b + i, s + 1, m);
            }
        armazem.Conclui();
    });
    // The scenario shown, its fields and what is being typed in them stay
    // as they are: the next keys go on where the user was.
    ConcluiLeituraEscrita();
    return ok;
}

bool AddSimp_frmCenarios::ConsistenciaCompleta(bool, TInconsistencia* P_Inconsistencia)
{
    bool consistente = true;
    const bool ok = protegido(Modulo, "Consistencia", [&] {
        for (int s = 1; s <= 2; ++s) {
            const QString aba = m_abas->tabText(s - 1);
            for (int i = 0; i < Itens; ++i) {
                // Judged as it would be stored.
                const Entrada e = ComoDeixada(m_tabela[std::size_t(s - 1)][std::size_t(i)]);
                const QString texto = e.percentual;
                if (texto.isEmpty())
                    continue;
                const QString item = m_linhas[std::size_t(i)].recurso->text();
                bool numero = false;
                const double p = LeNumeroUsuario(texto, &numero);
                QString mensagem;
                if (!numero)
                    mensagem = aba + QStringLiteral(": valor inválido para '") + item + QStringLiteral("'.");
                else if (e.direcao == 1 && p > 100)
                    mensagem = aba + QStringLiteral(": '") + item +
                               QStringLiteral("'. Impossível reduzir mais do que 100%.");
                if (mensagem.isEmpty())
                    continue;
                consistente = false;
                if (P_Inconsistencia)
                    P_Inconsistencia->AddInconsistencia(mensagem);
            }
        }
    });
    return ok && consistente;
}

TelaED TelaCenarios(const QStringList& chaves, bool edUniversal)
{
    TelaED t;
    t.chaves = chaves;
    t.nomeFormulario = QStringLiteral("AddSimp_frmCenarios");
    t.refresh = false;
    t.cria = [] { return std::make_unique<AddSimp_frmCenarios>(); };
    t.ajusta = [edUniversal](FormularioED& f) {
        if (auto* c = dynamic_cast<AddSimp_frmCenarios*>(&f))
            c->EDUniversal = edUniversal;
    };
    return t;
}
