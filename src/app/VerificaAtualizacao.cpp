/*
 * Checks for a newer release in the background. Inicia builds the release-file address and sends
 * one GET, limited by redirects, size, a transfer time-out and a single-shot timer. termina turns
 * the reply into an optional notice and emits it once through Concluida. The free functions read
 * the tag-delimited release file and compare its date with the program's own. VerificaAtualizacao
 * connects the checker to a message box and deletes it when it finishes or cannot start.
 */
#include "app/VerificaAtualizacao.h"

#include "foundation/EnderecosWeb.h"
#include "foundation/ServicoMensagens.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// A release file is a few lines; a longer answer is not one.
constexpr qint64 TamanhoMaximo = 32767;
// The published date must be strictly more than this many days after the program's own before a
// notice is shown.
constexpr int DiasTolerancia = 30;

// Tries the formats in order and keeps the first valid parse, so "05/03/2027" fails the first two
// and becomes 5 March. Text that fits no format gives an invalid date, and AvisoNovaVersao then
// answers nullopt.
QDate leDataVersao(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const char* formato : {"yyyy-MM-dd", "yyyy/MM/dd", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return QDate();
}
} // namespace

QDate DataVersaoPrograma()
{
    return QDate(2026, 12, 1);
}

QString ExtraiTag(const QString& tag, const QString& texto)
{
    // Searches for "tag>" without the "<". For "<A>7</A>" and tag "A": p is 1, inicio is 3, q is
    // 4, and mid(3, 1) gives "7".
    const QString abre = tag + QLatin1Char('>');
    const qsizetype p = texto.indexOf(abre);
    const qsizetype q = texto.indexOf(QStringLiteral("</") + tag);
    if (tag.isEmpty() || p < 0 || q < 0)
        return QString();
    const qsizetype inicio = p + abre.size();
    if (q < inicio)
        return QString();
    return texto.mid(inicio, q - inicio);
}

std::optional<QUrl> EnderecoArquivoVersao(const QString& servidor)
{
    QUrl url(servidor.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString esquema = url.scheme().toLower();
    const QHostAddress maquina(url.host());
    const bool local = url.host() == QLatin1String("localhost") || (!maquina.isNull() && maquina.isLoopback());
    if (esquema != QLatin1String("https") && !(esquema == QLatin1String("http") && local))
        return std::nullopt;
    QString caminho = url.path();
    while (caminho.endsWith(QLatin1Char('/')))
        caminho.chop(1);
    url.setPath(caminho + QStringLiteral("/Bravento10.dat"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

std::optional<AvisoAtualizacao> AvisoNovaVersao(const QString& conteudo, const QDate& dataPropria,
                                                const QString& siteDownload)
{
    if (conteudo.size() > TamanhoMaximo)
        return std::nullopt;
    // A missing ReleaseNumber does not stop the notice. The message then names an empty release.
    const QString numero = ExtraiTag(QStringLiteral("ReleaseNumber"), conteudo);
    const QDate data = leDataVersao(ExtraiTag(QStringLiteral("ReleaseDate"), conteudo));
    // With the program's own date 2026-12-01, a release dated 2026-12-31 gives daysTo 30 and no
    // notice, while 2027-01-01 gives 31 and a notice.
    if (!data.isValid() || !dataPropria.isValid() || dataPropria.daysTo(data) <= DiasTolerancia)
        return std::nullopt;
    AvisoAtualizacao a;
    a.titulo = QStringLiteral("Atualize a sua versão do Bravento 10!");
    a.texto = QStringLiteral("Uma nova versão do Bravento 10 está disponível, contendo melhorias ou correção de "
                             "problemas.\n\nA atualização é simples e gratuita: basta acessar o site ") +
              siteDownload + QStringLiteral(", baixar e executar o instalador do Bravento 10 (release ") +
              numero.trimmed() +
              QStringLiteral(").\n\nTodos os dados dos seus projetos serão preservados.");
    return a;
}

VerificadorAtualizacao::VerificadorAtualizacao(const QString& servidor, const QDate& dataPropria, int tempoLimiteMs,
                                               QObject* parent)
    : QObject(parent), m_servidor(servidor), m_data(dataPropria), m_tempoLimite(tempoLimiteMs),
      m_rede(new QNetworkAccessManager(this)), m_relogio(new QTimer(this))
{
    m_relogio->setSingleShot(true);
    // The timer bounds the whole request. setTransferTimeout only bounds a pause in data transfer.
    connect(m_relogio, &QTimer::timeout, this, [this] {
        if (m_resposta)
            m_resposta->abort(); // finished() follows with an error
    });
}

// Any request still pending ends with the checker.
VerificadorAtualizacao::~VerificadorAtualizacao()
{
    if (m_resposta)
        m_resposta->abort();
}

bool VerificadorAtualizacao::Inicia()
{
    const std::optional<QUrl> url = EnderecoArquivoVersao(m_servidor);
    if (!url)
        return false;
    QNetworkRequest pedido(*url);
    // NoLessSafeRedirectPolicy refuses a redirect from https to http, so a redirect cannot lower
    // the scheme that EnderecoArquivoVersao accepted.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setMaximumRedirectsAllowed(3);
    pedido.setTransferTimeout(m_tempoLimite);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Bravento/10"));
    m_resposta = m_rede->get(pedido);
    QNetworkReply* r = m_resposta;
    // Aborts as soon as more than the limit has arrived. finished then comes with an error, so no
    // notice is shown.
    connect(r, &QNetworkReply::downloadProgress, this, [r](qint64 recebido, qint64) {
        if (recebido > TamanhoMaximo)
            r->abort();
    });
    connect(r, &QNetworkReply::finished, this, [this, r] { termina(r); });
    m_relogio->start(m_tempoLimite);
    return true;
}

void VerificadorAtualizacao::termina(QNetworkReply* resposta)
{
    m_relogio->stop();
    resposta->deleteLater();
    // Concluida is emitted at most once per checker, even if finished arrives again.
    if (m_concluida)
        return;
    m_concluida = true;
    std::optional<AvisoAtualizacao> aviso;
    // An abort, a time-out or a network error leaves aviso empty, and Concluida still fires with
    // nullopt.
    if (resposta->error() == QNetworkReply::NoError) {
        // Reads one byte more than the limit, which is enough for AvisoNovaVersao's size test to
        // see an over-long body.
        const QByteArray corpo = resposta->read(TamanhoMaximo + 1);
        aviso = AvisoNovaVersao(QString::fromUtf8(corpo), m_data, SiteProduto());
    }
    emit Concluida(aviso);
}

void VerificaAtualizacao(QObject* dono)
{
    auto* v = new VerificadorAtualizacao(ServidorAtualizacao(), DataVersaoPrograma(), 5000, dono);
    // The checker is both sender and context, so the connection goes away with it. deleteLater
    // waits for the event loop, so the object outlives the emit that called this lambda.
    QObject::connect(v, &VerificadorAtualizacao::Concluida, v, [v](const std::optional<AvisoAtualizacao>& aviso) {
        v->deleteLater();
        if (aviso)
            MsgBox(aviso->texto, Botoes::Ok, Icone::Informacao, aviso->titulo);
    });
    // Nothing was sent, so Concluida will never come, and the checker is deleted here instead.
    if (!v->Inicia())
        v->deleteLater();
}
