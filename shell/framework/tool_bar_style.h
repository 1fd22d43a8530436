// The toolbar's overflow button without the image-format plugins. Qt's own
// styles give that button an icon read from a file name without a format, and
// finding the format loads every image-format plugin installed (WebP, MNG with
// its colour library, TIFF, ...), before the first frame, for a button that
// shows only when the window is too narrow for the bar. The same pictures read
// as PNG cost nothing of the kind.
#pragma once

namespace tavik::afx {

// Wraps the application's style in one that reads the overflow button's icons
// as PNG. Only Qt's built-in styles (whose icons come from Qt's own resources)
// are wrapped; any other style the user chose is left as it is. Call once the
// QApplication exists and before the first toolbar is made; does nothing when
// the application has no widgets or the icons are not where Qt keeps them.
void ReadToolBarExtensionIconsAsPng();

}  // namespace tavik::afx
