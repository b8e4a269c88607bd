#pragma once
// Joins the application object to the main window: the window's commands
// reach TMain through IAplicacao, and TMain reaches the window, its panes and
// its dialogs through IJanelasPlano. The form factory gives the main window
// the plan's editing panes wired to TMain.
#include "app/IJanelasPlano.h"
#include "shell/FormulariosEdicao.h"
#include "shell/IAplicacao.h"

#include <QPointer>
#include <memory>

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

class AplicacaoPrincipal : public IAplicacao, public IJanelasPlano {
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

    // --- IAplicacao
    bool PlanoAberto() const override;
    QString PlanoNome() const override;
    QString PlanoNomeArquivo() const override;
    int PlanoMinutos() const override;
    long PlanoMinutosEdicao() const override;
    void DefinePlanoMinutosEdicao(long minutos) override;
    bool PlanoModificado() const override;
    bool PlanoArquivoSubstituido() const override;
    void MarcaPlanoModificado() override;
    QString AnotacaoTexto() const override;
    void DefineAnotacaoTexto(const QString& rtf) override;
    std::optional<ItemSumarioVista> ItemAtual() const override;
    int SumarioQuantidade() const override;
    bool PlanoFechar() override;
    bool PlanoSalvar(bool silencioso) override;
    bool PlanoSalvarAutomatico() override;
    bool GravacaoAdiada() const override;
    bool PlanoNovo(const QString& chaveRoteiro = QString()) override;
    void PlanoEditar() override;
    void PlanoAbrir() override;
    bool PlanoAbrirRecentFile(const QString& caminho) override;
    void PlanoSalvarComo() override;
    bool AplicacaoFinaliza() override;
    void Editar_Desfazer() override;
    void Editar_Repetir() override;
    void Editar_Recortar() override;
    void Editar_Copiar() override;
    void Editar_Colar() override;
    void Editar_Limpar() override;
    void Editar_SelTudo() override;
    void ItemStatusEdicao(StatusTopico status) override;
    bool ConsisteTodasEntradaDeDados(const QString& acao) override;
    void NavegadorMoverAvancar() override;
    void NavegadorMoverAnterior() override;
    void NavegadorAbrirAll() override;
    void NavegadorFecharAll() override;
    // Find and replace (the commands' ids belong to the window).
    void Editar_Localizar() override;
    // Full screen: the docking panes go away so that the editor fills the
    // window; off, they come back with their forms as they were.
    void EditarTelaCheia(bool ativar) override;
    void Editar_Substituir() override;
    void Editar_Negrito() override;
    void Editar_Italico() override;
    void Editar_Sublinhado() override;
    // The spell check of the current text topic.
    void VerificarOrtografia() override;
    // Print, preview and export of the plan, and the printer's page set-up.
    void PlanoImprimir(bool dialogo, bool jaMontou) override;
    void PlanoImprimirTopico() override;
    void PlanoVisualizarImpressao() override;
    void PlanoExportar() override;
    void ConfImp() override;
    // The table commands of the text pane.
    bool FormatarTabela() override;
    void TabelaInserirLinha() override;
    void TabelaInserirColuna() override;
    void TabelaExcluirLinha() override;
    void TabelaExcluirColuna() override;

    // --- IJanelasPlano
    void InterfaceAtualiza(const QString& objeto, int estado = 0) override;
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
    void ConsultoriaAtualiza(qint64 topico) override;
    std::optional<TModeloEscolha> EscolheTrocaModelo(const QString& nomeAtual,
                                                     const QString& descricaoAtual) override;
    // The learning and expert panes' commands.
    void ModoAprendizado(bool ativar) override;
    void TopicoAlterarTitulo() override;
    void TextoInserirFigura() override;
    void PlanoTrocarModelo() override;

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
    QPointer<QWidget> m_foco;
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
