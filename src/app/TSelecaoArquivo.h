#pragma once
// The plan-file open and save dialog: options in, outcome and path out.
#include "app/IJanelasPlano.h"

#include <QString>

class TSelecaoArquivo {
public:
    enum : long { Existente = 4, Cancelado = 8, Novo = 16 };

    TSelecaoArquivo();

    QString Titulo = QStringLiteral("Seleçao de Arquivo");
    QString Filtro;
    int FiltroDefault = 0;
    long Resultado = Cancelado;
    QString Path;
    bool PodeNovo = false;
    bool PodeSobrescrever = true;
    bool ConfirmarSobrescrever = true;

    void load(IJanelasPlano* P_CMD);
    // 1 open, 2 save as.
    void Seleciona(int P_Action);

private:
    IJanelasPlano* m_dialogo = nullptr;
    bool m_carregado = false;
};
