// The operations of `--do`: what each one is, parsed from its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/render/strict_number.h"

namespace tavik::render {

enum class OpKind {
  First,
  Prev,
  Next,
  Last,
  ZoomIn,
  ZoomOut,
  Fit,
  Page,
  Resize,
  HScroll,
  VScroll,
  Paint
};

struct RenderOp {
  OpKind kind = OpKind::Paint;
  std::string text;           // as written on the command line; reported in the state
  PixelSize size;             // Resize: client size with neither bar shown
  std::uint32_t code = 0;     // HScroll, VScroll: request code
  std::int32_t position = 0;  // HScroll, VScroll: thumb position
  std::uint32_t page = 0;     // Page: 1-based page number
};

// One op ("next", "page:3", "resize:640x480", "vscroll:5:120"); nullopt when malformed.
std::optional<RenderOp> ParseOp(std::string_view text);

struct OpListResult {
  std::vector<RenderOp> ops;
  std::string error;  // empty on success; otherwise names the offending op
};

// A comma-separated list; an empty text is an empty list, an empty item an error.
OpListResult ParseOpList(std::string_view text);

}  // namespace tavik::render
