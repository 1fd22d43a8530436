/*
 * Plans the PDF page for one source page. When the source can reach the page, its tags are read
 * once, its ICC profile, stored size and geometry are set, and the CCITT, JPEG and Flate planners
 * are tried in that order, the first that accepts taking the page. Otherwise the page is drawn
 * through the codec, and a page neither path takes is noted as not read.
 */
#include "platform/export/pdf_plan.h"

namespace tavik {
namespace {

// The bytes are copied into the plan, and a missing tag or null pointer gives an empty profile.
std::vector<std::uint8_t> IccProfile(TIFF* tif) {
  std::uint32_t size = 0;
  const std::uint8_t* bytes = nullptr;
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &bytes) != 1 || bytes == nullptr) return {};
  return {bytes, bytes + size};
}

}  // namespace

PdfImage BlockImage(const StoredPage& stored, std::uint32_t block, std::string colourSpace,
                    std::string entries, std::string filter, std::string parameters) {
  PdfImage image;
  image.colourSpace = std::move(colourSpace);
  image.width = stored.blockWidth;
  image.height = stored.blockHeight;
  image.entries = std::move(entries);
  image.filter = std::move(filter);
  image.parameters = std::move(parameters);
  // Blocks count row by row: with 3 blocks across and 256-pixel tiles, block 4 lands at x 256, y
  // 256; strips have one across, so x is 0.
  image.x = block % stored.blocksAcross() * stored.blockWidth;
  image.y = block / stored.blocksAcross() * stored.blockHeight;
  return image;
}

std::optional<PdfPagePlan> PlanPdfPage(TiffSource* source, CodecPages& pages, std::uint32_t page,
                                       ExportProblems& problems) {
  PdfPagePlan plan;
  if (source != nullptr && source->GoToPage(page)) {
    const StoredPage stored = ReadStoredPage(*source);
    plan.iccProfile = IccProfile(source->tif());
    plan.width = stored.layout.storedWidth;
    plan.height = stored.layout.storedHeight;
    plan.geometry = GeometryOf(plan.width, plan.height, stored.layout.xDpi, stored.layout.yDpi,
                               stored.layout.orientation);
    if (PlanCcitt(*source, page, stored, problems, &plan) ||
        PlanJpeg(*source, page, stored, problems, &plan) ||
        PlanFlate(*source, page, stored, problems, &plan)) {
      return plan;
    }
  }
  // The drawn path starts from an empty plan, without the profile and geometry set above.
  plan = {};
  if (PlanDrawn(pages, page, problems, &plan)) return plan;
  problems.PageNotRead(page);
  return std::nullopt;
}

}  // namespace tavik
