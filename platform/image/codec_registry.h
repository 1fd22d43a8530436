// Image codecs beyond the built-in TIFF codec. Programs that link one register
// it at start-up; Image::Open tries them, in the order registered, on every file
// the TIFF codec does not recognise. Each factory decides by the file's content,
// never by its name.
#pragma once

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
using CodecFactory = std::unique_ptr<ImageCodec> (*)(std::shared_ptr<const ReadableFile> file,
                                                     Status* status, std::string* message);

// Adds a factory after those already registered; registering one twice keeps one.
void RegisterImageCodec(CodecFactory factory);

// Opens `path` as Image::Open does (a readable regular file, checked without
// blocking) and tries the registered factories on it in order. Returns the first
// codec opened; otherwise null with *status UnknownFormat, or with the first other
// status a factory or the file check gave, and *message.
std::unique_ptr<ImageCodec> OpenRegisteredCodec(const std::string& path, Status* status,
                                                std::string* message);

}  // namespace tavik
