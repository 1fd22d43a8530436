/*
 * Keeps a desktop-style key file as its original lines, each tagged with its group and key, so
 * edits keep comments, blank lines and order. Parse splits text into lines; Get, Set, Remove and
 * Keys find non-header lines by group and key; Text joins the lines back with a newline after
 * each. Values are held raw; EscapeKeyFileValue and UnescapeKeyFileValue convert between raw and
 * plain values.
 */
#include "shell/desktop/key_file.h"

#include <algorithm>

namespace tavik {
namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

// Lines before any header get the empty group. A final newline adds no empty line, so "a\nb\n"
// parses to two lines and Text returns it unchanged.
KeyFile KeyFile::Parse(std::string_view text) {
  KeyFile file;
  std::string group;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    Line line;
    line.text = std::string(text.substr(pos, end - pos));
    const std::string_view t = Trim(line.text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      group = std::string(t.substr(1, t.size() - 2));
      line.is_header = true;
    } else if (!t.empty() && t.front() != '#') {
      const auto eq = t.find('=');
      // A line without '=' keeps an empty key, so no lookup ever matches it.
      if (eq != std::string_view::npos) line.key = std::string(Trim(t.substr(0, eq)));
    }
    line.group = group;
    file.lines_.push_back(std::move(line));
    pos = end + 1;
  }
  return file;
}

std::optional<std::string> KeyFile::Get(std::string_view group, std::string_view key) const {
  for (const Line& line : lines_) {
    if (line.is_header || line.group != group || line.key != key) continue;
    const std::string_view t = Trim(line.text);
    // Only the first matching line counts; its value is everything after the first '=', trimmed.
    return std::string(Trim(t.substr(t.find('=') + 1)));
  }
  return std::nullopt;
}

void KeyFile::Set(std::string_view group, std::string_view key, std::string_view raw_value) {
  // The new line is written as key=raw_value with no spaces and replaces the first match in place.
  Line line{std::string(key) + "=" + std::string(raw_value), std::string(group), false,
            std::string(key)};
  for (Line& existing : lines_) {
    if (!existing.is_header && existing.group == group && existing.key == key) {
      existing = std::move(line);
      return;
    }
  }
  // After the group's last key, or after its header.
  std::optional<std::size_t> insert_after;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].group != group) continue;
    if (lines_[i].is_header || !lines_[i].key.empty()) insert_after = i;
  }
  if (!insert_after) {
    // A missing group goes at the end, after a blank separator line unless the file already ends
    // with a blank one.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
    lines_.push_back(Line{"[" + std::string(group) + "]", std::string(group), true, {}});
    insert_after = lines_.size() - 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insert_after + 1), std::move(line));
}

bool KeyFile::Remove(std::string_view group, std::string_view key) {
  const auto before = lines_.size();
  // Every matching line goes, not just the first; true when any was removed.
  std::erase_if(lines_,
                [&](const Line& l) { return !l.is_header && l.group == group && l.key == key; });
  return lines_.size() != before;
}

void KeyFile::RemoveGroupIfEmpty(std::string_view group) {
  // Comments and blank lines do not count as keys; the header and every line of the group are
  // removed. The empty group, the lines before any header, is never removed.
  if (group.empty() || !Keys(group).empty()) return;
  std::erase_if(lines_, [&](const Line& l) { return l.group == group; });
}

std::vector<std::string> KeyFile::Keys(std::string_view group) const {
  std::vector<std::string> keys;
  for (const Line& line : lines_) {
    if (!line.is_header && line.group == group && !line.key.empty()) keys.push_back(line.key);
  }
  return keys;
}

bool KeyFile::IsBlank() const {
  return std::all_of(lines_.begin(), lines_.end(),
                     [](const Line& l) { return Trim(l.text).empty(); });
}

std::string KeyFile::Text() const {
  std::string out;
  for (const Line& line : lines_) out += line.text + "\n";
  return out;
}

std::string EscapeKeyFileValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        // Only a leading space is escaped, since Get trims leading spaces from a value.
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> UnescapeKeyFileValue(std::string_view raw) {
  std::string value;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      value += raw[i];
      continue;
    }
    // A lone backslash at the end, or any escape not listed below, makes the whole value invalid.
    if (++i == raw.size()) return std::nullopt;
    switch (raw[i]) {
      case 's':
        value += ' ';
        break;
      case 'n':
        value += '\n';
        break;
      case 't':
        value += '\t';
        break;
      case 'r':
        value += '\r';
        break;
      case '\\':
        value += '\\';
        break;
      default:
        return std::nullopt;
    }
  }
  return value;
}

}  // namespace tavik
