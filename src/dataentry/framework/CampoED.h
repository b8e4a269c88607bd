#pragma once
// Focus behaviour shared by the text fields of the data-entry screens: the
// whole text is selected when the field gets the focus (SelecionaTexto), and
// the screen's own step runs when it loses it (tidying the text, restarting
// the on-the-fly check).
#include <functional>

class QLineEdit;

void ComportamentoCampoED(QLineEdit* campo, std::function<void()> aoSair = {});
