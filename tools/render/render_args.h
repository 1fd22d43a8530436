// The command line of tavikview-render:
//   tavikview-render [--client WxH] [--bars WxH] [--do OPS] [--state PATH|-] [--png PATH] FILE
//   tavikview-render --thumbnail SIZE --png PATH FILE
//   tavikview-render --export OUT [--pages A-B] [--do OPS] FILE
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/export/export_format.h"
#include "tools/render/render_ops.h"
#include "tools/render/strict_number.h"

namespace tavik::render {

inline constexpr const char* kUsage =
    "usage: tavikview-render [--client WxH] [--bars WxH] [--do OPS] [--state PATH|-] "
    "[--png PATH] FILE | --thumbnail SIZE --png PATH FILE | --export OUT [--pages A-B] "
    "[--do OPS] FILE";

// Largest thumbnail side (the freedesktop sizes go up to 1024).
inline constexpr std::int32_t kMaxThumbnailSide = 4096;

// Largest client area the tool will allocate pixels for.
inline constexpr std::int32_t kMaxClientSide = 65535;
inline constexpr std::int64_t kMaxClientPixels = 100'000'000;

struct RenderOptions {
  PixelSize client{800, 600};  // client pixels with neither bar shown
  PixelSize bars{17, 17};      // vertical bar's width, horizontal bar's height
  std::vector<RenderOp> ops;
  std::optional<std::string> statePath;  // "-" is standard output
  std::optional<std::string> pngPath;
  // --thumbnail SIZE: page 1 fitted into SIZE x SIZE, written to pngPath alone.
  std::optional<std::int32_t> thumbnail;
  // --export OUT: pages of FILE written to OUT, as its suffix says (.tif,
  // .tiff, .pdf, .png); --pages A-B chooses them (default: all; for PNG, the
  // page the operations end on).
  std::optional<std::string> exportPath;
  ExportFormat exportFormat = ExportFormat::Pdf;
  std::optional<PageSpan> pages;
  std::string file;
  bool help = false;  // --help: print the usage and do nothing else
};

struct ArgsResult {
  RenderOptions options;
  std::string error;  // empty on success; otherwise one line saying what is wrong
};

// `args` excludes the program name. Options may come in any order before or after
// FILE; each at most once; "--name=value" is the same as "--name value"; "--"
// ends the options.
ArgsResult ParseArgs(const std::vector<std::string>& args);

// A client size the tool accepts (--client and resize:): nullopt when within
// limits, otherwise the reason.
std::optional<std::string> CheckClientSize(PixelSize size);

}  // namespace tavik::render
