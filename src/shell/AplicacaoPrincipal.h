#pragma once
// Joins the application object to the main window: TMain reaches the
// window, its panes and its dialogs through IJanelasPlano (the window's
// commands reach TMain through IAplicacao, which TMain implements). The form
// factory gives the main window the plan's editing panes wired to TMain.
#include "app/IAplicacao.h"
#include "app/IJanelasPlano.h"
#include "shell/FormulariosEdicao.h"
#include "shell/GuardaTeclado.h"

#include <QPointer>
#include <memory>
#include <optional>

class SeletorArquivo;
class MDIBravento;
class TMain;
class frmNavegador;
class frmEdicaoPlanilha;
class frmEdicaoED;
class frmEdicaoTexto;
class frmConsistencia;
class QTextEdit;
class QTimer;

class AplicacaoPrincipal : public IJanelasPlano {
public:
    explicit AplicacaoPrincipal(TMain& main);
    ~AplicacaoPrincipal() override;
    AplicacaoPrincipal(const AplicacaoPrincipal&) = delete;
    AplicacaoPrincipal& operator=(const AplicacaoPrincipal&) = delete;
    void DefineJanela(MDIBravento* janela) { m_janela = janela; }
    MDIBravento* Janela() const { return m_janela; }
    // The report pane's on-the-fly timer (none while no plan is open).
    QTimer* TimerConsistencia() const;
    TMain& Main() const { return m_main; }

    // --- IJanelasPlano
    void InterfaceDefineEstado(EstadoInterface estado) override;
    void InterfaceExibeEditor(EditorCentral editor) override;
    void InterfaceAtualiza(AtualizacaoInterface atualizacao) override;
    void InterfaceAtualizaNavegador() override;
    void ShowMsg(const QString& mensagem) override;
    void MostraJanelaPrincipal() override;
    void CriaInterfacePlanoAberto() override;
    void DestroiInterfacePlano() override;
    bool JanelaHabilitada() const override;
    void HabilitaJanela(bool habilitar) override;
    void FocoNavegador() override;
    void ProcessaEventos() override;
    void Aguarde(const QString& titulo, const QString& texto) override;
    void FechaAguarde() override;
    void Ampulheta(bool ligada) override;
    void Espera(const QString& texto, int passos, bool cancelavel) override;
    void DefineTituloEspera(const QString& titulo) override;
    void AtualizaMensagem(const QString& texto) override;
    void AvancaProgresso() override;
    bool CancelamentoPedido() const override;
    void PausaAutoSave(bool pausa) override;
    bool CarregaNavegador(const std::vector<NoNavegador>& nos) override;
    int NosNavegador() const override;
    void DefineNegrito(int indice, bool negrito) override;
    void DefineDestaque(int indice) override;
    void LimpaSelecaoNavegador() override;
    void ExpandeNavegador() override;
    void RecolheNavegador(int manterAberto) override;
    void TextoLimpa() override;
    void TextoCarrega(const QByteArray& rtf) override;
    QByteArray TextoLe() override;
    QString TextoSimples() const override;
    void TextoAplicaEstiloCorpo() override;
    void TextoRegua() override;
    void TextoRolaInicio() override;
    PosicaoTexto TextoPosicao() const override;
    void TextoPosiciona(const PosicaoTexto& posicao) override;
    bool TextoHabilitado() const override;
    void TextoHabilita(bool habilitar) override;
    bool TextoVerificaOrtografia() override;
    void PlanilhaExibe(int pasta) override;
    void PlanilhaHabilita(bool habilitar) override;
    void PlanilhaRecarregada() override;
    bool MostraFormED(QWidget* tela, const QString& chaveEntradaDados) override;
    void OrientacaoDefine(const QByteArray& rtf) override;
    void ExemploDefine(const QByteArray& rtf) override;
    void AnotacaoCarrega() override;
    bool NotasComFoco() const override;
    void Edita(PainelEdicao painel, ComandoEdicao comando) override;
    std::optional<QString> DialogoArquivo(const PedidoArquivo& pedido) override;
    bool PedeSenha(const QString& senhaArmazenada) override;
    std::optional<QString> EscolheModelo() override;
    void RelogioConsistencia(bool reinicia) override;
    bool VerificacaoPendente() const override;
    void VerificacaoFeita() override;
    bool TomaEntradaPendente(bool avisa) override;
    void GuardaFoco() override;
    void DevolveFoco() override;
    void EntradaDadosHabilita(bool habilitar) override;
    int AtualizaAvisos(const TInconsistencia& lista) override;
    IComandosTexto* ComandosTexto() override;
    void MostraAvisos() override;
    std::optional<QString> EditaTituloTopico(const QString& tituloOriginal, const QString& titulo) override;
    std::optional<QString> EscolheFigura() override;
    // The "Inserir Figura..." dialog, open on the folder it starts in.
    std::unique_ptr<SeletorArquivo> DialogoFigura() const;
    void MaisInfoCarrega(const QString& contexto) override;
    void ModoAprendizadoExibe(bool ativo) override;
    void TelaCheia(bool ativa) override;
    void ConsultoriaAtualiza(qint64 topico) override;
    std::optional<TModeloEscolha> EscolheTrocaModelo(const QString& nomeAtual,
                                                     const QString& descricaoAtual) override;

    // Scripted answers for end-to-end runs and tests; when set they replace
    // the modal dialogs.
    std::function<std::optional<QString>(const PedidoArquivo&)> RespostaArquivo;
    std::function<std::optional<QString>()> RespostaModelo;
    std::function<std::optional<QString>(const QString& original, const QString& titulo)> RespostaTitulo;
    std::function<std::optional<QString>()> RespostaFigura;
    std::function<std::optional<TModeloEscolha>(const QString& nomeAtual)> RespostaTrocaModelo;
    // Called once the main window is shown (the start routine closes its splash).
    std::function<void()> AoMostrarJanela;

private:
    // The new-plan and properties commands, with the template choice and the
    // properties dialog on the main window (TMain::CriaPlanoNovo, EditaPlano).
    bool PlanoNovo(const QString& chaveRoteiro);
    void PlanoEditar();
    frmNavegador* navegador() const;
    QTextEdit* texto() const;
    frmEdicaoTexto* painelTexto() const;
    frmEdicaoPlanilha* planilha() const;
    // The edit commands on the pane of each kind of topic.
    void editaTexto(ComandoEdicao comando);
    void editaPlanilha(ComandoEdicao comando);
    void editaEntradaDados(ComandoEdicao comando);
    frmEdicaoED* entradaDados() const;
    frmConsistencia* relatorio() const;
    QTextEdit* leitor(QWidget* forma) const;
    // Copy, cut and paste on a text field of a data-entry screen; false
    // when `foco` is not a text field or the command is not one of them.
    static bool EditaCampo(QWidget* foco, ComandoEdicao comando);

    TMain& m_main;
    MDIBravento* m_janela = nullptr;
    int m_ampulhetas = 0;
    std::optional<GuardaTeclado> m_teclado; // across a check
};

// The main window's editing forms: the plan's panes wired to TMain; the
// forms without a pane of their own come from the default factory.
class FabricaFormulariosPlano final : public IFabricaFormularios {
public:
    explicit FabricaFormulariosPlano(AplicacaoPrincipal& aplicacao) : m_aplicacao(aplicacao) {}
    QWidget* Cria(Formulario qual, IAplicacao* aplicacao, QWidget* pai) override;

private:
    AplicacaoPrincipal& m_aplicacao;
    FabricaFormulariosPadrao m_padrao;
};
