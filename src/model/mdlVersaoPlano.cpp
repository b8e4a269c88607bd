/*
 * Decides whether a chosen file is a plan of the current format, and turns each outcome and engine
 * error number into the text the user reads. ClassificaArquivoPlano fixes the order of work: it
 * checks the file on disk, then makes a plain read of the marker in table Versao. It retries with
 * an exclusive open for a write-ahead-log file. For an interrupted write it rolls back through an
 * exclusive open and reads a second time. porErro maps the errors that escape any of these opens
 * onto ResultadoVersao, and textoRecusa and the Texto* functions build the messages. No state
 * lasts between calls except the compiled pattern in partesMarca.
 */
#include "model/mdlVersaoPlano.h"

#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "10!" -> {10}; "10.1!" -> {10, 1}; anything else -> empty.
QList<int> partesMarca(const QString& marca)
{
    // Allows blanks around the marker, dot-separated digit groups and an optional final "!", so
    // "10" reads as {10} like "10!". "-1", "1e9" and "abc" do not match and give an empty list.
    // The pattern is static, so it is compiled once.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)*)!?\\s*$"));
    const auto m = re.match(marca);
    QList<int> partes;
    if (!m.hasMatch())
        return partes;
    // A digit group too large for int comes back from toInt as 0, so "99999999999!" still counts
    // as a marker and reads as {0}.
    for (const QString& p : m.captured(1).split(QLatin1Char('.')))
        partes.append(p.toInt());
    return partes;
}

// Gives one message per refusal, and only DiarioDeOutro depends on the path. Valido breaks out of
// the switch and yields an empty string.
QString textoRecusa(ResultadoVersao r, const QString& caminho)
{
    switch (r) {
    case ResultadoVersao::NaoEncontrado:
        return QStringLiteral("O arquivo informado não foi encontrado.");
    case ResultadoVersao::EmUso:
        return QStringLiteral("O arquivo informado está em uso por outro programa.");
    case ResultadoVersao::Vazio:
        return QStringLiteral(
            "O arquivo informado está vazio (0 bytes) e não contém um plano. Se era um plano "
            "do Bravento, ele foi danificado: use a cópia de segurança (.Bak) do plano, se "
            "houver.");
    case ResultadoVersao::NaoEBanco:
        return QStringLiteral("O arquivo informado não pode ser aberto: não é um projeto do Bravento ou "
                              "está danificado (o conteúdo não é de um banco de dados que o programa "
                              "consiga ler).");
    case ResultadoVersao::NaoRecuperavel:
        return QStringLiteral(
            "O plano teve uma gravação interrompida e só pode ser recuperado onde for possível "
            "gravar: verifique se o arquivo e a pasta em que ele está permitem gravação.");
    case ResultadoVersao::DiarioDeOutro:
        return TextoDiarioDeOutroArquivo(caminho);
    case ResultadoVersao::SemVersao:
        return QStringLiteral("O arquivo informado não pode ser aberto: não é um projeto do Bravento "
                              "(não traz a indicação de versão).");
    case ResultadoVersao::MarcaInvalida:
        return QStringLiteral(
            "O arquivo informado não pode ser aberto: a indicação de versão que ele traz não "
            "é a de nenhum formato do Bravento (não é um projeto do Bravento ou está "
            "danificado).");
    case ResultadoVersao::VersaoAnterior:
        return QStringLiteral("O arquivo informado não é um projeto no formato usado pelo Bravento 10! (foi "
                              "gravado num formato anterior).");
    case ResultadoVersao::VersaoPosterior:
        return QStringLiteral("O arquivo informado não é um projeto no formato usado pelo Bravento 10!");
    case ResultadoVersao::Valido:
        break;
    }
    return QString();
}

} // namespace

