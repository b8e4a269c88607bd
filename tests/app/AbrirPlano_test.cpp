// Opening a plan: the state it ends in, the refusals that leave the open
// plan alone, and the single state every failed opening ends in.
#include "ApoioApp.h"
#include "ArquivoDanificado.h"
#include "foundation/ArquivosRecentes.h"
#include "foundation/Pastas.h"
#include "model/TPlano.h"
#include "model/mdlVersaoPlano.h"
#include "platform/db/Database.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>

namespace {
QStringList arquivosTemporarios()
{
    return QDir(PastaTemporaria()).entryList(QDir::Files);
}
} // namespace

TEST_F(AppTeste, AbrirPlanoEstado2PrimeiroTopicoNavegadorERecentes)
{
    const QString caminho = criaPlano(QStringLiteral("Aberto"));
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    EXPECT_TRUE(main->PlanoAberto());
    EXPECT_EQ(janelas.estado, EstadoInterface::PlanoAberto);
    EXPECT_TRUE(janelas.atualizacoes.contains(QStringLiteral("P")));
    ASSERT_TRUE(main->ItemAtual());
    EXPECT_EQ(main->ItemAtual()->OrdemSumario(), 1);
    ASSERT_NE(main->Sumario(), nullptr);
    EXPECT_EQ(static_cast<long>(janelas.nos.size()), main->Sumario()->Count());
    EXPECT_GT(janelas.nos.size(), 10u);
    EXPECT_TRUE(janelas.expandido);
    EXPECT_TRUE(janelas.negritos[1]);
    EXPECT_EQ(janelas.destaque, 1);
    EXPECT_EQ(CaminhoArquivoRecente(1), caminho);
    EXPECT_TRUE(main->PlanilhaCarregada());
    EXPECT_TRUE(janelas.habilitada);
    EXPECT_TRUE(janelas.aguarde.isEmpty());
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_TRUE(prompt->erros.isEmpty());
    // The plan file is held exclusively.
    EXPECT_THROW(bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly), bv::db::Error);
}

TEST_F(AppTeste, NosDoNavegadorTemPaiAnterior)
{
    ASSERT_TRUE(main->PlanoAbrirRecentFile(criaPlano()));
    QStringList vistas;
    int cabecalhos = 0;
    long k = 0;
    for (const NoNavegador& no : janelas.nos) {
        if (!no.chavePai.isEmpty()) {
            EXPECT_TRUE(vistas.contains(no.chavePai)) << no.titulo.toStdString();
        }
        vistas << no.chave;
        // Each node knows its topic's class for its image.
        EXPECT_EQ(no.classe, main->Sumario()->Item(++k)->Classe()) << no.titulo.toStdString();
        cabecalhos += no.cabecalho ? 1 : 0;
    }
    EXPECT_GT(cabecalhos, 0);
}

TEST_F(AppTeste, AbrirOMesmoCaminhoNadaMuda)
{
    const QString caminho = criaPlano();
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    ASSERT_TRUE(main->NavegadorMoverPara(3));
    const auto plano = main->Plano();
    const auto atualizacoes = janelas.atualizacoes.size();
    EXPECT_FALSE(main->PlanoAbrir(caminho));
    EXPECT_EQ(main->Plano(), plano);
    EXPECT_EQ(main->ItemAtual()->OrdemSumario(), 3);
    EXPECT_EQ(janelas.atualizacoes.size(), atualizacoes);
    EXPECT_TRUE(main->PlanoAberto());
}

TEST_F(AppTeste, FormatoMaisNovoRecusadoEOPlanoAtualFica)
{
    const QString atual = criaPlano(QStringLiteral("Atual"));
    const QString novo = criaPlano(QStringLiteral("Novo"));
    {
        auto bd = bv::db::Database::open(novo, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("update Versao set versao = ?"), {QStringLiteral("11!")});
    }
    ASSERT_TRUE(main->PlanoAbrirRecentFile(atual));
    const auto plano = main->Plano();
    EXPECT_FALSE(main->PlanoAbrir(novo));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto,
              QStringLiteral("O arquivo informado não é um projeto no formato usado pelo Bravento 10!"));
    EXPECT_TRUE(main->PlanoAberto());
    EXPECT_EQ(main->Plano(), plano);
    EXPECT_EQ(CaminhoArquivoRecente(1), atual);
}

