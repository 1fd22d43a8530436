// Pages written to a TIFF file: each page of the source TIFF copied as tiffcp
// copies it, its strips or tiles as they are stored with the tags they are
// read by, so its pixels read back the same; a page the copy cannot take
// (old-style JPEG, or a source that is not a TIFF) is drawn through the codec
// and written losslessly as 8-bit RGB.
#pragma once

#include <string>

#include "platform/export/codec_pages.h"
#include "platform/export/export_format.h"
#include "platform/export/export_problems.h"
#include "platform/export/tiff_source.h"

namespace tavik {

// Writes `span` of the source to `path`; `source` is null when the file is not
// a TIFF. False with *failure when the file could not be written.
bool ExportTiff(TiffSource* source, CodecPages& pages, PageSpan span, const std::string& path,
                ExportProblems& problems, std::string* failure);

}  // namespace tavik
