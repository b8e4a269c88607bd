#pragma once
// The real prompt service: message boxes with Portuguese buttons ("&Sim",
// "&Não", "&OK", "&Cancelar", "&Repetir") and the error dialog. main()
// installs it before anything can show a message.
#include "foundation/ServicoMensagens.h"

#include <QMessageBox>
#include <memory>

class ServicoMensagensQt final : public IServicoMensagens {
public:
    Resposta caixa(const QString& titulo, const QString& texto, Botoes botoes, Icone icone,
                   Resposta padrao) override;
    void erro(const RelatorioErro& relatorio) override;
    void beep() override;
    std::optional<QString> escolhePasta(const QString& instrucao, const QString& inicial) override;

    // The box as it will be shown (tests inspect it without running it).
    static std::unique_ptr<QMessageBox> montaCaixa(QWidget* pai, const QString& titulo, const QString& texto,
                                                   Botoes botoes, Icone icone, Resposta padrao);
    // The answer of a box after it closed with `clicado` (nullptr when it was
    // dismissed without a choice: `padrao`).
    static Resposta respostaDe(const QMessageBox& caixa, const QAbstractButton* clicado, Resposta padrao);
};
