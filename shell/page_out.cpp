/*
 * Runs the frame's Export, Save a Copy and Copy commands under a wait cursor and turns what they
 * report into message boxes. Export and Save a Copy hand their work to the export layer and then
 * tell its result. Copy builds the page band by band into one RGB32 QImage, puts it on the
 * clipboard, and then says whether the page was reduced or read only in part. Every message is
 * shown after the busy scope has closed, so no message box appears under the wait cursor.
 */
#include "shell/page_out.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

#include "platform/export/codec_pages.h"
#include "platform/export/page_picture.h"
#include "shell/framework/message_box.h"

namespace tavik {
namespace {

// 16 << 20 is 16,777,216 bytes, the budget RowsPerBand is given for one band buffer.
constexpr std::size_t kBandBytes = std::size_t{16} << 20;

// A wait cursor while the work of one command runs on the window's thread.
class BusyCursor {
 public:
  // setOverrideCursor pushes onto Qt's override stack and restoreOverrideCursor pops one entry;
  // copying is deleted so each object pushes once and pops once.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Each problem gets its own box first; the failure is shown only when nothing was written, so a
// written result with problems shows the problems alone.
void Tell(const ExportResult& result) {
  for (const std::string& problem : result.problems) {
    afx::AfxMessageBox(QString::fromStdString(problem));
  }
  if (!result.written) afx::AfxMessageBox(QString::fromStdString(result.failure));
}

}  // namespace

void ExportWithMessages(const ExportRequest& request) {
  ExportResult result;
  {
    // The inner scope ends before Tell, so the cursor is back to normal before any modal box
    // opens.
    const BusyCursor busy;
    result = Export(request);
  }
  Tell(result);
}

void SaveCopyWithMessages(const std::string& path, const std::string& target,
                          const CodecOpener& opener) {
  ExportResult result;
  {
    const BusyCursor busy;
    result = SaveCopy(path, target, opener);
  }
  Tell(result);
}

QImage PagePictureFor(const std::string& path, std::uint32_t page, int turns,
                      const CodecOpener& opener, bool* reduced, bool* problems) {
  CodecPages pages(opener, path);
  FrameInfo info;
  Image* image = pages.Page(page, &info);
  *reduced = false;
  *problems = image == nullptr;
  if (image == nullptr) return {};
  PagePicture picture(*image, info,
                      {.sameResolution = true, .turns = turns, .maxPixels = kMaxCopyPixels});
  QImage out(picture.width(), picture.height(), QImage::Format_RGB32);
  // A very large QImage can fail to allocate and come back null; that counts as a problem and
  // yields a null picture.
  if (out.isNull()) {
    *problems = true;
    return {};
  }
  // The last band is the remainder: a height of 1000 with 300 rows a band gives bands of 300, 300,
  // 300 and 100.
  const std::int32_t bandRows = picture.RowsPerBand(kBandBytes);
  Framebuffer band;
  for (std::int32_t top = 0; top < picture.height(); top += bandRows) {
    band.Resize(picture.width(), std::min(bandRows, picture.height() - top));
    *problems |= picture.DrawRows(top, band) != Status::Ok;
    for (std::int32_t y = 0; y < band.height(); ++y) {
      // Each band row is copied straight into the image's scanline, taking the band's Argb pixels
      // as RGB32's 32-bit pixels.
      std::copy_n(band.row(y), band.width(), reinterpret_cast<Argb*>(out.scanLine(top + y)));
    }
  }
  *problems |= pages.TakeProblems();
  *reduced = picture.reduced();
  // There are 0.0254 metres to the inch, so 300 dpi gives about 11811 dots a metre, truncated to
  // int; both axes take xDpi, because the picture is made at the same resolution both ways.
  const double dotsPerMetre = picture.xDpi() / 0.0254;
  out.setDotsPerMeterX(static_cast<int>(dotsPerMetre));
  out.setDotsPerMeterY(static_cast<int>(dotsPerMetre));
  return out;
}

void CopyPageWithMessages(const std::string& path, std::uint32_t page, int turns,
                          const CodecOpener& opener) {
  bool reduced = false;
  bool problems = false;
  QImage picture;
  {
    const BusyCursor busy;
    picture = PagePictureFor(path, page, turns, opener, &reduced, &problems);
    // The clipboard is set inside the busy scope, as part of the work the wait cursor covers.
    if (!picture.isNull()) QApplication::clipboard()->setImage(picture);
  }
  const QString name = QFileInfo(QString::fromStdString(path)).fileName();
  if (picture.isNull()) {
    // Pages are zero-based here, so page + 1 is the number the user sees.
    afx::AfxMessageBox(QStringLiteral("%1: page %2 could not be copied").arg(name).arg(page + 1));
    return;
  }
  if (problems) {
    afx::AfxMessageBox(
        QStringLiteral("%1: page %2 could not be read in full; what could be read was copied")
            .arg(name)
            .arg(page + 1));
  }
  if (reduced) {
    afx::AfxMessageBox(QStringLiteral("%1: page %2 is larger than 64 megapixels; it was copied "
                                      "reduced to %3 x %4 pixels")
                           .arg(name)
                           .arg(page + 1)
                           .arg(picture.width())
                           .arg(picture.height()));
  }
}

}  // namespace tavik
