/*
 * Maps key presses to actions through one table, kKeys, searched in order so the first matching
 * row wins. The same table maps an action back to the key that menus show. Actions are view
 * commands, frame command ids, system commands or scroll requests, built by the small helpers
 * below. ViewCommandIds gives every view command a command id: those in kCommandIds keep theirs,
 * and each other command gets kViewCommandIdBase plus its value.
 */
#include "shell/view_keys.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/window/win_types.h"
#include "res/resource_ids.h"

namespace tavik {
namespace {

// The fields a kind does not use are left zero or default, so KeyFor can find a row by comparing
// whole actions.
constexpr KeyAction View(ViewCommand command) {
  return {KeyAction::Kind::View, 0, 0, 0, command};
}
constexpr KeyAction Command(unsigned id) {
  return {KeyAction::Kind::Command, id, 0, 0};
}
constexpr KeyAction SysCommand(unsigned id) {
  return {KeyAction::Kind::SysCommand, id, 0, 0};
}
// bar is SB_HORZ or SB_VERT, and code the line step sent to that bar, as the arrow rows use them.
constexpr KeyAction Scroll(int bar, std::uint32_t code) {
  return {KeyAction::Kind::Scroll, 0, bar, code};
}

// View commands that have a resource id keep it, so a menu item and its key reach the same
// command.
constexpr std::array kCommandIds{
    CommandIdRow{ID_PAGE_FIRST, ViewCommand::PageFirst},
    CommandIdRow{ID_PAGE_PREV, ViewCommand::PagePrev},
    CommandIdRow{ID_PAGE_NEXT, ViewCommand::PageNext},
    CommandIdRow{ID_PAGE_LAST, ViewCommand::PageLast},
    CommandIdRow{ID_ZOOM_IN, ViewCommand::ZoomIn},
    CommandIdRow{ID_ZOOM_OUT, ViewCommand::ZoomOut},
    CommandIdRow{ID_ZOOM_FIT, ViewCommand::FitToWindow},
};
// The ids of view commands with no id above: this number plus the command's
// value, clear of the resource ids (32771..32787, 57601...).
constexpr unsigned kViewCommandIdBase = 40960;

struct KeyRow {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;  // held exactly, apart from those in `either`
  Qt::KeyboardModifiers either;     // may be held or not
  KeyAction action;
};

// In the order menus look keys up: the first key of an action is the one shown.
const std::array kKeys{
    KeyRow{Qt::Key_PageDown, Qt::NoModifier, Qt::NoModifier, View(ViewCommand::PageNext)},
    KeyRow{Qt::Key_PageUp, Qt::NoModifier, Qt::NoModifier, View(ViewCommand::PagePrev)},
    KeyRow{Qt::Key_Home, Qt::NoModifier, Qt::NoModifier, View(ViewCommand::PageFirst)},
    KeyRow{Qt::Key_End, Qt::NoModifier, Qt::NoModifier, View(ViewCommand::PageLast)},
    KeyRow{Qt::Key_Home, Qt::ControlModifier, Qt::NoModifier, View(ViewCommand::PageFirst)},
    KeyRow{Qt::Key_End, Qt::ControlModifier, Qt::NoModifier, View(ViewCommand::PageLast)},
    KeyRow{Qt::Key_Left, Qt::NoModifier, Qt::NoModifier, Scroll(SB_HORZ, SB_LINELEFT)},
    KeyRow{Qt::Key_Right, Qt::NoModifier, Qt::NoModifier, Scroll(SB_HORZ, SB_LINERIGHT)},
    KeyRow{Qt::Key_Up, Qt::NoModifier, Qt::NoModifier, Scroll(SB_VERT, SB_LINEUP)},
    KeyRow{Qt::Key_Down, Qt::NoModifier, Qt::NoModifier, Scroll(SB_VERT, SB_LINEDOWN)},
    KeyRow{Qt::Key_Space, Qt::NoModifier, Qt::NoModifier, View(ViewCommand::ReadForward)},
    KeyRow{Qt::Key_Space, Qt::ShiftModifier, Qt::NoModifier, View(ViewCommand::ReadBack)},
    // "+" is a shifted key on many layouts; "=" is the same key unshifted.
    KeyRow{Qt::Key_Plus, Qt::NoModifier, Qt::ControlModifier | Qt::ShiftModifier,
           View(ViewCommand::ZoomIn)},
    KeyRow{Qt::Key_Equal, Qt::NoModifier, Qt::ControlModifier, View(ViewCommand::ZoomIn)},
    KeyRow{Qt::Key_Minus, Qt::NoModifier, Qt::ControlModifier, View(ViewCommand::ZoomOut)},
    KeyRow{Qt::Key_0, Qt::ControlModifier, Qt::NoModifier, View(ViewCommand::FitToWindow)},
    KeyRow{Qt::Key_F, Qt::NoModifier, Qt::NoModifier, View(ViewCommand::FitToWindow)},
    KeyRow{Qt::Key_1, Qt::ControlModifier, Qt::NoModifier, View(ViewCommand::ActualSize)},
    KeyRow{Qt::Key_W, Qt::NoModifier, Qt::NoModifier, View(ViewCommand::FitWidth)},
    KeyRow{Qt::Key_F5, Qt::NoModifier, Qt::NoModifier, View(ViewCommand::Reload)},
    KeyRow{Qt::Key_R, Qt::ControlModifier, Qt::NoModifier, View(ViewCommand::TurnClockwise)},
    KeyRow{Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, Qt::NoModifier,
           View(ViewCommand::TurnCounterClockwise)},
    KeyRow{Qt::Key_Right, Qt::ControlModifier, Qt::NoModifier, View(ViewCommand::TurnClockwise)},
    KeyRow{Qt::Key_Left, Qt::ControlModifier, Qt::NoModifier,
           View(ViewCommand::TurnCounterClockwise)},
    KeyRow{Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, Qt::NoModifier,
           View(ViewCommand::TurnClockwiseFromHere)},
    KeyRow{Qt::Key_R, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::NoModifier,
           View(ViewCommand::TurnCounterClockwiseFromHere)},
    KeyRow{Qt::Key_I, Qt::ControlModifier, Qt::NoModifier, View(ViewCommand::Negative)},
    // Going to a page by its number, other files, printing, export and copy,
    // full screen: the frame's.
    KeyRow{Qt::Key_G, Qt::ControlModifier, Qt::NoModifier, Command(ID_GO_TO_PAGE)},
    KeyRow{Qt::Key_L, Qt::ControlModifier, Qt::NoModifier, Command(ID_GO_TO_PAGE)},
    KeyRow{Qt::Key_O, Qt::ControlModifier, Qt::NoModifier, Command(ID_FILE_OPEN)},
    KeyRow{Qt::Key_P, Qt::ControlModifier, Qt::NoModifier, Command(ID_FILE_PRINT)},
    KeyRow{Qt::Key_E, Qt::ControlModifier, Qt::NoModifier, Command(ID_FILE_EXPORT)},
    KeyRow{Qt::Key_S, Qt::ControlModifier, Qt::NoModifier, Command(ID_FILE_SAVE_COPY)},
    KeyRow{Qt::Key_C, Qt::ControlModifier, Qt::NoModifier, Command(ID_EDIT_COPY)},
    KeyRow{Qt::Key_PageDown, Qt::ControlModifier, Qt::NoModifier, Command(ID_FILE_NEXT)},
    KeyRow{Qt::Key_PageUp, Qt::ControlModifier, Qt::NoModifier, Command(ID_FILE_PREV)},
    KeyRow{Qt::Key_F9, Qt::NoModifier, Qt::NoModifier, Command(ID_VIEW_THUMBNAILS)},
    KeyRow{Qt::Key_F11, Qt::NoModifier, Qt::NoModifier, Command(ID_VIEW_FULL_SCREEN)},
    KeyRow{Qt::Key_Escape, Qt::NoModifier, Qt::NoModifier, Command(ID_LEAVE_FULL_SCREEN)},
    KeyRow{Qt::Key_F1, Qt::NoModifier, Qt::NoModifier, Command(ID_APP_ABOUT)},
    KeyRow{Qt::Key_W, Qt::ControlModifier, Qt::NoModifier, SysCommand(SC_CLOSE)},
    KeyRow{Qt::Key_Q, Qt::ControlModifier, Qt::NoModifier, Command(ID_APP_EXIT)},
};

}  // namespace

// Built once, on the first call: the rows of kCommandIds first, then each view command missing
// from them, in value order. Example: a command of value 9 with no resource id gets 40969.
std::span<const CommandIdRow> ViewCommandIds() {
  static const std::vector<CommandIdRow> rows = [] {
    std::vector<CommandIdRow> all(kCommandIds.begin(), kCommandIds.end());
    // Each value below Count is taken as a view command.
    for (unsigned i = 0; i < static_cast<unsigned>(ViewCommand::Count); ++i) {
      const auto command = static_cast<ViewCommand>(i);
      const bool hasId =
          std::any_of(kCommandIds.begin(), kCommandIds.end(),
                      [command](const CommandIdRow& r) { return r.command == command; });
      if (!hasId) all.push_back({kViewCommandIdBase + i, command});
    }
    return all;
  }();
  return rows;
}

// Searches the same rows; the result is 0 only for a value not below Count, since every command
// below it has a row.
unsigned CommandIdOf(ViewCommand command) {
  for (const CommandIdRow& row : ViewCommandIds()) {
    if (row.command == command) return row.id;
  }
  return 0;
}

std::optional<KeyAction> KeyActionFor(QKeyCombination key) {
  // The keypad flag is ignored, so keypad Enter, digits and arrows match the main keys.
  const Qt::KeyboardModifiers held = key.keyboardModifiers() & ~Qt::KeypadModifier;
  for (const KeyRow& row : kKeys) {
    // Modifiers in either are masked out before an exact comparison, so "=" and Ctrl+= both zoom
    // in. Any other modifier must match: Ctrl+Shift+R misses the Ctrl+R row and finds its own.
    if (row.key == key.key() && (held & ~row.either) == row.modifiers) return row.action;
  }
  return std::nullopt;
}

QKeySequence KeyFor(const KeyAction& action) {
  for (const KeyRow& row : kKeys) {
    // The action's first row gives the key shown, with its exact modifiers and none of either; an
    // action with no row gives an empty sequence.
    if (row.action == action) return QKeySequence(QKeyCombination(row.modifiers, row.key));
  }
  return {};
}

}  // namespace tavik
