// The plan file's record and annotation: creation, loading, saving, reopening.
#include "ApoioPlano.h"
#include "foundation/Pastas.h"
#include "model/SenhaPlano.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// Creating a plan from properties writes one Plano row with converted values, one Anotacao row for
// the plan, and no Informacao rows.
TEST_F(PlanoTeste, NovoPlanoGravaRegistroEAnotacaoVazia)
{
    TPropriedadesPlano p;
    p.modelo = QStringLiteral("PIC");
    p.dataInicioPlano = QDate(2031, 3, 1);
    p.qtdProdutos = 3;
    p.periodo = 2;
    p.autoSave = false;
    p.minutos = QStringLiteral("15");
    // The check on the stored password accepts "SEGREDO", the trimmed upper-case form of this
    // text.
    p.senhaNova = QStringLiteral(" segredo ");
    const QString caminho = criaPlano(QStringLiteral("Novo.plano"), &p);
    // The path returned by criaPlano has the .plnx extension added after the given name.
    EXPECT_TRUE(caminho.endsWith(QStringLiteral("/Novo.plano.plnx")));

    auto bd = leitura(caminho);
    auto q = bd.query(
        QStringLiteral("select PlnSig, modnom, PlnDatIniPln, PlnDatIniImp, PlnMin, PlnQtdPro, "
                       "PlnPeriodo, PlnSen, PlnCab, PlnNivQue, EstTopNiv4Fon, PlnTStamp from Plano"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("SIGLA"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("PIC"));
    // The plan start and the implantation start are both written from dataInicioPlano, in ISO
    // form.
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2031-03-01"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2031-03-01"));
    // The minutes given as "15" are ignored when autoSave is false.
    EXPECT_EQ(q.value(4).toInt(), -1); // automatic saving off: no interval
    EXPECT_EQ(q.value(5).toInt(), 3);
    EXPECT_EQ(q.value(6).toInt(), 2);
    // The password is stored in protected form, and Confere checks typed text against that form.
    EXPECT_TRUE(SenhaPlano::Protegida(q.value(7).toString()));
    EXPECT_TRUE(SenhaPlano::Confere(QStringLiteral("SEGREDO"), q.value(7).toString()));
    EXPECT_TRUE(bv::db::isNull(q.value(8))); // header not written when empty
    // The level break, the level-4 font and the timestamp are filled in even though p sets none of
    // them.
    EXPECT_FALSE(bv::db::isNull(q.value(9)));
    EXPECT_FALSE(q.value(10).toString().isEmpty());
    EXPECT_FALSE(q.value(11).toString().isEmpty());
    EXPECT_FALSE(q.next());
    EXPECT_EQ(
        bd.scalar(QStringLiteral("select count(*) from Anotacao where PlnSig = ?"), {QStringLiteral("SIGLA")})
            .toInt(),
        1);
    EXPECT_EQ(bd.scalar(QStringLiteral("select count(*) from Informacao")).toInt(), 0);
    EXPECT_TRUE(Avisos(prompt).isEmpty());
}

TEST_F(PlanoTeste, NovoPlanoQueFalhaNaoDeixaArquivoENaoTocaNoExistente)
{
    // This file stands for a user's existing plan of the same name, which a failed creation must
    // not replace.
    const QString destino = QDir(pasta.path()).filePath(QStringLiteral("Velho.plnx"));
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo do usuario");
    }
    TPropriedadesPlano p;
    p.pasta = pasta.path();
    p.arquivo = QStringLiteral("Velho.plnx");
    p.modelo = QStringLiteral("PNU");
    p.dataInicioPlano = QDate(2031, 1, 1);
    p.nivelQuebra = QStringLiteral("1");
    p.fitToPage = false;
    // This zoom value makes creation fail with exactly one error notice from the PLNCADMA.04.0
    // family.
    p.zoomMinimo = QStringLiteral("abc"); // cannot be read as a number
    bv::db::Database bd = CriaArquivoPlano(p, PlanoVazio());
    EXPECT_FALSE(bd.isOpen());
    EXPECT_EQ(BytesArquivo(destino), QByteArray("conteudo do usuario"));
    // Listing hidden files too shows that no partial or temporary file was left beside the user's
    // file.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Velho.plnx")});
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.startsWith(QStringLiteral("Bravento.PLNCADMA.04.0.")));

    // A missing empty database: reported, nothing left behind.
    bd = CriaArquivoPlano(p, QStringLiteral("/nao/existe/PlanoX.mdb"));
    EXPECT_FALSE(bd.isOpen());
    EXPECT_EQ(BytesArquivo(destino), QByteArray("conteudo do usuario"));
}

