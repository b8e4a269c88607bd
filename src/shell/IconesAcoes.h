#pragma once
// Icons of the command actions and docking panes: the freedesktop icon theme
// of the desktop (Breeze or Adwaita when none is set), with a drawn picture as
// fallback so that every button has an icon at 16 and 24 pixels.
#include <QIcon>
#include <QString>

// Chooses an installed icon theme when the platform gave none.
void PreparaTemaIcones();

// The icon of a themed name, or the drawn fallback showing `letra`.
QIcon IconeTema(const char* nome, const QString& letra);

// Drawn fallback alone (a rounded tile with a letter), at 16, 24, 32 and 48 px.
QIcon IconeDesenhado(const QString& letra);
