#include "dataentry/framework/ModoValoresED.h"

#include "dataentry/framework/EscolhaED.h"
#include "dataentry/framework/FormularioED.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlPlanFunc.h"
#include "model/PeriodosSeguidos.h"
#include "platform/sheet/Value.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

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

QString ModoValoresED::FormulaSeguinte(int linha, int coluna)
{
    return LetraColuna(coluna - 1) + QString::number(linha);
}

bool ModoValoresED::Difere(const bv::sheet::Value& celula, double esperado)
{
    // The cell as the store would take it: a blank is 0, a number kept as
    // text its number; a text that is no number would be replaced.
    bool numero = false;
    NumeroArmazenado(celula, &numero);
    return !numero || !periodos::MostraOMesmo(celula, bv::sheet::Value::fromNumber(esperado));
}
