/*
 * Turns the text of --do into RenderOps. The exact names of argument-free view commands are tried
 * first, then "paint", then the "name:arguments" forms for resize, page and the two scrolls. A
 * list is split on commas and parsed item by item, and any bad item discards the whole list, so a
 * partial list never runs.
 */
#include "tools/render/render_ops.h"

#include <array>
#include <utility>

namespace tavik::render {
namespace {

// The op names of the view commands that take no argument.
constexpr std::array<std::pair<std::string_view, ViewCommand>, 17> kCommandOps{{
    {"first", ViewCommand::PageFirst},
    {"prev", ViewCommand::PagePrev},
    {"next", ViewCommand::PageNext},
    {"last", ViewCommand::PageLast},
    {"zoomin", ViewCommand::ZoomIn},
    {"zoomout", ViewCommand::ZoomOut},
    {"fit", ViewCommand::FitToWindow},
    {"actual", ViewCommand::ActualSize},
    {"width", ViewCommand::FitWidth},
    {"read", ViewCommand::ReadForward},
    {"readback", ViewCommand::ReadBack},
    {"rotate:cw", ViewCommand::TurnClockwise},
    {"rotate:ccw", ViewCommand::TurnCounterClockwise},
    {"rotate:cw:all", ViewCommand::TurnClockwiseFromHere},
    {"rotate:ccw:all", ViewCommand::TurnCounterClockwiseFromHere},
    {"negative", ViewCommand::Negative},
    {"reload", ViewCommand::Reload},
}};

// "CODE" or "CODE:POS" after "hscroll:" / "vscroll:".
bool ParseScrollArguments(std::string_view text, RenderOp& op) {
  // With no colon, substr(0, npos) is the whole text, so "5" gives code 5 with the position
  // CommandArgument::Scroll sets, while "5:120" also sets position 120.
  const std::size_t colon = text.find(':');
  const auto code = ParseUint32(text.substr(0, colon));
  if (!code) return false;
  op.argument = CommandArgument::Scroll(*code);
  if (colon == std::string_view::npos) return true;
  const auto position = ParseInt32(text.substr(colon + 1));
  if (!position) return false;
  op.argument.position = *position;
  return true;
}

}  // namespace

std::optional<RenderOp> ParseOp(std::string_view text) {
  RenderOp op;
  op.text = std::string(text);
  // Exact names are tried first so that "rotate:cw" and the like are not split as name:arguments
  // forms below.
  for (const auto& [name, command] : kCommandOps) {
    if (text == name) {
      op.kind = OpKind::Command;
      op.command = command;
      return op;
    }
  }
  if (text == "paint") {
    op.kind = OpKind::Paint;
    return op;
  }
  // The split is at the first colon: "vscroll:5:120" gives the name "vscroll" and the arguments
  // "5:120", whose own colon ParseScrollArguments handles.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(0, colon);
  const std::string_view arguments = text.substr(colon + 1);
  if (name == "resize") {
    const auto size = ParsePixelSize(arguments);
    if (!size) return std::nullopt;
    op.kind = OpKind::Resize;
    op.size = *size;
    return op;
  }
  if (name == "page") {
    const auto page = ParseUint32(arguments);
    // Pages are 1-based on the command line and 0-based in the argument: "page:3" selects index 2,
    // and "page:0" is refused before the subtraction.
    if (!page || *page == 0) return std::nullopt;
    // Straight to the page, so only it is decoded, not the pages between.
    op.kind = OpKind::Command;
    op.command = ViewCommand::SelectPage;
    op.argument = CommandArgument::Page(*page - 1);
    return op;
  }
  if (name == "hscroll" || name == "vscroll") {
    op.kind = OpKind::Command;
    op.command = name == "hscroll" ? ViewCommand::ScrollHorz : ViewCommand::ScrollVert;
    if (!ParseScrollArguments(arguments, op)) return std::nullopt;
    return op;
  }
  return std::nullopt;
}

OpListResult ParseOpList(std::string_view text) {
  OpListResult result;
  // An empty text is an empty list, but an empty item, as in "next,,last" or a trailing comma, is
  // an error.
  if (text.empty()) return result;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // When no comma is left, comma - start is larger than what remains, so substr takes the rest
    // and the last item needs no special case.
    const std::string_view item = text.substr(start, comma - start);
    auto op = ParseOp(item);
    if (!op) {
      // Ops parsed before the bad item are dropped, so the caller gets either the whole list or an
      // error.
      result.ops.clear();
      result.error = item.empty() ? "empty operation in --do list"
                                  : "unknown or malformed operation '" + std::string(item) + "'";
      return result;
    }
    result.ops.push_back(std::move(*op));
    if (comma == std::string_view::npos) return result;
    start = comma + 1;
  }
}

}  // namespace tavik::render
