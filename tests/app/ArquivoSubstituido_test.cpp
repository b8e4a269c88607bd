// A plan whose file another program replaces while it is open: a copy over
// it (cp), a file renamed over it (mv, a file manager, a sync tool), or the
// file deleted. The plan is never written into what is there now, nor is
// the backup copy made from it: the save says so plainly and goes to
// "Salvar Como", and both plans survive.
#include "AcaoNaEscrita.h"
#include "ApoioApp.h"
#include "CopiaSemEspaco.h"
#include "foundation/Objetos.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"
#include "platform/db/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

QByteArray bytesDe(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What another program does to the plan's file.
enum class Troca { Copia, Renomeia, Apaga };

void troca(Troca t, const QString& outro, const QString& alvo)
{
    switch (t) {
    case Troca::Copia: {
        // As cp does: the same file, truncated and written anew.
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytesDe(outro)), QFileInfo(outro).size());
        break;
    }
    case Troca::Renomeia: {
        const QString copia = alvo + QStringLiteral(".baixando");
        ASSERT_TRUE(QFile::copy(outro, copia));
        ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(alvo).constData()), 0);
        break;
    }
    case Troca::Apaga:
        ASSERT_TRUE(QFile::remove(alvo));
        break;
    }
}

QString textoDoTopico(const QString& caminho, qint32 topico)
{
    auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
    EXPECT_TRUE(bd.integrityCheck().isEmpty()) << caminho.toStdString();
    return bv::db::asText(
        bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"), {topico}));
}

} // namespace

TEST_F(AppTeste, PlanoTrocadoPorOutroProgramaNaoEGravadoNeleNemNaCopiaDeSeguranca)
{
    const struct {
        const char* nome;
        Troca troca;
        bool mesmoNome; // "Salvar Como" onto the plan's own name
    } casos[] = {
        {"CopiadoPorCima", Troca::Copia, false},
        {"CopiadoPorCimaEGravadoNoMesmoNome", Troca::Copia, true},
        {"RenomeadoPorCima", Troca::Renomeia, false},
        {"RenomeadoPorCimaEGravadoNoMesmoNome", Troca::Renomeia, true},
        {"Apagado", Troca::Apaga, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        const QString arquivo = criaPlano(nome);
        const QString bak = QDir(pasta.path()).filePath(nome + QStringLiteral(".Bak"));
        const QString outro = criaPlano(nome + QStringLiteral("-outro"));
        {
            auto bd = bv::db::Database::open(outro, bv::db::OpenMode::Exclusive);
            bd.execute(QStringLiteral("update Plano set Plnnom = 'Plano do outro programa'"));
        }
        const QByteArray doOutro = bytesDe(outro);
        // The copy an earlier close left.
        ASSERT_TRUE(QFile::copy(arquivo, bak));
        const QByteArray copiaAnterior = bytesDe(bak);

        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        ASSERT_TRUE(main->Plano()->Backup());
        const qint32 topico = editaTexto(QStringLiteral("Digitado antes da troca"));
        ASSERT_FALSE(main->Plano()->ArquivoSubstituido());
        troca(c.troca, outro, arquivo);
        EXPECT_TRUE(main->Plano()->ArquivoSubstituido());

        // Ctrl+B: the plain word, then the file dialog; cancelled, nothing
        // is written and the plan stays open with what was typed.
        prompt->caixas.clear();
        janelas.status.clear();
        janelas.arquivos.push_back(std::nullopt);
        EXPECT_FALSE(main->PlanoSalvar());
        ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Outro programa substituiu")));
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("escolha a seguir o arquivo")));
        EXPECT_FALSE(janelas.status.contains(QStringLiteral("Gravação concluída com sucesso.")));
        EXPECT_EQ(bytesDe(arquivo), c.troca == Troca::Apaga ? QByteArray() : doOutro);
        EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

        // Again, into a file the user names.
        const QString novo =
            c.mesmoNome ? arquivo : QDir(pasta.path()).filePath(nome + QStringLiteral("-salvo.plnx"));
        janelas.arquivos.push_back(novo);
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_TRUE(janelas.arquivos.empty());
        EXPECT_EQ(main->Plano()->Path(), novo);
        EXPECT_FALSE(main->Plano()->ArquivoSubstituido());
        EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        // From then on the plan saves there, without a word.
        editaTexto(QStringLiteral(" e depois"));
        prompt->caixas.clear();
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_TRUE(caixas().isEmpty());
        EXPECT_TRUE(main->PlanoFechar());

        EXPECT_TRUE(textoDoTopico(novo, topico).contains(QStringLiteral("Digitado antes da troca e depois")));
        if (!c.mesmoNome) {
            // The other program's plan is as it left it, and the backup copy
            // is the one made before.
            EXPECT_EQ(bytesDe(arquivo), c.troca == Troca::Apaga ? QByteArray() : doOutro);
            EXPECT_EQ(bytesDe(bak), copiaAnterior);
        }
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        prompt->erros.clear();
    }
}

// Closed after another program's copy over it, the plan says so and offers
// to save it in another file; declined, the plan closes and leaves the
// backup copy alone: the file there is not the plan it saved. (Closing
// asked nothing before.)
TEST_F(AppTeste, PlanoCopiadoPorCimaFechaSemCopiaDeSeguranca)
{
    const QString arquivo = criaPlano(QStringLiteral("Loja"));
    const QString bak = QDir(pasta.path()).filePath(QStringLiteral("Loja.Bak"));
    const QString outro = criaPlano(QStringLiteral("Outro"));
    bv::db::Database::open(outro, bv::db::OpenMode::Exclusive)
        .execute(QStringLiteral("update Plano set Plnnom = 'Plano do outro programa'"));
    ASSERT_TRUE(QFile::copy(arquivo, bak));
    const QByteArray copiaAnterior = bytesDe(bak);
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    troca(Troca::Copia, outro, arquivo);
    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Nao);
    EXPECT_TRUE(main->PlanoFechar());
    ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Outro programa substituiu")));
    EXPECT_EQ(bytesDe(bak), copiaAnterior);
    EXPECT_EQ(bytesDe(arquivo), bytesDe(outro));
}

