/*
 * Keeps the state of one plan item: its plan, code, kind, title, edit status, stored value and
 * status flags. The item is loaded from the plan's Informacao table by carrega, filled from row
 * values by carregaLinha, or started blank by criaNovo; before any of these, each setter and
 * Update reports type 1, number 2 and does nothing. Setters raise the modified flag, which also
 * marks the plan, and Update writes the row back by insert or update.
 */
#include "model/EstadoItemPlano.h"

#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/mdlStrInt.h"
#include "model/ErroModelo.h"
#include "model/TPlano.h"

#include <QFile>

namespace {
const QString ModuloEstadoItem = QStringLiteral("TItem");
} // namespace

// Every report goes under the module tag "TItem", with the step named by the caller.
void EstadoItemPlano::ErroClasse(const char* processo, int tipo, long numero) const
{
    TrataErroClasse(ModuloEstadoItem, QLatin1String(processo), tipo, numero);
}

bool EstadoItemPlano::Posiciona(bv::db::Table& t)
{
    // The key is the plan's sigla followed by the item code.
    return PosicionaChave(t, {m_plano->Sigla(), static_cast<qlonglong>(m_codigo)}, ModuloEstadoItem);
}

void EstadoItemPlano::carregaLinha(TPlano& plano, long codigo, Natureza natureza, const QVariant& infSta,
                                   const QVariant& infTopTit, const QVariant& infval)
{
    m_plano = &plano;
    m_codigo = codigo;
    m_natureza = natureza;
    m_statusEdicao = StatusTopicoDoArquivo(bv::db::asInteger(infSta));
    // Titles longer than TamanhoMaximoTitulo are cut without splitting a two-unit character.
    m_titulo = CortaTexto(bv::db::asText(infTopTit), TamanhoMaximoTitulo);
    switch (natureza) {
    case Natureza::Texto:
    case Natureza::Planilha:
        // A null stored value stays null rather than becoming an empty text.
        m_valor = bv::db::isNull(infval) ? QVariant() : QVariant(bv::db::asText(infval));
        break;
    case Natureza::EntradaDados:
        m_valor = QString();
        break;
    case Natureza::OutraPlanilha:
        m_valor = QVariant();
        break;
    }
    // Cleared flags: a freshly loaded item is neither new nor modified.
    m_status = {};
    m_carregado = true;
}

bool EstadoItemPlano::carrega(TPlano& plano, long codigo, Natureza natureza)
{
    // Set false first so any failure below leaves the item unloaded; plan and code are kept even
    // then.
    m_carregado = false;
    m_plano = &plano;
    m_codigo = codigo;
    try {
        bv::db::Table* t = plano.Informacao();
        // No table gives false with nothing reported; a missing row is reported by Posiciona
        // itself.
        if (!t)
            return false;
        if (!Posiciona(*t))
            return false;
        carregaLinha(plano, codigo, natureza, t->value(QStringLiteral("InfSta")),
                     t->value(QStringLiteral("InfTopTit")), t->value(QStringLiteral("infval")));
        return true;
    } catch (const std::exception& e) {
        ErroClasse("Load", 0, NumeroErro(e));
        m_carregado = false;
        return false;
    }
}

void EstadoItemPlano::criaNovo(TPlano& plano, long codigo, Natureza natureza, StatusTopico statusEdicaoPadrao)
{
    m_plano = &plano;
    m_codigo = codigo;
    m_natureza = natureza;
    m_valor = QString();
    m_titulo.clear();
    m_carregado = true;
    m_statusEdicao = statusEdicaoPadrao;
    // Only the new flag is set: Update writes nothing until a setter also marks the item modified,
    // and then it inserts.
    m_status = TPlano::StatusNovo;
}

void EstadoItemPlano::setStatus(StatusObjeto v)
{
    if (!m_carregado) {
        ErroClasse("LetStatus", 1, 2);
        return;
    }
    m_status = v;
    // Only raising the flag marks the plan; clearing it leaves the plan as it was.
    if (v & TPlano::StatusModificado)
        m_plano->Marca(TPlano::StatusModificado);
}

void EstadoItemPlano::marcaModificado()
{
    // Skipped when already modified, so repeated edits do not mark the plan again.
    if (!(m_status & TPlano::StatusModificado))
        setStatus(m_status | TPlano::StatusModificado);
}

void EstadoItemPlano::setStatusEdicao(StatusTopico v)
{
    if (!m_carregado) {
        ErroClasse("LetStatusEdi", 1, 2);
        return;
    }
    m_statusEdicao = v;
    marcaModificado();
    // Unlike a title change, a change of edit status also stamps the plan's last change time.
    m_plano->setUltimaAlteracao(TPlano::Agora());
}

void EstadoItemPlano::setTitulo(const QString& v)
{
    if (!m_carregado) {
        ErroClasse("LetTit", 1, 2);
        return;
    }
    m_titulo = v;
    marcaModificado();
}

