// The About box: its texts, its layout in dialog units and how it closes.
#include "shell/about_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "res/dialog_font.h"
#include "res/dialog_units.h"
#include "res/icon_resource.h"
#include "res/resource_ids.h"

namespace {

QRect Expected(const CAboutDlg& dlg, DialogRect units) {
  const DialogRect r = DialogUnitsToPixels(units, DialogBaseUnitsOf(dlg.font()));
  return {r.x, r.y, r.width, r.height};
}

void Press(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

TEST(AboutBox, CaptionAndTexts) {
  CAboutDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "About TavikView");
  const auto* version = dlg.findChild<QLabel*>("version");
  const auto* copyright = dlg.findChild<QLabel*>("copyright");
  const auto* ok = dlg.findChild<QPushButton*>("ok");
  ASSERT_TRUE(version && copyright && ok);
  EXPECT_EQ(version->text(), "TavikView, Version 1.0");
  EXPECT_TRUE(copyright->text().startsWith("Copyright (C) 2026"));
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(dlg.isModal());
}

TEST(AboutBox, ControlsSitWhereTheirDialogUnitsPutThem) {
  CAboutDlg dlg;
  struct Control {
    const char* name;
    DialogRect units;
  };
  const Control controls[] = {
      {"icon", {14, 14, 21, 20}},
      {"version", {42, 14, 114, 8}},
      {"copyright", {42, 26, 114, 8}},
      {"ok", {113, 41, 50, 14}},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    const auto* widget = dlg.findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), Expected(dlg, c.units));
  }
  // Fixed size: the client area is exactly 170 x 62 units, and cannot change.
  const QSize client = Expected(dlg, {0, 0, 170, 62}).size();
  EXPECT_EQ(dlg.minimumSize(), client);
  EXPECT_EQ(dlg.maximumSize(), client);
  dlg.show();
  EXPECT_EQ(dlg.size(), client);
}

TEST(AboutBox, ShowsTheApplicationIcon) {
  CAboutDlg dlg;
  const auto* icon = dlg.findChild<QLabel*>("icon");
  ASSERT_NE(icon, nullptr);
  const QPixmap pixmap = icon->pixmap();
  ASSERT_FALSE(pixmap.isNull());
  const QRect area = Expected(dlg, {14, 14, 21, 20});
  const QSizeF shown = pixmap.deviceIndependentSize();
  EXPECT_LE(shown.width(), area.width());
  EXPECT_LE(shown.height(), area.height());
  // One of the icon's own sizes, so it is drawn unscaled.
  EXPECT_TRUE(LoadIconResource(IDR_MAINFRAME).availableSizes().contains(shown.toSize()));
}

TEST(AboutBox, OkIsTheDefaultButtonAndHasFocus) {
  CAboutDlg dlg;
  auto* ok = dlg.findChild<QPushButton*>("ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(dlg.focusWidget(), ok);
}

// Each way of closing, run through DoModal. The action is queued to run inside
// the modal loop; if it fails to close the box, the box is closed with a marker
// result, so a failure shows as a wrong result rather than a hang.
TEST(AboutBox, ClosesFromItsModalLoop) {
  constexpr int kStillOpen = 42;
  struct Way {
    const char* name;
    void (*act)(CAboutDlg&);
    int result;
  };
  const Way ways[] = {
      {"OK button", [](CAboutDlg& d) { d.findChild<QPushButton*>("ok")->click(); },
       QDialog::Accepted},
      {"Enter presses the default button", [](CAboutDlg& d) { Press(&d, Qt::Key_Return); },
       QDialog::Accepted},
      {"Escape", [](CAboutDlg& d) { Press(&d, Qt::Key_Escape); }, QDialog::Rejected},
      {"close box", [](CAboutDlg& d) { d.close(); }, QDialog::Rejected},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    CAboutDlg dlg;
    bool ranInsideLoop = false;
    QTimer::singleShot(0, &dlg, [&] {
      ranInsideLoop = dlg.isVisible();
      way.act(dlg);
      if (dlg.isVisible()) dlg.done(kStillOpen);
    });
    EXPECT_EQ(dlg.DoModal(), way.result);
    EXPECT_TRUE(ranInsideLoop);
    EXPECT_FALSE(dlg.isVisible());
  }
}

}  // namespace
