#include "shell/TControleInterface.h"

#include "app/Navegador.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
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
    m_editorDefinido = false;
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
    using namespace Comando;
    const bool p = m_planoAberto;
    defineVisivel(MenuArquivo, true);
    defineHabilitada(Novo, true);
    defineHabilitada(Abrir, true);
    for (int id : {Fechar, Salvar, SalvarComo})
        defineHabilitada(id, p);
    defineVisivel(Propriedades, p);
    for (int id : {VisualizarImpressao, ConfigurarImpressao, Imprimir})
        defineHabilitada(id, p);
    defineHabilitada(Sair, true);
    defineVisivel(MenuEditar, p);
    for (int id : {Desfazer, Repetir, Recortar, Copiar, Colar, Limpar, SelecionarTudo, Localizar, Substituir})
        defineHabilitada(id, p);
    for (int id : {TopicoConcluido, TopicoEmEdicao, IgnorarTopico})
        defineVisivel(id, p);
    defineVisivel(MenuExibir, p);
    defineHabilitada(TelaInteira, p);
    // A plan opens with its panes: full screen never outlives a plan.
    if (!p)
        defineMarcada(TelaInteira, false);
    // Learning mode belongs to an open plan: a mark left on would keep the
    // next plan's editors behind the learning pane.
    defineHabilitada(ModoAprendizado, p);
    if (!p)
        defineMarcada(ModoAprendizado, false);
    defineVisivel(Orientacao, p);
    for (int id : {MenuTabela, MenuFerramentas, VerificarOrtografia, EditarAnotacoes, VerificarConsistencia})
        defineVisivel(id, p);
    defineHabilitada(InserirFigura, p);
    defineVisivel(ImprimirTopico, p);
    defineHabilitada(Exportar, p);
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
    defineHabilitada(Comando::TopicoAnterior, atual && atual->OrdemSumario != 1);
    defineHabilitada(Comando::ProximoTopico, atual && atual->OrdemSumario != total);
}

void TControleInterface::InterfaceAtualizaNavegador(const ItemSumarioVista& item, bool)
{
    m_janela.DefineFlagManual(false);
    if (m_aplicacao)
        m_janela.DefineTextoNoNavegador(item.Key, FormataNoNavegador(item.StatusEdicao, item.TituloCompleto));
    defineMarcada(Comando::TopicoConcluido, item.StatusEdicao == StatusTopico::Concluido);
    defineMarcada(Comando::IgnorarTopico, item.StatusEdicao == StatusTopico::Ignorado);
    defineMarcada(Comando::TopicoEmEdicao, item.StatusEdicao == StatusTopico::EmEdicao);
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
    using namespace Comando;
    QAction* aprendizado = m_janela.Comandos().Acao(ModoAprendizado);
    if (aprendizado && aprendizado->isChecked())
        texto = planilha = entradaDados = false;
    m_editorDefinido = true;
    m_texto = texto;
    m_planilha = planilha;
    HabilitaEdicao();
    defineHabilitada(IgnorarTopico, !entradaDados);
    defineHabilitada(TopicoConcluido, true);
    defineHabilitada(TopicoEmEdicao, true);
    defineHabilitada(AlterarTituloTopico, !entradaDados);
    // A data-entry screen prints through the projections, never alone.
    defineHabilitada(ImprimirTopico, !entradaDados);
    defineHabilitada(VerificarConsistencia, texto || planilha || entradaDados);
    defineHabilitada(VerificarOrtografia, texto);
    defineHabilitada(MenuTabela, texto);
    // A picture goes into a text: elsewhere the command has nothing to act on.
    defineHabilitada(InserirFigura, texto);
    if (planilha)
        m_janela.ExibeEditor('P');
    if (texto)
        m_janela.ExibeEditor('T');
    if (entradaDados)
        m_janela.ExibeEditor('D');
    return false;
}

void TControleInterface::HabilitaEdicao()
{
    using namespace Comando;
    const bool texto = m_texto || m_nasNotas;
    m_janela.Comandos().HabilitaBarraFerramentas(IdBarraFormatacao, m_texto);
    if (m_nasNotas)
        for (int id : {Negrito, Italico, Sublinhado})
            defineHabilitada(id, true);
    for (int id : {Desfazer, Repetir, Limpar, SelecionarTudo})
        defineHabilitada(id, texto);
    // Find and replace search the text or the workbook; a data-entry screen
    // has no searchable document of its own.
    for (int id : {Localizar, Substituir})
        defineHabilitada(id, texto || m_planilha);
}

void TControleInterface::DefineEdicaoNasNotas(bool nasNotas)
{
    if (nasNotas == m_nasNotas)
        return;
    m_nasNotas = nasNotas;
    // Before the plan's first topic shows, the plan's commands are all on.
    if (m_planoAberto && m_editorDefinido)
        HabilitaEdicao();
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
