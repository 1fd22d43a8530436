// Fuzz target for the whole render path: the view opens the input as a file in
// a simulated window, then the input's tail drives a sequence of page, zoom,
// resize, scroll and paint operations, as a user and the window system would.
//
// Input layout: [image file bytes][operation bytes][n], where the last byte n
// (modulo 65) is the number of operation bytes before it, capped at what the
// input holds.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "fuzz/fuzz_input_file.h"
#include "fuzz/fuzz_setup.h"
#include "tools/headless/headless_view.h"

namespace {

// Each page step may decode a page; this many operation bytes keep an input to
// well under a second even when every one of them changes the page.
constexpr std::size_t kMaxOperationBytes = 64;

// Window sizes stay small so every paint is cheap; 0 is allowed (a minimised window).
constexpr std::int32_t kMaxWindowSide = 300;

class OperationReader {
 public:
  explicit OperationReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return next_ >= bytes_.size(); }
  std::uint8_t Byte() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }

  // A thumb position: mostly small values, sometimes the ends of the 32-bit range.
  std::int32_t Position() {
    const std::uint8_t kind = Byte();
    const auto low = static_cast<std::int16_t>((Byte() << 8) | Byte());
    if (kind & 0x80)
      return (kind & 0x40) ? std::numeric_limits<std::int32_t>::max()
                           : std::numeric_limits<std::int32_t>::min();
    return low;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

void RunOperations(tavik::HeadlessView& session, OperationReader& ops) {
  tavik::ViewDriver& view = session.view();
  tavik::SimWindow& window = session.window();
  while (!ops.done()) {
    switch (ops.Byte() % 12) {
      case 0:
        view.Run(tavik::ViewCommand::PageFirst);
        break;
      case 1:
        view.Run(tavik::ViewCommand::PagePrev);
        break;
      case 2:
        view.Run(tavik::ViewCommand::PageNext);
        break;
      case 3:
        view.Run(tavik::ViewCommand::PageLast);
        break;
      case 4:
        view.Run(tavik::ViewCommand::ZoomIn);
        break;
      case 5:
        view.Run(tavik::ViewCommand::ZoomOut);
        break;
      case 6: {
        const std::int32_t width = ops.Byte() % (kMaxWindowSide + 1);
        const std::int32_t height = ops.Byte() % (kMaxWindowSide + 1);
        window.Resize(width, height);
        break;
      }
      case 7: {
        const std::uint32_t code = ops.Byte() % 9;
        window.SendHScroll(code, ops.Position());
        break;
      }
      case 8: {
        const std::uint32_t code = ops.Byte() % 9;
        window.SendVScroll(code, ops.Position());
        break;
      }
      case 9:
        window.SendPaint();
        break;
      case 10:
        view.Enabled(tavik::ViewCommand::PagePrev);
        view.Enabled(tavik::ViewCommand::PageNext);
        break;
      case 11: {
        // Several zoom steps at once reach the zoom limits quickly.
        const int steps = ops.Byte() % 64;
        const bool in = (steps & 1) != 0;
        for (int i = 0; i < steps; ++i)
          in ? view.Run(tavik::ViewCommand::ZoomIn) : view.Run(tavik::ViewCommand::ZoomOut);
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavik::fuzz::SetUpCodecs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t opCount =
      std::min<std::size_t>(data[size - 1] % (kMaxOperationBytes + 1), size - 1);
  const std::size_t fileSize = size - 1 - opCount;
  const std::string& path = tavik::fuzz::WriteInputFile(data, fileSize);
  if (!tavik::fuzz::PagesWithinDrawBound(path)) return 0;

  // The window's messages go to the view, as the desktop view's message map
  // does, so size messages sent while a bar is shown or hidden reach the viewer.
  tavik::HeadlessView session(tavik::fuzz::FuzzOpener(), 160, 120);
  session.Open(path);
  OperationReader ops(std::span<const std::uint8_t>(data + fileSize, opCount));
  RunOperations(session, ops);
  return 0;
}
