// tavik-qt-anchor: the toolkit's own start, the floor of the window rows. A bare
// Qt 6 Widgets window of the viewer's first size paints one rectangle and quits
// after its first paint that reached an exposed window, as the viewer does under
// TAVIK_QUIT_AFTER_FIRST_PAINT=1: the quit is queued, so the paint's flush to the
// display finishes first, and the run ends through the event loop's normal exit.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class AnchorWindow final : public QWidget {
 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    {
      QPainter painter(this);
      painter.fillRect(rect(), Qt::white);
      painter.fillRect(rect().adjusted(40, 30, -40, -30), QColor(40, 40, 40));
    }
    const QWindow* handle = windowHandle();
    if (quitQueued_ || handle == nullptr || !handle->isExposed()) return;
    quitQueued_ = true;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }

 private:
  bool quitQueued_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  AnchorWindow window;
  window.resize(800, 600);  // the viewer's first size
  window.show();
  return app.exec();
}