// A new plan whose name is a symbolic link (to a file in another folder,
// there or still to be made) is made where the link points: the link stays
// a link, and the plan opens through it.
TEST_F(PlanoTeste, NovoPlanoNumaLigacaoEFeitoOndeElaAponta)
{
    // The case runs once with the link's target already present and once with it missing.
    for (const bool existe : {true, false}) {
        SCOPED_TRACE(existe);
        QTemporaryDir outra;
        const QString alvo = QDir(outra.path()).filePath(QStringLiteral("Sincronizado.plnx"));
        if (existe) {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("conteudo antigo");
        }
        const QString ligacao = QDir(pasta.path()).filePath(QStringLiteral("Novo.plnx"));
        // The folder is shared between loop passes, so the link left by the previous pass is
        // removed first.
        QFile::remove(ligacao);
        // QFile::link makes the link even when alvo does not exist yet.
        ASSERT_TRUE(QFile::link(alvo, ligacao));
        TPropriedadesPlano p;
        p.pasta = pasta.path();
        p.arquivo = QStringLiteral("Novo.plnx");
        p.modelo = QStringLiteral("PNU");
        p.dataInicioPlano = QDate(2031, 1, 1);
        bv::db::Database bd = CriaArquivoPlano(p, PlanoVazio());
        ASSERT_TRUE(bd.isOpen());
        bd.close();
        EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
        // The target now starts with the SQLite header, so the new database replaced its old
        // bytes.
        EXPECT_EQ(BytesArquivo(alvo).left(15), QByteArray("SQLite format 3"));
        // The target's folder holds only the target, so no temporary file was left next to it.
        EXPECT_EQ(QDir(outra.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Sincronizado.plnx")});
        // Opening through the link loads the plan with no notice.
        auto plano = abre(ligacao);
        EXPECT_TRUE(plano->carregado());
        EXPECT_TRUE(Avisos(prompt).isEmpty());
    }
}

TEST_F(PlanoTeste, CarregaRegistroComConversoes)
{
    auto plano = abre(criaPlano());
    ASSERT_TRUE(plano->carregado());
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);
    EXPECT_EQ(plano->Sigla(), QStringLiteral("SIGLA"));
    EXPECT_EQ(plano->Nome(), QStringLiteral("Título do Documento/Estudo/Projeto"));
    EXPECT_EQ(plano->CodigoModelo(), QStringLiteral("PNU"));
    // Dates stored in ISO form read back as dd/MM/yyyy, and an unset start date reads as an empty
    // string.
    EXPECT_EQ(plano->DataInicioPlano(), QStringLiteral("01/03/2031"));
    EXPECT_EQ(plano->DataInicioImplantacao(), QStringLiteral("01/03/2031"));
    EXPECT_EQ(plano->Data_Inicio(), QString());
    EXPECT_EQ(plano->QTDProdutos(), 2);
    EXPECT_EQ(plano->Minutos(), 10);
    EXPECT_EQ(plano->ZoomMinimo(), 0);
    EXPECT_TRUE(plano->Backup());
    EXPECT_EQ(plano->Titulo(4), QStringLiteral("Título Nível 4"));
    // This file name also keys the annotation's temporary file in the tests below.
    EXPECT_EQ(plano->NomeArquivo(), QStringLiteral("Meu"));
    EXPECT_EQ(plano->MinutosEdicao(), 0);
    EXPECT_FALSE(plano->UltimaAlteracao().isEmpty());
    ASSERT_NE(plano->Anotacao(), nullptr);
    // A new plan's annotation exists, with empty text and no sheet file.
    EXPECT_EQ(plano->Anotacao()->Texto(), QString());
    EXPECT_EQ(plano->Anotacao()->Planilha(), QString());
    EXPECT_TRUE(Avisos(prompt).isEmpty());
}

// On a TPlano that never loaded a file, getters return empty values or null and setters have no
// effect. Each call records one misuse notice in call order.
TEST_F(PlanoTeste, MembrosAntesDaCargaRelatamUsoIndevido)
{
    TPlano plano;
    EXPECT_EQ(plano.Nome(), QString());
    plano.setQTDProdutos(5);
    EXPECT_EQ(plano.Anotacao(), nullptr);
    EXPECT_EQ(Avisos(prompt), (QStringList{QStringLiteral("Bravento.TPlano.GetNom.1.2"),
                                           QStringLiteral("Bravento.TPlano.LetQtdPro.1.2"),
                                           QStringLiteral("Bravento.TPlano.GetAnot.1.2")}));
}

TEST_F(PlanoTeste, EstilosPorNivel)
{
    auto plano = abre(criaPlano());
    // Levels outside the style range, such as 5 and -1, read level 4's font.
    EXPECT_EQ(plano->Fonte(5), plano->Fonte(4));
    EXPECT_EQ(plano->Fonte(-1), plano->Fonte(4));
    EXPECT_EQ(plano->TamanhoFonte(5), 0);
    // Setting level 5 changes nothing: level 4's font stays as it was and level 5's size still
    // reads 0.
    plano->setTamanhoFonte(5, 40);
    plano->setFonte(5, QStringLiteral("X"));
    EXPECT_NE(plano->Fonte(4), QStringLiteral("X"));
    EXPECT_EQ(plano->TamanhoFonte(5), 0);
}

// A stored value that does not convert is the file's damage: the load fails
// and says so in the user's words, not with the conversion's error number.
TEST_F(PlanoTeste, ColunaVaziaQueACargaConverteFalhaACarga)
{
    // An empty aviso means the case expects the critical box instead of an error notice.
    struct Caso {
        const char* sql;
        const char* aviso; // an error notice, or none when the box below says why
    };
    const Caso casos[] = {
        // The empty database forbids Nulls there; values that do not convert
        // fail the same way.
        {"update Plano set PlnNivQue = 'x'", ""},
        {"update Plano set PlnQtdPro = ''", ""},
        {"update Plano set EstTopNiv3TamFon = 'grande'", ""},
        {"update Plano set PlnDatIniPln = null", ""},
        {"delete from Plano", "Bravento.TPlano.Posiciona.1.1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const QString caminho = criaPlano(QStringLiteral("Falho"));
        {
            auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
            bd.execute(QString::fromLatin1(c.sql));
        }
        // The notices left by criaPlano are cleared, so only the load's own notices are counted.
        prompt->erros.clear();
        prompt->caixas.clear();
        TPlano plano;
        // The plan is opened by hand rather than through abre, so the failing result of
        // CarregaArquivo can be checked directly.
        plano.setBDPlano(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
        EXPECT_FALSE(plano.CarregaArquivo());
        EXPECT_FALSE(plano.carregado());
        if (*c.aviso) {
            EXPECT_EQ(Avisos(prompt), QStringList{QString::fromLatin1(c.aviso)});
            continue;
        }
        EXPECT_TRUE(Avisos(prompt).isEmpty());
        // Each damaged value shows exactly one box, with the fixed text and the critical icon.
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(
            prompt->caixas[0].texto,
            QStringLiteral("Um valor gravado neste plano não é do tipo que o plano guarda, ou falta um "
                           "valor obrigatório. O arquivo está danificado e o plano não pode ser aberto; "
                           "tentar de novo não muda isso. Use a cópia de segurança (.Bak) do plano, se "
                           "houver."));
        EXPECT_EQ(prompt->caixas[0].icone, Icone::Critico);
    }
}

// Update on a clean plan returns true and leaves the file's bytes identical.
TEST_F(PlanoTeste, PlanoLimpoNaoEscreveNada)
{
    const QString caminho = criaPlano();
    auto plano = abre(caminho);
    const QByteArray antes = BytesArquivo(caminho);
    EXPECT_TRUE(plano->Update());
    EXPECT_EQ(BytesArquivo(caminho), antes);
}

TEST_F(PlanoTeste, GravaEReabreRegistroEstiloEDatas)
{
    const QString caminho = criaPlano();
    // The creation timestamp is kept to check that later saves do not change it.
    QString stamp;
    {
        auto bd = leitura(caminho);
        stamp = bd.scalar(QStringLiteral("select PlnTStamp from Plano")).toString();
    }
    {
        auto plano = abre(caminho);
        plano->setNome(QStringLiteral("Plano da Padaria"));
        plano->setFonte(4, QStringLiteral("DejaVu Sans"));
        plano->setTamanhoFonte(4, 13);
        plano->setEfeito(4, 6);
        plano->setCorFonte(4, 9);
        plano->setAlinhamento(4, 2);
        plano->setDescricaoEstilo(4, QStringLiteral("Quarto nível"));
        plano->setData_Inicio(QStringLiteral("15/03/2031"));
        // A date of spaces only is saved as NULL and reads back as an empty string.
        plano->setData_Entrega(QStringLiteral("   "));
        plano->setRodape(QStringLiteral("rodapé"));
        // The plan is marked so that Update has something to write. After each save its status
        // returns to StatusLimpo.
        plano->Marca(TPlano::StatusModificado);
        EXPECT_EQ(plano->Status(), TPlano::StatusLimpo | TPlano::StatusModificado);
        // Three saves in a row each clear the modified flag, and none of them changes PlnTStamp.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(plano->Update());
            EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);
            plano->Marca(TPlano::StatusModificado);
        }
    }
    {
        auto bd = leitura(caminho);
        EXPECT_EQ(bd.scalar(QStringLiteral("select PlnTStamp from Plano")).toString(), stamp);
        EXPECT_TRUE(bv::db::isNull(bd.scalar(QStringLiteral("select PlndatEnt from Plano"))));
        // The start date given as dd/MM/yyyy is stored in ISO form.
        EXPECT_EQ(bd.scalar(QStringLiteral("select Plndatini from Plano")).toString(),
                  QStringLiteral("2031-03-15"));
    }
    auto plano = abre(caminho);
    EXPECT_EQ(plano->Nome(), QStringLiteral("Plano da Padaria"));
    EXPECT_EQ(plano->Fonte(4), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(plano->TamanhoFonte(4), 13);
    EXPECT_EQ(plano->Efeito(4), 6);
    EXPECT_EQ(plano->CorFonte(4), 9);
    EXPECT_EQ(plano->Alinhamento(4), 2);
    EXPECT_EQ(plano->DescricaoEstilo(4), QStringLiteral("Quarto nível"));
    EXPECT_EQ(plano->Data_Inicio(), QStringLiteral("15/03/2031"));
    EXPECT_EQ(plano->Data_Entrega(), QString());
    EXPECT_EQ(plano->Rodape(), QStringLiteral("rodapé"));
    EXPECT_TRUE(Avisos(prompt).isEmpty());
}

TEST_F(PlanoTeste, CarimboVazioRecebeOMomentoDaGravacao)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        // With the stamp NULL, the plan reads an empty last-update date until its next save fills
        // in today's date.
        bd.execute(QStringLiteral("update Plano set PlnTStamp = null"));
    }
    auto plano = abre(caminho);
    EXPECT_EQ(plano->UltimaAtualizacao(), QString());
    plano->Marca(TPlano::StatusModificado);
    ASSERT_TRUE(plano->Update());
    EXPECT_EQ(plano->UltimaAtualizacao(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

TEST_F(PlanoTeste, SenhaDigitadaAbreEAProximaGravacaoProtege)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        // The password is stored as plain text, bypassing the program.
        bd.execute(QStringLiteral("update Plano set PlnSen = ?"), {QStringLiteral("abc")});
    }
    auto plano = abre(caminho);
    // The plain stored password is accepted for "ABC" and rejected for "abd".
    EXPECT_TRUE(SenhaPlano::Confere(QStringLiteral("ABC"), plano->Senha()));
    EXPECT_FALSE(SenhaPlano::Confere(QStringLiteral("abd"), plano->Senha()));
    plano->Marca(TPlano::StatusModificado);
    // The next save puts the password into protected form, both in memory and in the file.
    ASSERT_TRUE(plano->Update());
    EXPECT_TRUE(SenhaPlano::Protegida(plano->Senha()));
    plano.reset();
    auto bd = leitura(caminho);
    const QString gravada = bd.scalar(QStringLiteral("select PlnSen from Plano")).toString();
    EXPECT_TRUE(SenhaPlano::Protegida(gravada));
    // The protected form accepts "abc" and rejects the longer "abcd".
    EXPECT_TRUE(SenhaPlano::Confere(QStringLiteral("abc"), gravada));
    EXPECT_FALSE(SenhaPlano::Confere(QStringLiteral("abcd"), gravada));
}

TEST_F(PlanoTeste, AnotacaoComPlanilhaIdaEVolta)
{
    const QString caminho = criaPlano();
    // There are 3000 bytes cycling from 0 to 255, zero bytes included, so the sheet's binary
    // content must survive unchanged.
    QByteArray pasta;
    for (int i = 0; i < 3000; ++i)
        pasta.append(static_cast<char>(i % 256));
    {
        auto plano = abre(caminho);
        TPlanoAnotacao* a = plano->Anotacao();
        // The annotation's temporary sheet file is named from the plan's file name and topic code
        // 0.
        const QString arq = ArquivoTemporario(plano->NomeArquivo(), 0);
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pasta);
        f.close();
        a->setPlanilha(arq);
        a->setTexto(QStringLiteral("{\\rtf1 notas}"));
        plano->Marca(TPlano::StatusModificado);
        ASSERT_TRUE(plano->Update());
        ASSERT_TRUE(plano->Update()); // clean: nothing
        plano->Marca(TPlano::StatusModificado);
        // A second save of the marked plan rewrites the single Anotacao row instead of adding
        // another.
        ASSERT_TRUE(plano->Update()); // the row is rewritten, never doubled
        // The temporary file is deleted, so the bytes checked after reopening can only come from
        // the database.
        QFile::remove(arq);
    }
    {
        auto bd = leitura(caminho);
        EXPECT_EQ(bd.scalar(QStringLiteral("select count(*) from Anotacao")).toInt(), 1);
    }
    auto plano = abre(caminho);
    // On load, the stored sheet is written out to the temporary file for "Meu" and 0, and Planilha
    // returns that path.
    const QString arq = plano->Anotacao()->Planilha();
    EXPECT_EQ(arq, ArquivoTemporario(QStringLiteral("Meu"), 0));
    EXPECT_EQ(BytesArquivo(arq), pasta);
    EXPECT_EQ(plano->Anotacao()->Texto(), QStringLiteral("{\\rtf1 notas}"));
}

