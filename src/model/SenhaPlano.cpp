#include "model/SenhaPlano.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString Prefixo = QStringLiteral("$pbkdf2-sha256$");
constexpr int Iteracoes = 60000;
// A stored count above this is not one we wrote: refused, so that a crafted
// file cannot hold the password prompt for minutes.
constexpr int IteracoesMaximas = 10 * Iteracoes;
constexpr int TamanhoSal = 16;
constexpr int TamanhoChave = 32;

QByteArray pbkdf2(const QByteArray& senha, const QByteArray& sal, int iteracoes)
{
    // One block is enough: the derived key is as long as one SHA-256 digest.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, senha);
    mac.addData(sal);
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iteracoes; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < t.size(); ++k)
            t[k] = static_cast<char>(t[k] ^ u[k]);
    }
    return t.left(TamanhoChave);
}

QByteArray normaliza(const QString& senha)
{
    return senha.toUpper().toUtf8();
}

struct Partes {
    int iteracoes = 0;
    QByteArray sal;
    QByteArray chave;
};

bool separa(const QString& armazenada, Partes& p)
{
    if (!armazenada.startsWith(Prefixo))
        return false;
    const QStringList campos = armazenada.mid(Prefixo.size()).split(QLatin1Char('$'));
    if (campos.size() != 3)
        return false;
    bool ok = false;
    p.iteracoes = campos[0].toInt(&ok);
    if (!ok || p.iteracoes < 1 || p.iteracoes > IteracoesMaximas)
        return false;
    p.sal = QByteArray::fromBase64(campos[1].toLatin1());
    p.chave = QByteArray::fromBase64(campos[2].toLatin1());
    return !p.sal.isEmpty() && p.chave.size() == TamanhoChave;
}

bool iguais(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char d = 0;
    for (int i = 0; i < a.size(); ++i)
        d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

} // namespace

namespace SenhaPlano {

bool Protegida(const QString& armazenada)
{
    Partes p;
    return separa(armazenada, p);
}

QString Protege(const QString& senha)
{
    if (senha.isEmpty() || Protegida(senha))
        return senha;
    QByteArray sal(TamanhoSal, Qt::Uninitialized);
    for (int i = 0; i < TamanhoSal; ++i)
        sal[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const QByteArray chave = pbkdf2(normaliza(senha), sal, Iteracoes);
    return Prefixo + QString::number(Iteracoes) + QLatin1Char('$') + QString::fromLatin1(sal.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(chave.toBase64());
}

bool Confere(const QString& digitada, const QString& armazenada)
{
    if (armazenada.isEmpty())
        return true;
    Partes p;
    if (!separa(armazenada, p))
        return iguais(normaliza(digitada), normaliza(armazenada)); // an older plan's clear text
    return iguais(pbkdf2(normaliza(digitada), p.sal, p.iteracoes), p.chave);
}

} // namespace SenhaPlano
