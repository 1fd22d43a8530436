// The base units of a dialog laid out in dialog units, measured on its font.
#pragma once

#include <QFont>

#include "res/dialog_units.h"

// The average width of the font's letters and its line height, in pixels.
DialogBaseUnits DialogBaseUnitsOf(const QFont& font);
