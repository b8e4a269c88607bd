/*
 * Helpers for start-up. A lock file detects a second running copy and asks whether to go on. The
 * command line is joined into one text, with a relative plan path made absolute. A wrapper runs
 * the start steps and turns an escaping exception into one error box and exit code 1.
 */
#include "app/mdlBvento20.h"

#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "model/ErroModelo.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

InstanciaPrograma::InstanciaPrograma(const QString& arquivoTrava)
{
    QString caminho = arquivoTrava;
    if (caminho.isEmpty()) {
        // With no lock path given, the runtime folder is used, or the temporary folder when the
        // platform reports none.
        QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (pasta.isEmpty())
            pasta = QDir::tempPath();
        caminho = QDir(pasta).filePath(QStringLiteral("bravento.lock"));
    }
    m_trava = std::make_unique<QLockFile>(caminho);
    m_trava->setStaleLockTime(0); // a lock left by a crashed copy is taken over
    // tryLock(0) does not wait. Failing it is taken to mean that another copy holds the lock,
    // which stays held as long as this object lives.
    m_outra = !m_trava->tryLock(0);
}

InstanciaPrograma::~InstanciaPrograma() = default;

bool InstanciaPrograma::PermiteContinuar() const
{
    if (!m_outra)
        return true;
    const QString texto = FormataMensagem(
        QStringLiteral("O %1% já está sendo executado. Deseja carregar outra instância do software?"),
        QStringLiteral("Bravento"));
    return MsgBox(texto, Botoes::SimNao, Icone::Pergunta, QStringLiteral("Atenção"), Resposta::Nao) ==
           Resposta::Sim;
}

QString LinhaComando(const QStringList& argumentos, const QString& pastaInicial)
{
    // Arguments after the program name are joined by blanks, so a path split at its spaces comes
    // back whole.
    const QString linha = argumentos.mid(1).join(QLatin1Char(' '));
    const QString caminho = RemoveAspas(linha.trimmed()).trimmed();
    // An empty text, the keywords CRIAR or ABRIR in any case, or an absolute path returns the
    // joined text unchanged, quotes included.
    if (caminho.isEmpty() || caminho.compare(QLatin1String("CRIAR"), Qt::CaseInsensitive) == 0 ||
        caminho.compare(QLatin1String("ABRIR"), Qt::CaseInsensitive) == 0 || !QDir::isRelativePath(caminho))
        return linha;
    const QDir inicio(pastaInicial.isEmpty() ? QDir::currentPath() : pastaInicial);
    return QDir::cleanPath(inicio.absoluteFilePath(caminho));
}

int ExecutaInicializacao(const std::function<int()>& passos)
{
    long numero = 0;
    try {
        return passos();
    } catch (const std::exception& e) {
        numero = NumeroErro(e);
    } catch (...) {
        // An exception that is not a std::exception carries no number, so the title ends in 0.
        numero = 0;
    }
    MsgBox(FormataMensagem(QStringLiteral("Ocorreram erros na inicialização do %1%,"),
                           QStringLiteral("Bravento")),
           Botoes::Ok, Icone::Critico, QStringLiteral("Bravento.Main.%1").arg(numero));
    return 1;
}
