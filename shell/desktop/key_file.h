// Editing of freedesktop key files (desktop entries, mimeapps.list) that keeps
// every line it is not asked to change: comments, other groups, other keys and
// their order stay as the user or another program wrote them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

class KeyFile {
 public:
  KeyFile() = default;
  static KeyFile Parse(std::string_view text);

  // The raw value (escapes left as written) of `key` in `group`.
  std::optional<std::string> Get(std::string_view group, std::string_view key) const;
  // Replaces the key's line, or adds it at the end of the group, adding the group
  // at the end of the file when it is missing. `raw_value` must already be escaped.
  void Set(std::string_view group, std::string_view key, std::string_view raw_value);
  // Removes every line of the key; true when there was one.
  bool Remove(std::string_view group, std::string_view key);
  // Removes the group's header when the group holds no key any more (blank lines
  // and comments inside it go with it).
  void RemoveGroupIfEmpty(std::string_view group);
  // The keys of `group`, in file order.
  std::vector<std::string> Keys(std::string_view group) const;

  bool IsBlank() const;  // only blank lines (or none)
  std::string Text() const;

 private:
  struct Line {
    std::string text;
    std::string group;  // the group the line belongs to ("" before the first header)
    bool is_header = false;
    std::string key;  // empty unless a key line
  };
  std::vector<Line> lines_;
};

// The key-file escapes of a string value: backslash, newline, tab, carriage return,
// and a leading space.
std::string EscapeKeyFileValue(std::string_view value);
// A raw value with those escapes undone; nothing when it holds an unknown escape
// or ends in a lone backslash.
std::optional<std::string> UnescapeKeyFileValue(std::string_view raw);

}  // namespace tavik
