#include "tools/render/render_ops.h"

#include <array>
#include <utility>

namespace tavik::render {
namespace {

constexpr std::array<std::pair<std::string_view, OpKind>, 8> kPlainOps{{
    {"first", OpKind::First},
    {"prev", OpKind::Prev},
    {"next", OpKind::Next},
    {"last", OpKind::Last},
    {"zoomin", OpKind::ZoomIn},
    {"zoomout", OpKind::ZoomOut},
    {"fit", OpKind::Fit},
    {"paint", OpKind::Paint},
}};

// "CODE" or "CODE:POS" after "hscroll:" / "vscroll:".
bool ParseScrollArguments(std::string_view text, RenderOp& op) {
  const std::size_t colon = text.find(':');
  const auto code = ParseUint32(text.substr(0, colon));
  if (!code) return false;
  op.code = *code;
  op.position = 0;
  if (colon == std::string_view::npos) return true;
  const auto position = ParseInt32(text.substr(colon + 1));
  if (!position) return false;
  op.position = *position;
  return true;
}

}  // namespace

std::optional<RenderOp> ParseOp(std::string_view text) {
  RenderOp op;
  op.text = std::string(text);
  for (const auto& [name, kind] : kPlainOps) {
    if (text == name) {
      op.kind = kind;
      return op;
    }
  }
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
    if (!page || *page == 0) return std::nullopt;
    op.kind = OpKind::Page;
    op.page = *page;
    return op;
  }
  if (name == "hscroll" || name == "vscroll") {
    op.kind = name == "hscroll" ? OpKind::HScroll : OpKind::VScroll;
    if (!ParseScrollArguments(arguments, op)) return std::nullopt;
    return op;
  }
  return std::nullopt;
}

OpListResult ParseOpList(std::string_view text) {
  OpListResult result;
  if (text.empty()) return result;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    auto op = ParseOp(item);
    if (!op) {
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
