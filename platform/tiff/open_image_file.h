// The decoders a file is offered to when the viewer opens it: the TIFF codec
// first, then the codecs registered for other formats, in their order. This is
// the codec opener the programs hand to their viewer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image/image.h"
#include "platform/image/image_codec.h"
#include "platform/image/status.h"

namespace tavik {

// Refuses what is not a readable regular file before any decoder reads a byte,
// then tries the TIFF codec and the registered ones. Returns the first codec
// that opens the file; otherwise null with *status and *message (one line naming
// the file; empty when no decoder had anything to say).
std::unique_ptr<ImageCodec> OpenImageFile(const std::string& path, Status* status,
                                          std::string* message);

// As OpenImageFile, for a program that draws every page at most `largestDraw`
// target pixels a side (a thumbnailer): TIFF pages of JPEG strips are then
// decoded reduced (see TiffCodecOptions::largestDraw).
CodecOpener SmallViewOpener(std::uint32_t largestDraw);

}  // namespace tavik
