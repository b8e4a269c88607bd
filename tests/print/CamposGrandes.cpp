/*
 * Builds the plan files for the large-field tests. Each starts as a bakery plan file from
 * padaria::CriaArquivo, is renamed after its field, and is then edited directly in its database so
 * one field holds a text of the requested length. Palavras repeats a sentence of words and spaces,
 * and Palavra a run of letters without spaces; both are cut to exactly the length asked.
 */
#include "CamposGrandes.h"

#include "PlanoPadaria.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QVariant>

namespace camposgrandes {

QString Nome(Campo campo)
{
    // Each enumerator has its case; the trailing empty string is reached only by a value outside
    // the enum.
    switch (campo) {
    case Campo::Titulo:
        return QStringLiteral("Titulo");
    case Campo::Empresa:
        return QStringLiteral("Empresa");
    case Campo::Rodape:
        return QStringLiteral("Rodape");
    case Campo::TituloTopico:
        return QStringLiteral("TituloTopico");
    case Campo::TextoTopico:
        return QStringLiteral("TextoTopico");
    case Campo::FonteEstilo:
        return QStringLiteral("FonteEstilo");
    case Campo::PalavraTopico:
        return QStringLiteral("PalavraTopico");
    }
    return QString();
}

QString Palavra(qsizetype caracteres)
{
    // Letters of varied widths, so that lines end where they fall.
    static const QString letras = QStringLiteral("Padariadebairrocomfornadacontinuacafeeentregas");
    QString texto;
    texto.reserve(caracteres + letras.size());
    // Whole copies are appended and the excess cut: with the 46-letter run, 100 characters take
    // three copies (138), truncated to 100. Zero or fewer characters gives an empty text.
    while (texto.size() < caracteres)
        texto += letras;
    texto.truncate(caracteres);
    return texto;
}

QString Palavras(qsizetype caracteres)
{
    static const QString frase = QStringLiteral("Padaria de bairro com fornada continua, cafe e entregas ");
    QString texto;
    texto.reserve(caracteres + frase.size());
    while (texto.size() < caracteres)
        texto += frase;
    texto.truncate(caracteres);
    return texto;
}

QString CriaPlano(const QString& pasta, Campo campo, qsizetype caracteres)
{
    const QString modelo = padaria::CriaArquivo(pasta);
    if (modelo.isEmpty())
        return QString();
    const QString caminho = pasta + QLatin1Char('/') + Nome(campo) + QStringLiteral(".plnx");
    // Any earlier file of that name is removed first so the rename can succeed; a failed rename
    // returns empty.
    QFile::remove(caminho);
    if (!QFile::rename(modelo, caminho))
        return QString();
    const QString texto = Palavras(caracteres);
    bv::db::Database bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
    // Inserts a row for the topic TopicoTexto of the UNIVERSAL template; a null title stores a
    // null InfTopTit.
    auto topico = [&](const QVariant& titulo, const QVariant& valor) {
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval) values "
                                  "('SIGLA', ?, 2, ?, ?)"),
                   {TopicoTexto, titulo, valor});
    };
    switch (campo) {
    case Campo::Titulo:
        bd.execute(QStringLiteral("update Plano set Plnnom = ?"), {texto});
        break;
    case Campo::Empresa:
        bd.execute(QStringLiteral("update Plano set PlnNomEmp = ?"), {texto});
        break;
    case Campo::Rodape:
        // Besides the foot text, a 200000-character text topic makes enough pages for every foot
        // to be laid out many times.
        bd.execute(QStringLiteral("update Plano set PlnCab = ?"), {texto});
        // Pages enough to show the cost of each page's foot.
        topico(QVariant(), QStringLiteral("{\\rtf1\\ansi ") + Palavras(200000) + QLatin1Char('}'));
        break;
    case Campo::TituloTopico:
        topico(texto, QStringLiteral("{\\rtf1\\ansi Texto do t\\u243?pico.\\par}"));
        break;
    case Campo::TextoTopico:
        // The RTF wrapper adds 13 characters around the text, as the test checks.
        topico(QVariant(), QStringLiteral("{\\rtf1\\ansi ") + texto + QLatin1Char('}'));
        break;
    case Campo::PalavraTopico:
        topico(QVariant(), QStringLiteral("{\\rtf1\\ansi ") + Palavra(caracteres) + QLatin1Char('}'));
        break;
    case Campo::FonteEstilo:
        bd.execute(QStringLiteral("update Plano set EstTexPadFon = ?"), {texto});
        topico(QVariant(), QStringLiteral("{\\rtf1\\ansi Texto do t\\u243?pico.\\par}"));
        break;
    }
    // Closed before returning so the exclusive open does not block the application from opening
    // the file.
    bd.close();
    return caminho;
}

} // namespace camposgrandes