TEST_F(AppTeste, SenhaCanceladaNaoDeixaPlanoNemArquivoDeAnotacao)
{
    const QString caminho =
        criaPlano(QStringLiteral("Protegido"), QStringLiteral("UNIVERSAL"), QStringLiteral("Segredo"));
    // An annotation workbook stored in the file.
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("update Anotacao set Planilha = ?"), {QByteArray("conteudo da pasta")});
    }
    QStringList antesDaSenha;
    janelas.aoPedirSenha = [&] { antesDaSenha = arquivosTemporarios(); };
    janelas.senhas = {QStringLiteral("errada"), std::nullopt};
    EXPECT_FALSE(main->PlanoAbrirRecentFile(caminho) && main->PlanoAberto());
    EXPECT_EQ(janelas.senhasPedidas, 1);
    EXPECT_TRUE(antesDaSenha.isEmpty()) << antesDaSenha.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_EQ(main->Plano(), nullptr);
    EXPECT_EQ(janelas.estado, EstadoInterface::SemPlano);
    EXPECT_FALSE(janelas.paineis);
    EXPECT_TRUE(textosCaixas().contains(QStringLiteral("Não foi possível abrir este plano.")));
    EXPECT_TRUE(CaminhoArquivoRecente(1).isEmpty());
    EXPECT_TRUE(janelas.habilitada);
}

TEST_F(AppTeste, SenhaCertaEmOutraCaixaAbre)
{
    const QString caminho =
        criaPlano(QStringLiteral("Protegido"), QStringLiteral("UNIVERSAL"), QStringLiteral("Segredo"));
    janelas.senhas = {QStringLiteral("segredo")};
    EXPECT_TRUE(main->PlanoAbrirRecentFile(caminho));
    EXPECT_TRUE(main->PlanoAberto());
    EXPECT_EQ(janelas.estado, EstadoInterface::PlanoAberto);
}

TEST_F(AppTeste, ArquivoQueNaoEPlanoFalhaSemTocarNoAtual)
{
    const QString atual = criaPlano(QStringLiteral("Atual"));
    const QString texto = pasta.filePath(QStringLiteral("Texto.plnx"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um banco de dados\n");
    }
    ASSERT_TRUE(main->PlanoAbrirRecentFile(atual));
    const auto plano = main->Plano();
    EXPECT_FALSE(main->PlanoAbrir(texto));
    EXPECT_EQ(main->Plano(), plano);
    EXPECT_TRUE(main->PlanoAberto());
}

TEST_F(AppTeste, FalhaAoCarregarTerminaNumSoEstado)
{
    // A plan whose template does not exist cannot be loaded.
    const QString caminho = criaPlano(QStringLiteral("SemModelo"));
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("update Plano set modnom = ?"), {QStringLiteral("INEXISTENTE")});
    }
    EXPECT_FALSE(main->PlanoAbrir(caminho));
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_EQ(main->Plano(), nullptr);
    EXPECT_EQ(janelas.estado, EstadoInterface::SemPlano);
    EXPECT_FALSE(janelas.paineis);
    EXPECT_TRUE(CaminhoArquivoRecente(1).isEmpty());
    EXPECT_TRUE(janelas.habilitada);
    EXPECT_FALSE(prompt->caixas.isEmpty());
    // The file is free again.
    EXPECT_NO_THROW(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
}

// "Abrir" opens in the plans folder; when there is none, in the folder a
// plan was last opened from, else in the documents folder: never in the
// folder the program happened to be started from.
TEST_F(AppTeste, AbrirAbreNaPastaDosPlanosNaUltimaOuEmDocumentos)
{
    // The plans folder left as it was found.
    const QString planos = PastaPlanos();
    const QString guardada = planos + QStringLiteral(".guardada");
    const bool existia = QDir(planos).exists();
    if (existia) {
        ASSERT_TRUE(QDir().rename(planos, guardada));
    }
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QFileInfo(documentos).isDir());
    auto pastaPedida = [this] {
        janelas.arquivos.push_back(std::nullopt);
        EXPECT_FALSE(main->PlanoAbrir());
        return janelas.pedidosArquivo.empty()
                   ? QString()
                   : QFileInfo(janelas.pedidosArquivo.back().caminho).absolutePath();
    };
    EXPECT_EQ(pastaPedida(), documentos);

    const QString caminho = criaPlano(QStringLiteral("Loja"));
    janelas.arquivos.push_back(caminho);
    ASSERT_TRUE(main->PlanoAbrir());
    ASSERT_TRUE(main->PlanoFechar());
    EXPECT_EQ(pastaPedida(), QFileInfo(caminho).absolutePath());

    ASSERT_TRUE(QDir().mkpath(planos));
    EXPECT_EQ(pastaPedida(), planos);
    QDir(planos).removeRecursively();
    if (existia)
        QDir().rename(guardada, planos);
}

