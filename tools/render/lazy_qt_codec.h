// The Qt image codec for tavikview-render, loaded on first use: starting Qt
// costs tens of milliseconds, which a TIFF, read by the built-in codec, should
// not pay.
#pragma once

namespace tavik::render {

// The module's file name; it sits next to the program in the build tree and in
// TAVIK_QT_MODULE_DIR (relative to the program's folder) once installed.
inline constexpr const char* kQtModuleName = "tavik-qt-codec.so";

// Registers a codec factory that loads the module when a file reaches it (that
// is, when the TIFF codec did not recognise the file) and hands the file to the
// Qt codec inside. A module that cannot be loaded is reported once on standard
// error, and such files are then unknown formats.
void RegisterLazyQtImageCodec();

}  // namespace tavik::render
