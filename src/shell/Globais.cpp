#include "shell/Globais.h"

#include "foundation/ServicoMensagens.h"

#include <QApplication>

bool AutoGravacaoAtiva = true;
bool ContinuarProcesso = false;

bool UsuarioRespondendo()
{
    return CaixaAberta() || QApplication::activeModalWidget() != nullptr;
}
