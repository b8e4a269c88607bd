#include "dataentry/framework/FormularioED.h"

#include "app/TMain.h"
#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/GradeED.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/PeriodosSeguidos.h"
#include "model/TPlano.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

using bv::sheet::SheetError;
using bv::sheet::Value;
using bv::sheet::ValueType;

// --- store ----------------------------------------------------------------------------

namespace {

// A value that every reader of the store takes as it takes an empty cell:
// none, or the number 0 (formulas and screens read an empty cell as 0).
// Not the question of Preenchido, which judges what a cell shows: a text
// "0,0" shows a zero, but a formula takes it as no number.
bool comoVazio(const Value& v)
{
    return v.isEmpty() || (v.isNumber() && v.number == 0);
}

} // namespace

ArmazemED::ArmazemED()
{
    TMain* m = MainObjectED();
    m_wb = m && m->PlanilhaCarregada() ? m->Planilha() : nullptr;
    if (!m_wb)
        throw SheetError(SheetError::BadSheet, QStringLiteral("A pasta de trabalho do plano não está carregada."));
    m_pasta = int(NumeroPlanilhaPorNome(*m_wb, QStringLiteral("EntradaDados")));
    if (m_pasta < 1)
        throw SheetError(SheetError::BadSheet,
                         QStringLiteral("A pasta de trabalho do plano não tem a planilha \"EntradaDados\"."));
}

ArmazemED::~ArmazemED() = default;

Value ArmazemED::Valor(int linha, int coluna) const
{
    return m_wb->value(m_pasta, linha, coluna);
}

double ArmazemED::Numero(int linha, int coluna) const
{
    return NumeroArmazenado(Valor(linha, coluna));
}

QString ArmazemED::Texto(int linha, int coluna) const
{
    const Value v = Valor(linha, coluna);
    switch (v.type) {
    case ValueType::Empty: return QString();
    case ValueType::Text: return v.text;
    default: return m_wb->TextSRC(m_pasta, linha, coluna);
    }
}

bool ArmazemED::EmBranco(int linha, int coluna) const
{
    return !m_wb->hasFormula(m_pasta, linha, coluna) && Valor(linha, coluna).isBlank();
}

bool ArmazemED::ZeroSobreBranco(int linha, int coluna, const Value& valor) const
{
    return comoVazio(valor) && EmBranco(linha, coluna);
}

void ArmazemED::DefineValor(int linha, int coluna, const Value& valor)
{
    if (!m_lote)
        m_lote.emplace(*m_wb);
    if (!m_wb->hasFormula(m_pasta, linha, coluna) && m_wb->value(m_pasta, linha, coluna) == valor)
        return;
    const bool mudanca = !ZeroSobreBranco(linha, coluna, valor);
    m_wb->setValue(m_pasta, linha, coluna, valor);
    if (mudanca)
        m_alterou = true;
}

void ArmazemED::DefinePadrao(int linha, int coluna, const Value& valor)
{
    if (!Valor(linha, coluna).isBlank() || m_wb->hasFormula(m_pasta, linha, coluna) || valor.isEmpty()) {
        DefineValor(linha, coluna, valor);
        return;
    }
    if (!m_lote)
        m_lote.emplace(*m_wb);
    m_wb->setValue(m_pasta, linha, coluna, valor);
}

void ArmazemED::DefineTexto(int linha, int coluna, const QString& valor)
{
    DefineValor(linha, coluna, valor.isEmpty() ? Value::empty() : Value::fromText(valor));
}

void ArmazemED::DefineFormula(int linha, int coluna, const QString& formula)
{
    if (!m_lote)
        m_lote.emplace(*m_wb);
    const QString antes = m_wb->FormulaSRC(m_pasta, linha, coluna);
    if (antes == formula)
        return;
    const bool emBranco = EmBranco(linha, coluna);
    m_wb->SetFormulaSRC(m_pasta, linha, coluna, formula);
    // The same formula written otherwise ("B1 * G84" for "B1*G84"): no change.
    if (!emBranco && m_wb->FormulaSRC(m_pasta, linha, coluna) == antes)
        return;
    if (emBranco)
        m_formulasEmBranco.emplace_back(linha, coluna);
    else
        m_alterou = true;
}

void ArmazemED::Limpa(int linha1, int coluna1, int linha2, int coluna2)
{
    if (!m_lote)
        m_lote.emplace(*m_wb);
    for (int r = linha1; r <= linha2 && !m_alterou; ++r)
        for (int c = coluna1; c <= coluna2 && !m_alterou; ++c)
            if (!m_wb->value(m_pasta, r, c).isEmpty() || m_wb->hasFormula(m_pasta, r, c))
                m_alterou = true;
    m_wb->clearRange(m_pasta, linha1, coluna1, linha2, coluna2, bv::sheet::ClearValues);
}

