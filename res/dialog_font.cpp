#include "res/dialog_font.h"

#include <QFontMetrics>
#include <QString>

DialogBaseUnits DialogBaseUnitsOf(const QFont& font) {
  // The average is measured over the alphabet rather than taken from the
  // font's own declared average width, which many fonts fill in loosely; the
  // layout then scales with the width of real text.
  static const QString kAlphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetrics metrics(font);
  const int letters = static_cast<int>(kAlphabet.size());
  const int total = metrics.horizontalAdvance(kAlphabet);
  return {(total + letters / 2) / letters, metrics.height()};
}