TEST_F(PlanoTeste, LeituraFalhaDaPlanilhaDaAnotacaoFalhaAGravacao)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        // On open, these stored sheet bytes are written to the annotation's temporary file.
        bd.execute(QStringLiteral("update Anotacao set Planilha = ?"), {QByteArray("PK-dados")});
    }
    auto plano = abre(caminho);
    ASSERT_EQ(plano->Anotacao()->Planilha(), ArquivoTemporario(QStringLiteral("Meu"), 0));
    // Deleting the temporary file makes the save unable to read the sheet back.
    QFile::remove(plano->Anotacao()->Planilha());
    plano->setNome(QStringLiteral("mudou"));
    plano->Marca(TPlano::StatusModificado);
    // The save then returns false and leaves the plan modified with no transaction open. Neither
    // the sheet bytes nor the name change reach the file.
    EXPECT_FALSE(plano->Update());
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo | TPlano::StatusModificado);
    EXPECT_EQ(plano->BDPlano().transactionDepth(), 0);
    plano.reset();
    auto bd = leitura(caminho);
    EXPECT_EQ(bd.scalar(QStringLiteral("select Planilha from Anotacao")).toByteArray(),
              QByteArray("PK-dados"));
    EXPECT_EQ(bd.scalar(QStringLiteral("select Plnnom from Plano")).toString(),
              QStringLiteral("Título do Documento/Estudo/Projeto"));
}

