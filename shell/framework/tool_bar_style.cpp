#include "shell/framework/tool_bar_style.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <memory>

namespace tavik::afx {
namespace {

// Where Qt's built-in styles keep the overflow button's pictures, one file a size.
constexpr char kImages[] = ":/qt-project.org/styles/commonstyle/images";

// Every size of one picture (file names "<stem>-<size>.png"), read as PNG.
QIcon PngIcon(const QString& stem) {
  const QDir images(QString::fromLatin1(kImages));
  QIcon icon;
  for (const QString& name :
       images.entryList({stem + QStringLiteral("-*.png")}, QDir::Files, QDir::Name)) {
    // "toolbar-ext-h-16.png" is not a size of "toolbar-ext-h-rtl".
    const QString size = name.mid(stem.size() + 1).chopped(4);
    bool isNumber = false;
    size.toInt(&isNumber);
    if (!isNumber) continue;
    QImageReader reader(images.filePath(name), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

class ExtensionIconStyle final : public QProxyStyle {
 public:
  explicit ExtensionIconStyle(const QString& base)
      : QProxyStyle(base),
        horizontal_(PngIcon(QStringLiteral("toolbar-ext-h"))),
        horizontalRtl_(PngIcon(QStringLiteral("toolbar-ext-h-rtl"))),
        vertical_(PngIcon(QStringLiteral("toolbar-ext-v"))) {}

  bool Complete() const {
    return !horizontal_.isNull() && !horizontalRtl_.isNull() && !vertical_.isNull();
  }

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton) {
      // The direction as Qt's styles take it: the option's, else the application's.
      const bool rtl = option != nullptr ? option->direction == Qt::RightToLeft
                                         : QGuiApplication::isRightToLeft();
      return rtl ? horizontalRtl_ : horizontal_;
    }
    if (which == SP_ToolBarVerticalExtensionButton) return vertical_;
    return QProxyStyle::standardIcon(which, option, widget);
  }

 private:
  QIcon horizontal_;
  QIcon horizontalRtl_;
  QIcon vertical_;
};

}  // namespace

void ReadToolBarExtensionIconsAsPng() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  QStyle* current = QApplication::style();
  // A wrapped style has no name of its own; it is left alone.
  if (current == nullptr) return;
  const QString name = current->name();
  if (name.compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0 &&
      name.compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0) {
    return;
  }
  auto style = std::make_unique<ExtensionIconStyle>(name);
  if (!style->Complete()) return;
  QApplication::setStyle(style.release());  // the application owns it
}

}  // namespace tavik::afx
