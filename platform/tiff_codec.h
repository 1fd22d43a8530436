// The TIFF decoder, over libtiff.
#pragma once

#include <memory>
#include <string>

#include "platform/image_codec.h"
#include "platform/status.h"

namespace tavik {

// Opens a TIFF file and reads its directory structure. On failure returns null
// and sets *status (and *message, one line naming the file).
std::unique_ptr<ImageCodec> OpenTiffCodec(const std::string& path, Status* status,
                                          std::string* message);

}  // namespace tavik
