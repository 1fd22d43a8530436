// The client area in device pixels. These tests hold at any pixel ratio; CTest
// runs them again under QT_SCALE_FACTOR 1.5 and 2, where a client area measured
// or shown in window pixels would fail them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "platform/qt_window/qt_view_window.h"
#include "tests/shell/recording_target.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::RecordingTarget;

int Device(int logical, qreal ratio) {
  return static_cast<int>(std::lround(logical * ratio));
}

TEST(DevicePixels, ClientRectangleAndCanvasCountTheScreensPixels) {
  QtViewWindow window;
  RecordingTarget target;
  window.SetMessageTarget(&target);
  window.resize(301, 201);
  window.show();
  QApplication::processEvents();
  const qreal ratio = window.devicePixelRatio();
  RECT client{};
  window.GetClientRect(&client);
  EXPECT_EQ(client.right, Device(301, ratio));
  EXPECT_EQ(client.bottom, Device(201, ratio));
  EXPECT_EQ(window.Canvas().width(), client.right);
  EXPECT_EQ(window.Canvas().height(), client.bottom);
  ASSERT_FALSE(target.sizes.empty());
  EXPECT_EQ(target.sizes.back(), (RecordingTarget::Size{client.right, client.bottom}));
  window.SetMessageTarget(nullptr);
}

// A checkerboard of single pixels drawn into the canvas comes out on the
// device unchanged, also below a band whose height is no whole number of
// device pixels at a fractional ratio.
TEST(DevicePixels, TheCanvasIsShownOnePixelOnEachDevicePixel) {
  QWidget top;
  auto* rows = new QVBoxLayout(&top);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  auto* band = new QLabel(QStringLiteral("band"));
  band->setFixedHeight(31);
  rows->addWidget(band);
  auto* window = new QtViewWindow;
  rows->addWidget(window, 1);
  RecordingTarget target;
  window->SetMessageTarget(&target);
  top.resize(203, 151);
  top.show();
  QApplication::processEvents();

  Framebuffer& canvas = window->Canvas();
  for (std::int32_t y = 0; y < canvas.height(); ++y) {
    for (std::int32_t x = 0; x < canvas.width(); ++x)
      canvas.row(y)[x] = (x + y) % 2 ? 0xFF000000u : 0xFFFFFFFFu;
  }
  window->Present();
  QApplication::processEvents();

  const QImage shot = window->grab().toImage();
  const qreal ratio = window->devicePixelRatio();
  ASSERT_EQ(shot.width(), canvas.width()) << "at ratio " << ratio;
  ASSERT_EQ(shot.height(), canvas.height()) << "at ratio " << ratio;
  int wrong = 0;
  for (std::int32_t y = 0; y < canvas.height(); ++y) {
    for (std::int32_t x = 0; x < canvas.width(); ++x) {
      if ((shot.pixel(x, y) | 0xFF000000u) != canvas.pixel(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << canvas.width() * canvas.height() << " pixels at ratio " << ratio;
  window->SetMessageTarget(nullptr);
}

class DevicePixelsShell : public testing::ShellTest {};

// The fit and the zoom percent count device pixels: 100% is one page pixel on
// each screen pixel.
TEST_F(DevicePixelsShell, TheFitAndThePercentCountDevicePixels) {
  const std::string path = testing::TempPath("device-fit.tif");
  ASSERT_TRUE(testing::WriteTiff(path, {{.width = 300, .height = 2000}}));
  ASSERT_TRUE(Open(path));
  const RECT client = Client();
  const qreal ratio = Window()->devicePixelRatio();
  EXPECT_EQ(client.bottom, Device(Window()->clientArea()->height(), ratio));
  EXPECT_EQ(State().displayHeight, client.bottom);
  EXPECT_DOUBLE_EQ(State().zoomPercent, client.bottom * 100.0 / 2000);
}

// On a small screen at a high scale the window first opens inside the screen's
// free area, not at its usual size.
TEST_F(DevicePixelsShell, TheWindowFirstOpensInsideTheScreen) {
  const std::string path = testing::TempPath("device-size.tif");
  ASSERT_TRUE(testing::WriteTiff(path, {{.width = 40, .height = 30}}));
  ASSERT_TRUE(Open(path));
  const QRect free = Frame()->screen()->availableGeometry();
  EXPECT_LE(Frame()->frameGeometry().width(), free.width());
  EXPECT_LE(Frame()->frameGeometry().height(), free.height());
  EXPECT_EQ(Frame()->size().boundedTo(QSize(800, 600)), Frame()->size());
}

}  // namespace
}  // namespace tavik
