#pragma once
// The one error routine of the program. Every procedure traps its own
// failures and hands them here with a module tag, a procedure tag and a
// message type; the routine maps engine numbers to the program's messages,
// looks the texts up in the template database and shows the error dialog
// through the prompt service.
#include <QString>

// Message types: 0 = raised runtime/engine number, 1 = the program's own
// message, other values are looked up unchanged.
void TrataErro(long numero, const QString& modulo, const QString& processo, int tipo = 0);

// Shows one of the program's own messages without mapping.
void MostraErroPrograma(int tipo, int numero, const QString& modulo, const QString& processo);

// Product name used in notice numbers and in "%1%" of program messages.
inline constexpr const char* NomeProduto = "Bravento";
