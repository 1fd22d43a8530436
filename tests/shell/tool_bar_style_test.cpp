// The toolbar's overflow button under the style that reads its icons as PNG:
// the same pictures as Qt's own style gives, and no image-format plugin loaded
// to make a toolbar.
#include "shell/framework/tool_bar_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <fstream>
#include <memory>
#include <string>

namespace tavik::afx {
namespace {

// Whether an image-format plugin is mapped into this process.
bool ImageFormatPluginLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("/imageformats/") != std::string::npos) return true;
  }
  return false;
}

// Puts the application's style back as it was when the test is done.
class StyleRestorer {
 public:
  StyleRestorer() : name_(QApplication::style()->name()) {}
  ~StyleRestorer() { QApplication::setStyle(QStyleFactory::create(name_)); }
  StyleRestorer(const StyleRestorer&) = delete;
  StyleRestorer& operator=(const StyleRestorer&) = delete;

 private:
  QString name_;
};

QImage Picture(const QIcon& icon, int size) {
  return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ToolBarStyle, OverflowIconsAreTheBuiltInStylesOwnAndLoadNoPlugin) {
  const StyleRestorer restore;
  for (const char* name : {"fusion", "windows"}) {
    SCOPED_TRACE(name);
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(name)));
    ReadToolBarExtensionIconsAsPng();
    QStyle* ours = QApplication::style();
    const auto* wrapper = qobject_cast<QProxyStyle*>(ours);
    ASSERT_NE(wrapper, nullptr) << "the built-in style is wrapped";
    EXPECT_EQ(wrapper->baseStyle()->name(), QString::fromLatin1(name));

    // A toolbar (and with it the overflow button and its icon) loads no
    // image-format plugin; only checked while no other test loaded one.
    const bool loadedBefore = ImageFormatPluginLoaded();
    {
      QMainWindow window;
      auto* bar = new QToolBar(&window);
      window.addToolBar(bar);
    }
    if (!loadedBefore) {
      EXPECT_FALSE(ImageFormatPluginLoaded());
    }

    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QString::fromLatin1(name)));
    QStyleOption ltr;
    ltr.direction = Qt::LeftToRight;
    QStyleOption rtl;
    rtl.direction = Qt::RightToLeft;
    const struct {
      QStyle::StandardPixmap which;
      const QStyleOption* option;
    } cases[] = {{QStyle::SP_ToolBarHorizontalExtensionButton, &ltr},
                 {QStyle::SP_ToolBarHorizontalExtensionButton, &rtl},
                 {QStyle::SP_ToolBarVerticalExtensionButton, &ltr}};
    for (const auto& c : cases) {
      const QIcon expected = plain->standardIcon(c.which, c.option);
      const QIcon got = ours->standardIcon(c.which, c.option);
      ASSERT_FALSE(got.isNull());
      for (const int size : {8, 16, 24, 32}) {
        EXPECT_EQ(Picture(got, size), Picture(expected, size))
            << "icon " << c.which << " direction " << c.option->direction << " at " << size;
      }
    }
    // Any other icon is the built-in style's own.
    EXPECT_EQ(Picture(ours->standardIcon(QStyle::SP_ArrowUp), 16),
              Picture(plain->standardIcon(QStyle::SP_ArrowUp), 16));
  }
}

TEST(ToolBarStyle, AStyleTheUserChoseIsLeftAlone) {
  const StyleRestorer restore;
  auto* chosen = new QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")));
  QApplication::setStyle(chosen);
  ReadToolBarExtensionIconsAsPng();
  EXPECT_EQ(QApplication::style(), chosen);
}

}  // namespace
}  // namespace tavik::afx
