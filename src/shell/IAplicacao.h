#pragma once
// What the main window needs of the application object (TMain): the state of
// the open plan and the operations that the commands reach. The application
// layer implements it; until an operation is provided, its default answers
// with the system beep, as a command without a handler does.
#include "foundation/Objetos.h"
#include "panes/IEditorTexto.h"

#include <QString>
#include <optional>

// The summary line on display, as the window shows it.
struct ItemSumarioVista {
    QString Key;    // also the key of its navigator node
    QString Classe; // "T" text, "P" spreadsheet, "E" data entry
    QString Titulo;
    QString TituloCompleto;
    StatusTopico StatusEdicao = StatusTopico::EmEdicao;
    int OrdemSumario = 0; // 1-based position in the summary
};

class IAplicacao {
public:
    virtual ~IAplicacao() = default;

    // --- the open plan ---------------------------------------------------
    virtual bool PlanoAberto() const = 0;
    virtual QString PlanoNome() const = 0;
    virtual QString PlanoNomeArquivo() const = 0;
    virtual int PlanoMinutos() const = 0; // auto-save interval; < 1 means none
    virtual long PlanoMinutosEdicao() const = 0;
    virtual void DefinePlanoMinutosEdicao(long minutos) = 0;
    virtual bool PlanoModificado() const = 0;  // StatusBits::Alterado set
    // Another program replaced or wrote into the plan's file since the plan
    // last opened or saved it: the plan is never saved there unasked.
    virtual bool PlanoArquivoSubstituido() const { return false; }
    virtual void MarcaPlanoModificado() = 0;   // sets StatusBits::Alterado
    virtual QString AnotacaoTexto() const = 0; // RTF or ""
    virtual void DefineAnotacaoTexto(const QString& rtf) = 0;
    virtual std::optional<ItemSumarioVista> ItemAtual() const = 0;
    virtual int SumarioQuantidade() const = 0;

    // --- plan commands ---------------------------------------------------
    // True when the plan was closed or there was none; False keeps it open.
    virtual bool PlanoFechar() = 0;
    // True when the plan was written.
    virtual bool PlanoSalvar(bool silencioso) = 0;
    // The automatic save, as a silent one; an entry being typed that its
    // cell or field refuses puts it off without a word: false, with
    // GravacaoAdiada true until the next save.
    virtual bool PlanoSalvarAutomatico() { return PlanoSalvar(true); }
    virtual bool GravacaoAdiada() const { return false; }
    virtual bool PlanoNovo(const QString& chaveRoteiro = QString());
    virtual void PlanoAbrir();
    virtual bool PlanoAbrirRecentFile(const QString& caminho);
    virtual void PlanoSalvarComo();
    virtual void PlanoEditar();
    virtual void ConfImp();
    virtual void PlanoVisualizarImpressao();
    virtual void PlanoImprimir(bool dialogo, bool jaMontou);
    virtual void PlanoImprimirTopico();
    virtual void PlanoTrocarModelo();
    virtual void PlanoExportar();
    virtual bool AplicacaoFinaliza() { return true; }

    // --- editing -----------------------------------------------------------
    virtual void Editar_Desfazer();
    virtual void Editar_Repetir();
    virtual void Editar_Recortar();
    virtual void Editar_Copiar();
    virtual void Editar_Colar();
    virtual void Editar_Limpar();
    virtual void Editar_SelTudo();
    virtual void Editar_Localizar();
    virtual void Editar_Substituir();
    virtual void Editar_Negrito();
    virtual void Editar_Italico();
    virtual void Editar_Sublinhado();
    virtual void ItemStatusEdicao(StatusTopico status); // on the current topic, not silent
    virtual void ModoAprendizado(bool ativar);
    virtual void EditarTelaCheia(bool ativar);
    virtual void VerificarOrtografia();
    virtual bool ConsisteTodasEntradaDeDados(const QString& acao);
    virtual void TopicoAlterarTitulo();
    virtual void TextoInserirFigura();
    virtual bool FormatarTabela();
    virtual void TabelaInserirLinha();
    virtual void TabelaInserirColuna();
    virtual void TabelaExcluirLinha();
    virtual void TabelaExcluirColuna();

    // --- navigation --------------------------------------------------------
    virtual void NavegadorMoverAvancar();
    virtual void NavegadorMoverAnterior();
    virtual void NavegadorAbrirAll();
    virtual void NavegadorFecharAll();

protected:
    // The answer of an operation the application does not provide yet.
    static void SemTratador();
};