// A plan file that another program damaged, putting its time back, never
// becomes the backup copy: closing says the file was changed, and the
// older copy stays.
TEST_F(AppTeste, ArquivoDanificadoNaoViraCopiaDeSeguranca)
{
    const QString arquivo = criaPlano(QStringLiteral("Loja"));
    const QString bak = QDir(pasta.path()).filePath(QStringLiteral("Loja.Bak"));
    ASSERT_TRUE(QFile::copy(arquivo, bak));
    const QByteArray copiaAnterior = bytesDe(bak);
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    editaTexto(QStringLiteral("Gravado"));
    ASSERT_TRUE(main->PlanoSalvar());
    // The second page (a table's root) spoiled, and the file's modification
    // time put back: its change time moved, and its pages tell.
    struct stat antes {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &antes), 0);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4096));
        ASSERT_EQ(f.write(QByteArray(4096, '\x5a')), 4096);
    }
    const timespec tempos[2] = {antes.st_atim, antes.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(arquivo).constData(), tempos, 0), 0);
    ASSERT_TRUE(main->Plano()->ArquivoSubstituido());

    janelas.status.clear();
    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Nao);
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_EQ(bytesDe(bak), copiaAnterior);
    // The box the user sees says what happened to the file.
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Outro programa substituiu")));
}

// A plan file whose pages the disk spoiled (writes it took and stored
// wrong: no program wrote the file, whose size and times are the save's
// own) never becomes the backup copy either: closing finds it in the quick
// check, says so, and the copy of the last sound plan stays.
TEST_F(AppTeste, PaginasEstragadasPeloDiscoNaoViramCopiaDeSeguranca)
{
    const QString arquivo = criaPlano(QStringLiteral("Oficina"));
    const QString bak = QDir(pasta.path()).filePath(QStringLiteral("Oficina.Bak"));
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    ASSERT_TRUE(main->Plano()->Backup());
    const qint32 topico = editaTexto(QStringLiteral("Consertos em duas horas"));
    ASSERT_TRUE(main->PlanoSalvar());
    ASSERT_TRUE(main->PlanoFechar());
    const QByteArray copiaBoa = bytesDe(bak);
    ASSERT_FALSE(copiaBoa.isEmpty());

    AcaoNaEscrita disco;
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    editaTexto(QStringLiteral(" e entregas no bairro"));
    // Every page of the save but the first lands as garbage, and the disk
    // answers that all went well.
    disco.define([](const AcaoNaEscrita::Escrita& e) {
        if (e.onde == 0)
            return e.escreve();
        const QByteArray lixo(e.tamanho, '\x5a');
        return AcaoNaEscrita::Escrita{e.arquivo, lixo.constData(), e.tamanho, e.onde}.escreve();
    });
    ASSERT_TRUE(main->PlanoSalvar());
    disco.define({});
    // Nothing but its pages tells the file from the one the plan saved.
    EXPECT_FALSE(main->Plano()->ArquivoSubstituido());
    const QString lido = arquivo + QStringLiteral(".lido");
    ASSERT_TRUE(QFile::copy(arquivo, lido));
    EXPECT_FALSE(bv::db::Database::open(lido, bv::db::OpenMode::ReadOnly).quickCheck().isEmpty());

    janelas.status.clear();
    prompt->caixas.clear();
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_EQ(bytesDe(bak), copiaBoa);
    EXPECT_TRUE(textoDoTopico(bak, topico).contains(QStringLiteral("Consertos em duas horas")));
    ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("não passou na verificação do banco de dados")));
    EXPECT_TRUE(
        caixas()[0].texto.contains(QStringLiteral("A cópia anterior, se houver, continua como estava.")));
    EXPECT_TRUE(
        janelas.status.contains(QStringLiteral("Não foi possível criar a cópia de segurança do plano.")));
}

