// The images of one page of a source TIFF on its PDF page, by how the page is
// stored: CCITT data passed through (or coded again as one Group 4 stream),
// JPEG data passed through (strips joined), other layouts compressed with
// Flate as they are decoded, and anything else drawn through the codec.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/export/codec_pages.h"
#include "platform/export/export_problems.h"
#include "platform/export/pdf_image.h"
#include "platform/export/stored_page.h"
#include "platform/export/tiff_source.h"

namespace tavik {

// The image of strip or tile `block` of `stored` as stored, placed where the
// block lies on the page; its data function is the caller's to set.
PdfImage BlockImage(const StoredPage& stored, std::uint32_t block, std::string colourSpace,
                    std::string entries, std::string filter, std::string parameters);

// Each returns false, planning nothing, when the page is not stored its way.
// The source stays open while the document is written; the images' data
// functions go to the page's directory themselves.
bool PlanCcitt(TiffSource& source, std::uint32_t page, const StoredPage& stored,
               ExportProblems& problems, PdfPagePlan* plan);
bool PlanJpeg(TiffSource& source, std::uint32_t page, const StoredPage& stored,
              ExportProblems& problems, PdfPagePlan* plan);
bool PlanFlate(TiffSource& source, std::uint32_t page, const StoredPage& stored,
               ExportProblems& problems, PdfPagePlan* plan);
// Any page the codec can draw: upright 8-bit RGB with Flate.
bool PlanDrawn(CodecPages& pages, std::uint32_t page, ExportProblems& problems, PdfPagePlan* plan);

// The first of the above that takes page `page`; nullopt when none can (the
// page's directory cannot be read and the codec cannot draw it).
std::optional<PdfPagePlan> PlanPdfPage(TiffSource* source, CodecPages& pages, std::uint32_t page,
                                       ExportProblems& problems);

}  // namespace tavik
