/*
 * Writes one page as a PNG by pulling rows: the writer asks for each row and the callback draws
 * the page a band at a time into one reused framebuffer, about 16 MiB at most. Drawing problems
 * only mark the page damaged; the file is still written.
 */
#include "platform/export/png_export.h"

#include <algorithm>

#include "platform/export/page_picture.h"
#include "platform/raster/png_writer.h"

namespace tavik {
namespace {

constexpr std::size_t kBandBytes = std::size_t{16} << 20;

}  // namespace

bool ExportPng(CodecPages& pages, std::uint32_t page, int turns, bool grey, const std::string& path,
               ExportProblems& problems, std::string* failure) {
  FrameInfo info;
  Image* image = pages.Page(page, &info);
  if (image == nullptr) {
    *failure = pages.failure().empty() ? path + ": the page cannot be read" : pages.failure();
    return false;
  }
  PagePicture picture(*image, info, {.sameResolution = true, .turns = turns});
  const std::int32_t bandRows = picture.RowsPerBand(kBandBytes);
  Framebuffer band;
  std::int32_t bandTop = -1;
  bool damaged = false;
  PngRows rows;
  rows.width = picture.width();
  rows.height = picture.height();
  rows.grey = grey;
  rows.dpi = picture.xDpi();
  rows.row = [&](std::int32_t y) {
    // A bandTop of -1 means no band yet; the last band is cut to the rows left, so 1000 rows in
    // bands of 300 end with one of 100.
    if (bandTop < 0 || y >= bandTop + band.height()) {
      bandTop = y;
      band.Resize(picture.width(), std::min(bandRows, picture.height() - y));
      damaged |= picture.DrawRows(bandTop, band) != Status::Ok;
      damaged |= pages.TakeProblems();
    }
    return band.row(y - bandTop);
  };
  const PngResult written = WritePngRows(rows, path);
  if (!written.ok) {
    *failure = written.message;
    return false;
  }
  if (damaged) problems.PageNotRead(page);
  return true;
}

}  // namespace tavik
