// gerar_plano_pdf, the tool the README offers for looking at a whole plan in
// print, runs with settings of its own: the plan it makes in a temporary
// folder never lands in the recent plans of whoever runs it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(GerarPlanoPdf, NaoDeixaOPlanoNosRecentesDeQuemORoda)
{
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    const QDir c(casa.path());
    for (const char* p : {"config", "dados"})
        ASSERT_TRUE(c.mkpath(QLatin1String(p)));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), casa.path());
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), c.filePath(QStringLiteral("config")));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), c.filePath(QStringLiteral("dados")));
    QProcess ferramenta;
    ferramenta.setProcessEnvironment(ambiente);
    ferramenta.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString pdf = c.filePath(QStringLiteral("plano.pdf"));
    ferramenta.start(QStringLiteral(BV_GERAR_PLANO_PDF), {pdf});
    ASSERT_TRUE(ferramenta.waitForFinished(240000)) << ferramenta.errorString().toStdString();
    ASSERT_EQ(ferramenta.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(pdf));

    QFile preferencias(c.filePath(QStringLiteral("config/Quelmar/BraventoX.conf")));
    if (preferencias.open(QIODevice::ReadOnly)) {
        const QByteArray texto = preferencias.readAll();
        EXPECT_FALSE(texto.contains("RecentFile")) << texto.toStdString();
    }
}
