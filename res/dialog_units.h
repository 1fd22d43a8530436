// Dialog units: the layout of a dialog is given in units of its font, so that it
// scales with the font. A horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
#pragma once

// The font's measures in pixels that the units derive from.
struct DialogBaseUnits {
  int averageCharWidth;
  int fontHeight;
};

struct DialogRect {
  int x;
  int y;
  int width;
  int height;
};

// `units` * base / divisor, rounded to the nearest pixel with halves away from
// zero, so a layout converts the same whichever way its coordinates are signed.
constexpr int ScaleDialogUnits(int units, int base, int divisor) {
  const long long product = static_cast<long long>(units) * base;
  const long long half = divisor / 2;
  const long long rounded = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
  return static_cast<int>(rounded);
}

// A rectangle in dialog units converted to pixels of the dialog's font.
constexpr DialogRect DialogUnitsToPixels(DialogRect units, DialogBaseUnits base) {
  return {ScaleDialogUnits(units.x, base.averageCharWidth, 4),
          ScaleDialogUnits(units.y, base.fontHeight, 8),
          ScaleDialogUnits(units.width, base.averageCharWidth, 4),
          ScaleDialogUnits(units.height, base.fontHeight, 8)};
}