// The "Salvar Como" that follows the word offers a new name beside the file
// another program took, never that file: Enter keeps both plans. A name
// already there (a file or a link) is passed over for the next number.
TEST_F(AppTeste, SalvarComoDepoisDaTrocaOfereceUmNomeNovoAoLado)
{
    const struct {
        const char* nome;
        Troca troca;
        QStringList ocupados; // names beside the plan before the save
        const char* oferecido;
    } casos[] = {
        {"Copiado", Troca::Copia, {}, "Copiado - recuperado.plnx"},
        {"Renomeado", Troca::Renomeia, {}, "Renomeado - recuperado.plnx"},
        {"Apagado", Troca::Apaga, {}, "Apagado - recuperado.plnx"},
        {"Ocupado",
         Troca::Copia,
         {QStringLiteral("Ocupado - recuperado.plnx"), QStringLiteral("Ocupado - recuperado 2.plnx")},
         "Ocupado - recuperado 3.plnx"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        const QString arquivo = criaPlano(nome);
        const QString outro = criaPlano(nome + QStringLiteral("-outro"));
        // Another plan, not a copy of the same bytes: a fresh plan's file is
        // byte for byte another fresh plan's.
        bv::db::Database::open(outro, bv::db::OpenMode::Exclusive)
            .execute(QStringLiteral("create table OutroPrograma (x)"));
        // One taken name is a file, the next a link to nowhere.
        for (qsizetype k = 0; k < c.ocupados.size(); ++k) {
            const QString ocupado = pasta.filePath(c.ocupados[k]);
            ASSERT_TRUE(k == 0 ? QFile::copy(outro, ocupado)
                               : QFile::link(pasta.filePath(QStringLiteral("sumiu.plnx")), ocupado));
        }
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        const qint32 topico = editaTexto(QStringLiteral("Digitado antes da troca"));
        troca(c.troca, outro, arquivo);
        const QByteArray doOutro = bytesDe(arquivo);

        janelas.pedidosArquivo.clear();
        janelas.arquivos.push_back(std::nullopt);
        EXPECT_FALSE(main->PlanoSalvar());
        ASSERT_EQ(janelas.pedidosArquivo.size(), 1u);
        const QString oferecido = janelas.pedidosArquivo.back().caminho;
        EXPECT_EQ(oferecido, pasta.filePath(QString::fromLatin1(c.oferecido)));

        // Enter: the name offered takes the plan; the other file is as the
        // other program left it.
        janelas.arquivos.push_back(oferecido);
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_EQ(main->Plano()->Path(), oferecido);
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_TRUE(textoDoTopico(oferecido, topico).contains(QStringLiteral("Digitado antes da troca")));
        EXPECT_EQ(bytesDe(arquivo), doOutro);
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        prompt->erros.clear();
    }
}

namespace {

// Runs another program on the plan's file, to its end.
void outroPrograma(const QString& programa, const QStringList& argumentos)
{
    AcaoNaEscrita::executa(programa, argumentos);
}

// Writes, into the closed plan file, a text of a topic absent from the
// plan's summary (kept from another template), a copy of the row of the
// saved topic `topico`: answers the new topic's code.
qint32 guardaTopicoDeOutroRoteiro(const QString& arquivo, qint32 topico, const QString& texto)
{
    auto bd = bv::db::Database::open(arquivo, bv::db::OpenMode::Exclusive);
    const qint32 fora = bd.scalar(QStringLiteral("select max(TopCod) + 1000 from Informacao")).toInt();
    bd.execute(QStringLiteral("create temp table copia as select * from Informacao where TopCod = ?"),
               {topico});
    bd.execute(QStringLiteral("update copia set TopCod = ?, infval = ?"), {fora, texto});
    bd.execute(QStringLiteral("insert into Informacao select * from copia"));
    return fora;
}

} // namespace

// A program that only sets the plan file's time (touch, a backup or sync
// tool writing the same bytes again, or renaming a copy of them into place)
// leaves the plan's own file there: the save goes into it, with its usual
// word, after the opening and after an earlier save alike.
TEST_F(AppTeste, ArquivoComOutraHoraEGravadoNormalmente)
{
    const struct {
        const char* nome;
        bool salvaAntes;
        std::function<void(const QString& arquivo, const QString& copia)> outro;
    } casos[] = {
        {"touch", false, [](const QString& a, const QString&) { outroPrograma("touch", {a}); }},
        {"touch depois de gravar", true,
         [](const QString& a, const QString&) { outroPrograma("touch", {a}); }},
        {"touch -d para uma hora anterior", true,
         [](const QString& a, const QString&) {
             outroPrograma("touch", {"-d", "2001-02-03 04:05", a});
         }},
        {"os mesmos bytes gravados de novo com outra hora", true,
         [](const QString& a, const QString& copia) {
             outroPrograma("cp", {"--preserve=timestamps", copia, a});
         }},
        // A sync or restore tool renaming its identical copy into place: the
        // file there is the plan's, and the save goes into it.
        {"os mesmos bytes renomeados no lugar", false,
         [](const QString& a, const QString& copia) {
             outroPrograma("mv", {copia, a});
         }},
        {"os mesmos bytes renomeados no lugar depois de gravar", true,
         [](const QString& a, const QString& copia) {
             outroPrograma("mv", {copia, a});
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromUtf8(c.nome).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString arquivo = criaPlano(nome);
        const QString copia = arquivo + QStringLiteral(".copia");
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        if (c.salvaAntes) {
            editaTexto(QStringLiteral("Primeira gravação"));
            ASSERT_TRUE(main->PlanoSalvar());
        }
        outroPrograma("cp", {arquivo, copia});
        outroPrograma("touch", {"-d", "@1600000000", copia});
        const qint32 topico = editaTexto(QStringLiteral(" da hora trocada"));

        c.outro(arquivo, copia);
        EXPECT_FALSE(main->Plano()->ArquivoSubstituido());
        prompt->caixas.clear();
        janelas.status.clear();
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(janelas.status.contains(QStringLiteral("Gravação concluída com sucesso.")));
        EXPECT_EQ(main->Plano()->Path(), arquivo);
        EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_TRUE(textoDoTopico(arquivo, topico).contains(QStringLiteral("da hora trocada")));
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        prompt->erros.clear();
    }
}

// Another program that writes into the plan's file while the plan saves it
// (a copy of another plan of the same template and size over it, a
// truncation, bytes in the middle) is found before success is said: the
// plain word, nothing more written into that file, and "Salvar Como" with
// the plan in memory, which rebuilds the file under its own name.
TEST_F(AppTeste, EscritaDeOutroProgramaDuranteAGravacaoNaoEDadaComoConcluida)
{
    static qint64 paginaIntocada = 0;
    const struct {
        const char* nome;
        std::function<void(const QString& arquivo, const QString& outro)> escreve;
    } casos[] = {
        {"CopiaDeOutroPlano",
         [](const QString& a, const QString& o) {
             outroPrograma("cp", {o, a});
         }},
        {"Truncado",
         [](const QString& a, const QString&) {
             outroPrograma("truncate", {"-s", QString::number(QFileInfo(a).size() / 2), a});
         }},
        {"BytesNoMeio",
         [](const QString& a, const QString&) {
             // Into a page this save leaves alone (the format marker's
             // table): bytes on a page the save rewrites would be the
             // save's own by the time it ends.
             outroPrograma("dd", {"status=none", "if=/dev/urandom", "of=" + a, "bs=1", "count=100",
                                  "conv=notrunc", "seek=" + QString::number(paginaIntocada + 200)});
         }},
    };
    AcaoNaEscrita gravacao;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        const QString arquivo = criaPlano(nome);
        const QString outro = criaPlano(nome + QStringLiteral("-outro"));
        // Another plan, not a copy of the same bytes: a fresh plan's file is
        // byte for byte another fresh plan's (and a copy of the same bytes
        // over it is no change).
        bv::db::Database::open(outro, bv::db::OpenMode::Exclusive)
            .execute(QStringLiteral("update Plano set Plnnom = 'Plano do outro programa'"));
        ASSERT_EQ(QFileInfo(outro).size(), QFileInfo(arquivo).size());
        {
            auto bd = bv::db::Database::open(arquivo, bv::db::OpenMode::ReadOnly);
            const qint64 pagina = bd.scalar(QStringLiteral("pragma page_size")).toLongLong();
            const qint64 raiz =
                bd.scalar(QStringLiteral("select rootpage from sqlite_master where name = 'Versao'"))
                    .toLongLong();
            ASSERT_GT(raiz, 1);
            paginaIntocada = (raiz - 1) * pagina;
        }
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        const qint32 topico = editaTexto(QStringLiteral("Digitado antes de gravar"));

        prompt->caixas.clear();
        janelas.status.clear();
        // The user takes the proposed "Salvar Como" onto the plan's own name.
        janelas.arquivos.push_back(arquivo);
        gravacao.depoisDaProxima([&] { c.escreve(arquivo, outro); });
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_FALSE(gravacao.armada());
        ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Outro programa substituiu")));
        EXPECT_FALSE(janelas.status.contains(QStringLiteral("Gravação concluída com sucesso.")));
        EXPECT_TRUE(janelas.arquivos.empty());
        EXPECT_EQ(main->Plano()->Path(), arquivo);
        EXPECT_FALSE(main->Plano()->ArquivoSubstituido());
        EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

        // From then on the plan saves there, without a word.
        editaTexto(QStringLiteral(" e depois"));
        prompt->caixas.clear();
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_TRUE(caixas().isEmpty());
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_TRUE(
            textoDoTopico(arquivo, topico).contains(QStringLiteral("Digitado antes de gravar e depois")));
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        prompt->erros.clear();
    }
}

// A plan rebuilt after another program wrote into its file holds every row
// the file held when the plan was opened or last saved: texts of topics
// outside its summary (kept from another template) included.
TEST_F(AppTeste, PlanoRefeitoAposEscritaDeOutroProgramaGuardaTudoOQueTinha)
{
    const QString arquivo = criaPlano(QStringLiteral("Loja"));
    const QString outro = criaPlano(QStringLiteral("Outro"));
    const QString guardado = QStringLiteral("{\\rtf1 Texto guardado de outro roteiro}");
    // A saved topic first: a new plan's file holds no text rows yet.
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    const qint32 topico = editaTexto(QStringLiteral("Gravado primeiro"));
    ASSERT_TRUE(main->PlanoSalvar());
    ASSERT_TRUE(main->PlanoFechar());
    const qint32 fora = guardaTopicoDeOutroRoteiro(arquivo, topico, guardado);
    const int linhas = contaLinhas(arquivo, QStringLiteral("Informacao"));
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    ASSERT_EQ(editaTexto(QStringLiteral(" e digitado depois")), topico);
    outroPrograma("cp", {outro, arquivo});
    ASSERT_TRUE(main->Plano()->ArquivoSubstituido());

    janelas.arquivos.push_back(arquivo);
    EXPECT_TRUE(main->PlanoSalvar());
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_EQ(textoDoTopico(arquivo, fora), guardado);
    EXPECT_TRUE(
        textoDoTopico(arquivo, topico).contains(QStringLiteral("Gravado primeiro e digitado depois")));
    // Every topic of the summary is written anew, beside every row kept.
    EXPECT_GE(contaLinhas(arquivo, QStringLiteral("Informacao")), linhas);
}

// The plan's file deleted, or another plan renamed over it (as sync and
// backup tools do), while Ctrl+B writes it, right after its first page
// reached the file: what the save wrote went into a file no name leads to.
// The save is not said to be done: the plain word, the plan stays modified,
// and "Salvar Como" offers a new name beside it, which takes every text the
// plan held (the one typed, and one kept from another template). Through a
// symbolic link, the same of the file it names.
TEST_F(AppTeste, ArquivoApagadoOuTrocadoDuranteAGravacaoNaoEDadoComoGravado)
{
    const struct {
        const char* nome;
        Troca troca;
        bool pelaLigacao;
    } casos[] = {
        {"Apagado", Troca::Apaga, false},
        {"RenomeadoPorCima", Troca::Renomeia, false},
        {"ApagadoPelaLigacao", Troca::Apaga, true},
        {"RenomeadoPorCimaPelaLigacao", Troca::Renomeia, true},
    };
    const QString guardado = QStringLiteral("{\\rtf1 Texto guardado de outro roteiro}");
    AcaoNaEscrita gravacao;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        // The file in a folder of its own, and the plan opened through a
        // link in the plans' folder, or by its own name.
        const QString real = QDir(pasta.path()).filePath(nome + QStringLiteral("-real"));
        ASSERT_TRUE(QDir().mkpath(real));
        const QString arquivo = criaPlano(nome);
        const QString outro = criaPlano(nome + QStringLiteral("-outro"));
        bv::db::Database::open(outro, bv::db::OpenMode::Exclusive)
            .execute(QStringLiteral("create table OutroPrograma (x)"));
        const QByteArray doOutro = bytesDe(outro);
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        const qint32 topico = editaTexto(QStringLiteral("Gravado primeiro"));
        ASSERT_TRUE(main->PlanoSalvar());
        ASSERT_TRUE(main->PlanoFechar());
        const qint32 fora = guardaTopicoDeOutroRoteiro(arquivo, topico, guardado);
        QString alvo = arquivo;
        if (c.pelaLigacao) {
            alvo = real + QStringLiteral("/") + nome + QStringLiteral(".plnx");
            ASSERT_TRUE(QFile::rename(arquivo, alvo));
            ASSERT_TRUE(QFile::link(alvo, arquivo));
        }
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        ASSERT_EQ(editaTexto(QStringLiteral(" e digitado antes de gravar")), topico);

        prompt->caixas.clear();
        janelas.status.clear();
        janelas.pedidosArquivo.clear();
        janelas.arquivos.push_back(std::nullopt);
        gravacao.depoisDaProxima([&] { troca(c.troca, outro, alvo); });
        EXPECT_FALSE(main->PlanoSalvar());
        EXPECT_FALSE(gravacao.armada());
        ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Outro programa substituiu")));
        EXPECT_FALSE(janelas.status.contains(QStringLiteral("Gravação concluída com sucesso.")));
        EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        EXPECT_TRUE(main->Plano()->ArquivoSubstituido());
        ASSERT_EQ(janelas.pedidosArquivo.size(), 1u);
        const QString oferecido = janelas.pedidosArquivo.back().caminho;
        EXPECT_EQ(oferecido, pasta.filePath(nome + QStringLiteral(" - recuperado.plnx")));

        // Enter on the name offered, then closing asks nothing.
        prompt->caixas.clear();
        janelas.arquivos.push_back(oferecido);
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_EQ(main->Plano()->Path(), oferecido);
        EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(textoDoTopico(oferecido, topico)
                        .contains(QStringLiteral("Gravado primeiro e digitado antes de gravar")));
        EXPECT_EQ(textoDoTopico(oferecido, fora), guardado);
        // The other program's file is as it left it, and the link a link.
        EXPECT_EQ(bytesDe(alvo), c.troca == Troca::Apaga ? QByteArray() : doOutro);
        EXPECT_EQ(QFileInfo(arquivo).isSymLink(), c.pelaLigacao);
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        prompt->erros.clear();
    }
}

// Another program that changes a page of the plan's file and puts the
// file's modification time back (dd, then touch -r) leaves a file of the
// same size and time; its change time moved, and its pages tell: the change
// is seen at once, and Ctrl+B writes nothing into that file: the plain word,
// and "Salvar Como" with the plan in memory.
TEST_F(AppTeste, PaginaMudadaComAHoraDevolvidaNaoRecebeNadaDaGravacao)
{
    const QString arquivo = criaPlano(QStringLiteral("Loja"));
    const QString hora = arquivo + QStringLiteral(".hora");
    qint64 onde = 0;
    {
        // A page the save leaves alone: the format marker's table.
        auto bd = bv::db::Database::open(arquivo, bv::db::OpenMode::ReadOnly);
        const qint64 raiz =
            bd.scalar(QStringLiteral("select rootpage from sqlite_master where name = 'Versao'"))
                .toLongLong();
        onde = (raiz - 1) * bd.scalar(QStringLiteral("pragma page_size")).toLongLong() + 200;
    }
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    const qint32 topico = editaTexto(QStringLiteral("Gravado primeiro"));
    ASSERT_TRUE(main->PlanoSalvar());
    editaTexto(QStringLiteral(" e digitado depois"));
    outroPrograma("touch", {"-r", arquivo, hora});
    outroPrograma("dd", {"status=none", "if=/dev/urandom", "of=" + arquivo, "bs=1", "count=100",
                         "conv=notrunc", "seek=" + QString::number(onde)});
    outroPrograma("touch", {"-r", hora, arquivo});
    const QByteArray doOutro = bytesDe(arquivo);
    EXPECT_TRUE(main->Plano()->ArquivoSubstituido());

    prompt->caixas.clear();
    janelas.status.clear();
    janelas.pedidosArquivo.clear();
    janelas.arquivos.push_back(std::nullopt);
    EXPECT_FALSE(main->PlanoSalvar());
    ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Outro programa substituiu")));
    EXPECT_FALSE(janelas.status.contains(QStringLiteral("Gravação concluída com sucesso.")));
    EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    EXPECT_EQ(bytesDe(arquivo), doOutro);
    ASSERT_EQ(janelas.pedidosArquivo.size(), 1u);

    janelas.arquivos.push_back(janelas.pedidosArquivo.back().caminho);
    EXPECT_TRUE(main->PlanoSalvar());
    const QString novo = main->Plano()->Path();
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_EQ(bytesDe(arquivo), doOutro);
    EXPECT_TRUE(textoDoTopico(novo, topico).contains(QStringLiteral("Gravado primeiro e digitado depois")));
    for (const RelatorioErro& e : prompt->erros)
        ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
}

// The copy the program works in while a plan is open is kept on the plan's
// own disk: in the user's cache folder, or beside the plan when that folder
// is full, also when it fills up while the copy is made. A plan rebuilt
// after another program wrote into its file then holds every row it held,
// the text kept for another template included. With no room for the copy
// on the plan's disk, the plan opens for reading only and says why; its
// save goes, after a plain word, to a file on another disk, which takes
// every row, and the plan's file is left as it was.
TEST_F(AppTeste, SemEspacoParaACopiaDeTrabalhoOPlanoDizPorQueEGuardaTudo)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_TRUE(QDir().mkpath(cache));
    QTemporaryDir outroDisco;
    ASSERT_TRUE(outroDisco.isValid());
    const QString guardado = QStringLiteral("{\\rtf1 Texto guardado de outro roteiro}");
    const struct {
        const char* nome;
        bool discoCheio; // the plan's folder full too
        qint64 folga;
    } casos[] = {
        {"CacheCheio", false, 0},
        {"CacheEnchendoDuranteACopia", false, 30000},
        {"DiscoDoPlanoCheio", true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        const QString arquivo = criaPlano(nome);
        const QString outro = criaPlano(nome + QStringLiteral("-outro"));
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        const qint32 topico = editaTexto(QStringLiteral("Gravado primeiro"));
        ASSERT_TRUE(main->PlanoSalvar());
        ASSERT_TRUE(main->PlanoFechar());
        const qint32 fora = guardaTopicoDeOutroRoteiro(arquivo, topico, guardado);
        const QByteArray antes = bytesDe(arquivo);

        CopiaSemEspaco::enche(cache);
        if (c.discoCheio)
            CopiaSemEspaco::enche(pasta.path());
        CopiaSemEspaco::depoisDe(c.folga);
        prompt->caixas.clear();
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        if (!c.discoCheio) {
            EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(editaTexto(QStringLiteral(" e digitado depois")), topico);
            ASSERT_TRUE(main->PlanoSalvar());
            outroPrograma("cp", {outro, arquivo});
            janelas.arquivos.push_back(arquivo);
            EXPECT_TRUE(main->PlanoSalvar());
            EXPECT_TRUE(main->PlanoFechar());
            CopiaSemEspaco::esvazia();
            ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Outro programa substituiu")));
            EXPECT_TRUE(textoDoTopico(arquivo, topico)
                            .contains(QStringLiteral("Gravado primeiro e digitado depois")));
            EXPECT_EQ(textoDoTopico(arquivo, fora), guardado);
        } else {
            ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(
                caixas()[0].texto.contains(QStringLiteral("Não há espaço livre no disco deste plano")));
            EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("somente para leitura")));
            EXPECT_TRUE(main->Plano()->SomenteLeitura());
            ASSERT_EQ(editaTexto(QStringLiteral(" e digitado depois")), topico);
            prompt->caixas.clear();
            const QString novo = QDir(outroDisco.path()).filePath(nome + QStringLiteral(".plnx"));
            janelas.arquivos.push_back(novo);
            EXPECT_TRUE(main->PlanoSalvar());
            ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("para gravá-lo")));
            EXPECT_EQ(main->Plano()->Path(), novo);
            EXPECT_TRUE(main->PlanoFechar());
            CopiaSemEspaco::esvazia();
            EXPECT_TRUE(
                textoDoTopico(novo, topico).contains(QStringLiteral("Gravado primeiro e digitado depois")));
            EXPECT_EQ(textoDoTopico(novo, fora), guardado);
            EXPECT_EQ(bytesDe(arquivo), antes);
        }
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        prompt->erros.clear();
    }
}

