#pragma once
// The plan's free annotation: the notes (rich text) and a workbook file that
// travels inside the plan file as bytes. While the plan is open the workbook
// lives in the plan's temporary file number 0; every save reads it back.
#include "platform/db/Database.h"

#include <QString>

class TPlanoAnotacao {
public:
    TPlanoAnotacao() = default;
    TPlanoAnotacao(const TPlanoAnotacao&) = delete;
    TPlanoAnotacao& operator=(const TPlanoAnotacao&) = delete;

    // Reads the annotation row of the plan key from `bd`; the workbook goes
    // to `arquivoPlanilha` (the plan's temporary file number 0). Without the
    // row the annotation is empty.
    bool load(bv::db::Database& bd, const QString& P_PlnSig, const QString& arquivoPlanilha);
    // Rewrites the annotation row in a transaction nested in the caller's.
    // A workbook file that cannot be read fails the write: the row the file
    // holds is never replaced by an empty workbook. The disk refusing the
    // write (RecusaDoDisco) leaves as the exception, for the save to say.
    bool Update(bv::db::Database& bd);

    bool carregado() const { return m_carregado; }

    QString Planilha() const;
    void setPlanilha(const QString& v);
    QString Texto() const;
    void setTexto(const QString& v);

private:
    void ErroClasse(const char* processo, int tipo, long numero) const;

    bool m_carregado = false;
    QString m_sigla;
    QString m_texto;
    QString m_planilha;
};
