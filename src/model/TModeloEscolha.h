#pragma once
// The small summary of one template that the template choice needs before
// the template itself is loaded.
#include "platform/db/Database.h"

#include <QString>

class TModeloEscolha {
public:
    QString Nome;
    qint16 QtDProdutoDefault = 0;
    QString Icone;
    QString DescricaoResumida;
    QString Descricao; // RTF; empty when the column is empty or Null
    qint16 Periodo = 0; // "MaxAnos": the years planned after the first, the longest planning period
    qint32 TopicoPlanilha = 0;
    QString Planilha;

    // Reads the template; a template without the "MaxAnos" property (or
    // without a row) leaves every field empty.
    void load(bv::db::Database& P_BD, const QString& P_ModNom);
};
