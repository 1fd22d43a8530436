#include "shell/desktop/desktop_entry.h"

#include "shell/desktop/key_file.h"

namespace tavik {

std::string QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (const char c : argument) {
    switch (c) {
      case '"':
      case '`':
      case '$':
      case '\\':
        out += '\\';
        out += c;
        break;
      case '%':
        out += "%%";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

std::optional<std::string> ExecValueForFile(std::string_view executable) {
  if (!IsValidUtf8(executable)) return std::nullopt;
  return EscapeKeyFileValue(QuoteExecArgument(executable)) + " %f";
}

std::optional<std::string> ExecProgram(std::string_view raw_exec) {
  // The key file's escapes first.
  const std::optional<std::string> unescaped = UnescapeKeyFileValue(raw_exec);
  if (!unescaped) return std::nullopt;
  const std::string& value = *unescaped;
  // Then the first argument: a quoted one up to its closing quote, with '"',
  // '`', '$' and '\' escaped inside; a plain one up to the first space.
  std::size_t i = value.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  // A literal '%' is written doubled.
  auto percents = [](std::string text) {
    for (std::size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1))
      text.erase(at, 1);
    return text;
  };
  std::string program;
  if (value[i] != '"') return percents(value.substr(i, value.find(' ', i) - i));
  for (++i; i < value.size(); ++i) {
    if (value[i] == '"') return percents(program);
    if (value[i] == '\\') {
      if (++i == value.size()) return std::nullopt;
    }
    program += value[i];
  }
  return std::nullopt;  // no closing quote
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07u;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;  // truncated sequence
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace tavik
