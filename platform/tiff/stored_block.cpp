#include "platform/tiff/stored_block.h"

#include <algorithm>

#include "platform/tiff/data_loss.h"

namespace tavik {

StoredBlock::StoredBlock(TIFF* tif, const SampleLayout& s, const RowConversion& conversion)
    : tif_(tif), s_(s), conversion_(conversion) {
  // With separate planes libtiff gives the sizes of one plane's block.
  const std::uint64_t rowBytes = s.tiled ? TIFFTileRowSize64(tif) : TIFFScanlineSize64(tif);
  planeBytes_ = s.tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
  plain_ = rowBytes > 0 && rowBytes == conversion.InputRowBytes(0, s.blockWidth) &&
           planeBytes_ >= rowBytes * std::uint64_t{s.blockHeight};
  rowBytes_ = static_cast<std::size_t>(rowBytes);
}

bool StoredBlock::Read(std::uint32_t x, std::uint32_t y) {
  const auto planes = conversion_.planes();
  LossWatch losses(tif_);
  bool allRead = true;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    std::vector<std::uint8_t>& buffer = buffers_[i];
    // A plane read in full overwrites every row converted from it, so the
    // buffer is only filled with white for a plane that failed, which is then
    // read again over it: decoding is deterministic, so it keeps exactly what
    // the decoder produced before failing, and white after.
    buffer.resize(static_cast<std::size_t>(planeBytes_));
    const bool read = ReadPlane(x, y, planes[i], buffer) && !losses.Lost();
    if (!read) {
      std::fill(buffer.begin(), buffer.end(), StoredWhiteByte(s_));
      ReadPlane(x, y, planes[i], buffer);
      losses.Lost();
    }
    allRead = allRead && read;
  }
  return allRead;
}

bool StoredBlock::ReadPlane(std::uint32_t x, std::uint32_t y, std::uint16_t plane,
                            std::vector<std::uint8_t>& buffer) const {
  const auto size = static_cast<tmsize_t>(buffer.size());
  const tmsize_t got =
      s_.tiled
          ? TIFFReadEncodedTile(tif_, TIFFComputeTile(tif_, x, y, 0, plane), buffer.data(), size)
          : TIFFReadEncodedStrip(tif_, TIFFComputeStrip(tif_, y, plane), buffer.data(), size);
  // A decoder that reported broken data may still have returned success.
  return got >= 0;
}

void StoredBlock::ConvertRow(std::uint32_t r, std::uint8_t* out, std::uint32_t x0,
                             std::uint32_t columns) const {
  const std::size_t inputs = conversion_.planes().size();
  std::array<const std::uint8_t*, RowConversion::kMaxPlanes> row{};
  for (std::size_t i = 0; i < inputs; ++i) {
    row[i] = buffers_[i].data() + static_cast<std::size_t>(r) * rowBytes_;
  }
  conversion_.Convert({row.data(), inputs}, out, x0, columns);
}

void StoredBlock::ConvertInto(DecodedPage& page, std::uint32_t x0, std::uint32_t y0,
                              std::uint32_t columns, std::uint32_t rows) const {
  for (std::uint32_t r = 0; r < rows; ++r) ConvertRow(r, page.row(y0 + r), x0, columns);
}

}  // namespace tavik
