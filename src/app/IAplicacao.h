#pragma once
// What the main window asks of the application object: the state of the
// open plan, the plan operations the window itself calls, and the
// application's commands by id. The application object (TMain) implements
// it; a stand-in for the application in the window's tests implements it
// too, running the same command rows, and records the calls it cares about.
#include "app/IJanelasPlano.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"

#include <QString>
#include <optional>
#include <span>

// The summary line on display, as the window shows it.
struct ItemSumarioVista {
    QString Key; // also the key of its navigator node
    ClasseTopico Classe = ClasseTopico::Nenhuma;
    QString Titulo;
    QString TituloCompleto;
    StatusTopico StatusEdicao = StatusTopico::EmEdicao;
    int OrdemSumario = 0; // 1-based position in the summary
};

// The action a check of every data-entry screen comes before: the check
// command's own runs silently (the report pane shows what it finds);
// printing and export ask whether to go on when it finds anything.
enum class AcaoConsistencia { Verificar, Imprimir, Exportar };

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
    virtual bool PlanoModificado() const = 0; // StatusBits::Alterado set
    // Another program replaced or wrote into the plan's file since the plan
    // last opened or saved it: the plan is never saved there unasked.
    virtual bool PlanoArquivoSubstituido() const { return false; }
    // The plan's disk refused its last save (RecusaDoDisco's number: no room,
    // or a disk or folder that cannot be written), 0 once a save worked: the
    // automatic save does not try it again meanwhile.
    virtual long PlanoRecusaDoDisco() const { return 0; }
    virtual void MarcaPlanoModificado() = 0;   // sets StatusBits::Alterado
    virtual QString AnotacaoTexto() const = 0; // RTF or ""
    virtual void DefineAnotacaoTexto(const QString& rtf) = 0;
    virtual std::optional<ItemSumarioVista> ItemAtualVista() const = 0;
    virtual int SumarioQuantidade() const = 0;

    // --- what the window does with the plan itself -----------------------
    // True when the plan was closed or there was none; False keeps it open.
    virtual bool PlanoFechar() = 0;
    // True when the plan was written.
    virtual bool PlanoSalvar(bool P_Silencioso = false) = 0;
    // The automatic save, as a silent one; an entry being typed that its
    // cell or field refuses puts it off without a word: false, with
    // GravacaoAdiada true until the next save.
    virtual bool PlanoSalvarAutomatico() { return PlanoSalvar(true); }
    virtual bool GravacaoAdiada() const { return false; }
    virtual bool AplicacaoFinaliza() { return true; }

    // The start page's entries: a new plan on a template, a recent plan.
    virtual bool PlanoNovo(const QString& chaveModelo = QString()) = 0;
    virtual bool PlanoAbrirRecentFile(const QString& P_path) = 0;

    // --- commands ------------------------------------------------------------
    // Runs the application's command `id` (a row of ComandosAplicacao) with
    // the new check of a toggle.
    virtual void ExecutaComando(int id, bool marcada) = 0;
};

// The application's part of the command table as the window reads it: each
// row, and the edit command it is (a field of the toolbars that has the
// keyboard, the font size box, carries that out itself). Its handlers are
// in ComandosAplicacao.h.
struct ComandoAplicacao {
    DefinicaoAcao acao;
    std::optional<ComandoEdicao> edicao;
};
std::span<const ComandoAplicacao> ComandosAplicacao();
