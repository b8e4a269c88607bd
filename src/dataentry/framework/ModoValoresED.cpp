#include "dataentry/framework/ModoValoresED.h"

#include "dataentry/framework/EscolhaED.h"
#include "dataentry/framework/FormularioED.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlPlanFunc.h"
#include "platform/sheet/Value.h"
#include "platform/sheet/Workbook.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// An option that asks before it is chosen: a click (or a key) on it changes
// nothing until the question, when there is one, is answered "Sim", so that
// nothing that runs while the question is open (the on-the-fly check, a
// timer) sees the screen in the mode not yet chosen.
class OpcaoModo : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    std::function<bool()> permite;

protected:
    void nextCheckState() override
    {
        if (!isChecked() && permite && !permite())
            return;
        QRadioButton::nextCheckState();
    }
};

} // namespace

ModoValoresED::ModoValoresED(QWidget* parent)
    : QWidget(parent), m_dica(new QLabel(QString::fromUtf8(TextoDica), this)),
      m_fixo(new OpcaoModo(QString::fromUtf8(TextoConstantes), this)),
      m_variavel(new OpcaoModo(QString::fromUtf8(TextoVariaveis), this))
{
    setObjectName(QStringLiteral("ModoValores"));
    m_dica->setObjectName(QStringLiteral("Label4"));
    m_dica->setWordWrap(true);
    QFont negrito = m_dica->font();
    negrito.setBold(true);
    m_dica->setFont(negrito);
    m_fixo->setObjectName(QStringLiteral("oValFix"));
    m_variavel->setObjectName(QStringLiteral("oCreVar"));
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(m_fixo);
    grupo->addButton(m_variavel);
    m_variavel->setChecked(true);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(m_dica);
    l->addWidget(m_fixo);
    l->addWidget(m_variavel);

    static_cast<OpcaoModo*>(m_fixo)->permite = [this] {
        return !(m_valoresProprios && m_valoresProprios()) ||
               MsgBox(QString::fromUtf8(PerguntaConstantes), Botoes::SimNao, Icone::Pergunta,
                      QStringLiteral("Atenção"), Resposta::Nao) == Resposta::Sim;
    };
    // Only a choice that changed the mode is told: a click on the option
    // already chosen, or "Não" to the question, changes nothing.
    const auto clicado = [this] {
        const bool constante = m_fixo->isChecked();
        if (constante == m_constante)
            return;
        m_constante = constante;
        emit escolhido(constante);
    };
    connect(m_fixo, &QRadioButton::clicked, this, clicado);
    connect(m_variavel, &QRadioButton::clicked, this, clicado);
}

bool ModoValoresED::Constante() const
{
    return m_fixo->isChecked();
}

void ModoValoresED::DefineConstante(bool constante)
{
    (constante ? m_fixo : m_variavel)->setChecked(true);
    TabNaOpcaoEscolhida({m_fixo, m_variavel});
    m_constante = constante;
}

void ModoValoresED::DefineCelula(int linha, int coluna)
{
    m_linha = linha;
    m_coluna = coluna;
}

void ModoValoresED::Le(const ArmazemED& armazem)
{
    if (TemCelula())
        DefineConstante(LeLetra(armazem.Texto(m_linha, m_coluna)));
}

void ModoValoresED::Escreve(ArmazemED& armazem) const
{
    if (!TemCelula())
        return;
    // A blank cell reads as variable already: a "V" over it would only mark
    // the plan modified (a plan stored before the cell had a letter).
    if (!Constante() && armazem.Texto(m_linha, m_coluna).trimmed().isEmpty())
        return;
    armazem.DefineTexto(m_linha, m_coluna, Letra(Constante()));
}

namespace {

// Two figures a period shows, equal up to the rounding of the sums that
// make the years.
bool iguais(double a, double b)
{
    const double escala = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= 1e-9 * escala;
}

// Two cells that show the same: numbers (a blank is 0) equal as above, or
// the same text (an older plan's word in a number cell).
bool mostraOMesmo(const bv::sheet::Value& a, const bv::sheet::Value& b)
{
    bool na = false, nb = false;
    const double x = NumeroArmazenado(a, &na);
    const double y = NumeroArmazenado(b, &nb);
    if (na && nb)
        return iguais(x, y);
    return !na && !nb && a.isText() && b.isText() && a.text == b.text;
}

} // namespace

std::vector<ModoValoresED::Elo> ModoValoresED::EmSequencia(int primeira, int ultima)
{
    std::vector<Elo> elos;
    for (int c = primeira + 1; c <= ultima; ++c)
        elos.push_back({c, c - 1});
    return elos;
}

void ModoValoresED::LevaAdiante(bv::sheet::Workbook& wb, int planilha, int linha,
                                const std::vector<bv::sheet::Value>& antes, const std::vector<Elo>& elos)
{
    const auto tamanho = int(antes.size());
    for (const Elo& e : elos) {
        if (e.celula >= tamanho || e.anterior >= tamanho || wb.isColHidden(planilha, e.celula))
            continue;
        const bv::sheet::Value& eraAnterior = antes[std::size_t(e.anterior)];
        // Outside a batch: a total the next link reads is current.
        const bv::sheet::Value agora = wb.value(planilha, linha, e.anterior);
        if (!mostraOMesmo(eraAnterior, agora) && mostraOMesmo(antes[std::size_t(e.celula)], eraAnterior))
            wb.setValue(planilha, linha, e.celula, agora);
    }
}

void ModoValoresED::FixaValores(bv::sheet::Workbook& wb, int planilha, int linha1, int linha2,
                                const std::vector<int>& colunas)
{
    bv::sheet::BatchUpdate lote(wb);
    for (int r = linha1; r <= linha2; ++r)
        for (int c : colunas) {
            // A figure stays as the figure; a text or an error value (an
            // older plan's word in the first period) keeps following the
            // cell on its left, so that mending that cell mends the row.
            const bv::sheet::Value v = wb.value(planilha, r, c);
            if (!wb.FormulaSRC(planilha, r, c).isEmpty() && (v.isNumber() || v.isEmpty()))
                wb.setValue(planilha, r, c, v);
        }
}

bool ModoValoresED::Difere(const bv::sheet::Value& celula, double esperado)
{
    // The cell as the store would take it: a blank is 0, a number kept as
    // text its number; a text that is no number would be replaced.
    bool numero = false;
    const double valor = NumeroArmazenado(celula, &numero);
    return !numero || !iguais(valor, esperado);
}
