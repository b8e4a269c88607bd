#pragma once
// Every message box of the program goes through one prompt service. The
// real one (installed by the shell) shows Qt dialogs; tests install a
// scripted one that records what was shown and answers from a script, so no
// test ever blocks on a modal dialog.
#include <QString>
#include <memory>
#include <optional>

enum class Botoes { Ok, OkCancelar, SimNao, SimNaoCancelar, RepetirCancelar };
enum class Icone { Nenhum, Informacao, Atencao, Critico, Pergunta };
enum class Resposta { Ok, Cancelar, Sim, Nao, Repetir };

// What the error dialog (ErroForm) shows for one report.
struct RelatorioErro {
    QString mensagem;            // lmsgdes
    QString numeroAviso;         // lmsgnum, e.g. "Bravento.TPlano.Update.1.105"
    QString ajuda;               // MsgAjuda (kept, not shown)
    QString mensagemOriginal;    // MsgOriginal, shown under "Detalhes"
    QString numeroAvisoOriginal; // MsgNumOriginal
};

class IServicoMensagens {
public:
    virtual ~IServicoMensagens() = default;
    // A message box; answers the button the user chose (padrao when the box
    // is dismissed without a choice).
    virtual Resposta caixa(const QString& titulo, const QString& texto, Botoes botoes, Icone icone,
                           Resposta padrao) = 0;
    // The modal error dialog; returns when the user closes it.
    virtual void erro(const RelatorioErro& relatorio) = 0;
    // A short beep for refused keys and commands without a handler.
    virtual void beep() {}
    // The folder browser: the chosen folder, or nullopt when cancelled.
    // `inicial` is selected when it exists.
    virtual std::optional<QString> escolhePasta(const QString& instrucao, const QString& inicial)
    {
        (void)instrucao;
        (void)inicial;
        return std::nullopt;
    }
};

// The installed service. Until one is installed, a silent default answers
// `padrao` and writes the texts to the debug log (headless tools).
IServicoMensagens& ServicoMensagens();
// Installs a service and returns the previous one (tests restore it).
std::unique_ptr<IServicoMensagens> DefineServicoMensagens(std::unique_ptr<IServicoMensagens> servico);

// Whether a message box or the error dialog is open (whatever service shows
// it): work that a timer starts waits until the user has answered, so that
// nothing changes under a question.
bool CaixaAberta();
// Counts a box as open for its lifetime (MsgBox and the error report use it).
class CaixaEmAberto {
public:
    CaixaEmAberto();
    ~CaixaEmAberto();
    CaixaEmAberto(const CaixaEmAberto&) = delete;
    CaixaEmAberto& operator=(const CaixaEmAberto&) = delete;
};

// Convenience in the style of the classic MsgBox; the title defaults to the
// product name.
Resposta MsgBox(const QString& texto, Botoes botoes = Botoes::Ok, Icone icone = Icone::Informacao,
                const QString& titulo = QString(), Resposta padrao = Resposta::Ok);