void EstadoItemPlano::gravaValor(QVariantMap& linha, bool inserindo) const
{
    const QString col = QStringLiteral("infval");
    switch (m_natureza) {
    case Natureza::Texto:
        // For a text item, an insert leaves a null value out of the row, while an update writes
        // null explicitly over the stored one.
        if (!bv::db::isNull(m_valor))
            linha.insert(col, bv::db::asText(m_valor));
        else if (!inserindo)
            linha.insert(col, QVariant());
        break;
    case Natureza::Planilha: {
        // The live workbook's store, never the value read at opening. A
        // store that cannot be read fails the write instead of emptying it.
        const std::optional<QString> texto = m_plano->LeEntradaDados();
        if (!texto)
            throw bv::db::Error(bv::db::err::Reserved,
                                QStringLiteral("Não foi possível ler a planilha de entrada de dados."));
        linha.insert(col, *texto);
        break;
    }
    case Natureza::EntradaDados:
    // These kinds never write infval.
    case Natureza::OutraPlanilha:
        break;
    }
}

bool EstadoItemPlano::Update(bool P_Retorna)
{
    if (!m_carregado) {
        ErroClasse("UpDate", 1, 2);
        return false;
    }
    // Nothing modified: true without touching the table.
    if (!(m_status & TPlano::StatusModificado))
        return true;
    try {
        bv::db::Table* t = m_plano->Informacao();
        if (!t)
            return false;
        bool escrito = false;
        // A new item inserts the full row; a duplicate key means the row already exists and falls
        // through to the update below, while other database errors go to the outer handler.
        if (m_status & TPlano::StatusNovo) {
            QVariantMap linha;
            linha.insert(QStringLiteral("PlnSig"), m_plano->Sigla());
            linha.insert(QStringLiteral("TopCod"), static_cast<qlonglong>(m_codigo));
            linha.insert(QStringLiteral("InfSta"), NumeroNoArquivo(m_statusEdicao));
            gravaValor(linha, true);
            linha.insert(QStringLiteral("InfTopTit"), m_titulo);
            try {
                t->insert(linha);
                escrito = true;
            } catch (const bv::db::Error& e) {
                if (e.number() != bv::db::err::DuplicateKey)
                    throw;
            }
        }
        if (!escrito) {
            // The update writes only status, value and title, leaving the key columns alone.
            if (!Posiciona(*t))
                return false;
            QVariantMap linha;
            linha.insert(QStringLiteral("InfSta"), NumeroNoArquivo(m_statusEdicao));
            gravaValor(linha, false);
            linha.insert(QStringLiteral("InfTopTit"), m_titulo);
            t->updateCurrent(linha);
        }
        // With P_Retorna the flags are kept, so the next Update writes again; otherwise the item
        // becomes clean.
        if (!P_Retorna)
            m_status = TPlano::StatusLimpo;
        return true;
    } catch (const std::exception& e) {
        // The plan's save, which this write is part of, says it.
        if (RecusaDoDisco(e))
            throw;
        // Any other failure is reported with type 0 and its number.
        ErroClasse("UpDate", 0, NumeroErro(e));
        return false;
    }
}

bool EstadoItemPlano::TrocaTemp(const QString& P_OldPlnSig, const QString& P_NewPlnSig)
{
    // Only spreadsheet items have a temporary file; other kinds answer true at once.
    if (m_natureza != Natureza::Planilha)
        return true;
    const QString antigo = ArquivoTemporario(P_OldPlnSig, static_cast<int>(m_codigo));
    const QString novo = ArquivoTemporario(P_NewPlnSig, static_cast<int>(m_codigo));
    // The target is removed first because QFile::rename does not overwrite an existing file; the
    // results of both calls are ignored and the answer is true.
    QFile::remove(novo);
    QFile::rename(antigo, novo);
    return true;
}

StatusTopico EstadoItemPlano::StatusEdicaoPadrao(bv::db::Database& bdModelo, const QString& modelo,
                                                 long codigo)
{
    try {
        bv::db::Query q = bdModelo.query(
            QStringLiteral("select TopStaDef from TopicoModelo where modnom = ? and topcod = ?"),
            {modelo, static_cast<qlonglong>(codigo)});
        // No template row gives Nenhum, a value whose text is empty gives EmEdicao, and anything
        // else is the stored number converted.
        if (!q.next())
            return StatusTopico::Nenhum;
        const QVariant v = q.value(0);
        if (bv::db::asText(v).isEmpty())
            return StatusTopico::EmEdicao;
        return StatusTopicoDoArquivo(bv::db::asByte(v));
    } catch (const std::exception& e) {
        // Failures go to TrataErro under the step "OStaEdiDef" and answer Nenhum.
        TrataErro(NumeroErro(e), ModuloEstadoItem, QStringLiteral("OStaEdiDef"), 0);
        return StatusTopico::Nenhum;
    }
}
