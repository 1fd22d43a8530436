// tavikview-render: opens a file in a headless viewer, runs view operations,
// and reports the viewer's state as JSON Lines and the client area as a PNG.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/raster/png_writer.h"
#include "tools/headless/headless_view.h"
#include "tools/render/apply_op.h"
#include "tools/render/export_run.h"
#include "tools/render/lazy_qt_codec.h"
#include "tools/render/problem_report.h"
#include "tools/render/render_args.h"
#include "tools/render/state_json.h"
#include "tools/render/thumbnail.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const {
    // Standard output is shared with the rest of the program, so "--state -" leaves it open; only
    // a file opened here is closed.
    if (file != nullptr && file != stdout) std::fclose(file);
  }
};
using StateFile = std::unique_ptr<std::FILE, FileCloser>;

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "tavikview-render: %s\n", message.c_str());
  return code;
}

int Run(const tavik::render::RenderOptions& options, tavik::CodecOpener opener) {
  using namespace tavik::render;
  StateFile state;
  if (options.statePath) {
    // "-" sends the state lines to standard output; any other path is created or truncated.
    state.reset(*options.statePath == "-" ? stdout : std::fopen(options.statePath->c_str(), "w"));
    if (!state) return Fail(*options.statePath + ": " + std::strerror(errno), kExitFailure);
  }
  tavik::HeadlessView session(std::move(opener), options.client.width, options.client.height,
                              options.bars.width, options.bars.height);
  // Writes one JSON line naming the op and the state after it; does nothing without --state.
  auto report = [&](const std::string& op) {
    if (!state) return;
    const std::string line = StateLine(op, session.view().State(), session.window()) + "\n";
    std::fputs(line.c_str(), state.get());
  };
  ProblemReport problems;
  session.Open(options.file);
  // Problems are taken after each step, so each is printed as soon as it appears and is counted
  // for the exit status.
  problems.Take(session.view().TakeProblems());
  report("open");
  for (const RenderOp& op : options.ops) {
    ApplyOp(session, op);
    problems.Take(session.view().TakeProblems());
    report(op.text);
  }
  // The flush turns a failed write to the state file into status 1 before the PNG is attempted.
  if (state && std::fflush(state.get()) != 0) {
    return Fail(*options.statePath + ": " + std::strerror(errno), kExitFailure);
  }
  if (options.pngPath) {
    // The PNG is the window's canvas as the last op left it.
    const tavik::PngResult png = tavik::WritePng(session.window().Canvas(), *options.pngPath);
    if (!png.ok) return Fail(png.message, kExitFailure);
  }
  // Every output was written, so the status is 0, or 3 when any problem was printed.
  return problems.ExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavik::render;
  // Drops the program name when there is one; argc can be 0, and the list is then empty.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ArgsResult parsed = ParseArgs(args);
  // A usage error prints its one line followed by the usage, with status 2.
  if (!parsed.error.empty()) return Fail(parsed.error + " (" + kUsage + ")", kExitUsage);
  if (parsed.options.help) {
    std::printf("%s\n", kUsage);
    return 0;
  }
  try {
    // PNG, JPEG, BMP, GIF, WebP and ICO besides TIFF, through Qt loaded when needed.
    tavik::TiffCodecOptions tiff;
    if (parsed.options.thumbnail) {
      // Every page is drawn at most this size: pages of JPEG strips decode reduced.
      tiff.largestDraw = static_cast<std::uint32_t>(*parsed.options.thumbnail);
    }
    // TIFF is tried first; other files reach the Qt module factory, which is loaded only then.
    tavik::CodecOpener opener =
        tavik::CodecListOpener(tavik::ImageCodecs(&OpenThroughQtModule, std::move(tiff)));
    // ParseArgs rejects --thumbnail together with --export, so at most one of these branches
    // applies; otherwise the plain render runs.
    if (parsed.options.exportPath) return RunExport(parsed.options, std::move(opener));
    if (parsed.options.thumbnail) {
      // pngPath is set here, because ParseArgs refuses --thumbnail without --png.
      return WriteThumbnail(std::move(opener), parsed.options.file, *parsed.options.thumbnail,
                            *parsed.options.pngPath);
    }
    return Run(parsed.options, std::move(opener));
  } catch (const std::bad_alloc&) {
    // An allocation failure thrown anywhere below ends the run with one line and status 1 rather
    // than an abort.
    return Fail("out of memory", kExitFailure);
  }
}
