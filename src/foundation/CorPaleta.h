#pragma once
// The standard 16-colour palette that text colours and heading styles are
// stored as (0 black ... 15 white).
#include <QColor>

// An invalid colour for an index outside 0..15.
QColor CorPaleta(int indice);
