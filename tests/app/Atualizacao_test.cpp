// The update check: the release file's tags, the comparison with the
// program's own release, the allowed addresses, and the request against a
// small HTTP server on the loopback address (newer, same, malformed, silent).
#include "PromptRoteirizado.h"
#include "app/VerificaAtualizacao.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// ExtraiTag must return the text between the first opening and the first closing mark exactly as
// written, so the spaces in " 10.3.1 " are kept; trimming is left to the caller.
TEST(ExtraiTag, ValorEntreAsMarcas)
{
    const QString t = QStringLiteral("<ReleaseNumber> 10.3.1 </ReleaseNumber><ReleaseDate>2027/02/01</ReleaseDate>");
    EXPECT_EQ(ExtraiTag(QStringLiteral("ReleaseNumber"), t), QStringLiteral(" 10.3.1 "));
    EXPECT_EQ(ExtraiTag(QStringLiteral("ReleaseDate"), t), QStringLiteral("2027/02/01"));
    // With no closing mark, or with the closing mark placed before the opening one, the result
    // must be an empty QString rather than the rest of the text.
    EXPECT_EQ(ExtraiTag(QStringLiteral("ReleaseNumber"), QStringLiteral("<ReleaseNumber>10")), QString());
    EXPECT_EQ(ExtraiTag(QStringLiteral("ReleaseNumber"), QStringLiteral("</ReleaseNumber>x<ReleaseNumber>10")),
              QString());
    EXPECT_EQ(ExtraiTag(QStringLiteral("Outra"), t), QString());
}

// The notice depends on the release date, not the release number: own date 2026-12-01 plus 30 days
// is 2026-12-31, which stays silent, while 2027-01-01 is the first date that produces a notice.
TEST(AvisoNovaVersao, SoQuandoAPublicadaPassaDeTrintaDias)
{
    const QDate propria(2026, 12, 1);
    auto aviso = [&](const char* data) {
        return AvisoNovaVersao(QStringLiteral("<ReleaseNumber>10.4</ReleaseNumber><ReleaseDate>%1</ReleaseDate>")
                                   .arg(QLatin1String(data)),
                               propria, QStringLiteral("https://www.bravento.com.br"));
    };
    EXPECT_FALSE(aviso("2026-12-31")); // 30 days
    const auto a = aviso("2027-01-01"); // 31 days
    ASSERT_TRUE(a);
    EXPECT_EQ(a->titulo, QStringLiteral("Atualize a sua versão do Bravento 10!"));
    EXPECT_EQ(a->texto, QStringLiteral("Uma nova versão do Bravento 10 está disponível, contendo melhorias ou "
                                       "correção de problemas.\n\nA atualização é simples e gratuita: basta acessar "
                                       "o site https://www.bravento.com.br, baixar e executar o instalador do "
                                       "Bravento 10 (release 10.4).\n\nTodos os dados dos seus projetos serão "
                                       "preservados."));
    // A day-first slash date must be read as well; either way it lands more than thirty days after
    // the own date.
    EXPECT_TRUE(aviso("01/02/2027"));
    // A release dated before the program's own date, or a date that cannot be parsed, gives no
    // notice.
    EXPECT_FALSE(aviso("2020-01-01"));
    EXPECT_FALSE(aviso("amanhã"));
    // A long text with no tags at all, and an empty site, must end quietly with no notice.
    EXPECT_FALSE(AvisoNovaVersao(QString(40000, QLatin1Char('x')), propria, QString()));
}

TEST(EnderecoArquivoVersao, HttpsOuHttpSoNoEnderecoLocal)
{
    EXPECT_EQ(EnderecoArquivoVersao(QStringLiteral("https://www.bravento.com.br/")),
              QUrl(QStringLiteral("https://www.bravento.com.br/Bravento10.dat")));
    EXPECT_EQ(EnderecoArquivoVersao(QStringLiteral("http://127.0.0.1:8080")),
              QUrl(QStringLiteral("http://127.0.0.1:8080/Bravento10.dat")));
    EXPECT_TRUE(EnderecoArquivoVersao(QStringLiteral("http://localhost:9")));
    EXPECT_FALSE(EnderecoArquivoVersao(QStringLiteral("http://www.bravento.com.br")));
    EXPECT_FALSE(EnderecoArquivoVersao(QStringLiteral("ftp://127.0.0.1")));
    EXPECT_FALSE(EnderecoArquivoVersao(QString()));
}