TEST_F(PlanoTeste, AplicaPropriedadesDecideRecarga)
{
    struct Caso {
        const char* nome;
        int produtos;
        bool recFat;
        Resposta resposta;
        bool recarregar;
        int produtosFinal;
        bool perguntou;
    };
    // The created plan has 2 products. Raising the count reloads without asking. Lowering it asks
    // first, and "Nao" keeps 2 with no reload. Changing the revenue option reloads at the same
    // count.
    const Caso casos[] = {
        {"nada muda", 2, false, Resposta::Sim, false, 2, false},
        {"aumenta", 5, false, Resposta::Sim, true, 5, false},
        {"reduz sim", 1, false, Resposta::Sim, true, 1, true},
        {"reduz nao", 1, false, Resposta::Nao, false, 2, true},
        {"faturamento", 2, true, Resposta::Sim, true, 2, false},
    };
    const QString caminho = criaPlano();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case opens the file afresh and sees the box and the answer it queues.
        auto plano = abre(caminho);
        prompt->caixas.clear();
        // This answer is handed to the question box if one is shown.
        prompt->respostas = {c.resposta};
        TPropriedadesPlano p;
        p.modelo = QStringLiteral("PNU");
        p.dataInicioPlano = QDate(2031, 3, 1);
        p.qtdProdutos = c.produtos;
        p.receitaPorFaturamento = c.recFat;
        p.periodo = 4;
        const ResultadoPropriedades r = AplicaPropriedades(*plano, p);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.recarregar, c.recarregar);
        EXPECT_EQ(plano->QTDProdutos(), c.produtosFinal);
        EXPECT_EQ(prompt->caixas.size(), c.perguntou ? 1 : 0);
        if (c.perguntou) {
            EXPECT_TRUE(prompt->caixas[0].texto.startsWith(
                QStringLiteral("Você diminuiu a Quantidade de Produtos de seu plano de negócios.")));
        }
        // Period 4 never reports a period change in any of these cases.
        EXPECT_FALSE(r.periodoMudou);
    }
}

