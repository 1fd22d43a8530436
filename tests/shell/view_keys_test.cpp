// The key table: which key does what on the page.
#include "shell/view_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>

#include "platform/window/win_types.h"
#include "res/resource_ids.h"

namespace tavik {
namespace {

// Builds the expected result for a view command: the kind and the command in the fifth position,
// with the three numeric fields in between left at zero.
KeyAction View(ViewCommand command) {
  return {KeyAction::Kind::View, 0, 0, 0, command};
}
// A command id rides in the second position; the view command is left value-initialised, so two
// command actions compare equal only by kind and id.
KeyAction Command(unsigned id) {
  return {KeyAction::Kind::Command, id, 0, 0};
}
// The bar and its scroll code fill the third and fourth positions, the same pair a scroll bar's
// own request carries, so an arrow key and a bar click can end in one handler.
KeyAction Scroll(int bar, std::uint32_t code) {
  return {KeyAction::Kind::Scroll, 0, bar, code};
}

// Each row pairs one key and its modifiers with the action expected from the table, so variants
// such as the keypad flag, Shift or Ctrl are checked one by one. The table does not ignore extra
// modifiers: W fits the width while Shift+W does nothing, and Ctrl+PageDown opens the next file
// while Ctrl+Shift+PageDown does nothing.
TEST(ViewKeys, EachKeyAndItsVariantsDoTheirAction) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  const struct {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    // std::nullopt marks a combination that must map to nothing; EXPECT_EQ on optionals then
    // checks presence as well as value, which needs KeyAction to be comparable.
    std::optional<KeyAction> action;
  } cases[] = {
      {none, Qt::Key_PageDown, View(ViewCommand::PageNext)},
      {none, Qt::Key_PageUp, View(ViewCommand::PagePrev)},
      {none, Qt::Key_Home, View(ViewCommand::PageFirst)},
      {none, Qt::Key_End, View(ViewCommand::PageLast)},
      {ctrl, Qt::Key_Home, View(ViewCommand::PageFirst)},
      {ctrl, Qt::Key_End, View(ViewCommand::PageLast)},
      {keypad, Qt::Key_PageDown, View(ViewCommand::PageNext)},
      {none, Qt::Key_Left, Scroll(SB_HORZ, SB_LINELEFT)},
      {none, Qt::Key_Right, Scroll(SB_HORZ, SB_LINERIGHT)},
      {none, Qt::Key_Up, Scroll(SB_VERT, SB_LINEUP)},
      {none, Qt::Key_Down, Scroll(SB_VERT, SB_LINEDOWN)},
      {keypad, Qt::Key_Down, Scroll(SB_VERT, SB_LINEDOWN)},
      {none, Qt::Key_Space, View(ViewCommand::ReadForward)},
      {shift, Qt::Key_Space, View(ViewCommand::ReadBack)},
      {none, Qt::Key_Plus, View(ViewCommand::ZoomIn)},
      {shift, Qt::Key_Plus, View(ViewCommand::ZoomIn)},
      {ctrl, Qt::Key_Plus, View(ViewCommand::ZoomIn)},
      {ctrl | shift, Qt::Key_Plus, View(ViewCommand::ZoomIn)},
      {keypad, Qt::Key_Plus, View(ViewCommand::ZoomIn)},
      {ctrl | keypad, Qt::Key_Plus, View(ViewCommand::ZoomIn)},
      {none, Qt::Key_Equal, View(ViewCommand::ZoomIn)},
      {ctrl, Qt::Key_Equal, View(ViewCommand::ZoomIn)},
      {none, Qt::Key_Minus, View(ViewCommand::ZoomOut)},
      {ctrl, Qt::Key_Minus, View(ViewCommand::ZoomOut)},
      {keypad, Qt::Key_Minus, View(ViewCommand::ZoomOut)},
      {ctrl | keypad, Qt::Key_Minus, View(ViewCommand::ZoomOut)},
      {ctrl, Qt::Key_0, View(ViewCommand::FitToWindow)},
      {ctrl | keypad, Qt::Key_0, View(ViewCommand::FitToWindow)},
      {none, Qt::Key_F, View(ViewCommand::FitToWindow)},
      {ctrl, Qt::Key_1, View(ViewCommand::ActualSize)},
      {none, Qt::Key_F5, View(ViewCommand::Reload)},
      {ctrl, Qt::Key_R, View(ViewCommand::TurnClockwise)},
      {ctrl | shift, Qt::Key_R, View(ViewCommand::TurnCounterClockwise)},
      {ctrl, Qt::Key_Right, View(ViewCommand::TurnClockwise)},
      {ctrl, Qt::Key_Left, View(ViewCommand::TurnCounterClockwise)},
      {ctrl | Qt::AltModifier, Qt::Key_R, View(ViewCommand::TurnClockwiseFromHere)},
      {ctrl | Qt::AltModifier | shift, Qt::Key_R, View(ViewCommand::TurnCounterClockwiseFromHere)},
      {none, Qt::Key_R, std::nullopt},
      {ctrl | keypad, Qt::Key_1, View(ViewCommand::ActualSize)},
      {none, Qt::Key_1, std::nullopt},
      {none, Qt::Key_F1, Command(ID_APP_ABOUT)},
      {ctrl, Qt::Key_W, KeyAction{KeyAction::Kind::SysCommand, SC_CLOSE, 0, 0}},
      {ctrl, Qt::Key_Q, Command(ID_APP_EXIT)},
      {ctrl, Qt::Key_G, Command(ID_GO_TO_PAGE)},
      {ctrl, Qt::Key_L, Command(ID_GO_TO_PAGE)},
      {ctrl, Qt::Key_O, Command(ID_FILE_OPEN)},
      {ctrl, Qt::Key_P, Command(ID_FILE_PRINT)},
      {none, Qt::Key_P, std::nullopt},
      {ctrl, Qt::Key_E, Command(ID_FILE_EXPORT)},
      {ctrl, Qt::Key_S, Command(ID_FILE_SAVE_COPY)},
      {ctrl, Qt::Key_C, Command(ID_EDIT_COPY)},
      {none, Qt::Key_C, std::nullopt},
      {ctrl, Qt::Key_PageDown, Command(ID_FILE_NEXT)},
      {ctrl | keypad, Qt::Key_PageDown, Command(ID_FILE_NEXT)},
      {ctrl, Qt::Key_PageUp, Command(ID_FILE_PREV)},
      {none, Qt::Key_F11, Command(ID_VIEW_FULL_SCREEN)},
      {none, Qt::Key_Escape, Command(ID_LEAVE_FULL_SCREEN)},
      {none, Qt::Key_G, std::nullopt},
      {ctrl | shift, Qt::Key_PageDown, std::nullopt},
      // Keys that do nothing on the page, or belong to someone else.
      {none, Qt::Key_0, std::nullopt},
      {none, Qt::Key_W, View(ViewCommand::FitWidth)},
      {shift, Qt::Key_W, std::nullopt},
      {Qt::AltModifier, Qt::Key_Space, std::nullopt},  // the system menu's, the frame's
      {ctrl, Qt::Key_Space, std::nullopt},
      {shift, Qt::Key_PageDown, std::nullopt},
      {ctrl, Qt::Key_F, std::nullopt},
      {none, Qt::Key_Tab, std::nullopt},
  };
  for (const auto& c : cases) {
    // Names the failing row in Qt's text form, for example "Ctrl+W", since the table has many rows
    // that share one key.
    SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
    EXPECT_EQ(KeyActionFor(QKeyCombination(c.modifiers, c.key)), c.action);
  }
}

// KeyFor goes the other way, from an action to the shortcut a menu shows beside it; where several
// keys share an action, only one is listed.
TEST(ViewKeys, MenusListTheFirstKeyOfAnAction) {
  EXPECT_EQ(KeyFor(Command(ID_APP_ABOUT)), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(KeyFor({KeyAction::Kind::SysCommand, SC_CLOSE, 0, 0}),
            QKeySequence(Qt::ControlModifier | Qt::Key_W));
  EXPECT_EQ(KeyFor(View(ViewCommand::PageFirst)), QKeySequence(Qt::Key_Home));
  // Ctrl+0 is expected even though Ctrl with keypad 0 and plain F fit the page too, so the order
  // of the key table decides what a menu shows.
  EXPECT_EQ(KeyFor(View(ViewCommand::FitToWindow)), QKeySequence(Qt::ControlModifier | Qt::Key_0));
  // An action with no key gives an empty sequence rather than failing, so a menu entry such as
  // minimise shows no shortcut.
  EXPECT_TRUE(KeyFor({KeyAction::Kind::SysCommand, SC_MINIMIZE, 0, 0}).isEmpty());
}

// Every toolbar command id runs its own view command, and every other view
// command has an id of its own: each id once, each command once.
TEST(ViewKeys, CommandIdsRunTheirViewCommands) {
  // The toolbar's ids are pinned by value, since buttons send these exact ids.
  const struct {
    unsigned id;
    ViewCommand command;
  } toolbar[] = {
      {ID_PAGE_FIRST, ViewCommand::PageFirst}, {ID_PAGE_PREV, ViewCommand::PagePrev},
      {ID_PAGE_NEXT, ViewCommand::PageNext},   {ID_PAGE_LAST, ViewCommand::PageLast},
      {ID_ZOOM_IN, ViewCommand::ZoomIn},       {ID_ZOOM_OUT, ViewCommand::ZoomOut},
      {ID_ZOOM_FIT, ViewCommand::FitToWindow},
  };
  for (const auto& e : toolbar) EXPECT_EQ(CommandIdOf(e.command), e.id);
  // ViewCommandIds is the whole mapping; insert().second is false on a repeat, so a duplicated id
  // or command fails with the id that repeats.
  const auto rows = ViewCommandIds();
  std::set<unsigned> ids;
  std::set<ViewCommand> commands;
  for (const CommandIdRow& row : rows) {
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    EXPECT_TRUE(commands.insert(row.command).second) << row.id;
    // Every row must also agree with CommandIdOf, so the lookup and the table cannot drift apart.
    EXPECT_EQ(CommandIdOf(row.command), row.id);
  }
  // With duplicates already rejected, a set as large as Count means no view command below Count is
  // left without an id.
  EXPECT_EQ(commands.size(), static_cast<std::size_t>(ViewCommand::Count));
  // Clear of the application's and the frame's ids.
  for (const unsigned other : {ID_FILE_OPEN, ID_FILE_PRINT, ID_GO_TO_PAGE, ID_VIEW_FULL_SCREEN,
                               ID_VIEW_THUMBNAILS, ID_LEAVE_FULL_SCREEN, ID_FILE_EXPORT,
                               ID_FILE_SAVE_COPY, ID_EDIT_COPY, ID_APP_ABOUT, ID_APP_EXIT})
    EXPECT_EQ(ids.count(other), 0u) << other;
}

}  // namespace
}  // namespace tavik
