// The codecs a program opens image files with, in the order they are tried: the
// one place where a file meets its decoder. The file is opened once, checked
// (a readable regular file, without blocking), and that same open file is
// offered to each codec's factory in turn; the first that reads it keeps it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/image/codec_factory.h"
#include "platform/image/file_access.h"
#include "platform/image/image.h"
#include "platform/image/image_codec.h"
#include "platform/image/status.h"
#include "platform/tiff/tiff_codec.h"

namespace tavik {

using CodecList = std::vector<CodecFactory>;

// Every program's list: the TIFF codec, opened with `tiff`, then `otherFormats`
// when there is one: the Qt codec, which each program hands over as it links
// it (the viewer and the fuzz targets link it in; the render tool loads it when
// a file first reaches it, so that a TIFF never starts Qt).
CodecList ImageCodecs(CodecFactory otherFormats = {}, TiffCodecOptions tiff = {});

// Opens `path` and offers it to `codecs` in order. Returns the first codec
// that opens it; otherwise null with *status and *message (one line naming the
// file): what the file check said, the first answer other than UnknownFormat a
// factory gave, or UnknownFormat when no codec knows the content.
std::unique_ptr<ImageCodec> OpenWithCodecs(const std::string& path, const CodecList& codecs,
                                           Status* status, std::string* message);

// As OpenWithCodecs, for a file already opened and checked.
std::unique_ptr<ImageCodec> OpenFileWithCodecs(const std::shared_ptr<const ReadableFile>& file,
                                               const CodecList& codecs, Status* status,
                                               std::string* message);

// The codec opener a viewer is given: OpenWithCodecs over `codecs`.
CodecOpener CodecListOpener(CodecList codecs);

// The opener of what reads TIFF files only (tests, benchmarks, tools): the
// list without another codec, with the viewer's options.
std::unique_ptr<ImageCodec> OpenImageFile(const std::string& path, Status* status,
                                          std::string* message);

}  // namespace tavik