TEST_F(PlanoTeste, AplicaPropriedadesMinutosPeriodoERodape)
{
    auto plano = abre(criaPlano());
    plano->setCabecalho(QStringLiteral("cabeçalho antigo"));
    TPropriedadesPlano p;
    p.qtdProdutos = 2;
    p.periodo = 3;
    // With autoSave off, the minutes become -1 whatever text is given.
    p.autoSave = false;
    p.minutos = QStringLiteral("15");
    // An empty header leaves the plan's existing header in place.
    p.cabecalho.clear();
    ResultadoPropriedades r = AplicaPropriedades(*plano, p);
    ASSERT_TRUE(r.ok);
    // Period 3 reports a change, and keeping 2 products means no reload.
    EXPECT_TRUE(r.periodoMudou);
    EXPECT_FALSE(r.recarregar);
    EXPECT_EQ(plano->Minutos(), -1);
    EXPECT_EQ(plano->PeriodoPlanejamento(), 3);
    EXPECT_EQ(plano->Cabecalho(), QStringLiteral("cabeçalho antigo"));

    // With this value the call fails with exactly one error notice from the PLNCADMA.03.0 family.
    p.nivelQuebra = QString(); // cannot be read as a byte
    r = AplicaPropriedades(*plano, p);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.startsWith(QStringLiteral("Bravento.PLNCADMA.03.0.")));
}