int ComparaMarcaFormato(const QString& a, const QString& b)
{
    const QList<int> pa = partesMarca(a);
    const QList<int> pb = partesMarca(b);
    // When both texts are non-markers they compare equal; when only one is, it sorts first. For
    // example, ("abc", "10!") gives -1.
    if (pa.isEmpty() || pb.isEmpty())
        return pa.isEmpty() == pb.isEmpty() ? 0 : (pa.isEmpty() ? -1 : 1);
    // A part missing on the shorter side counts as 0, so "10!" equals "10.0!" and "10.1!" sorts
    // after "10!". For "9!" against "10!", 9 < 10 gives -1.
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const int x = i < pa.size() ? pa[i] : 0;
        const int y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

namespace {

ResultadoVersao porErro(const bv::db::Error& e)
{
    // Both lock numbers mean the file is held elsewhere. Every number not listed, including
    // unknown ones, is taken as a file that is not a database.
    switch (e.number()) {
    case bv::db::err::FileNotFound:
        return ResultadoVersao::NaoEncontrado;
    case bv::db::err::TableLockedExclusive:
    case bv::db::err::Locked:
        return ResultadoVersao::EmUso;
    case bv::db::err::ForeignJournal:
        return ResultadoVersao::DiarioDeOutro;
    default:
        return ResultadoVersao::NaoEBanco;
    }
}

// Errors from the open or the query are not caught here: each caller wraps the call in a try that
// catches bv::db::Error.
ResultadoVersao leMarca(const QString& caminho, bv::db::OpenMode modo = bv::db::OpenMode::ReadOnly)
{
    bv::db::Database bd = bv::db::Database::open(caminho, modo);
    // A missing table, a table with no rows and a null first value all give SemVersao. Only the
    // first row is looked at.
    if (!bd.hasTable(QStringLiteral("Versao")))
        return ResultadoVersao::SemVersao;
    bv::db::Query q = bd.query(QStringLiteral("select versao from Versao"));
    if (!q.next() || bv::db::isNull(q.value(0)))
        return ResultadoVersao::SemVersao;
    const QString marca = bv::db::asText(q.value(0));
    q.close();
    bd.close();
    // This is checked before comparing, because ComparaMarcaFormato sorts a non-marker below "10!"
    // and the file would otherwise be reported as an older version.
    if (partesMarca(marca).isEmpty())
        return ResultadoVersao::MarcaInvalida;
    // For example, "9!" gives -1 and VersaoAnterior, "10.1!" gives 1 and VersaoPosterior, and "10"
    // or "10.0!" gives 0 and Valido.
    const int c = ComparaMarcaFormato(marca, QLatin1String(MarcaFormatoPlano));
    if (c == 0)
        return ResultadoVersao::Valido;
    return c > 0 ? ResultadoVersao::VersaoPosterior : ResultadoVersao::VersaoAnterior;
}

// Whether the database header says write-ahead-log mode.
bool emModoWal(const QString& caminho)
{
    QFile f(caminho);
    // A file that cannot be opened, or that is shorter than 20 bytes, is treated as not in
    // write-ahead-log mode, so the caller reports the original error.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(20);
    return h.size() == 20 && h.startsWith("SQLite format 3") && (h[18] == 2 || h[19] == 2);
}

// The journal of an interrupted save is rolled back by an exclusive,
// writable open, the one the opening makes, when it was written for this
// file; this check only reads.
ResultadoVersao desfazGravacaoInterrompida(const QString& caminho)
{
    try {
        // The open is closed at once: it is made only for the rollback it performs.
        bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive).close();
    } catch (const bv::db::Error& e) {
        switch (e.number()) {
        // These three numbers mean the rollback could not be written at this place. Any other
        // number is reported as porErro maps it.
        case bv::db::err::ReadOnly:
        case bv::db::err::NoPermission:
        case bv::db::err::DiskError:
            return ResultadoVersao::NaoRecuperavel;
        default:
            return porErro(e);
        }
    }
    return ResultadoVersao::Valido;
}

} // namespace

ResultadoVersao ClassificaArquivoPlano(const QString& caminho)
{
    const QFileInfo fi(caminho);
    // A missing path and a path that is a folder are both reported as not found, before any
    // database open is tried.
    if (!fi.exists() || !fi.isFile())
        return ResultadoVersao::NaoEncontrado;
    // An empty file would open as a new, empty database: it holds no plan.
    if (fi.size() == 0)
        return ResultadoVersao::Vazio;
    try {
        // Most files end here, either with their classification or with an error handled below.
        return leMarca(caminho);
    } catch (const bv::db::Error& e) {
        // A file another program left in write-ahead-log mode, in a folder
        // this user may not write, cannot be read shared (the log's index
        // would be made beside it): the exclusive open reads it, log and
        // all, in its own copy, and writes nothing.
        if (!bv::db::Database::interruptedWrite(e) && emModoWal(caminho)) {
            try {
                return leMarca(caminho, bv::db::OpenMode::Exclusive);
            } catch (const bv::db::Error& e2) {
                return porErro(e2);
            }
        }
        // An interrupted write leaves the catch and falls through to the rollback. The try above
        // returns in every other case, so the code below runs only after an interrupted write.
        if (!bv::db::Database::interruptedWrite(e))
            return porErro(e);
    }
    const ResultadoVersao desfeita = desfazGravacaoInterrompida(caminho);
    if (desfeita != ResultadoVersao::Valido)
        return desfeita;
    // The marker is read again once the rollback has succeeded. An error now is mapped directly,
    // without the write-ahead-log retry.
    try {
        return leMarca(caminho);
    } catch (const bv::db::Error& e) {
        return porErro(e);
    }
}

