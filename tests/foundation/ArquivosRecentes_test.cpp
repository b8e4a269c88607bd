/*
 * Tests the recent-files list kept in user settings. Each test points the native settings path at
 * a fresh temporary directory, seeds up to ten numbered entries, calls the add or refresh
 * functions, and reads the list back through CaminhoArquivoRecente. A recording menu installed in
 * SetUp captures every action the code pushes, so tests can check captions, ids and visibility.
 * TearDown uninstalls it so no later test writes into a destroyed menu.
 */
#include "ImpressaoQt.h"
#include "foundation/ArquivosRecentes.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Stores each action in the order it arrives, so index 0 is the first menu slot the code defines.
class MenuGravado final : public IMenuRecentes {
public:
    void defineAcaoRecente(const AcaoRecente& a) override { acoes.append(a); }
    QList<AcaoRecente> acoes;
};

// Each test gets its own settings store.
class ArquivosRecentesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Must run before any QSettings object is created, so that both define() and the code
        // under test read and write inside the temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        DefineMenuRecentes(&menu);
    }
    void TearDown() override { DefineMenuRecentes(nullptr); }

    // Writes entries as RecentFile1..RecentFileN. Slots past N stay unset, and the list reads them
    // back as empty strings.
    static void define(const QStringList& entradas)
    {
        QSettings s("Quelmar", "BraventoX");
        s.beginGroup("Recent Files");
        for (int n = 1; n <= entradas.size(); ++n)
            s.setValue(QString("RecentFile%1").arg(n), entradas[n - 1]);
    }
    // Reads all ten slots, empty ones included, so comparisons also prove nothing was written past
    // the last real entry.
    static QStringList lista()
    {
        QStringList r;
        for (int n = 1; n <= 10; ++n)
            r << CaminhoArquivoRecente(n);
        return r;
    }
    static QStringList dez()
    {
        QStringList r;
        for (int n = 1; n <= 10; ++n)
            r << QString("/p/%1.plnx").arg(n);
        return r;
    }

    MenuGravado menu;

private:
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(ArquivosRecentesTest, MovesAnEntryToTheFront)
{
    define(dez());
    AdicionaArquivoRecente("/p/5.plnx");
    EXPECT_EQ(lista(), QStringList({"/p/5.plnx", "/p/1.plnx", "/p/2.plnx", "/p/3.plnx", "/p/4.plnx",
                                    "/p/6.plnx", "/p/7.plnx", "/p/8.plnx", "/p/9.plnx", "/p/10.plnx"}));
}

// Re-adding the path already at the front leaves the stored list unchanged, yet the menu still
// receives its four actions.
TEST_F(ArquivosRecentesTest, FirstEntryWritesNothingButRefreshesTheMenu)
{
    define({"/p/1.plnx"});
    AdicionaArquivoRecente("/p/1.plnx");
    EXPECT_EQ(lista().mid(0, 2), QStringList({"/p/1.plnx", ""}));
    EXPECT_EQ(menu.acoes.size(), 4);
}

// With ten entries, a new path takes slot 1 and /p/10.plnx falls off the end. The second add
// differs only in case and is kept as a separate entry, so path matching is case-sensitive.
TEST_F(ArquivosRecentesTest, EleventhDropsTheOldestAndCaseMakesAnotherEntry)
{
    define(dez());
    AdicionaArquivoRecente("/p/novo.plnx");
    QStringList esperado = dez();
    esperado.prepend("/p/novo.plnx");
    esperado.removeLast();
    EXPECT_EQ(lista(), esperado);
    AdicionaArquivoRecente("/P/NOVO.plnx");
    EXPECT_EQ(lista().mid(0, 2), QStringList({"/P/NOVO.plnx", "/p/novo.plnx"}));
}

TEST_F(ArquivosRecentesTest, EmptyEntriesAreNeverCopied)
{
    define({"/p/a.plnx", "", "/p/c.plnx"});
    AdicionaArquivoRecente("/p/n.plnx");
    // Entry 2 was empty, so it is not copied: entry 3 keeps its former value
    // while that value also moves down to entry 4.
    EXPECT_EQ(lista().mid(0, 5), QStringList({"/p/n.plnx", "/p/a.plnx", "/p/c.plnx", "/p/c.plnx", ""}));
}

TEST_F(ArquivosRecentesTest, MenuShowsTheFourMostRecent)
{
    define({"/home/ana/Documentos/Planos/Loja.plnx", "", "/curto.plnx"});
    AtualizaMenuRecentes();
    ASSERT_EQ(menu.acoes.size(), 4);
    // Ids run from 1131 for the first slot to 1134 for the fourth, and the empty slots 2 and 4 are
    // hidden.
    EXPECT_EQ(menu.acoes[0].id, 1131);
    EXPECT_TRUE(menu.acoes[0].visivel);
    // The long path is abbreviated in its caption, keeping the first folder and the file name
    // around an ellipsis, while caminho keeps the full path for opening.
    EXPECT_EQ(menu.acoes[0].legenda, "&1 /home/.../Loja.plnx");
    EXPECT_EQ(menu.acoes[0].caminho, "/home/ana/Documentos/Planos/Loja.plnx");
    EXPECT_FALSE(menu.acoes[1].visivel);
    EXPECT_EQ(menu.acoes[2].legenda, "&3 /curto.plnx");
    EXPECT_FALSE(menu.acoes[3].visivel);
    EXPECT_EQ(menu.acoes[3].id, 1134);
}

// A path is abbreviated to at most 15 characters only when the result is shorter than the
// original. The double leading slash is kept, and a path whose abbreviated form would not be
// shorter comes back unchanged.
TEST(AbreviaCaminho, ShortensOnlyWhenShorter)
{
    struct {
        const char* caminho;
        const char* esperado;
    } casos[] = {
        {"/home/ana/Documentos/Planos/Loja.plnx", "/home/.../Loja.plnx"},
        {"//srv/dados/Planos/Loja.plnx", "//srv/.../Loja.plnx"},
        {"/Loja de Roupas e Acessorios.plnx", "/Loja de Roupas e Acessorios.plnx"},
        {"/abc/def/g.plnx", "/abc/def/g.plnx"}, // exactly 15 characters
        {"/abcdefgh/ijklmnopq", "/abcdefgh/ijklmnopq"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AbreviaCaminho(c.caminho, 15), c.esperado) << c.caminho;
}
