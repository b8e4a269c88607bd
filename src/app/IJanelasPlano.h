#pragma once
// What the application object needs of the windows: the interface
// controller, the main window's plan panes, the navigator tree, the text and
// workbook editors, the data-entry host, the guidance and example panes and
// the dialogs it opens. The shell implements it over the real windows; the
// tests implement it headless. Nothing here includes a widget header.
#include "foundation/Objetos.h"
#include "model/TInconsistencia.h"
#include "model/TModeloEscolha.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class IComandosTexto;
class QWidget;

// One node of the navigator tree, in summary order (the node of position k
// is the k-th of the list).
struct NoNavegador {
    QString chave;      // the summary line's key
    QString chavePai;   // key of the parent node; empty for a root node
    QString titulo;     // plain text, never markup
    StatusTopico statusEdicao = StatusTopico::EmEdicao;
    ClasseTopico classe = ClasseTopico::Nenhuma;
    bool cabecalho = false; // a heading of the outline (template item type "P")
};

// The edit commands as the panes carry them out; bold, italic and underline
// toggle the character style of a text.
enum class ComandoEdicao {
    Copiar,
    Colar,
    Recortar,
    Limpar,
    SelTudo,
    Desfazer,
    Repetir,
    Localizar,
    Substituir,
    Negrito,
    Italico,
    Sublinhado,
};

// The state of the interface: created (before the start-up says anything),
// ready without a plan, or with a plan open.
enum class EstadoInterface { Criada, SemPlano, PlanoAberto };

// What the central area of the window shows: the editor of the current
// topic's kind, or the learning pane in their place. The commands each
// editor enables follow it.
enum class EditorCentral { Texto, Planilha, EntradaDados, Aprendizado };

// What else the interface controller brings up to date when the
// application asks (IJanelasPlano::InterfaceAtualiza).
enum class AtualizacaoInterface {
    Plano,  // the plan's name in the caption, its file in the status bar, the auto-save timer
    Topico, // the current topic in the caption, its node's marks, previous and next
};

// The pane an edit command acts on (TMain::PainelDaEdicao).
enum class PainelEdicao { Nenhum, Notas, Texto, Planilha, EntradaDados };

// What the plan-file dialog is asked for.
enum class AcaoArquivo { Abrir, SalvarComo };

// The plan-file dialog's options. Answers the chosen path or nullopt when
// cancelled.
struct PedidoArquivo {
    AcaoArquivo acao = AcaoArquivo::Abrir;
    QString titulo;
    QString filtro;
    int filtroIndice = 0;
    QString caminho;
    bool podeNovo = false;
    bool confirmarSobrescrever = true;
};

class IJanelasPlano {
public:
    virtual ~IJanelasPlano() = default;

    // --- interface controller and main window -------------------------------
    // The commands, caption and toolbars of the state (SemPlano or
    // PlanoAberto); the auto-save timer stops until the plan asks for it.
    virtual void InterfaceDefineEstado(EstadoInterface estado) = 0;
    // Brings the editor forward, with the commands it enables.
    virtual void InterfaceExibeEditor(EditorCentral editor) = 0;
    virtual void InterfaceAtualiza(AtualizacaoInterface atualizacao) = 0;
    // Refreshes the current topic's node caption and the status commands.
    virtual void InterfaceAtualizaNavegador() = 0;
    virtual void ShowMsg(const QString& mensagem) = 0;
    // Shows the main window (at start-up, before the command line).
    virtual void MostraJanelaPrincipal() {}
    // Hides the start page and creates the plan's panes.
    virtual void CriaInterfacePlanoAberto() = 0;
    // Takes the plan's panes down and shows the start page.
    virtual void DestroiInterfacePlano() = 0;
    virtual bool JanelaHabilitada() const = 0;
    virtual void HabilitaJanela(bool habilitar) = 0;
    virtual void FocoNavegador() = 0;
    virtual void ProcessaEventos() = 0;
    virtual void Aguarde(const QString& titulo, const QString& texto) = 0;
    virtual void FechaAguarde() = 0;
    virtual void Ampulheta(bool ligada) = 0;
    // The wait box of a long operation: a progress bar of `passos` steps,
    // advanced one step at a time. When the operation can stop half-way
    // (`cancelavel`: the print layout, which checks between topics) the box
    // offers "Cancelar"; the button and closing the box only ask it to stop:
    // CancelamentoPedido answers true from then until the next Espera. An
    // operation that never asks (the short file exports) shows no button.
    virtual void Espera(const QString& texto, int /*passos*/, bool /*cancelavel*/)
    {
        Aguarde(QStringLiteral("Aguarde"), texto);
    }
    // The caption of the wait box shown by Espera, when the operation names
    // itself there.
    virtual void DefineTituloEspera(const QString& /*titulo*/) {}
    virtual void AtualizaMensagem(const QString& texto) { Aguarde(QStringLiteral("Aguarde"), texto); }
    virtual void AvancaProgresso() {}
    virtual bool CancelamentoPedido() const { return false; }
    // The auto-save timer stays off while a long operation holds the plan
    // (a save in the middle of it would take the wait box down); false
    // lets it run again as the plan asks.
    virtual void PausaAutoSave(bool /*pausa*/) {}

    // --- navigator ----------------------------------------------------------
    virtual bool CarregaNavegador(const std::vector<NoNavegador>& nos) = 0;
    virtual int NosNavegador() const = 0;
    virtual void DefineNegrito(int indice, bool negrito) = 0;
    virtual void DefineDestaque(int indice) = 0; // 0 clears it
    virtual void LimpaSelecaoNavegador() = 0;
    virtual void ExpandeNavegador() = 0;
    // Collapses every node but the ascendants of node `manterAberto`.
    virtual void RecolheNavegador(int manterAberto) = 0;