// Answers every request with `corpo`, or holds it unanswered when `mudo`.
class Servidor : public QTcpServer {
public:
    explicit Servidor(QByteArray corpo, bool mudo = false) : m_corpo(std::move(corpo)), m_mudo(mudo)
    {
        // Port 0 lets the system pick a free port, which endereco() reads back through
        // serverPort().
        EXPECT_TRUE(listen(QHostAddress::LocalHost, 0));
        connect(this, &QTcpServer::newConnection, this, [this] {
            // The loop drains every pending connection, since one newConnection signal may stand
            // for several.
            while (QTcpSocket* s = nextPendingConnection()) {
                ++pedidos;
                // A silent server still counts the connection but never reads or replies, so the
                // client waits until its own time limit.
                if (m_mudo)
                    continue;
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request line such as "GET /Bravento10.dat HTTP/1.1" split on spaces gives
                    // the path at index 1.
                    caminho = QString::fromLatin1(s->readAll().split(' ').value(1));
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(m_corpo.size()) + "\r\n\r\n" + m_corpo);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    // Counts accepted connections, so a test can check that exactly one request was made.
    int pedidos = 0;
    QString caminho;

private:
    QByteArray m_corpo;
    bool m_mudo;
};

std::optional<AvisoAtualizacao> verifica(Servidor& s, int tempoLimiteMs = 3000)
{
    VerificadorAtualizacao v(s.endereco(), QDate(2026, 12, 1), tempoLimiteMs);
    // The outer optional is empty only when Concluida never fired, which keeps that apart from a
    // completed check that gave no notice.
    std::optional<std::optional<AvisoAtualizacao>> resultado;
    QEventLoop espera;
    QObject::connect(&v, &VerificadorAtualizacao::Concluida, [&](const std::optional<AvisoAtualizacao>& a) {
        resultado = a;
        espera.quit();
    });
    QTimer::singleShot(5000, &espera, &QEventLoop::quit); // never hangs the suite
    EXPECT_TRUE(v.Inicia());
    espera.exec();
    EXPECT_TRUE(resultado.has_value());
    // If the safety timer ended the wait, the expectation above fails and the helper returns no
    // notice.
    return resultado.value_or(std::nullopt);
}

TEST(VerificadorAtualizacao, VersaoNovaNoServidorLocal)
{
    Servidor s("<ReleaseNumber>10.5</ReleaseNumber>\r\n<ReleaseDate>2027/03/10</ReleaseDate>\r\n");
    const auto a = verifica(s);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->texto.contains(QStringLiteral("(release 10.5)")));
    EXPECT_EQ(s.caminho, QStringLiteral("/Bravento10.dat"));
}

TEST(VerificadorAtualizacao, MesmaVersaoNadaAvisa)
{
    // Release 10.0 with the program's own date is zero days newer, so no notice is given, and the
    // single request shows the check made no retry.
    Servidor s("<ReleaseNumber>10.0</ReleaseNumber><ReleaseDate>2026/12/01</ReleaseDate>");
    EXPECT_FALSE(verifica(s));
    EXPECT_EQ(s.pedidos, 1);
}

TEST(VerificadorAtualizacao, RespostaMalFormadaNadaAvisa)
{
    Servidor s("<html><body>Página não encontrada</body></html>");
    EXPECT_FALSE(verifica(s));
}

TEST(VerificadorAtualizacao, ServidorQueNaoRespondeTerminaNoTempoLimite)
{
    Servidor s(QByteArray(), true);
    QElapsedTimer relogio;
    relogio.start();
    // The 300 ms limit must end the check well before the 5000 ms safety timer; the elapsed bound
    // confirms that it did.
    EXPECT_FALSE(verifica(s, 300));
    EXPECT_LT(relogio.elapsed(), 4000);
}

TEST(VerificadorAtualizacao, EnderecoNaoPermitidoNemComeca)
{
    // An http address outside the loopback host is refused before any request, so Inicia returns
    // false.
    VerificadorAtualizacao v(QStringLiteral("http://www.bravento.com.br"), QDate(2026, 12, 1));
    EXPECT_FALSE(v.Inicia());
}

} // namespace
