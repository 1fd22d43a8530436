/*
 * Feeds image rows to zlib's deflate and appends the compressed bytes to a caller's PDF stream
 * buffer, filtering each row through a PNG predictor first when samples have 8 bits or more.
 * FlateParameters gives the matching DecodeParms, so both must be given the same width, colours
 * and bits. Rows go in through Row, then Finish flushes the stream and closes it once.
 */
#include "platform/export/flate_rows.h"

namespace tavik {
namespace {

bool Predicts(int bits) {
  return bits >= 8;
}

}  // namespace

std::string FlateParameters(std::uint32_t width, int colours, int bits) {
  if (!Predicts(bits)) return {};
  return "<< /Predictor 15 /Colors " + std::to_string(colours) + " /BitsPerComponent " +
         std::to_string(bits) + " /Columns " + std::to_string(width) + " >>";
}

FlateRows::FlateRows(PdfStreamBytes& out, std::uint32_t width, int colours, int bits)
    : out_(out),
      rowBytes_((std::size_t{width} * static_cast<std::size_t>(colours * bits) + 7) / 8) {
  // If zlib cannot start, open_ stays false and every later call appends nothing to out.
  open_ = deflateInit(&zlib_, Z_DEFAULT_COMPRESSION) == Z_OK;
  if (Predicts(bits)) {
    // Bytes per pixel, which the predictor steps back by: 3 colours at 8 bits give 3.
    predictor_.emplace(rowBytes_, static_cast<std::size_t>(colours * bits / 8));
  }
}

FlateRows::~FlateRows() {
  if (open_) deflateEnd(&zlib_);
}

void FlateRows::Deflate(const std::uint8_t* bytes, std::size_t size, int flush) {
  if (!open_) return;
  zlib_.next_in = const_cast<Bytef*>(bytes);
  zlib_.avail_in = static_cast<uInt>(size);
  int status = Z_OK;
  do {
    zlib_.next_out = chunk_.data();
    zlib_.avail_out = static_cast<uInt>(chunk_.size());
    status = deflate(&zlib_, flush);
    out_.insert(out_.end(), chunk_.data(), chunk_.data() + (chunk_.size() - zlib_.avail_out));
  } while (status == Z_OK && (zlib_.avail_out == 0 || flush == Z_FINISH));
}

void FlateRows::Row(const std::uint8_t* row) {
  if (predictor_) {
    const auto& filtered = predictor_->Filter(row);
    Deflate(filtered.data(), filtered.size(), Z_NO_FLUSH);
  } else {
    Deflate(row, rowBytes_, Z_NO_FLUSH);
  }
}

void FlateRows::Finish() {
  Deflate(nullptr, 0, Z_FINISH);
  if (open_) deflateEnd(&zlib_);
  // Marked closed so the destructor does not end the stream a second time.
  open_ = false;
}

}  // namespace tavik
