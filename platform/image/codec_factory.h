// How a codec is offered a file. Every codec has one factory; the program's
// list of codecs (platform/codecs/) opens the file once and offers it to the
// factories in turn. Each factory decides by the file's content, never by its
// name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/image/file_access.h"
#include "platform/image/image_codec.h"
#include "platform/image/status.h"

namespace tavik {

// Opens the checked file when its content is a format the factory reads, reading
// through `file` only (a codec that opens keeps the pointer for later reads).
// Otherwise returns null and sets *status: UnknownFormat when the content is not
// its format (the next factory is tried), anything else when it is but the file
// cannot be read (that answer stands, with *message naming the file).
using CodecFactoryFunction = std::unique_ptr<ImageCodec>(std::shared_ptr<const ReadableFile> file,
                                                         Status* status, std::string* message);
using CodecFactory = std::function<CodecFactoryFunction>;

}  // namespace tavik
