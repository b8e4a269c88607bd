#pragma once
// Pieces of the start routine that need no window: the second-copy question
// and the command line as one text.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;

// The lock that tells a running copy of the program. Held for the life of the
// process by the first copy.
class InstanciaPrograma {
public:
    // `arquivoTrava`: the lock file; empty for the user's default one.
    explicit InstanciaPrograma(const QString& arquivoTrava = QString());
    ~InstanciaPrograma();
    InstanciaPrograma(const InstanciaPrograma&) = delete;
    InstanciaPrograma& operator=(const InstanciaPrograma&) = delete;

    // True when another copy holds the lock.
    bool OutraEmExecucao() const { return m_outra; }
    // True when this copy may go on: no other copy runs, or the user
    // answered Yes to the question.
    bool PermiteContinuar() const;

private:
    std::unique_ptr<QLockFile> m_trava;
    bool m_outra = false;
};

// The text that followed the program's name: the arguments joined by blanks.
// A plan named by a relative path is made absolute against `pastaInicial`,
// the folder the user started the program from (the start-up moves to the
// program's own folder before it opens the plan).
QString LinhaComando(const QStringList& argumentos, const QString& pastaInicial = QString());

// Runs the steps of the start routine and answers their exit code. A failure
// that escapes them is shown in one critical box, "Ocorreram erros na
// inicialização do Bravento," titled "Bravento.Main." and the failure's own
// number (the engine's or the runtime's; 0 when it carries none), and the
// answer is 1.
int ExecutaInicializacao(const std::function<int()>& passos);
