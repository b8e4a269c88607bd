#pragma once
// Headless windows for the application object: the text pane is a real
// document read and written through the RTF layer; the navigator, the
// interface controller and the dialogs record what they are told; the
// dialogs answer from scripted queues.
#include "app/IJanelasPlano.h"

#include <QStringList>
#include <QTextDocument>
#include <deque>
#include <map>

class JanelasTeste : public IJanelasPlano {
public:
    void InterfaceDefineEstado(EstadoInterface estado) override;
    void InterfaceExibeEditor(EditorCentral editor) override;
    void InterfaceAtualiza(AtualizacaoInterface atualizacao) override;
    void InterfaceAtualizaNavegador() override { ++atualizacoesNavegador; }
    void ShowMsg(const QString& mensagem) override { status << mensagem; }
    void CriaInterfacePlanoAberto() override { paineis = true; }
    void DestroiInterfacePlano() override { paineis = false; }
    bool JanelaHabilitada() const override { return habilitada; }
    void HabilitaJanela(bool h) override { habilitada = h; }
    void FocoNavegador() override {}
    void ProcessaEventos() override {}
    void Aguarde(const QString&, const QString& texto) override { aguarde = texto; }
    void FechaAguarde() override { aguarde.clear(); }
    void Ampulheta(bool) override {}

    bool CarregaNavegador(const std::vector<NoNavegador>& n) override;
    int NosNavegador() const override { return static_cast<int>(nos.size()); }
    void DefineNegrito(int indice, bool negrito) override { negritos[indice] = negrito; }
    void DefineDestaque(int indice) override { destaque = indice; }
    void LimpaSelecaoNavegador() override {}
    void ExpandeNavegador() override { expandido = true; }
    void RecolheNavegador(int) override { expandido = false; }

    void TextoLimpa() override { texto.clear(); }
    void TextoCarrega(const QByteArray& rtf) override;
    QByteArray TextoLe() override;
    QString TextoSimples() const override { return texto.toPlainText(); }
    void TextoAplicaEstiloCorpo() override { ++estilosCorpo; }
    void TextoRegua() override {}
    void TextoRolaInicio() override {}
    bool TextoHabilitado() const override { return textoHabilitado; }
    void TextoHabilita(bool h) override { textoHabilitado = h; }
    bool TextoVerificaOrtografia() override
    {
        ++verificacoesOrtografia;
        return true;
    }

    void PlanilhaExibe(int pasta) override { pastaExibida = pasta; }
    void PlanilhaHabilita(bool h) override { planilhaHabilitada = h; }
    void EntradaDadosHabilita(bool h) override { entradaDadosHabilitada = h; }
    int AtualizaAvisos(const TInconsistencia& lista) override
    {
        ++relatorios;
        return ContaInconsistencias(lista) + achadosDeOutrosTopicos;
    }
    void RelogioConsistencia(bool reinicia) override
    {
        if (reinicia)
            verificacaoPendente = true;
    }
    bool VerificacaoPendente() const override { return verificacaoPendente; }
    void VerificacaoFeita() override { verificacaoPendente = false; }

    void MostraAvisos() override { ++avisosMostrados; }
    void PlanilhaRecarregada() override { ++recargasPlanilha; }
    bool MostraFormED(QWidget* tela, const QString& chave) override
    {
        telaED = chave;
        janelaED = tela;
        return true;
    }
    void OrientacaoDefine(const QByteArray& rtf) override { orientacao = rtf; }
    void ExemploDefine(const QByteArray& rtf) override { exemplo = rtf; }
    bool NotasComFoco() const override { return notasComFoco; }
    void Edita(PainelEdicao painel, ComandoEdicao comando) override { edicoes.push_back({painel, comando}); }

    std::optional<QString> DialogoArquivo(const PedidoArquivo& pedido) override;
    bool PedeSenha(const QString& senhaArmazenada) override;
    std::optional<QString> EscolheModelo() override;

    std::optional<QString> EditaTituloTopico(const QString& original, const QString& atual) override;
    void MaisInfoCarrega(const QString& contexto) override { contextos << contexto; }
    void ModoAprendizadoExibe(bool ativo) override { aprendizado.push_back(ativo); }
    void ConsultoriaAtualiza(qint64 topico) override { topicosConsultoria.push_back(topico); }
    std::optional<TModeloEscolha> EscolheTrocaModelo(const QString& nomeAtual, const QString&) override;

    // Types into the text pane as a user would (at the end).
    void digita(const QString& t);

    // Recorded state.
    EstadoInterface estado = EstadoInterface::Criada;
    int verificacoesOrtografia = 0;
    QStringList atualizacoes; // every state, update and editor: "SemPlano", "P", "T"...
    QStringList status;
    bool paineis = false;
    bool habilitada = true;
    QString aguarde;
    std::vector<NoNavegador> nos;
    std::map<int, bool> negritos;
    int destaque = 0;
    bool expandido = false;
    QTextDocument texto;
    int estilosCorpo = 0;
    int cargasTexto = 0;
    bool textoHabilitado = true;
    bool entradaDadosHabilitada = true;
    bool falhaCargaTexto = false; // the next text loads throw
    int relatorios = 0;           // lists handed to the report pane
    int achadosDeOutrosTopicos = 0;   // findings the report pane keeps from earlier checks
    bool verificacaoPendente = false; // a screen change waits for its check
    int avisosMostrados = 0;      // times the report pane was brought forward
    int pastaExibida = 0;
    bool planilhaHabilitada = true;
    int recargasPlanilha = 0;
    QString telaED;
    QWidget* janelaED = nullptr;
    QByteArray orientacao, exemplo;
    bool notasComFoco = false;
    std::vector<std::pair<PainelEdicao, ComandoEdicao>> edicoes;
    int atualizacoesNavegador = 0;

    // Dialogs: scripted answers (nullopt cancels) and what was asked.
    std::deque<std::optional<QString>> arquivos;
    std::vector<PedidoArquivo> pedidosArquivo;
    std::function<void()> aoPedirArquivo;      // runs as each file dialog is asked
    std::deque<std::optional<QString>> senhas; // typed password, nullopt cancels
    int senhasPedidas = 0;
    std::function<void()> aoPedirSenha;
    std::deque<std::optional<QString>> modelos;
    int modelosPedidos = 0;
    std::deque<std::optional<QString>> titulos; // the title dialog's answers
    std::vector<std::pair<QString, QString>> titulosPedidos;
    QStringList contextos;               // help contexts given to the learning pane
    std::vector<bool> aprendizado;       // the learning pane shown (true) or gone
    std::vector<qint64> topicosConsultoria;
    std::deque<std::optional<TModeloEscolha>> trocas; // the template change dialog's answers
    QStringList trocasPedidas;
};
