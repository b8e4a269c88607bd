#pragma once
// Focus behaviour shared by the text fields of the data-entry screens: the
// whole text is selected when the user moves into the field (Tab, a
// shortcut, a click: SelecionaTexto), never when the focus comes back from
// a menu or a dialog, and the screen's own step runs when the user leaves
// it (tidying the text, restarting the on-the-fly check).
#include <functional>

class QLineEdit;

void ComportamentoCampoED(QLineEdit* campo, std::function<void()> aoSair = {});
