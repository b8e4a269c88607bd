#pragma once
// The choices of the data-entry screens (options and lists) tell the screen
// only of a choice that changed something: a click on the option already
// chosen, or picking in a list the entry it already shows, is no change of
// the plan, just as looking at a screen is none.
#include <functional>

class QAbstractButton;
class QComboBox;

// `aoMudar` runs when the user's click or key changed the option's state.
void AoMudarOpcao(QAbstractButton* opcao, std::function<void()> aoMudar);
// `aoMudar` runs when the user picked an entry other than the one the list
// showed when the user began to choose (popup, keys or wheel).
void AoEscolherOutro(QComboBox* lista, std::function<void()> aoMudar);
