/*
 * Gives the plan-dialog tests a fixture that sets the program folder and a temporary base folder,
 * then opens the build's template database read-only and loads it into a TDAOBravento.
 */
#pragma once
// Shared set-up: the template database of the build, a temporary plans
// folder, a scripted prompt.
#include "PromptRoteirizado.h"
#include "foundation/Pastas.h"
#include "model/TDAOBravento.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QString CaminhoBancoModelos()
{
    // BV_PROGRAM_DIR is a string literal joined to the rest of the path by adjacent-literal
    // concatenation.
    return QStringLiteral(BV_PROGRAM_DIR "/Bin/BraventoX.mdb");
}
inline QString PlanoVazioBuild()
{
    return QStringLiteral(BV_PROGRAM_DIR "/Bin/PlanoX.mdb");
}

class ComModelos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
        DefineBaseTemporaria(temporarios.path());
        bd = bv::db::Database::open(CaminhoBancoModelos(), bv::db::OpenMode::ReadOnly);
        dao.load(bd);
    }
    // Collects the text of every message box the prompt recorded, in order.
    QStringList textos() const
    {
        QStringList r;
        for (const auto& c : prompt->caixas)
            r << c.texto;
        return r;
    }
    PromptInstalado prompt;
    QTemporaryDir pasta;
    QTemporaryDir temporarios;
    bv::db::Database bd;
    TDAOBravento dao;
};
