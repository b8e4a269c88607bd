#pragma once
// The plan-file open and save dialog: options in, outcome and path out.
#include "app/IJanelasPlano.h"

#include <QString>

class TSelecaoArquivo {
public:
    // What the dialog gave: an existing file, a new name (or an empty
    // file), or nothing, the path kept.
    enum class Desfecho { Existente, Cancelado, Novo };
    using enum Desfecho;

    TSelecaoArquivo();

    QString Titulo = QStringLiteral("Seleçao de Arquivo");
    QString Filtro;
    int FiltroDefault = 0;
    Desfecho Resultado = Cancelado;
    QString Path;
    bool PodeNovo = false;
    bool PodeSobrescrever = true;
    bool ConfirmarSobrescrever = true;

    void load(IJanelasPlano* P_CMD);
    void Seleciona(AcaoArquivo P_Action);

private:
    IJanelasPlano* m_dialogo = nullptr;
    bool m_carregado = false;
};
