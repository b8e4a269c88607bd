#include "foundation/ArquivosRecentes.h"

#include "foundation/Pastas.h"

#include <QSettings>

namespace {
IMenuRecentes* g_menu = nullptr;

const QString Grupo = QStringLiteral("Recent Files");
QString chave(int n)
{
    return QStringLiteral("RecentFile%1").arg(n);
}
} // namespace

void DefineMenuRecentes(IMenuRecentes* menu)
{
    g_menu = menu;
}

QString CaminhoArquivoRecente(int n)
{
    QSettings s(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"));
    s.beginGroup(Grupo);
    return s.value(chave(n)).toString();
}

void AdicionaArquivoRecente(const QString& caminho)
{
    QSettings s(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"));
    s.beginGroup(Grupo);
    int achado = 0;
    for (int n = 1; n <= MaximoArquivosRecentes && achado == 0; ++n)
        if (s.value(chave(n)).toString() == caminho)
            achado = n;
    if (achado != 1) {
        // Present at n: entries 1 to n-1 move down one place; absent: 1 to 9
        // do, and the former tenth drops out. An empty entry is never copied.
        const int ultimo = achado == 0 ? MaximoArquivosRecentes - 1 : achado - 1;
        for (int m = ultimo; m >= 1; --m) {
            const QString v = s.value(chave(m)).toString();
            if (!v.isEmpty())
                s.setValue(chave(m + 1), v);
        }
        s.setValue(chave(1), caminho);
    }
    s.endGroup();
    s.sync();
    AtualizaMenuRecentes();
}

QList<AcaoRecente> AcoesRecentes()
{
    QList<AcaoRecente> acoes;
    for (int n = 1; n <= 4; ++n) {
        AcaoRecente a;
        a.id = Comando::ArquivoRecente(n);
        const QString p = CaminhoArquivoRecente(n);
        if (!p.isEmpty()) {
            a.visivel = true;
            a.caminho = p;
            a.legenda = QStringLiteral("&%1 ").arg(n) + AbreviaCaminho(p, 15);
        }
        acoes.append(a);
    }
    return acoes;
}

void AtualizaMenuRecentes()
{
    if (!g_menu)
        return;
    for (const AcaoRecente& a : AcoesRecentes())
        g_menu->defineAcaoRecente(a);
}

QString AbreviaCaminho(const QString& caminho, int maximo)
{
    if (caminho.size() <= maximo)
        return caminho;
    const QChar sep = QLatin1Char('/');
    // The head: up to and including the first separator at or after the
    // fourth character.
    const qsizetype i = caminho.indexOf(sep, 3);
    const QString cabeca = i < 0 ? QString() : caminho.left(i + 1);
    const QString nome = ExtraiNomeArquivo(caminho);
    const qsizetype antesNome = caminho.size() - nome.size() - 1; // index of the char before the name
    QString separador;
    if (antesNome >= 0) {
        const qsizetype j = caminho.lastIndexOf(sep, antesNome);
        separador = j < 0 ? caminho : caminho.mid(j, antesNome - j + 1);
    } else {
        separador = caminho;
    }
    const QString candidato = cabeca + QStringLiteral("...") + separador + nome;
    return candidato.size() < caminho.size() ? candidato : caminho;
}
