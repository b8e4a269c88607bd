#pragma once
// A small template database for the model tests, built from the real schema
// with a short outline, and a scripted prompt that records every report.
#include "PromptRoteirizado.h"
#include "model/TDAOBravento.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class BaseModelo : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Notice numbers of the raised errors reported so far ("Bravento.TItem.GetTit.1.2").
    QStringList avisos() const;
    void limpaAvisos() { (*prompt)->erros.clear(); }

    QTemporaryDir pasta;
    bv::db::Database bd;
    std::unique_ptr<TDAOBravento> dao;
    std::unique_ptr<PromptInstalado> prompt;
};

// Runs SQL on a writable copy of the fixture before it is reopened read-only.
bv::db::Database CriaBancoTeste(const QString& arquivo);