// Another program writes into the plan's file at every moment of a save,
// right before or right after each write of the save: the plan's earlier
// bytes written back whole (what restoring a backup copy does: the same
// file, truncated and written anew), another plan's copy still under way
// (half of it written), or the file deleted. Wherever it lands, the save is
// not said to be done, nothing but the plain word is said (no report of an
// unreadable database or of a read-only one), and the file at the plan's
// name is, byte for byte, what the other program left there (or what the
// program saved last), never a mix of the two.
TEST_F(AppTeste, OutroProgramaEscrevendoDuranteAGravacaoNuncaDeixaUmaMistura)
{
    AcaoNaEscrita gravacao;
    // The writes of one save of this plan.
    int escritas = 0;
    {
        const QString arquivo = criaPlano(QStringLiteral("Contagem"));
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        editaTexto(QStringLiteral("Gravado primeiro"));
        ASSERT_TRUE(main->PlanoSalvar());
        editaTexto(QStringLiteral(" e digitado depois"));
        gravacao.define([&](const AcaoNaEscrita::Escrita& e) {
            ++escritas;
            return e.escreve();
        });
        ASSERT_TRUE(main->PlanoSalvar());
        gravacao.define({});
        ASSERT_TRUE(main->PlanoFechar());
    }
    ASSERT_GT(escritas, 0);
    const QString outro = criaPlano(QStringLiteral("Outro"));
    bv::db::Database::open(outro, bv::db::OpenMode::Exclusive)
        .execute(QStringLiteral("update Plano set Plnnom = 'Plano do outro programa'"));
    const QString metadeDoOutro = outro + QStringLiteral(".metade");
    {
        QFile f(metadeDoOutro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray todo = bytesDe(outro);
        f.write(todo.left(todo.size() / 2));
    }
    enum class Outro { BytesAnteriores, CopiaEmCurso, Apaga };
    for (const Outro oque : {Outro::BytesAnteriores, Outro::CopiaEmCurso, Outro::Apaga}) {
        for (int k = 1; k <= escritas; ++k) {
            for (const bool antesDaEscrita : {true, false}) {
                const QString nome = QStringLiteral("Plano%1%2%3")
                                         .arg(oque == Outro::BytesAnteriores ? 'b'
                                              : oque == Outro::CopiaEmCurso  ? 'c'
                                                                             : 'r')
                                         .arg(k)
                                         .arg(antesDaEscrita ? 'a' : 'd');
                SCOPED_TRACE(nome.toStdString());
                const QString arquivo = criaPlano(nome);
                const QString anterior = arquivo + QStringLiteral(".anterior");
                ASSERT_TRUE(QFile::copy(arquivo, anterior));
                const QString deixado = oque == Outro::BytesAnteriores ? anterior : metadeDoOutro;
                ASSERT_TRUE(main->PlanoAbrir(arquivo));
                editaTexto(QStringLiteral("Gravado primeiro"));
                ASSERT_TRUE(main->PlanoSalvar());
                const QByteArray gravado = bytesDe(arquivo);
                editaTexto(QStringLiteral(" e digitado depois"));
                int n = 0;
                const auto outroEscreve = [&] {
                    if (oque == Outro::Apaga)
                        outroPrograma("rm", {arquivo});
                    else
                        outroPrograma("cp", {deixado, arquivo});
                };
                gravacao.define([&](const AcaoNaEscrita::Escrita& e) {
                    if (++n != k)
                        return e.escreve();
                    if (antesDaEscrita)
                        outroEscreve();
                    const int rc = e.escreve();
                    if (!antesDaEscrita)
                        outroEscreve();
                    return rc;
                });
                prompt->caixas.clear();
                janelas.status.clear();
                janelas.arquivos.push_back(std::nullopt);
                EXPECT_FALSE(main->PlanoSalvar());
                gravacao.define({});
                EXPECT_EQ(n, escritas);
                EXPECT_FALSE(janelas.status.contains(QStringLiteral("Gravação concluída com sucesso.")));
                ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Outro programa substituiu")));
                const QByteArray agora = bytesDe(arquivo);
                if (oque == Outro::Apaga) {
                    EXPECT_FALSE(QFile::exists(arquivo));
                } else {
                    EXPECT_TRUE(agora == bytesDe(deixado) || agora == gravado) << "a mix of the two";
                }
                if (oque == Outro::BytesAnteriores) {
                    // Read from a copy: the plan still holds its file.
                    const QString lido = arquivo + QStringLiteral(".lido");
                    ASSERT_TRUE(QFile::copy(arquivo, lido));
                    EXPECT_TRUE(
                        bv::db::Database::open(lido, bv::db::OpenMode::ReadOnly).integrityCheck().isEmpty());
                }
                prompt->respostas.push_back(Resposta::Nao);
                EXPECT_TRUE(main->PlanoFechar());
                for (const RelatorioErro& e : prompt->erros)
                    ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
                prompt->erros.clear();
            }
        }
    }
}

// The status bar still said an earlier save went well when a later one was
// refused: beside the box that says the plan was not saved, the bar says
// nothing of a save, whether the change was found before the save began
// or while it ran.
TEST_F(AppTeste, GravacaoRecusadaNaoDeixaOSucessoAnteriorNaBarra)
{
    const struct {
        const char* nome;
        std::function<void(const QString& arquivo, const QString& outro)> mudanca;
    } casos[] = {
        {"CopiadoPorCima",
         [](const QString& arquivo, const QString& outro) { troca(Troca::Copia, outro, arquivo); }},
        {"PaginaMudadaComAHoraDevolvida",
         [](const QString& arquivo, const QString&) {
             const QString hora = arquivo + QStringLiteral(".hora");
             outroPrograma("touch", {"-r", arquivo, hora});
             outroPrograma("dd", {"status=none", "if=/dev/urandom", "of=" + arquivo, "bs=1", "count=100",
                                  "conv=notrunc", "seek=200"});
             outroPrograma("touch", {"-r", hora, arquivo});
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        const QString arquivo = criaPlano(nome);
        const QString outro = criaPlano(nome + QStringLiteral("-outro"));
        {
            auto bd = bv::db::Database::open(outro, bv::db::OpenMode::Exclusive);
            bd.execute(QStringLiteral("update Plano set Plnnom = 'Plano do outro programa'"));
        }
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        editaTexto(QStringLiteral("Gravado primeiro"));
        janelas.status.clear();
        ASSERT_TRUE(main->PlanoSalvar());
        ASSERT_EQ(janelas.status.value(janelas.status.size() - 1),
                  QStringLiteral("Gravação concluída com sucesso."));

        editaTexto(QStringLiteral(" e digitado depois"));
        c.mudanca(arquivo, outro);
        prompt->caixas.clear();
        janelas.arquivos.push_back(std::nullopt);
        EXPECT_FALSE(main->PlanoSalvar());
        ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        // What the bar shows now: the last text it was given.
        ASSERT_FALSE(janelas.status.isEmpty());
        EXPECT_EQ(janelas.status.last(), QString());
        EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        prompt->respostas.push_back(Resposta::Nao); // closed without saving
        EXPECT_TRUE(main->PlanoFechar());
        prompt->erros.clear();
    }
}

// A save that the disk fails under (it fails or fills up while the plan is
// written), or that finds the working copy gone (a cleaner emptied the
// cache folder) or its folder made read-only: a failed save says the real
// cause (a full disk in plain words, with another file offered) and leaves
// the file as it was; the next save works, without reopening the plan.
TEST_F(AppTeste, GravacaoQueFalhaNoDiscoDizACausaEAProximaGrava)
{
    namespace faults = bv::db::faults;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString trabalho = cache + QStringLiteral("/trabalho");
    const struct {
        const char* nome;
        std::function<void()> antes;
        std::function<void()> depois;
        int erro; // the disk's, from the save's first write on
        const char* numero; // of the error reported, or the start of the box said
    } casos[] = {
        // The number the message table maps to "Erro de disco ou de rede."
        {"DiscoFalhou", [] {}, [] {}, EIO, ".3043"},
        {"DiscoCheio", [] {}, [] {}, ENOSPC, "Não há espaço livre no disco deste plano para gravá-lo."},
        {"CacheEsvaziado", [&] { QDir(cache).removeRecursively(); }, [] {}, 0, ""},
        {"CacheSomenteLeitura", [&] { ::chmod(QFile::encodeName(trabalho).constData(), 0500); },
         [&] { ::chmod(QFile::encodeName(trabalho).constData(), 0700); }, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = criaPlano(QString::fromLatin1(c.nome));
        const QString copia = arquivo + QStringLiteral(".lido");
        const auto noArquivo = [&](qint32 topico) {
            QFile::remove(copia);
            EXPECT_TRUE(QFile::copy(arquivo, copia));
            return textoDoTopico(copia, topico);
        };
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        const qint32 topico = editaTexto(QStringLiteral("Gravado primeiro"));
        ASSERT_TRUE(main->PlanoSalvar());
        ASSERT_EQ(editaTexto(QStringLiteral(" e depois")), topico);
        c.antes();
        if (c.erro)
            faults::failFrom(faults::DiskWrites, 1, c.erro);
        prompt->caixas.clear();
        prompt->erros.clear();
        const bool salvou = main->PlanoSalvar();
        faults::clear();
        if (c.erro == ENOSPC) {
            // Another file is offered (here given up).
            EXPECT_FALSE(salvou);
            ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(caixas()[0].texto.startsWith(QString::fromUtf8(c.numero)));
            EXPECT_TRUE(prompt->erros.isEmpty());
            EXPECT_FALSE(noArquivo(topico).contains(QStringLiteral("e depois")));
            EXPECT_TRUE(noArquivo(topico).contains(QStringLiteral("Gravado primeiro")));
        } else if (c.erro) {
            EXPECT_FALSE(salvou);
            EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(prompt->erros.size(), 1);
            EXPECT_TRUE(prompt->erros[0].numeroAviso.endsWith(QLatin1String(c.numero)))
                << prompt->erros[0].numeroAviso.toStdString();
            EXPECT_FALSE(noArquivo(topico).contains(QStringLiteral("e depois")));
            EXPECT_TRUE(noArquivo(topico).contains(QStringLiteral("Gravado primeiro")));
        } else {
            EXPECT_TRUE(salvou);
            EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(noArquivo(topico).contains(QStringLiteral("Gravado primeiro e depois")));
        }
        prompt->caixas.clear();
        prompt->erros.clear();
        // Saved again as it is: what the failed save had is written now.
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(prompt->erros.isEmpty());
        EXPECT_TRUE(noArquivo(topico).contains(QStringLiteral("Gravado primeiro e depois")));
        ASSERT_EQ(editaTexto(QStringLiteral(" e mais")), topico);
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(prompt->erros.isEmpty());
        EXPECT_TRUE(noArquivo(topico).contains(QStringLiteral("Gravado primeiro e depois e mais")));
        EXPECT_TRUE(main->PlanoFechar());
        c.depois();
        EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(textoDoTopico(arquivo, topico).contains(QStringLiteral("Gravado primeiro e depois e mais")));
        QFile::remove(copia);
    }
}

// A "Salvar Como" killed in its middle leaves, beside the file it was
// writing, the hidden file it wrote in and its journal: the next opening
// of a plan in that folder removes them, and leaves alone the one another
// "Salvar Como" is writing right now.
TEST_F(AppTeste, SobrasDeSalvarComoMortoSaoApagadasNaAbertura)
{
    const QString arquivo = criaPlano(QStringLiteral("Aberto"));
    const QString morto = QDir(pasta.path()).filePath(QStringLiteral(".Morto.plnx.novo"));
    const QString vivo = QDir(pasta.path()).filePath(QStringLiteral(".Vivo.plnx.novo"));
    for (const QString& f : {morto, vivo})
        ASSERT_TRUE(QFile::copy(arquivo, f));
    {
        QFile diario(morto + QStringLiteral("-journal"));
        ASSERT_TRUE(diario.open(QIODevice::WriteOnly));
        diario.write(QByteArray(512, 'j'));
    }
    bv::db::Database emCurso = bv::db::Database::open(vivo, bv::db::OpenMode::Exclusive);
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    EXPECT_FALSE(QFileInfo::exists(morto));
    EXPECT_FALSE(QFileInfo::exists(morto + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(vivo));
    EXPECT_TRUE(main->PlanoFechar());
    emCurso.close();
}

// "Salvar Como" to a new name and over another plan, with the disk failing
// from one of its first operations on, or at that one only: a failure is
// said to be the disk's, never a file not found, and leaves the chosen file
// as it was; a success leaves the plan there. Either way the next Ctrl+B
// saves to the plan's own file without a word. (Every operation in turn,
// on the plan alone: SalvarComoNoDisco.)
TEST_F(AppTeste, SalvarComoComODiscoFalhandoDizQueODiscoFalhouEOCtrlBSegueNoProprioArquivo)
{
    namespace faults = bv::db::faults;
    const QString arquivo = criaPlano(QStringLiteral("Proprio"));
    const QString outro = criaPlano(QStringLiteral("Outro"));
    const QString novo = QDir(pasta.path()).filePath(QStringLiteral("Novo.plnx"));
    const QByteArray original = bytesDe(arquivo);
    const QByteArray doOutro = bytesDe(outro);
    const struct {
        const char* nome;
        QString destino;
        int vezes; // operations failing from the k-th on; -1: all
    } casos[] = {
        {"to a new name, from the k-th operation on", novo, -1},
        {"to a new name, the k-th operation only", novo, 1},
        {"over another plan, from the k-th operation on", outro, -1},
        {"over another plan, the k-th operation only", outro, 1},
    };
    for (const auto& c : casos) {
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(testing::Message() << c.nome << ", k = " << k);
            QFile::remove(novo);
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(original) == original.size());
            f.close();
            QFile g(outro);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly) && g.write(doOutro) == doOutro.size());
            g.close();
            ASSERT_TRUE(main->PlanoAbrir(arquivo));
            const qint32 topico = editaTexto(QStringLiteral("Salvo como"));
            prompt->caixas.clear();
            prompt->erros.clear();
            janelas.arquivos.push_back(c.destino);
            faults::failFrom(faults::All, k, EIO, c.vezes);
            const bool salvou = main->PlanoSalvarComo();
            const bool atingida = faults::calls(faults::All) >= k;
            faults::clear();
            const QString proprio = main->Plano()->Path();
            if (salvou) {
                EXPECT_EQ(proprio, c.destino);
            } else {
                EXPECT_EQ(proprio, arquivo);
                EXPECT_TRUE(bytesDe(outro) == doOutro);
                EXPECT_FALSE(QFileInfo::exists(novo));
                for (const auto& e : prompt->erros)
                    EXPECT_TRUE(e.numeroAviso.endsWith(QLatin1String(".3043")))
                        << e.numeroAviso.toStdString();
                for (const QString& t : textosCaixas())
                    EXPECT_FALSE(t.contains(QStringLiteral("não encontrado"))) << t.toStdString();
            }
            prompt->caixas.clear();
            prompt->erros.clear();
            ASSERT_EQ(editaTexto(QStringLiteral(" e depois")), topico);
            EXPECT_TRUE(main->PlanoSalvar());
            EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(prompt->erros.isEmpty());
            EXPECT_TRUE(main->PlanoFechar());
            EXPECT_TRUE(textoDoTopico(proprio, topico).contains(QStringLiteral("Salvo como e depois")));
            ASSERT_TRUE(atingida);
        }
    }
}
