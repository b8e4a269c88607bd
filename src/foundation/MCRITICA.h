#pragma once
// Rules for the values a user types for a plan's properties. A dialog passes
// one field at a time; a refused value gets its warning box ("Atenção",
// exclamation, OK) and the answer False.
#include <QString>
#include <functional>

// `chamador` is not used; `codigo` is compared in capitals; `valor` as typed.
// `maximoProdutos` bounds PLNQTDPRO.
bool CriticaCampo(const QString& chamador, const QString& codigo, const QString& valor, int maximoProdutos);
// The same, with the maximum from the installed provider (the application
// object's highest product count).
bool CriticaCampo(const QString& chamador, const QString& codigo, const QString& valor);
void DefineFonteMaximoProdutos(std::function<int()> fonte);
