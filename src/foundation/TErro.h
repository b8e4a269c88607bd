#pragma once
// One error report: the error as it was raised and the message shown for it.
// Created for one report, loaded, shown and released.
#include "foundation/ServicoMensagens.h"

#include <QString>

class TErro {
public:
    // The shown error. The first load of a report (this or
    // LoadErroOriginal) also defines the raised error.
    void LoadErro(const QString& modulo, const QString& processo, long tipo, long numero, long helpId = -1);
    // The raised error. The first load also defines the shown error.
    void LoadErroOriginal(const QString& modulo, const QString& processo, long tipo, long numero);
    // The raised error's own description (the engine's text), if any.
    void DefineDescricaoOriginal(const QString& descricao) { m_descricaoOriginal = descricao; }

    // Looks the texts up and shows the error dialog; returns when it closes.
    void Show();
    // The report Show hands to the dialog (the lookups included).
    RelatorioErro Relatorio();

    // The message (tipo, numero) of Msgerro into `msg` (and `ajuda`). Without
    // a row: the generic text for types other than 0; for type 0 the raised
    // error's description (or the runtime's text) when `carregaMsgExecucao`,
    // else the generic text. False when the table could not be read.
    bool Carrega_Msg(long tipo, long numero, QString& msg, QString* ajuda = nullptr,
                     bool carregaMsgExecucao = false);

    bool Carregado() const { return m_carregado; }
    long Tipo() const { return m_tipo; }
    long Numero() const { return m_numero; }
    const QString& Modulo() const { return m_modulo; }
    const QString& Processo() const { return m_processo; }
    long HelpId() const { return m_helpId; }

private:
    // The raised error's description: its own, the engine's, or the runtime's.
    QString descricaoExecucao(long numero) const;

    bool m_carregado = false;
    long m_tipo = 0;
    long m_numero = 0;
    QString m_modulo;
    QString m_processo;
    long m_helpId = -1;
    QString m_msg;
    QString m_ajuda;
    QString m_tipoOriginal;
    QString m_numeroOriginal = QStringLiteral("-1");
    QString m_moduloOriginal;
    QString m_processoOriginal;
    QString m_msgOriginal;
    QString m_descricaoOriginal;
};
