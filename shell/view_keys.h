// The keys of the page: what each key does, as a view command the toolbar also
// runs, a command of the application or of the system menu, or a scroll request
// a bar also sends. One table, read by the view when a key comes and by the
// menus that list the keys.
#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <cstdint>
#include <optional>
#include <span>

#include "core/view_command.h"

namespace tavik {

struct KeyAction {
  enum class Kind {
    View,        // a view command (`view`), run while the view leaves it enabled
    Command,     // a command of the application routed as a button's (`id`)
    SysCommand,  // a command of the frame's system menu (`id`, SC_*)
    Scroll,      // a scroll request on one of the view's bars (`bar`, `code`)
  };
  Kind kind = Kind::Command;
  unsigned id = 0;
  int bar = 0;
  std::uint32_t code = 0;
  ViewCommand view = ViewCommand::PageFirst;
  bool operator==(const KeyAction&) const = default;
};

// A command id the toolbar (or another control) sends that runs a view command.
struct CommandIdRow {
  unsigned id;
  ViewCommand command;
};
// Every command id the view answers, with the view command it runs: the
// toolbar's ids, and an id for every other view command (for menu items).
std::span<const CommandIdRow> ViewCommandIds();
// The command id that runs `command`: its toolbar id, or its own id of the
// view commands' range.
unsigned CommandIdOf(ViewCommand command);

// What `key` does on the page; nothing for a key that does nothing. The keypad's
// keys count as the main keyboard's.
std::optional<KeyAction> KeyActionFor(QKeyCombination key);

// The key shown beside a menu item that runs `action`: the table's first key
// for it; empty when no key runs it.
QKeySequence KeyFor(const KeyAction& action);

}  // namespace tavik