bool VerificaVersaoPlano(const QString& caminho, bool P_Mensagem)
{
    // The classification, and so the return value, is the same whether or not a message is shown.
    const ResultadoVersao r = ClassificaArquivoPlano(caminho);
    if (r == ResultadoVersao::Valido)
        return true;
    if (P_Mensagem)
        MsgBox(textoRecusa(r, caminho), Botoes::Ok, Icone::Critico, QStringLiteral("Bravento"));
    return false;
}

// The reason is placed first, so it must be a full sentence ending in its own full stop, as every
// reason passed in MotivoRecusaPlano is.
QString TextoPlanoDanificado(const QString& motivo)
{
    return motivo + QStringLiteral(" O arquivo está danificado e o plano não pode ser aberto; tentar de novo "
                                   "não muda isso. Use a cópia de segurança (.Bak) do plano, se houver.");
}

namespace {
// Has no final full stop: each caller adds "." or ", ..." to finish the sentence.
QString semPermissaoGravacao()
{
    return QStringLiteral("O arquivo deste plano, ou a pasta em que ele está, não permite gravação");
}
} // namespace

QString TextoPlanoSomenteLeitura()
{
    return semPermissaoGravacao() +
           QStringLiteral(". O plano foi aberto somente para leitura: para gravar o que for alterado, use "
                          "\"Salvar Como...\" (menu Arquivo) e escolha outro arquivo ou outra pasta.");
}

QString TextoGravarEmOutroArquivo()
{
    return semPermissaoGravacao() + QStringLiteral(". Para não perder as alterações, escolha a seguir outro "
                                                   "arquivo ou outra pasta em que gravar o plano.");
}

QString TextoArquivoSubstituido()
{
    return QStringLiteral(
        "Outro programa substituiu, moveu, apagou ou alterou o arquivo deste plano depois que ele foi "
        "aberto, e o plano não foi gravado nele. Para não perder o que foi feito, escolha a seguir o "
        "arquivo em que gravar o plano.");
}

QString TextoSemCopiaDoArquivo(long causa)
{
    // Only DiskError chooses the disk-error wording. Any other number, including the default 0,
    // gives the no-free-space text.
    if (causa == bv::db::err::DiskError)
        return QStringLiteral(
            "Houve um erro de disco ao fazer a cópia em que o Bravento trabalha enquanto o plano está aberto. "
            "O plano foi aberto somente para leitura: para gravar o que for alterado, verifique o disco e abra "
            "o plano novamente, ou use \"Salvar Como...\" (menu Arquivo) e escolha outro disco.");
    return QStringLiteral(
        "Não há espaço livre no disco deste plano para a cópia em que o Bravento trabalha enquanto o plano "
        "está aberto. O plano foi aberto somente para leitura: para gravar o que for alterado, libere espaço "
        "no disco e abra o plano novamente, ou use \"Salvar Como...\" (menu Arquivo) e escolha outro disco.");
}

QString TextoSemEspacoParaGravar(long causa)
{
    // As in TextoSemCopiaDoArquivo, DiskError alone picks the disk-error wording, and every other
    // cause reads as no free space.
    if (causa == bv::db::err::DiskError)
        return QStringLiteral("Houve um erro de disco ao fazer a cópia em que o Bravento trabalha, e o plano "
                              "não pode ser gravado no seu arquivo. Para não perder as alterações, escolha a "
                              "seguir outro arquivo, em outro disco.");
    return QStringLiteral("Não há espaço livre no disco deste plano para gravá-lo. Para não perder as "
                          "alterações, escolha a seguir outro arquivo, em outro disco.");
}

QString TextoDiscoRecusouGravar(long causa)
{
    // ReadOnly gives the permission text. Any other cause, DiskError included, is passed on as
    // DiskFull, so the no-free-space wording is always the one chosen.
    return causa == bv::db::err::ReadOnly ? TextoGravarEmOutroArquivo()
                                          : TextoSemEspacoParaGravar(bv::db::err::DiskFull);
}

QString TextoDiscoRecusouGravacaoAutomatica(long causa)
{
    // The sentence is built from parts. ReadOnly picks the permission opening and "em outra
    // pasta"; any other cause picks the no-space opening and "em outro disco".
    const bool somenteLeitura = causa == bv::db::err::ReadOnly;
    return (somenteLeitura ? semPermissaoGravacao()
                           : QStringLiteral("Não há espaço livre no disco deste plano para gravá-lo")) +
           QStringLiteral(", e a gravação automática não o gravou. Para não perder as alterações, use "
                          "\"Salvar Como...\" (menu Arquivo) e escolha outro arquivo, ") +
           (somenteLeitura ? QStringLiteral("em outra pasta.") : QStringLiteral("em outro disco.")) +
           QStringLiteral(" A gravação automática volta quando o plano for gravado.");
}

