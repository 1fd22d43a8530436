// The warnings Qt's image readers give while one frame is read. A reader that
// meets broken data (a JPEG cut short, a PNG chunk that fails its check) often
// says so only in a warning and hands back what it decoded, the rest filled in
// grey: a frame read with warnings could not be read in full. The warnings are
// text for developers, so they are kept from the user's terminal too.
#pragma once

#include <QtGlobal>

class QThread;

namespace tavik {

class ReaderWarnings {
 public:
  // From here on, warnings logged on this thread are caught; others pass on.
  ReaderWarnings();
  ~ReaderWarnings();  // the handler before is back
  ReaderWarnings(const ReaderWarnings&) = delete;
  ReaderWarnings& operator=(const ReaderWarnings&) = delete;

  bool any() const { return count_ > 0; }

 private:
  static void Catch(QtMsgType type, const QMessageLogContext& context, const QString& message);

  QtMessageHandler previous_ = nullptr;
  QThread* thread_;
  ReaderWarnings* outer_;  // one read inside another, if ever
  int count_ = 0;
};

}  // namespace tavik