TEST_F(AppTeste, DialogoCanceladoNadaMuda)
{
    janelas.arquivos.push_back(std::nullopt);
    EXPECT_FALSE(main->PlanoAbrir());
    EXPECT_EQ(janelas.pedidosArquivo.size(), 1u);
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

// The plan's own values reach the parameters sheet, where the projections
// read them; the company name is written as the text it is, never taken for
// a formula or a number.
TEST_F(AppTeste, ParametrosRecebemOsValoresDoPlanoComONomeComoTexto)
{
    const QString nomes[] = {QStringLiteral("=1+1"), QStringLiteral("007"),
                             QStringLiteral("Padaria Pão Quente")};
    int n = 0;
    for (const QString& nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        const QString caminho = criaPlano(QStringLiteral("Empresa%1").arg(++n));
        {
            auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
            bd.execute(QStringLiteral("update Plano set PlnNomEmp = ?"), {nome});
        }
        ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
        ASSERT_TRUE(main->PlanoAberto());
        bv::sheet::Workbook* pasta = main->Planilha();
        const int parametros = main->ParametrosPasta();
        ASSERT_GT(parametros, 0);
        EXPECT_EQ(pasta->TextSRC(parametros, 3, 2), nome);
        EXPECT_FALSE(pasta->hasFormula(parametros, 3, 2));
        EXPECT_EQ(pasta->NumberSRC(parametros, 4, 2), bv::sheet::dateToSerial(QDate(2031, 3, 1)));
        EXPECT_EQ(pasta->NumberSRC(parametros, 6, 2), 4.0);
        ASSERT_TRUE(main->PlanoFechar());
    }
    EXPECT_TRUE(prompt->erros.isEmpty());
}

// A plan file of 0 bytes is there: the user is told it is empty, not that
// it cannot be found.
TEST_F(AppTeste, PlanoDeZeroBytesEDitoVazio)
{
    const QString vazio = pasta.filePath(QStringLiteral("Vazio.plnx"));
    {
        QFile f(vazio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(main->PlanoAbrirRecentFile(vazio));
    EXPECT_FALSE(main->PlanoAberto());
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("vazio (0 bytes)")))
        << caixas()[0].texto.toStdString();

    // Chosen in the file dialog, the same.
    prompt->caixas.clear();
    janelas.arquivos.push_back(vazio);
    EXPECT_FALSE(main->PlanoAbrir());
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("vazio (0 bytes)")));
}

// A damaged plan is explained and left as it was: nothing is written over it.
TEST_F(AppTeste, PlanoComValoresImpossiveisERecusadoSemSerTocado)
{
    const QString caminho = criaPlano(QStringLiteral("Danificado"));
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("update Plano set PlnQtdPro = -1"));
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    EXPECT_FALSE(main->PlanoAbrir(caminho));
    EXPECT_FALSE(main->PlanoAberto());
    ASSERT_FALSE(caixas().isEmpty());
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("quantidade de produtos/serviços")));
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("danificado")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

