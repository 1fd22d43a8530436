#include "fuzz/fuzz_setup.h"

#include <cstdlib>

#include "fuzz/fuzz_input_file.h"
#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "platform/qt_codec/qt_image_codec.h"

namespace tavik::fuzz {

void SetUpCodecs() {
  setenv("TAVIKVIEW_MAX_PAGE_MB", kFuzzPageBudgetMb, /*overwrite=*/0);
  // Tiled and stripped pages of a few mebibytes, which small inputs can
  // declare, are then drawn block by block as huge pages are, so that path is
  // fuzzed too.
  setenv("TAVIKVIEW_TILED_PAGE_MB", "1", /*overwrite=*/0);
  setenv("TAVIKVIEW_STRIP_PAGE_MB", "1", /*overwrite=*/0);
}

CodecOpener FuzzOpener() {
  return CodecListOpener(ImageCodecs(&OpenQtImageCodec));
}

bool PagesWithinDrawBound(const std::string& path) {
  auto image = Image::Create(FuzzOpener());
  if (!image || image->Open(path) != Status::Ok) return true;
  FrameDimensionId pages;
  if (image->GetFrameDimensionsList(&pages, 1) != Status::Ok) return true;
  std::uint32_t count = 0;
  image->GetFrameCount(pages, &count);
  // Beyond this many pages the check itself would be slow; such files are skipped.
  constexpr std::uint32_t kMaxPagesChecked = 256;
  if (count > kMaxPagesChecked) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (image->SelectActiveFrame(pages, i) != Status::Ok) continue;
    FrameInfo info;
    image->GetFrameInfo(&info);
    if (std::uint64_t{info.width} * info.height > kMaxDrawnPixels) return false;
  }
  return true;
}

}  // namespace tavik::fuzz
