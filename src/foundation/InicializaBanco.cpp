/*
 * Performs the start-up log-on. The database and its message source live in one function-local
 * state: InicializaBanco fills it, FinalizaBanco empties it, and BancoModelos hands out the kept
 * handle. No message lookup can succeed until InicializaBanco has opened the database. The pointer
 * given to the error routine is cleared before the source behind it is destroyed.
 */
#include "foundation/InicializaBanco.h"

#include "foundation/FonteMensagensBanco.h"
#include "foundation/MTrataErro.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {
struct EstadoBanco {
    bv::db::Database bd;
    std::unique_ptr<FonteMensagensBanco> fonte;
};
EstadoBanco& estado()
{
    static EstadoBanco e;
    return e;
}
} // namespace

bool InicializaBanco(const std::function<void()>& criaControleInterface)
{
    // Error reports describe the engine's last error with its own text.
    DefineDescricaoErroMotor([](long numero) -> std::optional<QString> {
        const auto ultimo = bv::db::lastError();
        // Only a matching number gets the engine's text; a last error that carries another number
        // yields nullopt.
        if (ultimo && ultimo->number == numero)
            return ultimo->description;
        return std::nullopt;
    });
    bool resultado = false;
    try {
        const QString pastaPrograma = PastaPrograma();
        // Raised as a database error with number 76 so that the failure box shows that number.
        if (!QDir::setCurrent(pastaPrograma))
            throw bv::db::Error(76, QStringLiteral("Path not found: ") + pastaPrograma);
        const QString arquivo = QDir(pastaPrograma).filePath(QStringLiteral("Bin/BraventoX.mdb"));
        if (ArquivoExiste(arquivo)) {
            // Releases any database from an earlier log-on before the source is replaced. If the
            // open below then fails, the state stays closed and BancoModelos answers a closed
            // handle.
            FinalizaBanco();
            bv::db::Database bd = bv::db::Database::open(arquivo, bv::db::OpenMode::ReadOnly);
            // A file that opens but is not a template database is as unusable
            // as a corrupt one.
            if (!bd.hasTable(QStringLiteral("Msgerro")) || !bd.hasTable(QStringLiteral("Modelo")))
                throw bv::db::Error(bv::db::err::NotADatabase,
                                    QStringLiteral("'%1' is not a template database").arg(arquivo));
            // The state is filled before the source is installed, so the installed pointer refers
            // to a live object.
            estado().bd = bd;
            estado().fonte = std::make_unique<FonteMensagensBanco>(bd);
            DefineFonteMensagens(estado().fonte.get());
            resultado = true;
        } else {
            MsgBox(FormataMensagem(
                       QStringLiteral("Banco de Dados do %1% não foi encontrado. A execução do %1% não "
                                      "será possível."),
                       NomeProduto),
                   Botoes::Ok, Icone::Critico, QStringLiteral("Atenção"));
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        // Runs both after success and after a missing file; an exception skips it.
        if (criaControleInterface)
            criaControleInterface();
        return resultado;
    } catch (const std::exception& e) {
        // The number stays 0 for exceptions that are not database errors, so the box then shows
        // ERRO 0.
        long numero = 0;
        if (const auto* d = dynamic_cast<const bv::db::Error*>(&e))
            numero = d->number();
        const QString titulo = QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty()
                                   ? QCoreApplication::applicationName()
                                   : QString::fromLatin1(NomeProduto);
        MsgBox(FormataMensagem(
                   QStringLiteral("Não foi possível inicializar o %1%, Favor entrar em contado com seu "
                                  "fornecedor. %nl% ERRO %2%"),
                   NomeProduto, numero),
               Botoes::Ok, Icone::Nenhum, titulo);
        return false;
    }
}

bv::db::Database BancoModelos()
{
    return estado().bd;
}

void FinalizaBanco()
{
    // Clearing the pointer first keeps the error routine from reaching the source while it is
    // being destroyed.
    DefineFonteMensagens(nullptr);
    estado().fonte.reset();
    estado().bd.close();
    estado().bd = bv::db::Database();
}
