/*
 * Helpers for the plan storage tests: file reads and writes, the journal check, notice collection
 * and the PlanoTeste fixture, which creates plan files from the empty plan database and opens
 * them. SetUp points temporary files at their own folder before criaPlano runs, and abre or
 * leitura then open the path it answers.
 */
#include "ApoioPlano.h"

#include "foundation/Pastas.h"

#include <QFile>

QString PlanoVazio()
{
    // The empty plan database is found under the program folder fixed at build time.
    return QStringLiteral(BV_PROGRAM_DIR "/Bin/PlanoX.mdb");
}

QByteArray BytesArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void GravaArquivo(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

bool DiarioPendente(const QString& caminho)
{
    QFile f(caminho + QStringLiteral("-journal"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray cabecalho = f.read(8);
    // A header shorter than eight bytes, or eight zero bytes, counts as no pending journal.
    return cabecalho.size() == 8 && cabecalho != QByteArray(8, '\0');
}

QStringList Avisos(const PromptInstalado& prompt)
{
    QStringList r;
    for (const auto& e : prompt->erros)
        r << e.numeroAviso;
    return r;
}

void PlanoTeste::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(QFile::exists(PlanoVazio()));
    DefineBaseTemporaria(temporarios.path());
}

QString PlanoTeste::criaPlano(const QString& nome, const TPropriedadesPlano* props)
{
    // Folder and file name are always set, even on given properties; the template, start date,
    // product count and period defaults apply only when props is null.
    TPropriedadesPlano p = props ? *props : TPropriedadesPlano();
    p.pasta = pasta.path();
    p.arquivo = nome + QStringLiteral(".plnx");
    if (!props) {
        p.modelo = QStringLiteral("PNU");
        p.dataInicioPlano = QDate(2031, 3, 1);
        p.qtdProdutos = 2;
        p.periodo = 4;
    }
    bv::db::Database bd = CriaArquivoPlano(p, PlanoVazio());
    EXPECT_TRUE(bd.isOpen());
    bd.close();
    return CaminhoNovoPlano(p.pasta, p.arquivo);
}

std::unique_ptr<TPlano> PlanoTeste::abre(const QString& caminho)
{
    auto plano = std::make_unique<TPlano>();
    plano->setBDPlano(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
    // EXPECT rather than ASSERT lets the plan be returned even when loading fails.
    EXPECT_TRUE(plano->CarregaArquivo());
    return plano;
}

bv::db::Database PlanoTeste::leitura(const QString& caminho)
{
    return bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
}
