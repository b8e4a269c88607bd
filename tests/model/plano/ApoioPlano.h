#pragma once
// Shared set-up of the plan storage tests: a temporary folder, the empty plan
// database of the build, a scripted prompt and small database helpers.
#include "PromptRoteirizado.h"
#include "model/EstadoItemPlano.h"
#include "model/NovoPlano.h"
#include "model/TPlano.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

QString PlanoVazio();
QByteArray BytesArquivo(const QString& caminho);
// Writes `bytes` over the file (created or truncated), as cp does.
void GravaArquivo(const QString& caminho, const QByteArray& bytes);
// A journal whose header is not zeroed beside the file: a save had begun to
// change the plan and did not end, and SQLite will roll it back.
bool DiarioPendente(const QString& caminho);
// The only error notices reported since the prompt was installed.
QStringList Avisos(const PromptInstalado& prompt);

// A summary made of plan item states, for the save and the counts.
class SumarioTeste : public ISumarioPlano {
public:
    struct Linha {
        int nivel = 1;
        std::unique_ptr<EstadoItemPlano> estado;
    };
    EstadoItemPlano& adiciona(int nivel = 1)
    {
        linhas.push_back({nivel, std::make_unique<EstadoItemPlano>()});
        return *linhas.back().estado;
    }
    int NumeroLinhas() const override { return static_cast<int>(linhas.size()); }
    int NivelLinha(int k) const override { return linhas.at(static_cast<size_t>(k - 1)).nivel; }
    EstadoItemPlano* EstadoPlano(int k) const override
    {
        return linhas.at(static_cast<size_t>(k - 1)).estado.get();
    }
    std::vector<Linha> linhas;
};

class PlanoTeste : public ::testing::Test {
protected:
    void SetUp() override;
    // Creates a plan file with default properties (plus `ajusta`) and
    // answers its path; the file is closed afterwards.
    QString criaPlano(const QString& nome = QStringLiteral("Meu"), const TPropriedadesPlano* props = nullptr);
    // Opens the file exclusively into a new plan and loads record and
    // annotation.
    std::unique_ptr<TPlano> abre(const QString& caminho);
    // A shared read-only connection for checking a closed file.
    bv::db::Database leitura(const QString& caminho);

    QTemporaryDir pasta;
    QTemporaryDir temporarios;
    PromptInstalado prompt;
};
