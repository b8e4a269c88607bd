#include "shell/TControleInterface.h"

#include "foundation/MTrataErro.h"
#include "foundation/mdlMultiLanguage.h"
#include "shell/Globais.h"
#include "shell/IAplicacao.h"
#include "shell/IJanelaPrincipal.h"
#include "shell/mdlCommandBars.h"

#include <QAction>
#include <exception>

namespace {
TControleInterface* g_controle = nullptr;
const QString Produto = QStringLiteral("Bravento");
} // namespace

TControleInterface* ControleInterface()
{
    return g_controle;
}
void DefineControleInterface(TControleInterface* controle)
{
    g_controle = controle;
}

TControleInterface::TControleInterface(IJanelaPrincipal& janela, IAplicacao* aplicacao)
    : m_janela(janela), m_aplicacao(aplicacao)
{
    try {
        m_planoAberto = false;
        DefineEstado(-1);
        m_habilitado = true;
    } catch (const std::exception&) {
        TrataErro(0, QStringLiteral("TControleInterface"), QStringLiteral("Init"));
    }
}

void TControleInterface::DefineEstado(int estado)
{
    if (estado == m_estado)
        return;
    m_planoAberto = (estado == 2);
    m_estado = estado;
    AtualizaComandos();
    AtualizaJanela();
}

void TControleInterface::defineHabilitada(int id, bool valor)
{
    if (QAction* a = m_janela.Comandos().Acao(id))
        a->setEnabled(valor);
}

void TControleInterface::defineVisivel(int id, bool valor)
{
    if (QAction* a = m_janela.Comandos().Acao(id))
        a->setVisible(valor);
}

void TControleInterface::defineMarcada(int id, bool valor)
{
    if (QAction* a = m_janela.Comandos().Acao(id)) {
        const QSignalBlocker b(a);
        a->setChecked(valor);
        // A blocked action still repaints its controls through changed().
    }
}

void TControleInterface::AtualizaComandos()
{
    const bool p = m_planoAberto;
    defineVisivel(100, true);
    defineHabilitada(101, true);
    defineHabilitada(102, true);
    for (int id : {103, 104, 105})
        defineHabilitada(id, p);
    defineVisivel(106, p);
    for (int id : {110, 108, 111})
        defineHabilitada(id, p);
    defineHabilitada(114, true);
    defineVisivel(200, p);
    for (int id = 201; id <= 209; ++id)
        defineHabilitada(id, p);
    for (int id : {211, 210, 212})
        defineVisivel(id, p);
    defineVisivel(300, p);
    defineHabilitada(301, p);
    // A plan opens with its panes: full screen never outlives a plan.
    if (!p)
        defineMarcada(301, false);
    // Learning mode belongs to an open plan: a mark left on would keep the
    // next plan's editors behind the learning pane.
    defineHabilitada(7, p);
    if (!p)
        defineMarcada(7, false);
    defineVisivel(4, p);
    for (int id : {407, 400, 401, 404, 402})
        defineVisivel(id, p);
    defineHabilitada(406, p);
    defineVisivel(112, p);
    defineHabilitada(408, p);
}

void TControleInterface::AtualizaJanela()
{
    if (!m_planoAberto) {
        m_janela.DefineTitulo(Produto);
        m_janela.DefineTextoStatus(1, QString());
    }
    m_janela.Comandos().MostraBarraFerramentas(IdBarraArquivo, m_planoAberto);
    m_janela.Comandos().MostraBarraFerramentas(IdBarraFormatacao, m_planoAberto);
    m_janela.Comandos().MostraBarraFerramentas(IdBarraNavegacao, m_planoAberto);
}

bool TControleInterface::AutoSaveDevido() const
{
    return AutoGravacaoAtiva && m_planoAberto && m_aplicacao && m_aplicacao->PlanoAberto() &&
           m_aplicacao->PlanoMinutos() >= 1;
}

