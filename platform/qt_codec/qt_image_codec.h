// PNG, JPEG, BMP, GIF, WebP and ICO files through Qt's image readers.
//
// Frames: an animation's frames (GIF, animated WebP) are listed in the time
// dimension, each the size of the whole animation; a file of several still
// images (an icon's sizes) lists them as pages; other files have one page.
// A frame is decoded when its resolution or pixels are first asked for.
#pragma once

#include <memory>
#include <string>

#include "platform/image/file_access.h"
#include "platform/image/image_codec.h"
#include "platform/image/status.h"

namespace tavik {

// The codec's factory, which programs put in their codec list: opens the
// checked file when its content is one of these formats (see codec_factory.h for
// what the status and message say).
std::unique_ptr<ImageCodec> OpenQtImageCodec(std::shared_ptr<const ReadableFile> file,
                                             Status* status, std::string* message);

}  // namespace tavik