// Every refusal of a damaged plan file says in one box that the plan cannot be
// opened and why, in the user's words: no error dialog with a number (which
// showed only "Mensagem de erro não pôde ser recuperada corretamente." when
// its text was not found), and nothing written into the file.
TEST_F(AppTeste, ArquivoDanificadoERecusadoDizendoPorque)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> estraga;
        const char* motivo; // part of the refusal
    };
    auto sql = [](const char* script) {
        return [script](const QString& c) {
            bv::db::Database::open(c, bv::db::OpenMode::Exclusive).executeScript(QString::fromUtf8(script));
        };
    };
    auto byte = [](qint64 posicao, char valor) {
        return [posicao, valor](const QString& c) {
            QFile f(c);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(posicao);
            f.write(&valor, 1);
        };
    };
    auto indiceSemUmaLinha = [](const QString& c) {
        {
            auto bd = bv::db::Database::open(c, bv::db::OpenMode::Exclusive);
            for (int codigo : {1, 2})
                bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) "
                                          "values ('SIGLA', ?, 1, 'texto')"),
                           {codigo});
        }
        ASSERT_TRUE(TiraLinhasDoIndice(c, QStringLiteral("sqlite_autoindex_Informacao_1"),
                                       QStringLiteral("delete from Informacao where TopCod = 2")));
    };
    const Caso casos[] = {
        {"SemTabelaPlano", sql("drop table Plano"), "Falta neste arquivo parte do que todo plano"},
        {"SemColunaSenha", sql("alter table Plano drop column PlnSen"),
         "Falta neste arquivo parte do que todo plano"},
        {"SemColunaTexto", sql("alter table Informacao drop column infval"),
         "a coluna \"infval\" da tabela \"Informacao\""},
        {"SemTabelaAnotacao", sql("drop table Anotacao"), "a tabela \"Anotacao\""},
        {"SemRegistro", sql("delete from Plano"), "não traz o registro do plano"},
        {"DataQueNaoEData", sql("update Plano set PlnDatIniPln = 'ontem'"),
         "não é do tipo que o plano guarda"},
        {"ModeloInexistente", sql("update Plano set modnom = 'INEXISTENTE'"),
         "Não foi possível carregar o modelo \"INEXISTENTE\""},
        // A name far longer than any template's: the refusal names its
        // beginning, not its million characters.
        {"NomeDeModeloEnorme", sql("update Plano set modnom = 'UNIVERSAL' || hex(zeroblob(500000))"),
         "Não foi possível carregar o modelo \"UNIVERSAL000"},
        // The SQLite header: the version needed to write the file, and the
        // database size.
        {"CabecalhoByte18", byte(18, 3), "formato de banco de dados mais novo"},
        {"CabecalhoByte31", byte(31, 0x7f), "danificado"},
        {"IndiceSemUmaLinha", indiceSemUmaLinha, "verificação de integridade"},
        // The same damage in a file whose header an older writer left
        // stale: the refusal leaves the header as it was too.
        {"IndiceSemUmaLinhaCabecalhoAntigo",
         [&](const QString& c) {
             indiceSemUmaLinha(c);
             ASSERT_TRUE(DesatualizaCabecalho(c));
         },
         "verificação de integridade"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = criaPlano(QString::fromLatin1(c.nome));
        c.estraga(arquivo);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        prompt->caixas.clear();
        prompt->erros.clear();
        EXPECT_FALSE(main->PlanoAbrir(arquivo));
        EXPECT_FALSE(main->PlanoAberto());
        EXPECT_EQ(main->Plano(), nullptr);
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        const QString textos = textosCaixas().join(QLatin1Char('\n'));
        EXPECT_TRUE(textos.contains(QString::fromUtf8(c.motivo))) << textos.left(2000).toStdString();
        EXPECT_LT(textos.size(), 2000);
        EXPECT_EQ(caixas().size(), 1) << textos.left(2000).toStdString();
        EXPECT_TRUE(textos.contains(QStringLiteral("não pode ser aberto"))) << textos.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        f.close();
    }
}

// Another copy of the program takes the file between this one's check of
// it and its opening: the same plain word as when the check finds it taken,
// never the error report of a locked file.
TEST_F(AppTeste, PlanoTomadoDepoisDaVerificacaoDizQueEstaEmUso)
{
    const QString arquivo = criaPlano(QStringLiteral("Disputado"));
    ASSERT_TRUE(VerificaVersaoPlano(arquivo, true));
    bv::db::Database outroPrograma = bv::db::Database::open(arquivo, bv::db::OpenMode::Exclusive);
    prompt->caixas.clear();
    prompt->erros.clear();
    EXPECT_FALSE(main->PlanoRefresh(arquivo));
    EXPECT_FALSE(main->PlanoAberto());
    ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(caixas()[0].texto, QStringLiteral("O arquivo informado está em uso por outro programa."));
    for (const RelatorioErro& e : prompt->erros)
        ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
}

