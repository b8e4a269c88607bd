/*
 * Resolves the program's fixed folders, the folder a dialog opens in, a private temporary folder
 * and backup copies, and offers plain path-text helpers plus the checks made before a plan is
 * written. Three function-local statics hold the shared state: the program folder, the base for
 * temporary folders and the QTemporaryDir itself. The program folder is filled on the first
 * PastaPrograma call once a QCoreApplication exists, or set by DefinePastaPrograma.
 * ArquivoTemporario and ApagaTemporarios both go through PastaTemporaria, so the names built and
 * the names deleted share one folder. CopiaBackup writes and BackupEmDia judges the same path,
 * both taken from caminhoBackup.
 */
#include "foundation/Pastas.h"

#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {
// Function-local statics are built on their first call, so the state exists before any reader
// touches it; an empty text means the program folder is not resolved yet.
QString& pastaProgramaDefinida()
{
    static QString pasta;
    return pasta;
}

QString& baseTemporaria()
{
    static QString base;
    return base;
}

// Owns the private temporary folder; resetting it destroys the QTemporaryDir, which by default
// removes the folder with its contents.
std::unique_ptr<QTemporaryDir>& temporaria()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// Strips every trailing '/' but keeps a lone "/": "/a/b//" gives "/a/b", and "/" stays "/".
// Backslashes are left alone.
QString semBarraFinal(QString p)
{
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/'))))
        p.chop(1);
    return p;
}

const QString Atencao = QStringLiteral("Atenção");
} // namespace

QString ResolvePastaPrograma(const QString& pastaExecutavel)
{
    // The "Bin" test comes first, so a build tree wins even when ../share/bravento also exists;
    // canonicalPath resolves the ".." and any links of an installed copy.
    const QDir exe(pastaExecutavel);
    if (exe.exists(QStringLiteral("Bin")))
        return semBarraFinal(exe.absolutePath());
    const QDir instalada(exe.absoluteFilePath(QStringLiteral("../share/bravento")));
    if (instalada.exists())
        return semBarraFinal(instalada.canonicalPath());
    return semBarraFinal(exe.absolutePath());
}

QString PastaPrograma()
{
    QString& p = pastaProgramaDefinida();
    // Without a QCoreApplication the executable's folder is unknown, so the text stays empty and
    // the next call tries again.
    if (p.isEmpty() && QCoreApplication::instance())
        p = ResolvePastaPrograma(QCoreApplication::applicationDirPath());
    return p;
}

void DefinePastaPrograma(const QString& pasta)
{
    // A relative folder is made absolute against the current folder at the moment of this call.
    pastaProgramaDefinida() = semBarraFinal(QDir(pasta).absolutePath());
}

QString PastaBin()
{
    return PastaPrograma() + QStringLiteral("/Bin");
}
QString PastaDocumentacao()
{
    return PastaPrograma() + QStringLiteral("/Documentacao");
}

QString PastaPlanos()
{
    // Only builds the path; no folder is created here.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Planos");
}

