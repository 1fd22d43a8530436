// Fuzz target for the image codec: opens the input as a file, walks every frame
// of every frame dimension, asks every query and draws each frame at a few
// scales and offsets into a small framebuffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input_file.h"
#include "fuzz/fuzz_setup.h"
#include "platform/image/image.h"
#include "platform/raster/framebuffer.h"

namespace {

// Frames walked per dimension: enough to reach every kind of frame without
// letting a file that claims thousands of pages slow the fuzzer down.
constexpr std::uint32_t kMaxFramesWalked = 32;

struct Placement {
  std::int32_t x, y, width, height;
};

// Fitted, natural-ish, enlarged and hanging off every edge, degenerate.
constexpr Placement kPlacements[] = {
    {0, 0, 48, 32}, {-5, -7, 300, 200}, {40, 20, 3, 1}, {-1000, -1000, 4000, 4000}, {10, 10, 0, 5},
};

void DrawFrame(tavik::Image& image) {
  tavik::Framebuffer target(48, 32);
  for (const Placement& p : kPlacements) image.DrawScaled(target, p.x, p.y, p.width, p.height);
}

void WalkFrames(tavik::Image& image) {
  std::uint32_t dimensionCount = 0;
  image.GetFrameDimensionsCount(&dimensionCount);
  if (dimensionCount == 0) return;
  std::vector<tavik::FrameDimensionId> dimensions(dimensionCount);
  if (image.GetFrameDimensionsList(dimensions.data(), dimensionCount) != tavik::Status::Ok) return;
  // Asking for more identifiers than there are must fail, not overrun.
  if (image.GetFrameDimensionsList(dimensions.data(), dimensionCount + 1) == tavik::Status::Ok)
    std::abort();
  for (const auto& dimension : dimensions) {
    std::uint32_t frames = 0;
    image.GetFrameCount(dimension, &frames);
    const std::uint32_t walked = frames < kMaxFramesWalked ? frames : kMaxFramesWalked;
    for (std::uint32_t i = 0; i < walked; ++i) {
      if (image.SelectActiveFrame(dimension, i) != tavik::Status::Ok) continue;
      tavik::FrameInfo info;
      image.GetFrameInfo(&info);
      if (std::uint64_t{info.width} * info.height > tavik::fuzz::kMaxDrawnPixels) continue;
      DrawFrame(image);
      // Drawing a frame again uses what was decoded the first time.
      DrawFrame(image);
    }
    // Out of range selections are refused.
    image.SelectActiveFrame(dimension, frames);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavik::fuzz::SetUpCodecs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = tavik::fuzz::WriteInputFile(data, size);
  auto image = tavik::Image::Create(tavik::fuzz::FuzzOpener());
  if (!image) return 0;
  image->Open(path);
  WalkFrames(*image);
  while (image->TakeProblem()) {
  }
  return 0;
}