TEST_F(PlanoTeste, TrocaDeModeloReescreveRegistroELinhaDaPlanilha)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        // Topic 300 has a row with status 1, a title and old text, which the model change must
        // rewrite.
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval) values "
                                  "('SIGLA', 300, 1, 'T', 'velho')"));
    }
    const QByteArray antes = BytesArquivo(caminho);
    // A store that could not be read: refused, the file untouched.
    EXPECT_FALSE(GravaTrocaModelo(caminho, QStringLiteral("PIC"), 3, 1, 300, QString()));
    EXPECT_EQ(BytesArquivo(caminho), antes);

    // A model name with an apostrophe must be stored as given.
    ASSERT_TRUE(GravaTrocaModelo(caminho, QStringLiteral("O'Reilly"), 3, 1, 300, QStringLiteral("1\t2")));
    auto bd = leitura(caminho);
    auto q = bd.query(QStringLiteral("select modnom, PlnQtdPro, PlnPeriodo from Plano"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("O'Reilly"));
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toInt(), 1);
    auto r = bd.query(QStringLiteral("select InfSta, infval, InfTopTit from Informacao where TopCod = 300"));
    ASSERT_TRUE(r.next());
    // The rewritten row takes the column default for status and a NULL title, and holds the new
    // sheet text.
    EXPECT_EQ(StatusTopicoDoArquivo(r.value(0).toInt()), StatusTopico::EmEdicao); // the column default
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("1\t2"));
    EXPECT_TRUE(bv::db::isNull(r.value(2)));
}

