/*
 * Turns a trapped error into a dialog. TrataErro builds a TErro that holds two errors: the
 * original one as raised, and the one shown, which may be a program message chosen by
 * NumeroMapeado. Relatorio looks up both texts through the installed message source, falling back
 * to generic or runtime texts, and Show hands the report to the prompt service. The message source
 * and the engine-description hook are process-wide and set by the log-on. A reporting step that
 * fails shows a short notice, and the report carries on.
 */
#include "foundation/MTrataErro.h"

#include "foundation/FonteMensagens.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/TErro.h"
#include "foundation/mdlMultiLanguage.h"

#include <QHash>
#include <exception>

namespace {
// Null until the log-on installs a source; while it is null, Carrega_Msg treats every lookup as
// failed.
IFonteMensagens* g_fonte = nullptr;

DescricaoErroMotor& descricaoMotor()
{
    static DescricaoErroMotor f;
    return f;
}

QString produto()
{
    return QString::fromLatin1(NomeProduto);
}

QString textoGenerico()
{
    return FormataMensagem(QString::fromUtf8(MsgErroGenerica), produto());
}

// A step of the report failed: tell the user and go on with the next step.
void avisaFalhaRotina(long numero)
{
    // Swallows any failure of the notice itself, so a broken prompt cannot stop the report.
    try {
        MsgBox(
            QStringLiteral("Problema na rotina de tratamento de erros. Número do problema: %1").arg(numero),
            Botoes::Ok, Icone::Critico, QStringLiteral("Atenção"));
    } catch (...) {
    }
}

// Internal error number used when a step fails without a number of its own.
constexpr long ErroInterno = 51;
} // namespace

void DefineFonteMensagens(IFonteMensagens* fonte)
{
    g_fonte = fonte;
}
void DefineDescricaoErroMotor(DescricaoErroMotor fonte)
{
    descricaoMotor() = std::move(fonte);
}
IFonteMensagens* FonteMensagens()
{
    return g_fonte;
}

long NumeroMapeado(long numero)
{
    // Example: a raised 3022 is shown as program message 105, and 482 as 214. Any number not
    // listed answers 0 and is shown as raised.
    switch (numero) {
    case 3006:
    case 3008:
    case 3046:
    case 3158:
    case 3186:
    case 3187:
    case 3188:
    case 3189:
    case 3202:
    case 3218:
    case 3260:
        return 102;
    case 3022:
    case 3283:
        return 105;
    case 3167:
        return 100;
    case 3200:
        return 103;
    case 3201:
        return 104;
    case 482:
        return 214;
    case 389:
        return 106;
    default:
        return 0;
    }
}

QString NumeroAviso(const QString& modulo, const QString& processo, long tipo, long numero)
{
    // Example: module "Cad", process "Grava", type 1 and number 105 give the product name followed
    // by ".Cad.Grava.1.105".
    return produto() + QLatin1Char('.') + modulo + QLatin1Char('.') + processo + QLatin1Char('.') +
           QString::number(tipo) + QLatin1Char('.') + QString::number(numero);
}

QString TextoErroExecucao(long numero)
{
    static const QHash<long, const char*> textos = {
        {3, "Return sem GoSub"},
        {5, "Chamada de procedimento ou argumento inválido"},
        {6, "Estouro"},
        {7, "Memória insuficiente"},
        {9, "Subscrito fora do intervalo"},
        {11, "Divisão por zero"},
        {13, "Tipos incompatíveis"},
        {28, "Espaço de pilha insuficiente"},
        {52, "Nome ou número de arquivo incorreto"},
        {53, "Arquivo não encontrado"},
        {55, "O arquivo já está aberto"},
        {57, "Erro de E/S do dispositivo"},
        {58, "O arquivo já existe"},
        {61, "Disco cheio"},
        {62, "Entrada após o fim do arquivo"},
        {67, "Arquivos demais"},
        {68, "Dispositivo não disponível"},
        {70, "Permissão negada"},
        {71, "O disco não está pronto"},
        {75, "Erro de acesso ao caminho/arquivo"},
        {76, "Caminho não encontrado"},
        {91, "Variável de objeto ou variável do bloco With não definida"},
        {94, "Uso inválido de Null"},
        {380, "Valor de propriedade inválido"},
        {424, "Objeto necessário"},
        {438, "O objeto não aceita esta propriedade ou método"},
        {482, "Erro de impressora"},
    };
    const auto it = textos.constFind(numero);
    // Example: 11 gives the division-by-zero text; a number not in the table, such as 1000, gives
    // the application-defined text.
    return it == textos.cend() ? QStringLiteral("Erro definido pelo aplicativo ou pelo objeto")
                               : QString::fromUtf8(*it);
}

QString TextoPorCodigo(int codigo)
{
    switch (codigo) {
    case 1:
        return FormataMensagem(QStringLiteral("%1% - Ajuda"), produto());
    case 2:
        return QStringLiteral("Tópico de ajuda inexistente.");
    case 5:
        return FormataMensagem(QStringLiteral("%1% - Atenção"), produto());
    case 6:
        return FormataMensagem(QString::fromUtf8(MsgErroGenerica), produto());
    case 7:
        return QStringLiteral("&OK");
    case 8:
        return QStringLiteral("&Ajuda");
    case 9:
        return QStringLiteral("&Detalhes");
    case 10:
        return QStringLiteral("Número do Aviso:");
    default:
        return QString();
    }
}

void TErro::LoadErro(const QString& modulo, const QString& processo, long tipo, long numero, long helpId)
{
    m_modulo = modulo;
    m_processo = processo;
    m_tipo = tipo;
    m_numero = numero;
    m_helpId = helpId;
    // Only the first load also records the original error. Later calls change just the shown one,
    // so the raised error survives a remapping.
    if (!m_carregado) {
        m_tipoOriginal = QString::number(tipo);
        m_numeroOriginal = QString::number(numero);
        m_moduloOriginal = modulo;
        m_processoOriginal = processo;
    }
    m_carregado = true;
}

