#pragma once
// Start-up log-on: opens the template database (Bin/BraventoX.mdb under the
// program folder, PastaPrograma) read-only and shared, keeps it for the whole run and makes
// it the error routine's message source. SQLite needs no workgroup account,
// so none is set or shipped.
#include "platform/db/Database.h"

#include <QString>
#include <functional>

// True when the template database is open. A missing or zero-length file
// shows "Banco de Dados do Bravento não foi encontrado..." and answers
// False; any other failure shows "Não foi possível inicializar o Bravento..."
// with the engine's error number and answers False. criaControleInterface
// runs after the database step in both cases (not after a failure).
bool InicializaBanco(const std::function<void()>& criaControleInterface = {});

// The template database kept by the log-on (a closed handle before it, or
// after a failed log-on).
bv::db::Database BancoModelos();

// Releases the template database and the message source (at shut-down).
void FinalizaBanco();
