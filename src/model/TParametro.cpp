/*
 * Implements a parameter and one topic's use of it. TParametro.load finds the code in Parametro,
 * requires a non-Null description and records the constant flag. Origem and Dependentes are read
 * together on first use from TopicoParametro. TTopicoParametro takes the shared TParametro from
 * the access object's Parametros collection and forwards most calls to it. It adds only its own
 * list of cells, read from the TopicoParametro row of its topic and code.
 */
#include "model/TParametro.h"

#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/ServicoMensagens.h"
#include "model/TDAOBravento.h"
#include "model/TTopico.h"

using bv::db::asText;

// ------------------------------------------------------------- TParametro

namespace {
const QString ModuloPar = QStringLiteral("TParametro");
const QString ModuloTpa = QStringLiteral("TTopicoParametro");
} // namespace

TParametro::TParametro() = default;
TParametro::~TParametro() = default;

void TParametro::ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao)
{
    TrataErroClasse(ModuloPar, processo, tipo, numero, descricao);
}

bool TParametro::testaCarregado(const char* processo)
{
    if (!m_carregado)
        ErroClasse(QString::fromLatin1(processo), 1, 2);
    return m_carregado;
}

bool TParametro::load(TDAOBravento* P_DAOBravento, const QString& P_ParCod)
{
    m_nome = P_ParCod;
    try {
        if (!P_DAOBravento)
            throw ErroNumerado(erro::ObjetoNaoDefinido,
                               QStringLiteral("Acesso ao banco de modelos não definido"));
        bv::db::Table tabela = P_DAOBravento->BD_DAOBravento().openTable(QStringLiteral("Parametro"));
        // m_dao and m_carregado are set only when the row exists and ParDsc is not Null. A missing
        // code returns false with the object still unloaded.
        if (PosicionaChave(tabela, {m_nome}, ModuloPar)) {
            if (bv::db::isNull(tabela.value(QStringLiteral("ParDsc"))))
                throw ErroNumerado(94, QStringLiteral("ParDsc ausente"));
            const bool constante = bv::db::asBool(tabela.value(QStringLiteral("ParConst")));
            m_dao = P_DAOBravento;
            m_constante = constante;
            if (m_constante)
                m_valido = true; // valid at once, without values
            m_carregado = true;
        }
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("Load"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
    }
    return m_carregado;
}

ColecaoTopicos* TParametro::Origem()
{
    if (!testaCarregado("GetOri"))
        return nullptr;
    // Origem and Dependentes share one flag and one loader, so the first call to either fills both
    // collections.
    if (!m_topicosCarregados)
        m_topicosCarregados = CarregaOrigemDependentes();
    return m_topicosCarregados ? m_origem.get() : nullptr;
}

ColecaoTopicos* TParametro::Dependentes()
{
    if (!testaCarregado("GetDep"))
        return nullptr;
    if (!m_topicosCarregados)
        m_topicosCarregados = CarregaOrigemDependentes();
    return m_topicosCarregados ? m_dependentes.get() : nullptr;
}

bool TParametro::CarregaOrigemDependentes()
{
    try {
        auto q = m_dao->BD_DAOBravento().query(
            QStringLiteral("SELECT TopCod, TpaSai FROM TopicoParametro WHERE ParCod = ?"), {m_nome});
        m_origem = std::make_unique<ColecaoTopicos>();
        m_dependentes = std::make_unique<ColecaoTopicos>();
        while (q.next()) {
            const qint32 cod = bv::db::asLong(q.value(0));
            auto topico = std::make_shared<TTopico>(); // a separate copy
            topico->load(m_dao, cod);
            const QVariant sai = q.value(1);
            // A TpaSai that is true puts the topic in Origem. A Null or false TpaSai makes it a
            // dependent.
            if (!bv::db::isNull(sai) && bv::db::asBool(sai))
                m_origem->Add(TDAOBravento::ChaveTopico(cod), topico);
            else
                m_dependentes->Add(TDAOBravento::ChaveTopico(cod), topico);
        }
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarOriDep"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}

// A non-constant parameter returns the stored list, which is nullptr until SetValorValido(true). A
// constant one is marked valid on every read, which also replaces m_valores with an empty list,
// and gets a new list built by ColecaoCampo from its key.
std::shared_ptr<QVariantList> TParametro::Valores()
{
    if (!testaCarregado("GetVal"))
        return nullptr;
    if (!m_constante)
        return m_valores;
    SetValorValido(true);
    return std::make_shared<QVariantList>(ColecaoCampo(Key()));
}

QString TParametro::Nome()
{
    return testaCarregado("GetNom") ? m_nome : QString();
}
QString TParametro::Key()
{
    return testaCarregado("GetKey") ? TDAOBravento::ChaveParametro(m_nome) : QString();
}
bool TParametro::ValorValido()
{
    return testaCarregado("GetValVld") ? m_valido : false;
}

void TParametro::SetValorValido(bool P_Valor)
{
    if (!testaCarregado("LetValVld"))
        return;
    // True starts a new empty list of values. False keeps the current list but marks it invalid.
    if (P_Valor)
        m_valores = std::make_shared<QVariantList>();
    m_valido = P_Valor;
}

QString TParametro::Constante()
{
    if (!testaCarregado("GetConst"))
        return QString();
    return m_constante ? QStringLiteral("True") : QStringLiteral("False");
}

// ------------------------------------------------------- TTopicoParametro

TTopicoParametro::TTopicoParametro() = default;
TTopicoParametro::~TTopicoParametro() = default;

void TTopicoParametro::ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao)
{
    TrataErroClasse(ModuloTpa, processo, tipo, numero, descricao);
}

bool TTopicoParametro::testaCarregado(const char* processo)
{
    if (!m_carregado)
        ErroClasse(QString::fromLatin1(processo), 1, 2);
    return m_carregado;
}

bool TTopicoParametro::load(TDAOBravento* P_DAOBravento, TTopico* P_Topico, const QString& P_ParCod)
{
    // The topic and access object are stored before the checks, so they are set even when the load
    // fails.
    m_topico = P_Topico;
    m_dao = P_DAOBravento;
    try {
        if (!m_dao)
            throw ErroNumerado(erro::ObjetoNaoDefinido,
                               QStringLiteral("Acesso ao banco de modelos não definido"));
        ColecaoParametros* parametros = m_dao->Parametros();
        if (!parametros)
            throw ErroNumerado(erro::ObjetoNaoDefinido,
                               QStringLiteral("Parâmetros do modelo não carregados"));
        // The parameter is shared with every other topic that uses the same code, so validity and
        // values set through one topic are seen by all of them.
        m_parametro = parametros->Item(TDAOBravento::ChaveParametro(P_ParCod));
        m_carregado = true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("Load"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
    }
    return m_carregado;
}

// This does not check that the use is loaded. Without a parameter it answers false, otherwise it
// compares the text flag with "True" without regard to letter case.
bool TTopicoParametro::Constante()
{
    if (!m_parametro)
        return false;
    return m_parametro->Constante().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

ColecaoTopicos* TTopicoParametro::Origem()
{
    return testaCarregado("GetOri") ? m_parametro->Origem() : nullptr;
}
std::shared_ptr<QVariantList> TTopicoParametro::Valores()
{
    return testaCarregado("GetVal") ? m_parametro->Valores() : nullptr;
}
ColecaoTopicos* TTopicoParametro::Dependentes()
{
    return testaCarregado("GetDep") ? m_parametro->Dependentes() : nullptr;
}
QString TTopicoParametro::Nome()
{
    return testaCarregado("GetNom") ? m_parametro->Nome() : QString();
}
bool TTopicoParametro::ValorValido()
{
    return testaCarregado("GetValVld") ? m_parametro->ValorValido() : false;
}
void TTopicoParametro::SetValorValido(bool P_Valor)
{
    if (testaCarregado("LetValVld"))
        m_parametro->SetValorValido(P_Valor);
}
QString TTopicoParametro::Key()
{
    return testaCarregado("GetKey") ? TDAOBravento::ChaveParametro(m_parametro->Nome()) : QString();
}

const QStringList* TTopicoParametro::Celulas()
{
    if (!testaCarregado("GetCel"))
        return nullptr;
    if (!m_celulasCarregadas)
        m_celulasCarregadas = CarregaCelulas();
    return m_celulasCarregadas ? &m_celulas : nullptr;
}

bool TTopicoParametro::CarregaCelulas()
{
    try {
        auto q = m_dao->BD_DAOBravento().query(
            QStringLiteral("SELECT TpaCel FROM TopicoParametro WHERE TopCod = ? AND ParCod = ?"),
            {m_topico->codigo().toLongLong(), m_parametro->Nome()});
        m_celulas.clear();
        // A topic with no row for this parameter succeeds with an empty cell list.
        if (!q.next())
            return true;
        const QVariant v = q.value(0);
        if (bv::db::isNull(v))
            throw ErroNumerado(94, QStringLiteral("TpaCel ausente"));
        const QString texto = asText(v);
        // An empty cell text warns the user and fails. Celulas then returns nullptr and tries
        // again, warning again, on its next call.
        if (texto.isEmpty()) {
            MsgBox(QStringLiteral("Parâmetro de planilha necessita de células."), Botoes::Ok, Icone::Atencao,
                   QStringLiteral("Atenção"));
            return false;
        }
        m_celulas = SeparaCelulas(texto);
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarCel"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}

// Example: "A1;;B2;" gives A1 (cut before the first ";"), then "" (the ";" right at the start of
// ";B2;"), then B2, and the remaining text is empty. An empty input gives an empty list.
QStringList SeparaCelulas(const QString& texto)
{
    QStringList celulas;
    QString resto = texto;
    while (!resto.isEmpty()) {
        const qsizetype p = resto.indexOf(QLatin1Char(';'));
        if (p < 0) {
            celulas << resto;
            break;
        }
        celulas << resto.left(p);
        resto = resto.mid(p + 1);
    }
    return celulas;
}