bool TControleInterface::InterfaceAtualiza(const QString& objeto, const QVariant& mudanca)
{
    try {
        const QString valor = mudanca.isValid() ? mudanca.toString() : QStringLiteral("0");
        if (objeto == QLatin1String("M")) {
            DefineEstado(valor.trimmed().toInt());
            m_janela.DefineTimerAutoSave(false);
        } else if (objeto == QLatin1String("T")) {
            InterfaceTextoAtualiza();
        } else if (objeto == QLatin1String("H")) {
            InterfacePlanilha_LeArquivoTrabalho();
        } else if (objeto == QLatin1String("D")) {
            InterfaceEntradaDadosAtualiza();
        } else if (objeto == QLatin1String("A")) {
            InterfaceModoAprendizado();
            m_janela.ExibeEditor('A');
        } else if (objeto == QLatin1String("P")) {
            if (m_aplicacao && m_aplicacao->PlanoAberto()) {
                m_janela.DefineTitulo(Produto + QStringLiteral(" - ") + m_aplicacao->PlanoNome().toUpper());
                m_janela.DefineTextoStatus(
                    1, FormataMensagem(QStringLiteral("Arquivo: %1%"), m_aplicacao->PlanoNomeArquivo()));
            }
            m_janela.DefineTimerAutoSave(AutoSaveDevido());
        } else if (objeto == QLatin1String("N")) {
            // Another topic shows: a toolbar's overflow panel opened over
            // the last one would hide the new screen's top.
            m_janela.Comandos().RecolheBarrasFerramentas();
            if (m_aplicacao && m_aplicacao->PlanoAberto()) {
                const auto item = m_aplicacao->ItemAtual();
                m_janela.DefineTitulo(Produto + QStringLiteral(" - ") + m_aplicacao->PlanoNome().toUpper() +
                                      QStringLiteral(" - [") + (item ? item->Titulo : QString()) +
                                      QStringLiteral("]"));
                if (item && m_janela.NavegadorTemSelecao())
                    InterfaceAtualizaNavegador(*item, false);
                else
                    AtualizaAnteriorProximo();
            }
        }
        return true;
    } catch (const std::exception&) {
        ErroClasse(QStringLiteral("IntAtu"), 0, 0);
        return false;
    }
}

// "Anterior" and "Próximo" follow the current topic, also when the
// navigator has no selection yet (the first topic of a plan just opened).
void TControleInterface::AtualizaAnteriorProximo()
{
    const auto atual = m_aplicacao ? m_aplicacao->ItemAtual() : std::nullopt;
    const int total = m_aplicacao ? m_aplicacao->SumarioQuantidade() : 0;
    defineHabilitada(10102, atual && atual->OrdemSumario != 1);
    defineHabilitada(10101, atual && atual->OrdemSumario != total);
}

void TControleInterface::InterfaceAtualizaNavegador(const ItemSumarioVista& item, bool)
{
    m_janela.DefineFlagManual(false);
    if (m_aplicacao)
        m_janela.DefineTextoNoNavegador(
            item.Key, m_aplicacao->FormataNoNavegador(item.StatusEdicao, item.TituloCompleto));
    defineMarcada(211, item.StatusEdicao == 1);
    defineMarcada(212, item.StatusEdicao == 4);
    defineMarcada(210, item.StatusEdicao == 2);
    m_janela.ProcessaEventos();
    m_janela.DefineFlagManual(true);

    AtualizaAnteriorProximo();
}

void TControleInterface::CriaInterfacePlanoAberto()
{
    m_janela.EscondePainelTarefas();
    m_janela.criaPaineisEdicao();
    m_janela.criaFormulariosEdicao();
}

bool TControleInterface::TextoPlanilhaEntradaDeDados(bool texto, bool planilha, bool entradaDados)
{
    QAction* aprendizado = m_janela.Comandos().Acao(7);
    if (aprendizado && aprendizado->isChecked())
        texto = planilha = entradaDados = false;
    m_janela.Comandos().HabilitaBarraFerramentas(IdBarraFormatacao, texto);
    defineHabilitada(212, !entradaDados);
    for (int id : {201, 202, 206, 207})
        defineHabilitada(id, texto);
    // Find and replace search the text or the workbook; a data-entry screen
    // has no searchable document of its own.
    for (int id : {208, 209})
        defineHabilitada(id, texto || planilha);
    defineHabilitada(211, true);
    defineHabilitada(210, true);
    defineHabilitada(405, !entradaDados);
    // A data-entry screen prints through the projections, never alone.
    defineHabilitada(112, !entradaDados);
    defineHabilitada(402, texto || planilha || entradaDados);
    defineHabilitada(401, texto);
    defineHabilitada(407, texto);
    // A picture goes into a text: elsewhere the command has nothing to act on.
    defineHabilitada(406, texto);
    if (planilha)
        m_janela.ExibeEditor('P');
    if (texto)
        m_janela.ExibeEditor('T');
    if (entradaDados)
        m_janela.ExibeEditor('D');
    return false;
}

void TControleInterface::ShowMsg(const QString& mensagem)
{
    m_janela.DefineTextoStatus(0, mensagem);
    m_janela.ReiniciaTimerStatus();
}

void TControleInterface::TimerEvent()
{
    m_janela.DefineTextoStatus(0, QString());
    m_janela.ParaTimerStatus();
}

void TControleInterface::HabilitaTelaPrincipal(bool habilitar)
{
    m_janela.HabilitaJanela(habilitar);
}

void TControleInterface::ErroClasse(const QString& processo, int tipo, long numero)
{
    TrataErroClasse(QStringLiteral("TControleInterface"), processo, tipo, numero);
}
