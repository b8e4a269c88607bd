/*
 * Reruns the current GoogleTest test in a child copy of this test program whose identity is
 * dropped to uid and gid 65534 with no supplementary groups. RodouComoUsuarioComum first has the
 * child list the tests, to probe that the ordinary user can start the binary at all, and only then
 * runs the single test by filter. executa does both launches, giving each a HOME of its own and
 * removing the XDG variables so the child's settings fall under that HOME.
 */
#include "UsuarioComum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr uid_t Usuario = 65534;
constexpr gid_t Grupo = 65534;

// Runs the test program with `argumentos` as that user; answers whether it
// ran to a zero exit, with its output.
bool executa(const QStringList& argumentos, const QString& home, QString& saida)
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), home);
    ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    ambiente.remove(QStringLiteral("XDG_CONFIG_HOME"));
    ambiente.remove(QStringLiteral("XDG_DATA_HOME"));
    ambiente.remove(QStringLiteral("XDG_CACHE_HOME"));
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(home);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // After the fork, before the program starts: only system calls.
    p.setChildProcessModifier([] {
        // Order matters: the supplementary groups and the gid are dropped while still root, since
        // after setresuid the process could no longer change them. Any failure exits with 126, so
        // the parent sees a nonzero exit rather than a test run as root.
        if (setgroups(0, nullptr) != 0 || setresgid(Grupo, Grupo, Grupo) != 0 ||
            setresuid(Usuario, Usuario, Usuario) != 0)
            _exit(126);
    });
    p.start(QCoreApplication::applicationFilePath(), argumentos);
    if (!p.waitForStarted(60000)) {
        saida = p.errorString();
        return false;
    }
    p.waitForFinished(-1);
    saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

bool RodouComoUsuarioComum()
{
    if (geteuid() != 0)
        return false;
    const ::testing::TestInfo* teste = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString nome =
        QString::fromUtf8(teste->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(teste->name());
    // A HOME the child owns, in a folder it may enter.
    QTemporaryDir home;
    if (!home.isValid() || chown(QFile::encodeName(home.path()).constData(), Usuario, Grupo) != 0) {
        ADD_FAILURE() << "could not make a home for the ordinary user";
        return true;
    }
    QString saida;
    if (!executa({QStringLiteral("--gtest_list_tests")}, home.path(), saida)) {
        // GTEST_SKIP returns from the function it is written in, so it is wrapped in a lambda to
        // let this function still answer true.
        [&] {
            GTEST_SKIP() << "the ordinary user cannot run this test program here: " << saida.toStdString();
        }();
        return true;
    }
    const bool passou = executa({QStringLiteral("--gtest_filter=") + nome}, home.path(), saida);
    // A zero exit alone is not enough: a filter that matches no test also exits zero, so the
    // output must show the test's own OK or FAILED line.
    const bool rodou = saida.contains(QStringLiteral("[       OK ] ") + nome) ||
                       saida.contains(QStringLiteral("[  FAILED  ] ") + nome);
    if (!passou || !rodou)
        ADD_FAILURE() << nome.toStdString() << ", run as an ordinary user:\n" << saida.toStdString();
    else
        std::printf("%s passed as an ordinary user\n", qPrintable(nome));
    return true;
}
