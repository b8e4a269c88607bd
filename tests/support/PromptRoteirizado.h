#pragma once
// A scripted prompt service for tests: records every box and error report
// and answers from a queue (or the box's default when the queue is empty).
#include "foundation/ServicoMensagens.h"

#include <QList>
#include <QPair>
#include <QString>
#include <deque>
#include <memory>

struct CaixaMostrada {
    QString titulo;
    QString texto;
    Botoes botoes;
    Icone icone;
};

class PromptRoteirizado final : public IServicoMensagens {
public:
    Resposta caixa(const QString& titulo, const QString& texto, Botoes botoes, Icone icone,
                   Resposta padrao) override;
    void erro(const RelatorioErro& relatorio) override { erros.append(relatorio); }
    void beep() override { ++beeps; }
    // The folder browser: records the instruction and the initial folder and
    // answers the next scripted folder (nullopt, i.e. cancelled, when none).
    std::optional<QString> escolhePasta(const QString& instrucao, const QString& inicial) override;

    std::deque<Resposta> respostas; // answers for the next boxes, in order
    QList<CaixaMostrada> caixas;
    QList<RelatorioErro> erros;
    int beeps = 0;
    std::deque<std::optional<QString>> pastas;    // answers of the folder browser
    QList<QPair<QString, QString>> pastasPedidas; // (instruction, initial folder)
};

// Installs a scripted prompt for the life of the object (RAII) and restores
// the previous service afterwards.
class PromptInstalado {
public:
    PromptInstalado();
    ~PromptInstalado();
    PromptInstalado(const PromptInstalado&) = delete;
    PromptInstalado& operator=(const PromptInstalado&) = delete;
    PromptRoteirizado* operator->() const { return m_prompt; }
    PromptRoteirizado& operator*() const { return *m_prompt; }

private:
    PromptRoteirizado* m_prompt;
    std::unique_ptr<IServicoMensagens> m_anterior;
};