void ArmazemED::DefineSegue(int linha, int coluna, const QString& formula, const Value& mostrado)
{
    if (EmBranco(linha, coluna) && periodos::MostraZero(mostrado))
        return;
    if (m_wb->hasFormula(m_pasta, linha, coluna) &&
        periodos::MesmaFormula(m_wb->FormulaSRC(m_pasta, linha, coluna), formula))
        return;
    DefineFormula(linha, coluna, formula);
}

void ArmazemED::DefineZeroDigitado(int linha, int coluna, const Value& anterior)
{
    if (!EmBranco(linha, coluna)) {
        DefineValor(linha, coluna, Value::fromNumber(0));
        return;
    }
    if (!periodos::MostraZero(anterior))
        return;
    if (!m_lote)
        m_lote.emplace(*m_wb);
    m_wb->setValue(m_pasta, linha, coluna, Value::fromNumber(0));
    m_alterou = true;
}

void ArmazemED::Conclui()
{
    m_lote.reset();
    for (const auto& [linha, coluna] : m_formulasEmBranco) {
        const Value v = m_wb->value(m_pasta, linha, coluna);
        if (!comoVazio(v))
            m_alterou = true;
    }
    m_formulasEmBranco.clear();
    if (m_alterou)
        if (TMain* m = MainObjectED())
            m->EventoEdicao_Change();
}

// --- screen ----------------------------------------------------------------------------

FormularioED::FormularioED(const QString& nomeFormulario, QWidget* parent) : QWidget(parent), m_nome(nomeFormulario)
{
    setObjectName(nomeFormulario);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

FormularioED::~FormularioED() = default;

int FormularioED::Pixels(int twips)
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    const double dpi = tela ? tela->logicalDotsPerInchY() : 96.0;
    return std::max(1, int(twips * dpi / 1440.0 + 0.5));
}

void FormularioED::DefineTamanhoMinimo(int alturaTwips, int larguraTwips)
{
    // The width a layout needs is its own minimum, which the host honours;
    // a fixed one above it would only make the screen scroll sideways.
    setMinimumHeight(Pixels(alturaTwips));
    m_larguraDesenho = Pixels(larguraTwips);
}

QSize FormularioED::sizeHint() const
{
    QSize s = QWidget::sizeHint();
    s.setWidth(std::max(s.width(), m_larguraDesenho));
    s.setHeight(std::max(s.height(), minimumHeight()));
    return s;
}

TMain* FormularioED::Principal()
{
    return MainObjectED();
}

int FormularioED::PeriodoPlanejamento()
{
    TMain* m = Principal();
    const auto plano = m && m->PlanoAberto() ? m->Plano() : nullptr;
    return plano ? std::clamp<int>(plano->PeriodoPlanejamento(), 0, 4) : 4;
}

int FormularioED::QuantidadeProdutos()
{
    TMain* m = Principal();
    const auto plano = m && m->PlanoAberto() ? m->Plano() : nullptr;
    return plano ? std::clamp<int>(plano->QTDProdutos(), 0, 10) : 0;
}

void FormularioED::NotificaAlteracaoED()
{
    if (TMain* m = Principal())
        m->AtualizaConsistenciaED();
}

bool FormularioED::TomaEntradaPendente(bool avisa)
{
    // The window's focus, also while another window is the active one.
    QWidget* foco = window()->focusWidget();
    if (!foco || !isAncestorOf(foco))
        return true;
    for (QWidget* w = foco; w != this; w = w->parentWidget()) {
        if (auto* grade = qobject_cast<bv::sheet::GridView*>(w)) {
            auto* dono = qobject_cast<GradeED*>(grade->parentWidget());
            return dono ? dono->Entrada().Toma(avisa) : grade->takePendingEntry(avisa);
        }
        if (auto* data = qobject_cast<QDateEdit*>(w))
            return campoed::TomaEntrada(data, avisa);
    }
    auto* campo = qobject_cast<QLineEdit*>(foco);
    return !campo || campoed::TomaEntrada(campo, avisa);
}

void FormularioED::AlteracaoDoUsuario()
{
    if (!m_ativada) {
        m_ativada = true;
        if (m_proxy)
            m_proxy->MensagemEntradaDeDadosAtivada();
    }
    NotificaAlteracaoED();
}
