/*
 * Builds one JSON object, one line long, describing the view state and the simulated window after
 * an op. The object is made by appending strings in a fixed key order. Integers are written as
 * they are, doubles in shortest round-trip form, and strings through JsonString.
 */
#include "tools/render/state_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tavik::render {
namespace {

// The result is a two-element JSON array, for example [640,480].
std::string Pair(std::int64_t first, std::int64_t second) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "[" + to_string(..).
  std::string out = "[";
  out += std::to_string(first);
  out += ',';
  out += std::to_string(second);
  out += ']';
  return out;
}

const char* Bool(bool value) {
  return value ? "true" : "false";
}

// The result is an object such as {"shown":true,"min":0,"max":99,"page":10,"pos":0}.
std::string Bar(const SimBarState& bar) {
  return std::string("{\"shown\":") + Bool(bar.shown) + ",\"min\":" + std::to_string(bar.min) +
         ",\"max\":" + std::to_string(bar.max) + ",\"page\":" + std::to_string(bar.page) +
         ",\"pos\":" + std::to_string(bar.pos) + "}";
}

}  // namespace

std::string ShortestDouble(double value) {
  // JSON has no NaN or infinity, so such values are written as null.
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  // to_chars with no format gives the shortest text that reads back to the same double: 150.0
  // becomes "150", and 0.1 stays "0.1".
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc{}) return "null";
  return std::string(buffer, end);
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only the quote, the backslash and control bytes are escaped; bytes of 0x80 and above pass
    // through unchanged.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string StateLine(std::string_view op, const ViewState& v, const SimWindow& window) {
  std::string line = "{\"op\":" + JsonString(op);
  line += ",\"pages\":" + std::to_string(v.pageCount);
  line += ",\"page\":" + std::to_string(v.page);
  line += ",\"zoom\":" + ShortestDouble(v.zoomPercent);
  line += std::string(",\"zoomed\":") + Bool(v.zoomed);
  line += ",\"image\":" + Pair(v.pageWidth, v.pageHeight);
  line += ",\"display\":" + Pair(v.displayWidth, v.displayHeight);
  line += ",\"origin\":" + Pair(v.originX, v.originY);
  line += ",\"scroll\":" + Pair(v.scrollX, v.scrollY);
  // The flags are horizontal bar first, then vertical, as the view state holds them.
  line += std::string(",\"flags\":[") + Bool(v.hBarShown) + "," + Bool(v.vBarShown) + "]";
  line += ",\"client\":" + Pair(window.clientWidth(), window.clientHeight());
  line += ",\"hbar\":" + Bar(window.bar(SB_HORZ));
  line += ",\"vbar\":" + Bar(window.bar(SB_VERT));
  // The window's draw and clear counts show how many times the ops so far have painted.
  line += ",\"draws\":" + std::to_string(window.draws());
  line += ",\"clears\":" + std::to_string(window.clears());
  return line + "}";
}

}  // namespace tavik::render
