// The operations of `--do`: what each one is, parsed from its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/view_command.h"
#include "tools/render/strict_number.h"

namespace tavik::render {

// A view command run through the driver, or a message of the window itself.
enum class OpKind { Command, Resize, Paint };

struct RenderOp {
  OpKind kind = OpKind::Paint;
  std::string text;  // as written on the command line; reported in the state
  ViewCommand command = ViewCommand::PageFirst;  // Command: what runs
  CommandArgument argument;                      // Command: its page, or scroll code and position
  PixelSize size;                                // Resize: client size with neither bar shown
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
