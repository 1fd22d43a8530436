#include "platform/qt_codec/reader_warnings.h"

#include <QThread>
#include <atomic>

namespace tavik {
namespace {

// The catcher in force. Qt calls the handler from whichever thread logs.
std::atomic<ReaderWarnings*> current{nullptr};

}  // namespace

ReaderWarnings::ReaderWarnings()
    : thread_(QThread::currentThread()), outer_(current.exchange(this)) {
  previous_ = qInstallMessageHandler(&ReaderWarnings::Catch);
}

ReaderWarnings::~ReaderWarnings() {
  current.store(outer_);
  qInstallMessageHandler(previous_);
}

void ReaderWarnings::Catch(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  ReaderWarnings* catcher = current.load();
  if (catcher != nullptr && QThread::currentThread() == catcher->thread_ && type != QtDebugMsg &&
      type != QtInfoMsg) {
    ++catcher->count_;
    return;
  }
  // Qt hands back its own default handler when none was installed before.
  if (catcher != nullptr && catcher->previous_ != nullptr)
    catcher->previous_(type, context, message);
}

}  // namespace tavik
