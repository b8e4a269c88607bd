#pragma once
// The few services of the foundation that the main window's commands and
// the start page call: opening a document or a web page with the desktop's
// default handler, and the program folder. They are hooks so that the
// foundation's own routines can be installed and tests can record the calls.
#include "foundation/EnderecosWeb.h"

#include <QString>
#include <functional>

struct ServicosShell {
    std::function<void(const QString& caminho)> AbreArquivo;
    std::function<void(const QString& endereco)> AbreURL;
    std::function<QString()> PastaPrograma;
};

// The installed services (defaults: the desktop services of Qt and the
// folder of the executable).
ServicosShell& Servicos();
