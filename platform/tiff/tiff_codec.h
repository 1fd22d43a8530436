// The TIFF decoder, over libtiff.
#pragma once

#include <memory>
#include <string>

#include "platform/image/file_access.h"
#include "platform/image/image_codec.h"
#include "platform/image/status.h"

namespace tavik {

// Reads the directory chain of an opened file (structure only, no pixels).
// Pages are decoded when first drawn. On failure returns null and sets *status
// (UnknownFormat when the file is not a TIFF, so another codec may try it) and
// *message (one line naming the file).
std::unique_ptr<ImageCodec> OpenTiffCodec(ReadableFile file, Status* status, std::string* message);

}  // namespace tavik
