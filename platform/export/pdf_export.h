// Pages written to a PDF through libharu: one PDF page per page at its physical
// size from its resolutions, its quarter turns as the page's /Rotate, its
// images as planned by their storage (pdf_plan.h). Image data is read from
// the source as the document is written, one stream at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/export/codec_pages.h"
#include "platform/export/export_format.h"
#include "platform/export/export_problems.h"
#include "platform/export/output_file.h"
#include "platform/export/tiff_source.h"

namespace tavik {

// Writes `span` of the source to `output`; `source` is null when the file is
// not a TIFF. False with *failure when the file could not be written.
bool ExportPdf(TiffSource* source, CodecPages& pages, PageSpan span,
               const std::function<int(std::uint32_t)>& turns, const OutputFile& output,
               ExportProblems& problems, std::string* failure);

}  // namespace tavik
