/*
 * Loads and saves the plan's annotation row of the Anotacao table. load copies the row's notes
 * into memory and writes its workbook bytes to a file on disk. Update reads that file back and
 * rewrites the row. The accessors and Update work only after a load succeeded, and report through
 * the class error routine otherwise.
 */
#include "model/TPlanoAnotacao.h"

#include "foundation/MTrataErro.h"
#include "foundation/ServicoMensagens.h"
#include "model/ErroModelo.h"

#include <QFile>
#include <QSaveFile>

namespace {
const QString ModuloAnotacao = QStringLiteral("TPlanoAnotacao");
} // namespace

// Reports under this module's name. The tipo 1, numero 2 reports below mark an access made before
// a successful load.
void TPlanoAnotacao::ErroClasse(const char* processo, int tipo, long numero) const
{
    TrataErroClasse(ModuloAnotacao, QLatin1String(processo), tipo, numero);
}

QString TPlanoAnotacao::Planilha() const
{
    // Before a successful load the getter reports the error and returns an empty string.
    if (!m_carregado) {
        ErroClasse("GetPla", 1, 2);
        return QString();
    }
    return m_planilha;
}

void TPlanoAnotacao::setPlanilha(const QString& v)
{
    if (!m_carregado) {
        ErroClasse("LetPla", 1, 2);
        return;
    }
    m_planilha = v;
}

QString TPlanoAnotacao::Texto() const
{
    if (!m_carregado) {
        ErroClasse("GetTex", 1, 2);
        return QString();
    }
    return m_texto;
}

void TPlanoAnotacao::setTexto(const QString& v)
{
    if (!m_carregado) {
        ErroClasse("LetTex", 1, 2);
        return;
    }
    m_texto = v;
}

bool TPlanoAnotacao::load(bv::db::Database& bd, const QString& P_PlnSig, const QString& arquivoPlanilha)
{
    // State is reset before anything is read, so a load that fails at any point leaves the
    // annotation empty and not loaded, and the accessors and Update refuse it.
    m_carregado = false;
    m_sigla = P_PlnSig;
    m_texto.clear();
    m_planilha.clear();
    try {
        bv::db::Table t = bd.openTable(QStringLiteral("Anotacao"));
        t.setIndex(QStringLiteral("PrimaryKey"));
        // A file without the row (damaged, or from another program) opens
        // with empty notes, and the user hears it once: the next save
        // writes the row again, as every save does.
        if (!t.seek({m_sigla})) {
            MsgBox(QStringLiteral("Não foi possível ler as anotações deste plano: o arquivo não as traz. "
                                  "As anotações começam vazias e serão gravadas de novo quando o plano "
                                  "for gravado."),
                   Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
        } else {
            m_texto = bv::db::asText(t.value(QStringLiteral("Texto")));
            const QVariant pla = t.value(QStringLiteral("Planilha"));
            // A null or empty Planilha column yields no bytes, so no file is written and
            // m_planilha stays empty. The next Update then stores the row without a workbook.
            const QByteArray bytes = bv::db::isNull(pla) ? QByteArray() : pla.toByteArray();
            if (!bytes.isEmpty()) {
                // QSaveFile writes to a temporary file, and only commit() puts it at
                // arquivoPlanilha, so a short write or failed commit leaves no partial workbook
                // there. The load then fails with m_carregado still false.
                QSaveFile f(arquivoPlanilha);
                if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
                    TrataErro(75, QStringLiteral("mdlPlanFunc"), QStringLiteral("PlaGeraArq"), 0);
                    return false;
                }
                m_planilha = arquivoPlanilha;
            }
        }
        // Also reached when the row was missing, so the annotation counts as loaded and Update can
        // write the row back.
        m_carregado = true;
        return true;
    } catch (const std::exception& e) {
        ErroClasse("Load", 0, NumeroErro(e));
        m_carregado = false;
        return false;
    }
}

bool TPlanoAnotacao::Update(bv::db::Database& bd)
{
    if (!m_carregado) {
        ErroClasse("Update", 1, 2);
        return false;
    }
    try {
        // Read the workbook first: a failed read must not store an empty one.
        QVariant planilha;
        if (!m_planilha.isEmpty()) {
            QFile f(m_planilha);
            if (!f.open(QIODevice::ReadOnly)) {
                TrataErro(53, QStringLiteral("mdlPlanFunc"), QStringLiteral("PlaLeArq"), 0);
                ErroClasse("Update", 0, 53);
                return false;
            }
            const QByteArray bytes = f.readAll();
            if (f.error() != QFileDevice::NoError) {
                TrataErro(57, QStringLiteral("mdlPlanFunc"), QStringLiteral("PlaLeArq"), 0);
                ErroClasse("Update", 0, 57);
                return false;
            }
            planilha = bytes;
        }
        bv::db::Transaction tr(bd);
        // Every row of Anotacao is deleted whatever its key, then one row for m_sigla is inserted,
        // and both steps are committed together by tr.commit().
        bd.execute(QStringLiteral("delete from Anotacao"));
        bv::db::Table t = bd.openTable(QStringLiteral("Anotacao"));
        QVariantMap linha;
        linha.insert(QStringLiteral("PlnSig"), m_sigla);
        // With no workbook file the inserted row gets no Planilha value at all.
        if (planilha.isValid())
            linha.insert(QStringLiteral("Planilha"), planilha);
        linha.insert(QStringLiteral("Texto"), m_texto);
        t.insert(linha);
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        // The plan's save, which this write is part of, says it.
        if (RecusaDoDisco(e))
            throw;
        ErroClasse("Update", 0, NumeroErro(e));
        return false;
    }
}
