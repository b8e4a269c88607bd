#pragma once
// Shared set-up of the application tests: the program folder of the build,
// private temporary and settings folders, a scripted prompt, the real
// template database, headless windows and a loaded application object; plan
// files are made by the plan-storage operations in a temporary folder.
#include "JanelasTeste.h"
#include "PlanoTeste.h"
#include "PromptRoteirizado.h"
#include "app/TMain.h"
#include "model/NovoPlano.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class AppTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new plan file of the given template (closed afterwards).
    QString criaPlano(const QString& nome = QStringLiteral("Plano"), const QString& modelo = QStringLiteral("UNIVERSAL"),
                      const QString& senha = QString());
    QString criaPlano(const QString& nome, const PlanoTeste& plano);
    // Makes that plan and opens it, with its workbook loaded; its path is
    // left in `caminho`.
    void abrePlano(const QString& nome = QStringLiteral("Plano"), const PlanoTeste& plano = {});
    // A sheet of the open plan's workbook by its name.
    int folha(const QString& nome) const;
    // Types into the first text topic of the summary and syncs it; answers
    // the topic's code.
    qint32 editaTexto(const QString& texto);
    // The plan's rows of one table, read through a shared connection.
    int contaLinhas(const QString& caminho, const QString& tabela);
    QStringList textosCaixas() const;
    // The boxes shown, but the screen-size notice (the offscreen screen is
    // small).
    QList<CaixaMostrada> caixas() const;

    QTemporaryDir pasta;
    QTemporaryDir temporarios;
    QTemporaryDir configuracao;
    PromptInstalado prompt;
    JanelasTeste janelas;
    std::unique_ptr<TMain> main;
    QString caminho; // of the plan abrePlano opened
};
