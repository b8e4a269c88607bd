#include "foundation/InicializaBanco.h"

#include "foundation/FonteMensagensBanco.h"
#include "foundation/MTrataErro.h"
#include "foundation/ServicoMensagens.h"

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

QString preenche(QString texto, const QString& numero = QString())
{
    texto.replace(QLatin1String("%1%"), QLatin1String(NomeProduto));
    texto.replace(QLatin1String("%2%"), numero);
    texto.replace(QLatin1String("%nl%"), QLatin1String("\n"));
    return texto;
}
} // namespace

bool InicializaBanco(const QString& pastaPrograma, const std::function<void()>& criaControleInterface)
{
    bool resultado = false;
    try {
        if (!QDir::setCurrent(pastaPrograma))
            throw bv::db::Error(76, QStringLiteral("Path not found: ") + pastaPrograma);
        const QString arquivo = QDir(pastaPrograma).filePath(QStringLiteral("Bin/BraventoX.mdb"));
        const QFileInfo info(arquivo);
        if (info.exists() && info.isFile() && info.size() > 0) {
            FinalizaBanco();
            bv::db::Database bd = bv::db::Database::open(arquivo, bv::db::OpenMode::ReadOnly);
            // A file that opens but is not a template database is as unusable
            // as a corrupt one.
            if (!bd.hasTable(QStringLiteral("Msgerro")) || !bd.hasTable(QStringLiteral("Modelo")))
                throw bv::db::Error(bv::db::err::NotADatabase,
                                    QStringLiteral("'%1' is not a template database").arg(arquivo));
            estado().bd = bd;
            estado().fonte = std::make_unique<FonteMensagensBanco>(bd);
            DefineFonteMensagens(estado().fonte.get());
            resultado = true;
        } else {
            MsgBox(preenche(QStringLiteral("Banco de Dados do %1% não foi encontrado. A execução do %1% não será "
                                           "possível.")),
                   Botoes::Ok, Icone::Critico, QStringLiteral("Atenção"));
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (criaControleInterface)
            criaControleInterface();
        return resultado;
    } catch (const std::exception& e) {
        long numero = 0;
        if (const auto* d = dynamic_cast<const bv::db::Error*>(&e))
            numero = d->number();
        const QString titulo = QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty()
                                   ? QCoreApplication::applicationName()
                                   : QString::fromLatin1(NomeProduto);
        MsgBox(preenche(QStringLiteral("Não foi possível inicializar o %1%, Favor entrar em contado com seu "
                                       "fornecedor. %nl% ERRO %2%"),
                        QString::number(numero)),
               Botoes::Ok, Icone::Nenhum, titulo);
        return false;
    }
}

bv::db::Database BancoModelos() { return estado().bd; }

void FinalizaBanco()
{
    DefineFonteMensagens(nullptr);
    estado().fonte.reset();
    estado().bd.close();
    estado().bd = bv::db::Database();
}