void TErro::LoadErroOriginal(const QString& modulo, const QString& processo, long tipo, long numero)
{
    m_tipoOriginal = QString::number(tipo);
    m_numeroOriginal = QString::number(numero);
    m_moduloOriginal = modulo;
    m_processoOriginal = processo;
    // The original is always overwritten. The shown error takes these values only when nothing was
    // loaded yet, so a later LoadErro can still replace it.
    if (!m_carregado) {
        m_modulo = modulo;
        m_processo = processo;
        m_tipo = tipo;
        m_numero = numero;
    }
    m_carregado = true;
}

bool TErro::Carrega_Msg(long tipo, long numero, QString& msg, QString* ajuda, bool carregaMsgExecucao)
{
    try {
        IFonteMensagens* fonte = FonteMensagens();
        if (!fonte)
            throw std::runtime_error("sem banco de mensagens");
        const std::optional<MensagemErro> linha = fonte->busca(tipo, numero);
        if (linha) {
            msg = linha->texto;
            if (ajuda)
                *ajuda = linha->ajuda;
        } else {
            // When there is no row, a type other than 0, or a call that does not ask for runtime
            // texts, gets the generic text. Only a type-0 lookup that asks for runtime texts gets
            // the runtime description.
            if (tipo != 0 || !carregaMsgExecucao)
                msg = textoGenerico();
            else
                msg = descricaoExecucao(numero);
            if (ajuda)
                ajuda->clear();
        }
        return true;
    } catch (...) {
        // A text already read is not trusted: it becomes the generic one.
        if (!msg.isEmpty())
            msg = textoGenerico();
        return false;
    }
}

QString TErro::descricaoExecucao(long numero) const
{
    // Order of preference: the description passed to TrataErro, then the engine's text for this
    // number, then the runtime table.
    if (!m_descricaoOriginal.isEmpty())
        return m_descricaoOriginal;
    if (const auto& motor = descricaoMotor()) {
        const std::optional<QString> d = motor(numero);
        if (d && !d->isEmpty())
            return *d;
    }
    return TextoErroExecucao(numero);
}

RelatorioErro TErro::Relatorio()
{
    bool okMostrada = true;
    bool okOriginal = true;
    try {
        okMostrada = Carrega_Msg(m_tipo, m_numero, m_msg, &m_ajuda, false);
    } catch (...) {
        avisaFalhaRotina(ErroInterno);
    }
    // The original numbers are kept as text; toLong turns them back, giving 0 for a text it cannot
    // read.
    const long tipoOriginal = m_tipoOriginal.toLong();
    const long numeroOriginal = m_numeroOriginal.toLong();
    try {
        // The shown lookup does not ask for runtime texts, but the original one does. So a raised
        // error unknown to Msgerro still gets a description for its original text.
        okOriginal = Carrega_Msg(tipoOriginal, numeroOriginal, m_msgOriginal, nullptr, true);
    } catch (...) {
        avisaFalhaRotina(ErroInterno);
    }
    // Only texts that ended up empty are replaced; a generic text left by a failed lookup is kept.
    if (!okMostrada || !okOriginal) {
        const QString naoRecuperada = QString::fromUtf8(MsgErroNaoRecuperada);
        if (m_msg.isEmpty())
            m_msg = naoRecuperada;
        if (m_msgOriginal.isEmpty())
            m_msgOriginal = naoRecuperada;
    }
    RelatorioErro r;
    r.mensagem = m_msg;
    r.numeroAviso = NumeroAviso(m_modulo, m_processo, m_tipo, m_numero);
    r.ajuda = m_ajuda;
    r.mensagemOriginal = m_msgOriginal;
    r.numeroAvisoOriginal = NumeroAviso(m_moduloOriginal, m_processoOriginal, tipoOriginal, numeroOriginal);
    return r;
}

void TErro::Show()
{
    const RelatorioErro r = Relatorio();
    try {
        const CaixaEmAberto aberta;
        ServicoMensagens().erro(r);
    } catch (...) {
        avisaFalhaRotina(ErroInterno);
    }
}

void TrataErro(long numero, const QString& modulo, const QString& processo, int tipo,
               const QString& descricao)
{
    // The type is a 16-bit integer.
    const long t = static_cast<short>(tipo);
    TErro erro;
    erro.LoadErroOriginal(modulo, processo, t, numero);
    erro.DefineDescricaoOriginal(descricao);
    // Example: TrataErro(3022, m, p) keeps 0/3022 as the original and shows program message 1/105.
    // For an unmapped number, the shown error stays the raw one set by LoadErroOriginal.
    if (t == 0) {
        const long mapeado = NumeroMapeado(numero);
        if (mapeado != 0)
            erro.LoadErro(modulo, processo, 1, mapeado);
    } else {
        erro.LoadErro(modulo, processo, t, numero);
    }
    erro.Show();
}

void TrataErroClasse(const QString& modulo, const QString& processo, int tipo, long numero,
                     const QString& descricao) noexcept
{
    try {
        // The argument order differs from TrataErroClasse's: here the number comes first.
        TrataErro(numero, modulo, processo, tipo, descricao);
    } catch (...) {
    }
}

void MostraErroPrograma(int tipo, int numero, const QString& modulo, const QString& processo)
{
    TErro erro;
    // On a fresh TErro, this single load sets both the shown and the original error to the same
    // type and number.
    erro.LoadErro(modulo, processo, tipo, numero);
    erro.Show();
}