// A workbook store that no sheet can hold, and a table of topics without its
// key, are the file's damage: the one refusal of a damaged file, which says
// that another try will not help, and no error report that asks for one.
TEST_F(AppTeste, ArmazemDeFormaAbsurdaESemChaveSaoArquivoDanificado)
{
    // The workbook topic's stored store (topic 300 of every template), of
    // a shape a sheet has no room for.
    auto armazem = [](const QString& texto) {
        return [texto](const QString& c) {
            bv::db::Database::open(c, bv::db::OpenMode::Exclusive)
                .execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) "
                                        "values ('SIGLA', 300, 2, ?)"),
                         {texto});
        };
    };
    const struct {
        const char* nome;
        std::function<void(const QString&)> estraga;
        const char* motivo;
    } casos[] = {
        {"ColunaAlemDaUltima", armazem(QString(16384, QLatin1Char('\t'))), "mais linhas ou colunas"},
        {"LinhaAlemDaUltima", armazem(QString(1048576, QLatin1Char('\n')) + QStringLiteral("1")),
         "mais linhas ou colunas"},
        {"UmMilhaoDeTabulacoes", armazem(QStringLiteral("1") + QString(1000000, QLatin1Char('\t'))),
         "mais linhas ou colunas"},
        {"InformacaoSemChave",
         [](const QString& c) {
             bv::db::Database::open(c, bv::db::OpenMode::Exclusive)
                 .executeScript(QStringLiteral("alter table Informacao rename to Antiga; "
                                               "create table Informacao as select * from Antiga; "
                                               "drop table Antiga;"));
         },
         "a chave primária da tabela \"Informacao\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = criaPlano(QString::fromLatin1(c.nome));
        c.estraga(arquivo);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        prompt->caixas.clear();
        prompt->erros.clear();
        EXPECT_FALSE(main->PlanoAbrir(arquivo));
        EXPECT_FALSE(main->PlanoAberto());
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        const QString texto = caixas()[0].texto;
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("O arquivo está danificado e o plano não pode ser aberto")));
        EXPECT_TRUE(texto.contains(QStringLiteral("tentar de novo não muda isso")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        f.close();
    }
}

// A stored topic whose code or edit status is text is the file's damage:
// one plain refusal, as other damage gets, not the error reports of every
// step that would fail on it. A plan whose annotation row is missing opens
// with empty notes, said once in plain words, and its next save writes the
// row again.
TEST_F(AppTeste, TopicoDanificadoEUmaSoRecusaEAnotacaoQueFaltaEAvisadaEVolta)
{
    const struct {
        const char* nome;
        const char* linha; // the stored topic
    } danos[] = {
        {"SituacaoEmTexto", "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 10, "
                            "'concluído', '')"},
        {"CodigoEmTexto",
         "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 'dez', 1, '')"},
    };
    for (const auto& d : danos) {
        SCOPED_TRACE(d.nome);
        const QString arquivo = criaPlano(QString::fromLatin1(d.nome));
        bv::db::Database::open(arquivo, bv::db::OpenMode::Exclusive).execute(QString::fromUtf8(d.linha));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        prompt->caixas.clear();
        prompt->erros.clear();
        EXPECT_FALSE(main->PlanoAbrir(arquivo));
        EXPECT_FALSE(main->PlanoAberto());
        ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("não é do tipo que o plano guarda")));
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("não pode ser aberto")));
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        f.close();
    }

    const QString semAnotacao = criaPlano(QStringLiteral("SemAnotacao"));
    bv::db::Database::open(semAnotacao, bv::db::OpenMode::Exclusive)
        .execute(QStringLiteral("delete from Anotacao"));
    prompt->caixas.clear();
    prompt->erros.clear();
    ASSERT_TRUE(main->PlanoAbrir(semAnotacao));
    ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    for (const char* dito : {"Não foi possível ler as anotações deste plano", "começam vazias",
                             "serão gravadas de novo quando o plano for gravado"})
        EXPECT_TRUE(caixas()[0].texto.contains(QString::fromUtf8(dito))) << caixas()[0].texto.toStdString();
    EXPECT_FALSE(caixas()[0].texto.contains(QStringLiteral("instal"), Qt::CaseInsensitive));
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_TRUE(main->Plano()->Anotacao()->Texto().isEmpty());
    editaTexto(QStringLiteral("Com anotacao de novo"));
    ASSERT_TRUE(main->PlanoSalvar());
    ASSERT_TRUE(main->PlanoFechar());
    EXPECT_EQ(contaLinhas(semAnotacao, QStringLiteral("Anotacao")), 1);
}
