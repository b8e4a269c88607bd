/*
 * Defines the auto-save switch, on at start, and the modal-dialog check.
 */
#include "shell/Globais.h"

#include "foundation/ServicoMensagens.h"

#include <QApplication>

bool AutoGravacaoAtiva = true;

bool UsuarioRespondendo()
{
    return CaixaAberta() || QApplication::activeModalWidget() != nullptr;
}
