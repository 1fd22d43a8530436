#include "shell/open_file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace tavik {
namespace {

// The names the viewer's formats go by: TIFF, and those read through Qt's readers.
constexpr const char* kImageExtensions[] = {"tif", "tiff", "png", "jpg",  "jpeg", "jpe",
                                            "bmp", "dib",  "gif", "webp", "ico"};

}  // namespace

QString ImageFileFilters() {
  QStringList patterns;
  // Names are matched as written: upper-case names (common from scanners and
  // cameras) are listed too.
  for (const char* extension : kImageExtensions) {
    const QString name = QString::fromLatin1(extension);
    patterns << QStringLiteral("*.") + name << QStringLiteral("*.") + name.toUpper();
  }
  return QStringLiteral("Images (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

std::string ChooseImageFile(QWidget* parent, const std::string& folder) {
  const QString chosen = QFileDialog::getOpenFileName(
      parent, QStringLiteral("Open"), QFile::decodeName(folder.c_str()), ImageFileFilters());
  return chosen.isEmpty() ? std::string() : QFile::encodeName(chosen).toStdString();
}

}  // namespace tavik
