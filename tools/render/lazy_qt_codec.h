// The Qt image codec for tavikview-render, loaded on first use: starting Qt
// costs tens of milliseconds, which a TIFF, read by the built-in codec, should
// not pay.
#pragma once

#include <memory>
#include <string>

#include "platform/image/file_access.h"
#include "platform/image/image_codec.h"
#include "platform/image/status.h"

namespace tavik::render {

// The module's file name; it sits next to the program in the build tree and in
// TAVIK_QT_MODULE_DIR (relative to the program's folder) once installed.
inline constexpr const char* kQtModuleName = "tavik-qt-codec.so";

// The factory the program puts in its codec list after the TIFF codec's: loads
// the module when a file first reaches it (that is, when the TIFF codec did not
// recognise the file) and hands the file to the Qt codec inside. A module that
// cannot be loaded is reported once on standard error, and such files are then
// unknown formats.
std::unique_ptr<ImageCodec> OpenThroughQtModule(std::shared_ptr<const ReadableFile> file,
                                                Status* status, std::string* message);

}  // namespace tavik::render
