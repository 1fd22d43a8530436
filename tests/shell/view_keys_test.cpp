// The key table: which key does what on the page.
#include "shell/view_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/window/win_types.h"
#include "res/resource_ids.h"

namespace tavik {
namespace {

KeyAction Command(unsigned id) {
  return {KeyAction::Kind::Command, id, 0, 0};
}
KeyAction Scroll(int bar, std::uint32_t code) {
  return {KeyAction::Kind::Scroll, 0, bar, code};
}

TEST(ViewKeys, EachKeyAndItsVariantsDoTheirAction) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  const struct {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    std::optional<KeyAction> action;
  } cases[] = {
      {none, Qt::Key_PageDown, Command(ID_PAGE_NEXT)},
      {none, Qt::Key_PageUp, Command(ID_PAGE_PREV)},
      {none, Qt::Key_Home, Command(ID_PAGE_FIRST)},
      {none, Qt::Key_End, Command(ID_PAGE_LAST)},
      {ctrl, Qt::Key_Home, Command(ID_PAGE_FIRST)},
      {ctrl, Qt::Key_End, Command(ID_PAGE_LAST)},
      {keypad, Qt::Key_PageDown, Command(ID_PAGE_NEXT)},
      {none, Qt::Key_Left, Scroll(SB_HORZ, SB_LINELEFT)},
      {none, Qt::Key_Right, Scroll(SB_HORZ, SB_LINERIGHT)},
      {none, Qt::Key_Up, Scroll(SB_VERT, SB_LINEUP)},
      {none, Qt::Key_Down, Scroll(SB_VERT, SB_LINEDOWN)},
      {keypad, Qt::Key_Down, Scroll(SB_VERT, SB_LINEDOWN)},
      {none, Qt::Key_Space, Scroll(SB_VERT, SB_PAGEDOWN)},
      {shift, Qt::Key_Space, Scroll(SB_VERT, SB_PAGEUP)},
      {none, Qt::Key_Plus, Command(ID_ZOOM_IN)},
      {shift, Qt::Key_Plus, Command(ID_ZOOM_IN)},
      {ctrl, Qt::Key_Plus, Command(ID_ZOOM_IN)},
      {ctrl | shift, Qt::Key_Plus, Command(ID_ZOOM_IN)},
      {keypad, Qt::Key_Plus, Command(ID_ZOOM_IN)},
      {ctrl | keypad, Qt::Key_Plus, Command(ID_ZOOM_IN)},
      {none, Qt::Key_Equal, Command(ID_ZOOM_IN)},
      {ctrl, Qt::Key_Equal, Command(ID_ZOOM_IN)},
      {none, Qt::Key_Minus, Command(ID_ZOOM_OUT)},
      {ctrl, Qt::Key_Minus, Command(ID_ZOOM_OUT)},
      {keypad, Qt::Key_Minus, Command(ID_ZOOM_OUT)},
      {ctrl | keypad, Qt::Key_Minus, Command(ID_ZOOM_OUT)},
      {ctrl, Qt::Key_0, Command(ID_ZOOM_FIT)},
      {ctrl | keypad, Qt::Key_0, Command(ID_ZOOM_FIT)},
      {none, Qt::Key_F, Command(ID_ZOOM_FIT)},
      {none, Qt::Key_F1, Command(ID_APP_ABOUT)},
      {ctrl, Qt::Key_W, KeyAction{KeyAction::Kind::SysCommand, SC_CLOSE, 0, 0}},
      {ctrl, Qt::Key_Q, Command(ID_APP_EXIT)},
      // Keys that do nothing on the page, or belong to someone else.
      {none, Qt::Key_0, std::nullopt},
      {none, Qt::Key_W, std::nullopt},
      {Qt::AltModifier, Qt::Key_Space, std::nullopt},  // the system menu's, the frame's
      {ctrl, Qt::Key_Space, std::nullopt},
      {shift, Qt::Key_PageDown, std::nullopt},
      {ctrl, Qt::Key_F, std::nullopt},
      {none, Qt::Key_Tab, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
    EXPECT_EQ(KeyActionFor(QKeyCombination(c.modifiers, c.key)), c.action);
  }
}

TEST(ViewKeys, MenusListTheFirstKeyOfAnAction) {
  EXPECT_EQ(KeyFor(Command(ID_APP_ABOUT)), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(KeyFor({KeyAction::Kind::SysCommand, SC_CLOSE, 0, 0}),
            QKeySequence(Qt::ControlModifier | Qt::Key_W));
  EXPECT_EQ(KeyFor(Command(ID_PAGE_FIRST)), QKeySequence(Qt::Key_Home));
  EXPECT_EQ(KeyFor(Command(ID_ZOOM_FIT)), QKeySequence(Qt::ControlModifier | Qt::Key_0));
  EXPECT_TRUE(KeyFor({KeyAction::Kind::SysCommand, SC_MINIMIZE, 0, 0}).isEmpty());
}

}  // namespace
}  // namespace tavik
