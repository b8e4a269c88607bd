#pragma once
// The update check: once per start, after the main window shows, the
// program reads the release file "/Bravento10.dat" from the server of the
// setting "Web/ServidorAtualizacao" and tells the user when the published
// release is more than 30 days newer than its own. The request runs in the
// background with a short time-out; start-up never waits for it, and every
// failure (no network, no server, a malformed answer) ends it silently.
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The program's own release date and number.
QDate DataVersaoPrograma();

// The value between "<tag>" and the first "</tag"; "" when either is
// missing or the closing tag comes first.
QString ExtraiTag(const QString& tag, const QString& texto);

// The address of the release file on a server: https, or http on the
// loopback address only (tests); nullopt for anything else.
std::optional<QUrl> EnderecoArquivoVersao(const QString& servidor);

// The message for a release file, or nullopt when it announces nothing
// newer (or cannot be read): a release date more than 30 days after
// `dataPropria`.
struct AvisoAtualizacao {
    QString titulo;
    QString texto;
};
std::optional<AvisoAtualizacao> AvisoNovaVersao(const QString& conteudo, const QDate& dataPropria,
                                                const QString& siteDownload);

class VerificadorAtualizacao : public QObject {
    Q_OBJECT
public:
    VerificadorAtualizacao(const QString& servidor, const QDate& dataPropria, int tempoLimiteMs = 5000,
                           QObject* parent = nullptr);
    ~VerificadorAtualizacao() override;

    // Starts the request; false (and nothing pending) when the server's
    // address is not allowed.
    bool Inicia();

signals:
    // The check ended: the message to show, or none.
    void Concluida(const std::optional<AvisoAtualizacao>& aviso);

private:
    void termina(QNetworkReply* resposta);

    QString m_servidor;
    QDate m_data;
    int m_tempoLimite;
    QNetworkAccessManager* m_rede;
    QTimer* m_relogio;
    QPointer<QNetworkReply> m_resposta;
    bool m_concluida = false;
};

// The check as the program runs it: settings, then the message box when
// there is something to tell. The checker deletes itself when done.
void VerificaAtualizacao(QObject* dono);