    // --- text editor --------------------------------------------------------
    virtual void TextoLimpa() = 0;
    virtual void TextoCarrega(const QByteArray& rtf) = 0;
    virtual QByteArray TextoLe() = 0;
    virtual QString TextoSimples() const = 0;
    // Applies the plan's body-text style to the whole (empty) text.
    virtual void TextoAplicaEstiloCorpo() = 0;
    virtual void TextoRegua() = 0; // the fixed tab stops
    virtual void TextoRolaInicio() = 0;
    // Where the caret stands in the text (and what it selects) and how far
    // the text is scrolled: a text topic left and come back to gets them
    // back, so that what is typed next goes on after the last key.
    struct PosicaoTexto {
        int cursor = 0;
        int ancora = 0;
        int rolagem = 0;
    };
    virtual PosicaoTexto TextoPosicao() const { return {}; }
    virtual void TextoPosiciona(const PosicaoTexto& /*posicao*/) { TextoRolaInicio(); }
    virtual bool TextoHabilitado() const = 0;
    virtual void TextoHabilita(bool habilitar) = 0;
    // Spell-checks the editor's whole text with the spelling dialog; false
    // when the check could not run.
    virtual bool TextoVerificaOrtografia() { return false; }
    // The text pane's table and picture commands; none while the pane does
    // not exist.
    virtual IComandosTexto* ComandosTexto() { return nullptr; }

    // --- workbook pane ------------------------------------------------------
    virtual void PlanilhaExibe(int pasta) = 0;
    virtual void PlanilhaHabilita(bool habilitar) = 0;
    // The workbook was (re)loaded: views must follow it.
    virtual void PlanilhaRecarregada() = 0;

    // --- data-entry host ----------------------------------------------------
    // Embeds the topic's screen in the data-entry host (null: the topic's
    // family has no screen for it, and the host says so).
    virtual bool MostraFormED(QWidget* tela, const QString& chaveEntradaDados) = 0;

    // --- panes that follow the topic ----------------------------------------
    virtual void OrientacaoDefine(const QByteArray& rtf) = 0;
    virtual void ExemploDefine(const QByteArray& rtf) = 0;
    // The notes pane shows the annotation of the plan just opened (its
    // panes exist before the plan is read).
    virtual void AnotacaoCarrega() {}

    // --- edit commands -------------------------------------------------------
    // True while the notes pane has the keyboard focus.
    virtual bool NotasComFoco() const { return false; }
    // Carries out an edit command on the pane TMain chose (never Nenhum).
    virtual void Edita(PainelEdicao painel, ComandoEdicao comando) = 0;

    // --- dialogs ------------------------------------------------------------
    virtual std::optional<QString> DialogoArquivo(const PedidoArquivo& pedido) = 0;
    // The password prompt: true when the typed password matches.
    virtual bool PedeSenha(const QString& senhaArmazenada) = 0;
    // The template choice: the chosen template's name, nullopt when cancelled.
    virtual std::optional<QString> EscolheModelo() = 0;
    // The inconsistency report's on-the-fly timer: true starts it again
    // from zero, false stops it.
    virtual void RelogioConsistencia(bool /*reinicia*/) {}
    // True while a change of the current screen waits for its check (the
    // timer counts or was paused by a cell edit).
    virtual bool VerificacaoPendente() const { return false; }
    // A check of the current screen ran: nothing is owed any more.
    virtual void VerificacaoFeita() {}
    // The entry still being typed where the window's keys go (a cell's
    // editor, a field of the current screen), taken as it stands so that
    // the topic's write-back stores it, the typing going on; false when its
    // cell or field refuses it, with the tip when `avisa`.
    virtual bool TomaEntradaPendente(bool /*avisa*/) { return true; }
    // The control that has the keyboard focus, remembered before a check and
    // given the focus again after it.
    virtual void GuardaFoco() {}
    virtual void DevolveFoco() {}
    // The data-entry host pane, enabled or disabled with the other editors.
    virtual void EntradaDadosHabilita(bool /*habilitar*/) {}
    // The inconsistency report: shows the list of the last check and answers
    // how many inconsistencies it holds; MostraAvisos brings it forward.
    virtual int AtualizaAvisos(const TInconsistencia& lista) { return ContaInconsistencias(lista); }
    virtual void MostraAvisos() {}

    // --- topic title, pictures, learning and expert panes, template change --
    // The topic title dialog: the accepted title, nullopt when cancelled.
    virtual std::optional<QString> EditaTituloTopico(const QString& /*tituloOriginal*/, const QString& /*titulo*/)
    {
        return std::nullopt;
    }
    // The picture file dialog: the chosen file, nullopt when cancelled.
    virtual std::optional<QString> EscolheFigura() { return std::nullopt; }
    // The learning-mode pane shows the text of a topic context; and it comes
    // forward in place of the editors (true) or goes away (false).
    virtual void MaisInfoCarrega(const QString& /*contexto*/) {}
    virtual void ModoAprendizadoExibe(bool /*ativo*/) {}
    // Full screen: the docking panes go away (true) or come back (false).
    virtual void TelaCheia(bool /*ativa*/) {}
    // The expert-opinion pane lists the catalogue entries of a topic.
    virtual void ConsultoriaAtualiza(qint64 /*topico*/) {}
    // The template change dialog on the plan's current template: the chosen
    // template, nullopt when cancelled.
    virtual std::optional<TModeloEscolha> EscolheTrocaModelo(const QString& /*nomeAtual*/,
                                                             const QString& /*descricaoAtual*/)
    {
        return std::nullopt;
    }
};
