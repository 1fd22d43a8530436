#include "platform/export/tiff_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/export/page_picture.h"
#include "platform/export/tiff_output.h"
#include "platform/export/tiff_tags.h"
#include "platform/image/file_access.h"

namespace tavik {
namespace {

constexpr std::uint32_t kDrawnRowsPerStrip = 64;
// Past this many stored bytes the copy is written as BigTIFF.
constexpr std::uint64_t kClassicLimit = std::uint64_t{3} << 30;

// Whether the stored blocks of the current page can be copied as they are:
// old-style JPEG points into the file from its tags, so its data cannot move.
bool CopiesAsStored(TIFF* in) {
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(in, TIFFTAG_COMPRESSION, &compression);
  return compression != COMPRESSION_OJPEG;
}

// Copies the current page's blocks as stored; false when one could not be
// read whole (what was read of it is written).
bool CopyBlocks(TiffSource& source, TIFF* out, bool* written) {
  TIFF* in = source.tif();
  const bool tiled = TIFFIsTiled(in) != 0;
  const std::vector<StoredBlock> places = source.Blocks();
  const auto blocks = static_cast<std::uint32_t>(places.size());
  std::span<std::uint8_t> bytes;
  bool whole = true;
  *written = true;
  for (std::uint32_t block = 0; block < blocks && *written; ++block) {
    whole &= source.ReadStored(places[block], &bytes);
    const auto size = static_cast<tmsize_t>(bytes.size());
    *written = (tiled ? TIFFWriteRawTile(out, block, bytes.data(), size)
                      : TIFFWriteRawStrip(out, block, bytes.data(), size)) == size;
  }
  return whole;
}

// Page `page` drawn through the codec as 8-bit RGB with Deflate; false with
// *damaged unset when nothing of it could be drawn.
bool WriteDrawn(CodecPages& pages, std::uint32_t page, std::uint16_t index, std::uint16_t total,
                TIFF* out, bool* damaged) {
  FrameInfo info;
  Image* image = pages.Page(page, &info);
  if (image == nullptr) return false;
  PagePicture picture(*image, info, {});
  const auto width = static_cast<std::uint32_t>(picture.width());
  const auto height = static_cast<std::uint32_t>(picture.height());
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(out, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, kDrawnRowsPerStrip);
  TIFFSetField(out, TIFFTAG_XRESOLUTION, picture.xDpi());
  TIFFSetField(out, TIFFTAG_YRESOLUTION, picture.yDpi());
  TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(out, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  TIFFSetField(out, TIFFTAG_PAGENUMBER, index, total);
  Framebuffer band;
  std::vector<std::uint8_t> strip;
  for (std::uint32_t top = 0, s = 0; top < height; top += kDrawnRowsPerStrip, ++s) {
    const std::uint32_t rows = std::min(kDrawnRowsPerStrip, height - top);
    band.Resize(picture.width(), static_cast<std::int32_t>(rows));
    *damaged |= picture.DrawRows(static_cast<std::int32_t>(top), band) != Status::Ok;
    strip.resize(std::size_t{width} * rows * 3);
    for (std::uint32_t y = 0; y < rows; ++y) {
      RowToRgb(band.row(static_cast<std::int32_t>(y)), band.width(),
               strip.data() + std::size_t{width} * 3 * y);
    }
    if (TIFFWriteEncodedStrip(out, s, strip.data(), static_cast<tmsize_t>(strip.size())) < 0) {
      return false;
    }
  }
  *damaged |= pages.TakeProblems();
  return true;
}

// Whether the copy needs BigTIFF: the source is one, or its size passes what
// classic offsets reach safely.
bool NeedsBigTiff(TiffSource* source) {
  if (source == nullptr) return false;
  return source->big() ||
         static_cast<std::uint64_t>(source->handle().file().Stamp().size) > kClassicLimit;
}

}  // namespace

bool ExportTiff(TiffSource* source, CodecPages& pages, PageSpan span, const std::string& path,
                ExportProblems& problems, std::string* failure) {
  TiffOutput out(path, NeedsBigTiff(source));
  if (out.get() == nullptr) {
    *failure = DisplayPath(path) + ": cannot write: " + out.Error();
    return false;
  }
  const auto total = static_cast<std::uint16_t>(std::min<std::uint32_t>(span.count(), 0xFFFF));
  for (std::uint32_t page = span.first; page <= span.last; ++page) {
    const auto index =
        static_cast<std::uint16_t>(std::min<std::uint32_t>(page - span.first, 0xFFFF));
    bool written = false;
    bool damaged = false;
    if (source != nullptr && source->GoToPage(page) && CopiesAsStored(source->tif())) {
      if (CopyPageTags(source->tif(), out.get(), index, total)) {
        damaged = !CopyBlocks(*source, out.get(), &written);
        if (!written) {
          *failure = DisplayPath(path) + ": cannot write: " + out.Error();
          return false;
        }
      } else {
        // Tags libtiff refuses to write: the page is drawn instead.
        TIFFFreeDirectory(out.get());
        TIFFCreateDirectory(out.get());
      }
    }
    if (!written) {
      written = WriteDrawn(pages, page, index, total, out.get(), &damaged);
      damaged |= !written;
      if (!written) {
        TIFFFreeDirectory(out.get());
        TIFFCreateDirectory(out.get());
      }
    }
    if (damaged) problems.PageNotRead(page);
    if (written && TIFFWriteDirectory(out.get()) != 1) {
      *failure = DisplayPath(path) + ": cannot write: " + out.Error();
      return false;
    }
  }
  if (!out.Close()) {
    *failure = DisplayPath(path) + ": cannot write: " + out.Error();
    return false;
  }
  return true;
}

}  // namespace tavik
