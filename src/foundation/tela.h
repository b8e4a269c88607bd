#pragma once
// Small helpers on text fields. Only QObject is used here (the fields are
// widgets, reached through their slots).
#include <QObject>

// Selects the whole text of a field (its "selectAll" slot).
void SelecionaTexto(QObject* campo);
