// The keys of the page: what each key does, as a command the toolbar or the
// system menu also sends, or as a scroll request a bar also sends. One table,
// read by the view when a key comes and by the menus that list the keys.
#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <cstdint>
#include <optional>

namespace tavik {

struct KeyAction {
  enum class Kind {
    Command,     // a command routed as a button's (`id`)
    SysCommand,  // a command of the frame's system menu (`id`, SC_*)
    Scroll,      // a scroll request on one of the view's bars (`bar`, `code`)
  };
  Kind kind = Kind::Command;
  unsigned id = 0;
  int bar = 0;
  std::uint32_t code = 0;
  bool operator==(const KeyAction&) const = default;
};

// What `key` does on the page; nothing for a key that does nothing. The keypad's
// keys count as the main keyboard's.
std::optional<KeyAction> KeyActionFor(QKeyCombination key);

// The key shown beside a menu item that runs `action`: the table's first key
// for it; empty when no key runs it.
QKeySequence KeyFor(const KeyAction& action);

}  // namespace tavik
