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
    buffer.assign(static_cast<std::size_t>(planeBytes_), StoredWhiteByte(s_));
    const auto size = static_cast<tmsize_t>(buffer.size());
    const tmsize_t got =
        s_.tiled
            ? TIFFReadEncodedTile(tif_, TIFFComputeTile(tif_, x, y, 0, planes[i]), buffer.data(),
                                  size)
            : TIFFReadEncodedStrip(tif_, TIFFComputeStrip(tif_, y, planes[i]), buffer.data(), size);
    // A decoder that reported broken data may still have returned success.
    allRead = allRead && got >= 0 && !losses.Lost();
  }
  return allRead;
}

void StoredBlock::ConvertInto(DecodedPage& page, std::uint32_t x0, std::uint32_t y0,
                              std::uint32_t columns, std::uint32_t rows) const {
  const std::size_t inputs = conversion_.planes().size();
  std::array<const std::uint8_t*, RowConversion::kMaxPlanes> row{};
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::size_t i = 0; i < inputs; ++i) {
      row[i] = buffers_[i].data() + static_cast<std::size_t>(r) * rowBytes_;
    }
    conversion_.Convert({row.data(), inputs}, page.row(y0 + r), x0, columns);
  }
}

}  // namespace tavik
