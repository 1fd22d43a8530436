#include "shell/about_dlg.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>

#include "res/dialog_font.h"
#include "res/dialog_units.h"
#include "res/icon_resource.h"
#include "res/resource_ids.h"
#include "res/version_info.h"

namespace {

// The box's layout in dialog units, so that it scales with its font.
constexpr DialogRect kClient{0, 0, 170, 62};
constexpr DialogRect kIcon{14, 14, 21, 20};
constexpr DialogRect kVersionText{42, 14, 114, 8};
constexpr DialogRect kCopyrightText{42, 26, 114, 8};
constexpr DialogRect kOkButton{113, 41, 50, 14};

QRect ToPixels(const DialogRect& units, const DialogBaseUnits& base) {
  const DialogRect r = DialogUnitsToPixels(units, base);
  return {r.x, r.y, r.width, r.height};
}

// The largest of the icon's own images that fits `area`, so that it is shown
// unscaled and sharp; scaled down only when no image fits.
QPixmap IconPixmapFitting(const QIcon& icon, const QSize& area) {
  const int room = std::min(area.width(), area.height());
  int best = 0;
  for (const QSize& size : icon.availableSizes()) {
    if (size.width() <= room && size.height() <= room) best = std::max(best, size.width());
  }
  const int side = best > 0 ? best : room;
  return icon.pixmap(side, side);
}

QLabel* StaticText(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(parent);
  // Shown as written: no markup and no '&' mnemonics.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("About TavikView"));
  setModal(true);

  // The layout was made for the classic 8-point "MS Shell Dlg" dialog font. On
  // this desktop that stands for the default UI font at its own size, which the
  // box inherits, so no font is set; the units are measured on whatever it is.
  const DialogBaseUnits base = DialogBaseUnitsOf(font());

  const QRect iconRect = ToPixels(kIcon, base);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon"));
  icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  icon->setGeometry(iconRect);
  icon->setPixmap(IconPixmapFitting(LoadIconResource(IDR_MAINFRAME), iconRect.size()));

  StaticText(this, QStringLiteral("TavikView, Version 1.0"), ToPixels(kVersionText, base))
      ->setObjectName(QStringLiteral("version"));
  StaticText(
      this,
      QString::fromUtf8(kLegalCopyright.data(), static_cast<qsizetype>(kLegalCopyright.size())),
      ToPixels(kCopyrightText, base))
      ->setObjectName(QStringLiteral("copyright"));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setGeometry(ToPixels(kOkButton, base));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus();

  const QRect client = ToPixels(kClient, base);
  setFixedSize(client.size());
}

int CAboutDlg::DoModal() {
  return exec();
}