TEST_F(PlanoTeste, SoStatusModificadoCarimbaAUltimaAlteracao)
{
    auto plano = abre(criaPlano());
    struct Caso {
        StatusObjeto status;
        bool carimba;
    };
    // The stamp is refreshed only in the case whose status is StatusModificado alone. Adding
    // StatusLimpo, or StatusLimpo alone, leaves it.
    for (const Caso c :
         {Caso{TPlano::StatusModificado, true}, Caso{TPlano::StatusLimpo | TPlano::StatusModificado, false},
          Caso{TPlano::StatusLimpo, false}}) {
        plano->setUltimaAlteracao(QStringLiteral("2000-01-01T00:00:00"));
        plano->setStatus(c.status);
        EXPECT_EQ(plano->UltimaAlteracao() != QStringLiteral("2000-01-01T00:00:00"), c.carimba)
            << uint(c.status);
    }
    EXPECT_TRUE(Avisos(prompt).isEmpty());
}

// A file can hold texts far longer than the properties and topic title
// dialogs let anyone type (a damaged or hostile file): they are cut on load to
// what the dialogs allow, never in the middle of a character made of two
// units, so that nothing done with the plan costs more than such a text.
TEST_F(PlanoTeste, TextosMaioresQueOsDosDialogosSaoCortadosNaCarga)
{
    // This text is 9999 'x' characters followed by "fim", longer than every dialog limit checked
    // below.
    const QString longo = QString(9999, QLatin1Char('x')) + QStringLiteral("fim");
    // An emoji (two units) across the title's limit.
    const QString partido = QString(149, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + longo;
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bd.execute(
            QStringLiteral("update Plano set Plnnom = ?, PlnNomEmp = ?, PlnRespNom = ?, PlnRespEnd = ?, "
                           "PlnCab = ?"),
            {partido, longo, longo, longo, longo});
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval) "
                                  "values ('SIGLA', 1, 2, ?, ?)"),
                   {longo, longo});
    }
    auto plano = abre(caminho);
    EXPECT_EQ(plano->Nome(), QString(149, QLatin1Char('a')));
    // The limits are 50 for the company and responsible names, 300 for the address and 80 for the
    // header.
    EXPECT_EQ(plano->NomeEmpresa(), longo.left(50));
    EXPECT_EQ(plano->NomeResponsavel(), longo.left(50));
    EXPECT_EQ(plano->Enderecamento(), longo.left(300));
    EXPECT_EQ(plano->Cabecalho(), longo.left(80));
    EstadoItemPlano topico;
    ASSERT_TRUE(topico.carrega(*plano, 1, EstadoItemPlano::Natureza::Texto));
    // A topic's title is cut to 50 characters.
    EXPECT_EQ(topico.Titulo(), longo.left(50));
    // The topic's text is the user's work: it is kept whole.
    EXPECT_EQ(topico.Valor().toString(), longo);
    EXPECT_TRUE(Avisos(prompt).isEmpty());
}

