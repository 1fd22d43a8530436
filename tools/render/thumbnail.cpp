#include "tools/render/thumbnail.h"

#include <algorithm>
#include <cstdio>

#include "platform/raster/framebuffer.h"
#include "platform/raster/png_writer.h"
#include "tools/headless/headless_view.h"

namespace tavik::render {
namespace {

constexpr Argb kOpaqueBlack = 0xFF000000u;

// Straight-alpha pixels from the same draw over white and over black: the
// black one holds the premultiplied colour, the difference the coverage.
// Returns whether any pixel is translucent.
bool Unblend(const Framebuffer& overWhite, Framebuffer& overBlack) {
  bool translucent = false;
  for (std::int32_t y = 0; y < overBlack.height(); ++y) {
    const Argb* white = overWhite.row(y);
    Argb* black = overBlack.row(y);
    for (std::int32_t x = 0; x < overBlack.width(); ++x) {
      std::uint32_t uncovered = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t w = (white[x] >> shift) & 0xFF;
        const std::uint32_t b = (black[x] >> shift) & 0xFF;
        uncovered = std::max(uncovered, w > b ? w - b : 0u);
      }
      const std::uint32_t alpha = 255 - uncovered;
      if (alpha == 255) continue;
      translucent = true;
      Argb straight = alpha << 24;
      for (int shift = 0; alpha > 0 && shift <= 16; shift += 8) {
        const std::uint32_t b = (black[x] >> shift) & 0xFF;
        straight |= std::min<std::uint32_t>(255, (b * 255 + alpha / 2) / alpha) << shift;
      }
      black[x] = straight;
    }
  }
  return translucent;
}

// The exit status for a PNG written or not.
int Written(const PngResult& result) {
  if (result.ok) return kExitOk;
  std::fprintf(stderr, "tavikview-render: %s\n", result.message.c_str());
  return kExitFailure;
}

}  // namespace

int WriteThumbnail(CodecOpener openCodec, const std::string& file, std::int32_t side,
                   const std::string& png) {
  HeadlessView session(std::move(openCodec), side, side);
  session.Open(file);
  const ViewState viewer = session.view().State();
  Image* image = session.view().PageImage();
  ProblemReport report;
  report.Take(session.view().TakeProblems());
  const bool problems = report.count() > 0;
  // A sliver of a page (1 x 65537, say) fits to no pixels across; its
  // thumbnail keeps one.
  const std::int32_t width = std::max(viewer.displayWidth, 1);
  const std::int32_t height = std::max(viewer.displayHeight, 1);
  if (problems || !viewer.ready || viewer.pageCount == 0) {
    if (!problems) std::fprintf(stderr, "tavikview-render: %s: nothing to show\n", file.c_str());
    return kExitNotShownInFull;
  }
  // The fitted page as the viewer drew it over its white client area; a page
  // that may be translucent is drawn again, over white and over black, the same
  // way both times (the viewer's own first draw may have read the page by
  // another road), for its alpha.
  FrameInfo page;
  const bool opaque = image->GetFrameInfo(&page) == Status::Ok && page.opaque;
  const Framebuffer& canvas = session.window().Canvas();
  const std::int32_t left = std::clamp(viewer.originX, 0, canvas.width());
  const std::int32_t top = std::clamp(viewer.originY, 0, canvas.height());
  const std::int32_t shownWidth = std::min(width, canvas.width() - left);
  const std::int32_t shownHeight = std::min(height, canvas.height() - top);
  if (opaque && shownWidth == width && shownHeight == height && viewer.displayWidth == width &&
      viewer.displayHeight == height) {
    Framebuffer shown(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
      std::copy_n(canvas.row(top + y) + left, width, shown.row(y));
    }
    return Written(WritePng(shown, png));
  }
  Framebuffer overWhite(width, height);
  Framebuffer pixels(width, height, kOpaqueBlack);
  Status drawn = image->DrawScaled(overWhite, 0, 0, width, height);
  if (drawn == Status::Ok) drawn = image->DrawScaled(pixels, 0, 0, width, height);
  report.Take(session.view().TakeProblems());
  if (report.count() > 0 || drawn != Status::Ok) return kExitNotShownInFull;
  const bool translucent = Unblend(overWhite, pixels);
  return Written(WritePng(translucent ? pixels : overWhite, png,
                          translucent ? PngAlpha::Straight : PngAlpha::None));
}

}  // namespace tavik::render
