#pragma once
// Shared set-up of the tests that run the application object inside the real
// main window and panes (offscreen): the program folder of the build,
// private temporary and settings folders, the scripted prompt, one plan file
// of the "UNIVERSAL" template in a temporary folder, and the window wired to
// a loaded TMain. Closing a plan left open discards its changes.
#include "PromptRoteirizado.h"
#include "app/TMain.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class JanelaReal : public ::testing::Test {
protected:
    // `arquivo` names the plan file made in SetUp, of template `modelo`
    // with `produtos` products.
    explicit JanelaReal(QString arquivo, QString modelo = QStringLiteral("UNIVERSAL"), int produtos = 2)
        : m_arquivo(std::move(arquivo)), m_modelo(std::move(modelo)), m_produtos(produtos)
    {
    }
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir pasta, temporarios, configuracao;
    PromptInstalado prompt;
    QString caminho;
    std::unique_ptr<TMain> main;
    std::unique_ptr<AplicacaoPrincipal> aplicacao;
    std::unique_ptr<MDIBravento> janela;

private:
    QString m_arquivo;
    QString m_modelo;
    int m_produtos;
};
