/*
 * Implements the shared application-test fixture. SetUp points the program folder, temporary base
 * and user settings at the fixture's own folders, then builds a TMain, gives it the test windows
 * and the template database opened read-only, loads it and registers it as the principal object;
 * TearDown undoes the registration before destroying it. The helpers make plan files in the
 * temporary folder, open them, look up sheets and text topics, count table rows and read the boxes
 * the scripted prompt recorded.
 */
#include "ApoioApp.h"

#include "foundation/ArquivosRecentes.h"
#include "foundation/Pastas.h"
#include "model/TItem.h"
#include "model/TItemSumario.h"
#include "platform/db/Database.h"
#include "platform/sheet/Workbook.h"

#include <QSettings>

void AppTeste::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    // From here on, QSettings files in native format and user scope are placed under the
    // configuracao folder, so the test never touches the real user settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    main = std::make_unique<TMain>();
    main->DefineJanelas(&janelas);
    main->SetBDBravento(bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"),
                                               bv::db::OpenMode::ReadOnly));
    main->load();
    ASSERT_TRUE(main->Carregado());
    // TearDown clears this registration before resetting main, so it never points at a destroyed
    // TMain.
    DefinePrincipal(main.get());
}

void AppTeste::TearDown()
{
    DefinePrincipal(nullptr);
    main.reset();
}

QString AppTeste::criaPlano(const QString& nome, const QString& modelo, const QString& senha)
{
    // Only the template and password are given; every other field of PlanoTeste keeps its default.
    return criaPlano(nome, {.modelo = modelo, .senha = senha});
}

QString AppTeste::criaPlano(const QString& nome, const PlanoTeste& plano)
{
    const QString c = CriaPlanoTeste(pasta.path(), nome + QStringLiteral(".plnx"), plano);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; on failure the empty path is still returned to the caller.
    EXPECT_FALSE(c.isEmpty()) << nome.toStdString();
    return c;
}

void AppTeste::abrePlano(const QString& nome, const PlanoTeste& plano)
{
    caminho = criaPlano(nome, plano);
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    ASSERT_TRUE(main->PlanoAberto());
    ASSERT_TRUE(main->PlanilhaCarregada());
}

int AppTeste::folha(const QString& nome) const
{
    const int s = main->Planilha()->findSheet(nome);
    // findSheet gives a positive index when the sheet exists, so 0 or less marks a missing name;
    // the value is returned either way.
    EXPECT_GT(s, 0) << nome.toStdString();
    return s;
}

qint32 AppTeste::editaTexto(const QString& texto)
{
    TSumario* s = main->Sumario();
    // Summary items are numbered from 1, so the loop runs from 1 to Count inclusive; only the
    // first text topic is edited.
    for (long k = 1; k <= s->Count(); ++k) {
        if (s->Item(k)->Classe() != ClasseTopico::Texto)
            continue;
        EXPECT_TRUE(main->NavegadorMoverPara(static_cast<int>(k)));
        janelas.digita(texto);
        // The edit is signalled and the item synced before its code is read.
        main->EventoEdicao_Change();
        main->ItemSincroniza();
        return main->ItemAtual()->ItemModelo()->codigo();
    }
    ADD_FAILURE() << "sem tópico de texto";
    // 0 signals that the summary has no text topic.
    return 0;
}

int AppTeste::contaLinhas(const QString& caminho, const QString& tabela)
{
    auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
    // The table name comes from the test itself, never from data.
    return bd.scalar(QStringLiteral("select count(*) from ") + tabela).toInt();
}

QStringList AppTeste::textosCaixas() const
{
    QStringList r;
    for (const auto& c : prompt->caixas)
        r << c.texto;
    return r;
}

QList<CaixaMostrada> AppTeste::caixas() const
{
    QList<CaixaMostrada> r;
    for (const auto& c : prompt->caixas)
        if (!c.texto.contains(QStringLiteral("1024 X 768")))
            r << c;
    return r;
}