namespace {
const char* const ChaveUltimaPasta = "Pastas/Planos";
// Each call opens a new QSettings on the same organization and application names, so a value
// LembraPasta stores is read back by PastaInicial, also in a later run.
QSettings configuracaoPastas()
{
    return QSettings(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"));
}
} // namespace

QString PastaInicial(const QString& pasta)
{
    // Each candidate must exist as a folder now: a remembered folder that has since been deleted
    // is skipped, and the search falls through to the documents folder.
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        return pasta;
    const QString ultima = configuracaoPastas().value(QLatin1String(ChaveUltimaPasta)).toString();
    if (!ultima.isEmpty() && QFileInfo(ultima).isDir())
        return ultima;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return documentos;
    return QDir::homePath();
}

void LembraPasta(const QString& pasta)
{
    // A nonexistent or empty path is ignored, so the setting only ever names a folder that existed
    // when it was stored; it is stored absolute.
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        configuracaoPastas().setValue(QLatin1String(ChaveUltimaPasta), QFileInfo(pasta).absoluteFilePath());
}

QString PastaTemporaria()
{
    auto& dir = temporaria();
    // Created lazily on the first call; QTemporaryDir replaces the XXXXXX with random characters,
    // so two running copies get different folders.
    if (!dir) {
        const QString base = baseTemporaria().isEmpty() ? QDir::tempPath() : baseTemporaria();
        // Makes sure the base exists, for instance a test base not yet created, before the
        // temporary folder is made inside it.
        QDir().mkpath(base);
        dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/bravento-XXXXXX"));
        // On failure the pointer is cleared, so the next call tries again rather than keeping an
        // invalid folder; callers get an empty text.
        if (!dir->isValid()) {
            dir.reset();
            return QString();
        }
    }
    return dir->path();
}

void DefineBaseTemporaria(const QString& base)
{
    // Destroying the current folder first, which removes it, makes the next PastaTemporaria build
    // under the new base; an empty base goes back to the system's temp path.
    temporaria().reset();
    baseTemporaria() = base;
}

QString ArquivoTemporario(const QString& nome, long numero)
{
    // Example: nome "Plano" with numero 3 gives "<temp>/Plano.3".
    return PastaTemporaria() + QLatin1Char('/') + nome + QLatin1Char('.') + QString::number(numero);
}

void ApagaTemporarios(const QString& nomeArquivo)
{
    const QString pasta = PastaTemporaria();
    if (pasta.isEmpty())
        return;
    // The prefix is the file name without its folder or extension, plus a dot. "/x/Loja.bpn" gives
    // "Loja.", which matches "Loja.1" and "Loja.27" as ArquivoTemporario names them, but not
    // "Loja2.1".
    const QString prefixo = RemoveExtensao(ExtraiNomeArquivo(nomeArquivo)) + QLatin1Char('.');
    const QDir dir(pasta);
    // Compared by hand: a plan name may hold wildcard characters.
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
        if (f.startsWith(prefixo))
            QFile::remove(dir.filePath(f));
}

namespace {

// Example: "/p/Loja.bpn" gives "/p/Loja.Bak", which is then followed through links by CaminhoReal.
QString caminhoBackup(const QString& caminho)
{
    // A copy that is a symbolic link is written where it points, and stays
    // a link.
    return CaminhoReal(RemoveExtensao(caminho) + QStringLiteral(".Bak"));
}

// A strict order of two timestamps, seconds first and then nanoseconds; equal times are not
// "before".
bool antes(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

bool CopiaBackup(const QString& caminho)
{
    // An empty path, or one already ending in ".bak" in any letter case, counts as done, so a
    // backup is never made of a backup.
    if (caminho.isEmpty() || caminho.right(4).compare(QStringLiteral(".bak"), Qt::CaseInsensitive) == 0)
        return true;
    // One rename puts the new copy in place of the older one.
    const QString destino = caminhoBackup(caminho);
    // The partial copy sits beside the target, so the rename stays on one file system and replaces
    // the older copy in one step.
    const QString parcial = destino + QStringLiteral(".tmp");
    // A partial copy left by an earlier failed run is removed first, because QFile::copy does not
    // overwrite an existing file.
    QFile::remove(parcial);
    struct stat origem {};
    // The source is stat'ed before copying so that its modification time can be stamped on the
    // copy; if either step fails, nothing is renamed.
    bool ok = ::stat(QFile::encodeName(caminho).constData(), &origem) == 0 && QFile::copy(caminho, parcial);
    if (ok) {
        // The copy's modification time says which state of the file it holds.
        const timespec horas[2] = {{0, UTIME_OMIT}, origem.st_mtim};
        ok = ::utimensat(AT_FDCWD, QFile::encodeName(parcial).constData(), horas, 0) == 0 &&
             std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(destino).constData()) == 0;
    }
    // Any failed step removes the partial file; the older backup, untouched until the rename,
    // stays.
    if (!ok)
        QFile::remove(parcial);
    return ok;
}

bool BackupEmDia(const QString& caminho)
{
    struct stat arquivo {};
    struct stat copia {};
    // Every check must hold. Both files stat, the backup is a regular file of the same size with
    // the same modification time to the nanosecond, and the file's change time is strictly before
    // the backup's. Example: the copy is made, then the file is rewritten and its modification
    // time put back; its change time is now later than the copy's, so the result is false.
    return !caminho.isEmpty() && ::stat(QFile::encodeName(caminho).constData(), &arquivo) == 0 &&
           ::stat(QFile::encodeName(caminhoBackup(caminho)).constData(), &copia) == 0 &&
           S_ISREG(copia.st_mode) && copia.st_size == arquivo.st_size &&
           copia.st_mtim.tv_sec == arquivo.st_mtim.tv_sec &&
           copia.st_mtim.tv_nsec == arquivo.st_mtim.tv_nsec && antes(arquivo.st_ctim, copia.st_ctim);
}

QString CaminhoReal(const QString& caminho)
{
    if (caminho.isEmpty())
        return caminho;
    QFileInfo fi(caminho);
    // A loop of links ends at the count.
    for (int n = 0; n < 40 && fi.isSymLink(); ++n)
        fi.setFile(fi.symLinkTarget());
    return fi.absoluteFilePath();
}

bool ArquivoExiste(const QString& caminho)
{
    // Surrounding blanks are trimmed, and a zero-byte file counts as missing.
    const QString p = caminho.trimmed();
    if (p.isEmpty())
        return false;
    const QFileInfo fi(p);
    return fi.isFile() && fi.size() > 0;
}

bool PastaExisteDir(const QString& caminho)
{
    // Any existing entry, file or folder, passes.
    return !caminho.isEmpty() && QFileInfo::exists(caminho);
}

bool DriveExiste(const QString& caminho)
{
    // An empty text passes without any check.
    return caminho.isEmpty() || QFileInfo(caminho).isDir();
}

bool ValidaArquivoPlano(const QString& caminho, bool sobrescreveSemPerguntar, bool permiteInexistente,
                        bool perguntaSempre)
{
    if (caminho.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Informe o arquivo onde será gravado o plano de negócios."), Botoes::Ok,
               Icone::Atencao, Atencao);
        return false;
    }
    // A bare name without "/" has no folder part and passes this step.
    const QString pasta = PastaArquivo(caminho);
    if (pasta.isEmpty()) {
        if (!DriveExiste(pasta)) {
            MsgBox(QStringLiteral("Drive inválido ou não preparado."), Botoes::Ok, Icone::Atencao, Atencao);
            return false;
        }
    } else if (!QFileInfo(pasta).isDir()) {
        MsgBox(QStringLiteral("Caminho inválido ou inexistente. Verifique."), Botoes::Ok, Icone::Atencao,
               Atencao);
        return false;
    }
    // Only a non-empty existing file leads to the overwrite question; a zero-byte file goes on as
    // if absent.
    if (ArquivoExiste(caminho)) {
        // sobrescreveSemPerguntar skips the question unless perguntaSempre forces it; when the
        // question is asked anyway, the default button becomes No instead of Yes.
        if (sobrescreveSemPerguntar && !perguntaSempre)
            return true;
        const QString pergunta = FormataMensagem(
            QStringLiteral("O arquivo '%1%' já existe. Deseja sobrescrevê-lo (este arquivo será apagado) ?"),
            caminho);
        const Resposta padrao = sobrescreveSemPerguntar ? Resposta::Nao : Resposta::Sim;
        return MsgBox(pergunta, Botoes::SimNao, Icone::Pergunta, Atencao, padrao) == Resposta::Sim;
    }
    // A missing file is accepted only when permiteInexistente is set; otherwise it is reported and
    // refused.
    if (permiteInexistente)
        return true;
    MsgBox(FormataMensagem(QStringLiteral("O arquivo '%1%' não existe."), caminho), Botoes::Ok,
           Icone::Atencao, Atencao);
    return false;
}

QString SelecionaPasta(const QString& instrucao, const QString& pasta)
{
    const QString inicial = PastaInicial(pasta);
    const std::optional<QString> escolhida = ServicoMensagens().escolhePasta(instrucao, inicial);
    // A cancel, or an empty choice, gives back pasta as it was passed, not the initial folder the
    // dialog showed.
    QString r = (escolhida && !escolhida->isEmpty()) ? *escolhida : pasta;
    // Unlike semBarraFinal, removes only one trailing separator, '/' or '\', and never from a
    // one-character text.
    if (r.size() > 1 && (r.endsWith(QLatin1Char('/')) || r.endsWith(QLatin1Char('\\'))))
        r.chop(1);
    return r;
}

QString RaizCaminho(const QString& caminho)
{
    // The drive form is tested first: any text whose second character is ':' gives its first two
    // characters, so "C:\x" gives "C:".
    if (caminho.size() > 1 && caminho[1] == QLatin1Char(':'))
        return caminho.left(2);
    const bool unc = caminho.startsWith(QStringLiteral("\\\\"));
    // The root is the server plus the share, and the separator must match the prefix.
    // "\\srv\share\a" gives "\\srv\share", "//srv" stays "//srv", and "\\srv\" gives "\\srv".
    if (unc || caminho.startsWith(QStringLiteral("//"))) {
        const QChar sep = unc ? QLatin1Char('\\') : QLatin1Char('/');
        const qsizetype fimServidor = caminho.indexOf(sep, 2);
        if (fimServidor >= 0) {
            const qsizetype fimCompartilhamento = caminho.indexOf(sep, fimServidor + 1);
            if (fimCompartilhamento >= 0)
                return caminho.left(fimCompartilhamento);
        }
        return caminho.endsWith(sep) ? caminho.left(caminho.size() - 1) : caminho;
    }
    // Any other absolute path gives "/"; a relative path gives an empty text.
    if (caminho.startsWith(QLatin1Char('/')))
        return QStringLiteral("/");
    return QString();
}

QString ExtraiNomeArquivo(const QString& caminho)
{
    // lastIndexOf gives -1 when there is no '/', so mid(0) returns the whole text.
    return caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
}

QString RemoveExtensao(const QString& caminho)
{
    const QString nome = ExtraiNomeArquivo(caminho);
    // With no dot, or a dot at position 0 as in ".bak", the path comes back unchanged. Only the
    // file-name part is searched: "/p/x.tar.gz" gives "/p/x.tar".
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto <= 0)
        return caminho;
    return caminho.left(caminho.size() - (nome.size() - ponto));
}

