/*
 * Copies a page's tags from the current directory of one libtiff handle to the directory being
 * written on another. CopyLayout copies the tags the stored data needs and fails the whole copy
 * when libtiff refuses any one of them; CopyDescription follows and ignores each refusal. A tag
 * the source lacks counts as copied, so only a value libtiff will not set is a failure.
 */
#include "platform/export/tiff_tags.h"

#include <array>

namespace tavik {
namespace {

template <typename T>
bool CopyOne(TIFF* in, TIFF* out, ttag_t tag) {
  // T must be the type libtiff hands back for the tag, since the value is read through &value and
  // passed on as it is.
  T value{};
  return TIFFGetField(in, tag, &value) != 1 || TIFFSetField(out, tag, value) == 1;
}

bool CopyString(TIFF* in, TIFF* out, ttag_t tag) {
  const char* text = nullptr;
  // A missing or null string is skipped and counts as copied.
  return TIFFGetField(in, tag, &text) != 1 || text == nullptr || TIFFSetField(out, tag, text) == 1;
}

// A tag of a count and that many bytes (or 16-bit values for extra samples).
template <typename Count, typename T>
bool CopyCounted(TIFF* in, TIFF* out, ttag_t tag) {
  Count count = 0;
  T* values = nullptr;
  // The count goes before the array, as libtiff takes counted tags; an absent tag or null array
  // counts as copied.
  if (TIFFGetField(in, tag, &count, &values) != 1 || values == nullptr) return true;
  return TIFFSetField(out, tag, count, values) == 1;
}

// The tags the stored data cannot be read without, in the order libtiff needs
// them: the compression before the tags of its codec.
bool CopyLayout(TIFF* in, TIFF* out) {
  bool ok = CopyOne<std::uint32_t>(in, out, TIFFTAG_IMAGEWIDTH) &&
            CopyOne<std::uint32_t>(in, out, TIFFTAG_IMAGELENGTH) &&
            CopyOne<std::uint16_t>(in, out, TIFFTAG_BITSPERSAMPLE) &&
            CopyOne<std::uint16_t>(in, out, TIFFTAG_SAMPLESPERPIXEL) &&
            CopyOne<std::uint16_t>(in, out, TIFFTAG_COMPRESSION) &&
            CopyOne<std::uint16_t>(in, out, TIFFTAG_PHOTOMETRIC) &&
            CopyOne<std::uint16_t>(in, out, TIFFTAG_PLANARCONFIG) &&
            CopyOne<std::uint16_t>(in, out, TIFFTAG_FILLORDER) &&
            CopyOne<std::uint16_t>(in, out, TIFFTAG_SAMPLEFORMAT) &&
            CopyCounted<std::uint16_t, std::uint16_t>(in, out, TIFFTAG_EXTRASAMPLES);
  // Tiled pages need the tile size and striped pages the rows per strip, so that the raw blocks
  // are written to the same layout they were read in.
  if (TIFFIsTiled(in)) {
    ok = ok && CopyOne<std::uint32_t>(in, out, TIFFTAG_TILEWIDTH) &&
         CopyOne<std::uint32_t>(in, out, TIFFTAG_TILELENGTH);
  } else {
    ok = ok && CopyOne<std::uint32_t>(in, out, TIFFTAG_ROWSPERSTRIP);
  }
  std::uint16_t compression = COMPRESSION_NONE;
  // Read with its default, so a source without the tag is taken as uncompressed and gets no codec
  // tags.
  TIFFGetFieldDefaulted(in, TIFFTAG_COMPRESSION, &compression);
  switch (compression) {
    case COMPRESSION_CCITTFAX3:
      ok = ok && CopyOne<std::uint32_t>(in, out, TIFFTAG_GROUP3OPTIONS);
      break;
    case COMPRESSION_CCITTFAX4:
      ok = ok && CopyOne<std::uint32_t>(in, out, TIFFTAG_GROUP4OPTIONS);
      break;
    case COMPRESSION_JPEG:
      // The tables are copied as a 32-bit byte count and the bytes.
      ok = ok && CopyCounted<std::uint32_t, void>(in, out, TIFFTAG_JPEGTABLES);
      break;
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ZSTD:
    case COMPRESSION_LZMA:
      // The predictor is copied only for these compressions.
      ok = ok && CopyOne<std::uint16_t>(in, out, TIFFTAG_PREDICTOR);
      break;
    default:
      break;
  }
  std::uint16_t* red = nullptr;
  std::uint16_t* green = nullptr;
  std::uint16_t* blue = nullptr;
  // libtiff sizes the three colour-map arrays from the bits per sample, which is why this comes
  // after that tag is set.
  if (TIFFGetField(in, TIFFTAG_COLORMAP, &red, &green, &blue) == 1) {
    ok = ok && TIFFSetField(out, TIFFTAG_COLORMAP, red, green, blue) == 1;
  }
  std::uint16_t horizontal = 0;
  std::uint16_t vertical = 0;
  if (TIFFGetField(in, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical) == 1) {
    ok = ok && TIFFSetField(out, TIFFTAG_YCBCRSUBSAMPLING, horizontal, vertical) == 1;
  }
  float* values = nullptr;
  // The coefficients and the reference black and white are fixed-length float arrays passed as one
  // pointer.
  if (TIFFGetField(in, TIFFTAG_YCBCRCOEFFICIENTS, &values) == 1 && values != nullptr) {
    ok = ok && TIFFSetField(out, TIFFTAG_YCBCRCOEFFICIENTS, values) == 1;
  }
  values = nullptr;
  if (TIFFGetField(in, TIFFTAG_REFERENCEBLACKWHITE, &values) == 1 && values != nullptr) {
    ok = ok && TIFFSetField(out, TIFFTAG_REFERENCEBLACKWHITE, values) == 1;
  }
  // The && chain stops at the first refused tag, leaving the later ones unset in `out`.
  return ok && CopyOne<std::uint16_t>(in, out, TIFFTAG_YCBCRPOSITIONING) &&
         CopyOne<std::uint16_t>(in, out, TIFFTAG_INKSET) &&
         CopyOne<std::uint16_t>(in, out, TIFFTAG_MINSAMPLEVALUE) &&
         CopyOne<std::uint16_t>(in, out, TIFFTAG_MAXSAMPLEVALUE) &&
         CopyOne<double>(in, out, TIFFTAG_SMINSAMPLEVALUE) &&
         CopyOne<double>(in, out, TIFFTAG_SMAXSAMPLEVALUE);
}

// What the page is: resolution, orientation, its kind, colour profile and names.
// A value libtiff refuses here costs the tag, never the page.
void CopyDescription(TIFF* in, TIFF* out, std::uint16_t index, std::uint16_t total) {
  CopyOne<float>(in, out, TIFFTAG_XRESOLUTION);
  CopyOne<float>(in, out, TIFFTAG_YRESOLUTION);
  CopyOne<std::uint16_t>(in, out, TIFFTAG_RESOLUTIONUNIT);
  CopyOne<std::uint16_t>(in, out, TIFFTAG_ORIENTATION);
  CopyOne<std::uint32_t>(in, out, TIFFTAG_SUBFILETYPE);
  CopyOne<std::uint16_t>(in, out, TIFFTAG_THRESHHOLDING);
  CopyCounted<std::uint32_t, void>(in, out, TIFFTAG_ICCPROFILE);
  for (const int tag : {TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE, TIFFTAG_MODEL,
                        TIFFTAG_PAGENAME, TIFFTAG_SOFTWARE, TIFFTAG_DATETIME, TIFFTAG_ARTIST,
                        TIFFTAG_HOSTCOMPUTER, TIFFTAG_COPYRIGHT}) {
    CopyString(in, out, static_cast<ttag_t>(tag));
  }
  std::uint16_t page = 0;
  std::uint16_t pages = 0;
  // The source's own numbers are replaced by the page's place in the export: exporting pages 5 to
  // 7, page 6 is written as 1 of 3.
  if (TIFFGetField(in, TIFFTAG_PAGENUMBER, &page, &pages) == 1) {
    TIFFSetField(out, TIFFTAG_PAGENUMBER, index, total);
  }
}

}  // namespace

bool CopyPageTags(TIFF* in, TIFF* out, std::uint16_t index, std::uint16_t total) {
  // Descriptive tags are added only after the layout copied whole; on false, `out` holds some
  // layout tags, which the caller must clear before writing the page another way.
  if (!CopyLayout(in, out)) return false;
  CopyDescription(in, out, index, total);
  return true;
}

}  // namespace tavik