QString TextoDiscoEscolhidoRecusou(long causa)
{
    // Only ReadOnly blames permissions; any other cause is worded as no free space on the chosen
    // disk.
    if (causa == bv::db::err::ReadOnly)
        return QStringLiteral("O arquivo ou a pasta escolhida não permite gravação, e o plano não foi "
                              "gravado. Escolha a seguir outro arquivo ou outra pasta.");
    return QStringLiteral("Não há espaço livre no disco escolhido para gravar o plano, e ele não foi "
                          "gravado. Escolha a seguir outro arquivo, em outro disco.");
}

QString TextoArquivoSubstituidoAoFechar()
{
    return QStringLiteral(
        "Outro programa substituiu, moveu, apagou ou alterou o arquivo deste plano depois que ele foi aberto "
        "ou gravado pela última vez: o que está no arquivo não é mais o que o Bravento gravou. Deseja gravar "
        "o plano aberto em outro arquivo, para não perder o que foi feito?");
}

QString TextoDiarioDeOutroArquivo(const QString& caminho)
{
    // The path fills both placeholders, once as the plan's name and once with "-journal" after it.
    return FormataMensagem(
        QStringLiteral(
            "Ao lado do plano [%1%] há o diário de uma gravação interrompida ([%1%-journal]) que não "
            "foi escrito para este arquivo, e sim para outro que tinha o mesmo nome (por exemplo, "
            "antes de uma cópia de segurança ser posta no lugar do plano). O Bravento não o aplicou "
            "e não alterou nenhum dos dois arquivos. Para abrir o plano como ele está, mova esse "
            "diário para outra pasta e guarde-o: ele pode ter a única cópia de parte dos dados do "
            "arquivo para o qual foi escrito."),
        caminho);
}

std::optional<QString> MotivoRecusaPlano(long numero, const QString& caminho)
{
    // Several engine numbers share one text. Numbers not listed fall to nullopt at the end and are
    // left to the caller's error routine.
    switch (numero) {
    case bv::db::err::ForeignJournal:
        return TextoDiarioDeOutroArquivo(caminho);
    case bv::db::err::ObjectNotFound:
    case bv::db::err::ItemNotFound:
        return TextoPlanoDanificado(
            QStringLiteral("Falta neste arquivo parte do que todo plano do Bravento guarda (uma tabela ou "
                           "uma coluna)."));
    case bv::db::err::TypeMismatch:
    case bv::db::err::InvalidUseOfNull:
    case bv::db::err::Overflow:
        return TextoPlanoDanificado(QStringLiteral(
            "Um valor gravado neste plano não é do tipo que o plano guarda, ou falta um valor obrigatório."));
    case bv::db::err::NotADatabase:
        return TextoPlanoDanificado(QStringLiteral("Parte do banco de dados deste plano não pôde ser lida."));
    case bv::db::err::DiskError:
        return QStringLiteral(
            "Houve um erro de disco ao abrir este plano: o arquivo do plano não pôde ser lido, ou não pôde "
            "ser feita a cópia dele em que o Bravento trabalha enquanto o plano está aberto. O arquivo do "
            "plano não foi alterado. Verifique o disco e abra o plano novamente.");
    case bv::db::err::DiskFull:
        return QStringLiteral(
            "Não há espaço livre no disco para a cópia em que o Bravento trabalha enquanto o plano está "
            "aberto, e o plano não foi aberto. O arquivo do plano não foi alterado. Libere espaço no disco e "
            "abra o plano novamente.");
    case bv::db::err::ReadOnly: {
        // SQLite opens for reading only a file its owner cannot write, and a
        // file whose header asks for a newer format to write it.
        const QString real = QFileInfo(caminho).canonicalFilePath();
        const QFileInfo arquivo(real.isEmpty() ? caminho : real);
        // When both the file and its folder are writable, permissions cannot explain the read-only
        // open, so the file header is named as the cause. Otherwise the permission text is used.
        if (arquivo.isWritable() && QFileInfo(arquivo.absolutePath()).isWritable())
            return QStringLiteral(
                "O cabeçalho deste arquivo pede um formato de banco de dados mais novo do que o deste "
                "programa, que só poderia lê-lo, sem gravar as alterações. O arquivo foi gravado por uma "
                "versão mais nova ou está danificado, e o plano não pode ser aberto.");
        return semPermissaoGravacao() + QStringLiteral(", e o plano não pode ser aberto. Verifique as "
                                                       "permissões do arquivo e da pasta.");
    }
    // Every number without a case of its own, including unknown ones, gives nullopt.
    default:
        return std::nullopt;
    }
}