QString PastaArquivo(const QString& caminho)
{
    // Examples: "a/b.txt" gives "a", "/b.txt" gives "/", and "b.txt" gives "".
    const qsizetype i = caminho.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return QString();
    return i == 0 ? QStringLiteral("/") : caminho.left(i);
}

QString NomeArquivoDeTitulo(const QString& titulo, const QString& padrao)
{
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    QString nome;
    nome.reserve(titulo.size());
    // Example: " Plano: A. " becomes " Plano- A. ", and trimming its ends gives "Plano- A".
    for (const QChar c : titulo)
        nome += proibidos.contains(c) ? QChar(u'-') : c.category() == QChar::Other_Control ? QChar(u' ') : c;
    qsizetype inicio = 0, fim = nome.size();
    auto sobra = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (inicio < fim && sobra(nome.at(inicio)))
        ++inicio;
    while (fim > inicio && sobra(nome.at(fim - 1)))
        --fim;
    nome = nome.mid(inicio, fim - inicio);
    // A title of only blanks and dots leaves nothing, which gives padrao; padrao may itself be
    // empty.
    return nome.isEmpty() ? padrao : nome;
}

QString RemoveAspas(const QString& texto)
{
    QString t = texto;
    // Removes every double quote, not only the ones around the text.
    t.remove(QLatin1Char('"'));
    return t;
}

QString CaminhoDeRede(const QString& caminho)
{
    return caminho;
}

bool ResolucaoAdequada(const QSize& tela)
{
    // Both sides must reach the minimum, so 1280 x 720 fails on its height.
    return tela.width() >= 1024 && tela.height() >= 768;
}

bool ResolucaoAdequada()
{
    // A null primary screen gives false.
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && ResolucaoAdequada(s->size());
}
