// The plan kind of the outline item: creating a plan item for a topic the
// plan file does not hold yet, and writing its row during a save.
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "model/ErroModelo.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "model/TTopico.h"

// Text and data-entry classes map directly. Any other class is the workbook only when a loaded
// template's spreadsheet topic code equals codigo, and another spreadsheet otherwise, which is
// always the case when no template is loaded.
EstadoItemPlano::Natureza TItem::NaturezaPlano(ClasseTopico classe, qint32 codigo, TModelo* modelo)
{
    if (classe == ClasseTopico::Texto)
        return EstadoItemPlano::Natureza::Texto;
    if (classe == ClasseTopico::EntradaDados)
        return EstadoItemPlano::Natureza::EntradaDados;
    if (modelo && modelo->carregado() && modelo->CodigoTopicoPlanilha() == codigo)
        return EstadoItemPlano::Natureza::Planilha;
    return EstadoItemPlano::Natureza::OutraPlanilha;
}

// The topic code must parse as an integer: "123" gives 123, while "12a" fails as an incompatible
// type. On success the item is a loaded plan item with status Novo.
bool TItem::CreateNew(TDAOBravento* P_DAOBravento, const std::shared_ptr<TTopico>& P_Topico, TPlano* P_Plano)
{
    try {
        if (!P_Topico || !P_Plano || !P_DAOBravento)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Tópico ou plano não definido"));
        bool ok = false;
        const qint32 codigo = P_Topico->codigo().toInt(&ok);
        if (!ok)
            throw ErroNumerado(erro::TipoIncompativel, QStringLiteral("Código de tópico inválido"));
        m_tipoItem = QStringLiteral("P");
        m_topico = P_Topico;
        m_codigo = codigo;
        m_dao = P_DAOBravento;
        TModelo* modelo = P_Plano->Modelo();
        // The plan exposes its template as a raw pointer, so the shared pointer for m_modelo is
        // taken from the DAO only when both are the same object.
        if (P_DAOBravento->ModeloAtual().get() == modelo)
            m_modelo = P_DAOBravento->ModeloAtual();
        m_fonte = P_Plano->Informacao();
        m_sigla = P_Plano->Sigla();
        m_valor = QString();
        m_titulo.clear();
        // Without a template the default edit status stays Nenhum.
        StatusTopico padrao = StatusTopico::Nenhum;
        if (modelo) {
            bv::db::Database bd = P_DAOBravento->BD_DAOBravento();
            padrao = EstadoItemPlano::StatusEdicaoPadrao(bd, modelo->Nome(), codigo);
        }
        m_statusEdicao = padrao;
        m_status = StatusBits::Novo;
        m_estadoPlano.criaNovo(*P_Plano, codigo, NaturezaPlano(P_Topico->Classe(), codigo, modelo), padrao);
        m_carregado = true;
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CrtNew"), 0, NumeroErro(e));
        return false;
    }
}

// Only plan items whose state was loaded or created can be written; the state performs the write.
bool TItem::Update(bool P_Retorna)
{
    if (!testa("UpDate", false, true))
        return false;
    if (!m_estadoPlano.carregado()) {
        ErroClasse(QStringLiteral("UpDate"), 1, 2);
        return false;
    }
    return m_estadoPlano.Update(P_Retorna);
}

// Not gated by testa; it forwards straight to the plan state.
bool TItem::TrocaTemp(const QString& P_OldPlnSig, const QString& P_NewPlnSig)
{
    return m_estadoPlano.TrocaTemp(P_OldPlnSig, P_NewPlnSig);
}