// The record's other texts have no dialog that types them (font names come
// from the computer's list; style names and descriptions, the description,
// remarks and footer are only kept): they are cut on load to the width of a
// text column of the plan file.
TEST_F(PlanoTeste, DemaisTextosDoRegistroSaoCortadosNaLarguraDaColuna)
{
    // This text is 99999 'y' characters followed by "fim".
    const QString longo = QString(99999, QLatin1Char('y')) + QStringLiteral("fim");
    const QString caminho = criaPlano();
    struct Coluna {
        QString nome;
        std::function<QString(const TPlano&)> le;
    };
    std::vector<Coluna> colunas = {
        {QStringLiteral("Plndsc"), [](const TPlano& p) { return p.Descricao(); }},
        {QStringLiteral("PlnObs"), [](const TPlano& p) { return p.Observacao(); }},
        {QStringLiteral("PlnRod"), [](const TPlano& p) { return p.Rodape(); }},
    };
    // There is one column prefix per style level, picked by n. TPlano::NiveisEstilo must not
    // exceed these five entries.
    const char* prefixos[] = {"EstTexPad", "EstTopNiv1", "EstTopNiv2", "EstTopNiv3", "EstTopNiv4"};
    for (int n = 0; n < TPlano::NiveisEstilo; ++n) {
        const QString prefixo = QString::fromLatin1(prefixos[n]);
        colunas.push_back({prefixo + QStringLiteral("Fon"), [n](const TPlano& p) { return p.Fonte(n); }});
        colunas.push_back({prefixo + QStringLiteral("Tit"), [n](const TPlano& p) { return p.Titulo(n); }});
        colunas.push_back(
            {prefixo + QStringLiteral("Dsc"), [n](const TPlano& p) { return p.DescricaoEstilo(n); }});
    }
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        // The column names come from the test itself, never from data.
        for (const Coluna& c : colunas)
            bd.execute(QStringLiteral("update Plano set %1 = ?").arg(c.nome), {longo});
    }
    auto plano = abre(caminho);
    ASSERT_TRUE(plano->carregado());
    for (const Coluna& c : colunas)
        EXPECT_EQ(c.le(*plano), longo.left(TPlano::TamanhoMaximoTextoRegistro)) << c.nome.toStdString();
    EXPECT_TRUE(Avisos(prompt).isEmpty());
}
