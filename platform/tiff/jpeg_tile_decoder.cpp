// libjpeg reports fatal errors through a longjmp. The functions that call setjmp
// below hold no C++ objects and call only libjpeg between setjmp and a possible
// longjmp, so no destructor is ever skipped; the buffers they fill belong to
// their caller.
#include "platform/tiff/jpeg_tile_decoder.h"

#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/tiff/data_loss.h"

namespace tavik {
namespace {

struct ErrorState {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is one to us
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  char lost[JMSG_LENGTH_MAX];  // the first warning that said data was lost; empty if none
};

[[noreturn]] void OnFatal(j_common_ptr info) {
  auto* state = reinterpret_cast<ErrorState*>(info->err);
  state->manager.format_message(info, state->message);
  std::longjmp(state->jump, 1);
}

// Nothing is printed. Each warning (libjpeg's own default tells only the first)
// is looked at: one saying data was lost (a bad code, a stream cut short,
// which libjpeg fills in) is kept, and the tile's pixels then are what libjpeg
// made of it.
void OnMessage(j_common_ptr /*info*/) {}
void OnEmit(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  auto* state = reinterpret_cast<ErrorState*>(info->err);
  ++state->manager.num_warnings;
  if (state->lost[0] != '\0') return;
  char text[JMSG_LENGTH_MAX];
  state->manager.format_message(info, text);
  if (JpegWarningLosesData(text)) std::memcpy(state->lost, text, sizeof text);
}

// 0xAARRGGBB words as they lie in memory.
constexpr J_COLOR_SPACE kWordOrder =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct Decoder {
  jpeg_decompress_struct info;
  ErrorState error;
};

// Reads the tables and the tile's header, and sets up the colour conversion
// and scale; libjpeg then knows the output size.
bool ReadHeader(Decoder* d, const JpegTileRequest* request) {
  if (setjmp(d->error.jump)) return false;
  if (!request->tables.empty()) {
    jpeg_mem_src(&d->info, request->tables.data(),
                 static_cast<unsigned long>(request->tables.size()));
    jpeg_read_header(&d->info, FALSE);
  }
  jpeg_mem_src(&d->info, request->data.data(), static_cast<unsigned long>(request->data.size()));
  if (jpeg_read_header(&d->info, TRUE) != JPEG_HEADER_OK) return false;
  // As libtiff's JPEG codec: only YCbCr is converted (what the RGBA interface
  // asks it for); any other stream's components come out as stored. Colour
  // comes out as the page's 32-bit words in memory (blue, green, red, then an
  // opaque alpha on a little-endian machine), so rows need no copy after.
  switch (request->colour) {
    case JpegTileColour::YCbCrToRgb:
      d->info.jpeg_color_space = JCS_YCbCr;
      d->info.out_color_space = kWordOrder;
      break;
    case JpegTileColour::Rgb:
      d->info.jpeg_color_space = JCS_RGB;
      d->info.out_color_space = kWordOrder;
      break;
    case JpegTileColour::Grey:
      d->info.jpeg_color_space = JCS_UNKNOWN;
      d->info.out_color_space = JCS_UNKNOWN;
      break;
  }
  d->info.scale_num = 1;
  d->info.scale_denom = request->scaleDenominator;
  jpeg_calc_output_dimensions(&d->info);
  return true;
}

// Decodes every row into `samples` (rows of `rowBytes`).
bool ReadRows(Decoder* d, std::uint8_t* samples, std::size_t rowBytes) {
  if (setjmp(d->error.jump)) return false;
  jpeg_start_decompress(&d->info);
  while (d->info.output_scanline < d->info.output_height) {
    JSAMPROW row = samples + d->info.output_scanline * rowBytes;
    if (jpeg_read_scanlines(&d->info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&d->info);
  return true;
}

bool Destroy(Decoder* d) {
  if (setjmp(d->error.jump)) return false;
  jpeg_destroy_decompress(&d->info);
  return true;
}

class DecoderOwner {
 public:
  DecoderOwner() {
    std::memset(&d_, 0, sizeof d_);
    d_.info.err = jpeg_std_error(&d_.error.manager);
    d_.error.manager.error_exit = OnFatal;
    d_.error.manager.output_message = OnMessage;
    d_.error.manager.emit_message = OnEmit;
    jpeg_create_decompress(&d_.info);
  }
  ~DecoderOwner() { Destroy(&d_); }
  DecoderOwner(const DecoderOwner&) = delete;
  DecoderOwner& operator=(const DecoderOwner&) = delete;
  Decoder* get() { return &d_; }

 private:
  Decoder d_;
};

}  // namespace

std::optional<DecodedPage> DecodeJpegTile(const JpegTileRequest& request, std::string* error,
                                          bool* dataLost) {
  *dataLost = false;
  const unsigned denominator = request.scaleDenominator;
  if ((denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8) ||
      request.data.empty()) {
    *error = "no tile data";
    return std::nullopt;
  }
  DecoderOwner owner;
  Decoder* d = owner.get();
  if (!ReadHeader(d, &request)) {
    *error = d->error.message[0] != '\0' ? d->error.message : "no JPEG image in the tile";
    return std::nullopt;
  }
  const jpeg_decompress_struct& info = d->info;
  const int components = request.colour == JpegTileColour::Grey ? 1 : 3;
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > request.tileWidth ||
      info.image_height > request.tileHeight || info.num_components != components ||
      info.output_components != (components == 1 ? 1 : 4) || info.data_precision != 8) {
    *error = "the JPEG stream does not fit its tile";
    return std::nullopt;
  }
  const std::uint32_t width = info.output_width;  // at most the tile width: no overflow below
  const std::uint32_t height = info.output_height;
  DecodedPage page;
  page.format = components == 1 ? PixelFormat::Gray8 : PixelFormat::Rgb32;
  page.width = width;
  page.height = height;
  page.stride = RowBytes(page.format, width);
  page.bytes.resize(page.stride * height);
  if (!ReadRows(d, page.bytes.data(), page.stride)) {
    *error = d->error.message[0] != '\0' ? d->error.message : "the JPEG stream ends early";
    return std::nullopt;
  }
  if (d->error.lost[0] != '\0') {
    *dataLost = true;
    *error = d->error.lost;
  }
  return page;
}

}  // namespace tavik
