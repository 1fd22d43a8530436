#include "shell/framework/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "res/resource_ids.h"
#include "res/string_table.h"
#include "shell/framework/frame_wnd.h"
#include "shell/framework/win_app.h"

namespace tavik::afx {
namespace {

struct Boxes {
  QStringList waiting;         // told, not shown yet
  bool showAsked = false;      // a show of the waiting texts is queued
  QPointer<QMessageBox> open;  // the standard box on screen, while it is there
};

Boxes& State() {
  static Boxes boxes;
  return boxes;
}

// Puts `box` in the middle of `owner`'s frame; again once the owner has been
// placed, when that is still to come.
void CentreOn(QMessageBox* box, QWidget* owner) {
  const QPointer<QMessageBox> guard(box);
  auto centre = [guard, owner] {
    if (!guard || owner == nullptr) return;
    guard->adjustSize();
    const QRect frame = owner->frameGeometry();
    guard->move(frame.center() - QPoint(guard->width() / 2, guard->height() / 2));
  };
  centre();
  // The window manager places a new window a moment after it is shown.
  QTimer::singleShot(100, box, centre);
  QTimer::singleShot(400, box, centre);
}

// The standard box: with a main window, a box of that window, open while the
// program goes on; without one, a box of its own, waited on.
void StandardBox(QWidget* owner, const QString& caption, const QString& text) {
  // Plain text: a file name such as "<b>.tif" is shown as it is.
  if (owner == nullptr) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    State().open = &box;
    box.exec();
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  State().open = box;
  box->open();
  // Centred on the window where it is now: a box asked for while the window
  // was being placed (a file named at start-up) would otherwise be centred on
  // where the window was before the window manager placed it.
  CentreOn(box, owner);
}

MessageBoxFunction& Current() {
  static MessageBoxFunction function = StandardBox;
  return function;
}

QString Caption() {
  if (const auto title = LoadResString(AFX_IDS_APP_TITLE))
    return QString::fromUtf8(title->data(), static_cast<qsizetype>(title->size()));
  return {};
}

// Shows every waiting text in one box, owned by the main window if it is on screen.
void ShowWaiting() {
  Boxes& state = State();
  state.showAsked = false;
  if (state.waiting.isEmpty()) return;
  const QString text = state.waiting.join(QLatin1Char('\n'));
  state.waiting.clear();
  CWinApp* app = AfxGetApp();
  QWidget* owner = app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->isVisible()
                       ? app->m_pMainWnd
                       : nullptr;
  Current()(owner, Caption(), text);
}

}  // namespace

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
  MessageBoxFunction previous = std::move(Current());
  Current() = function ? std::move(function) : MessageBoxFunction(StandardBox);
  return previous;
}

void AfxMessageBox(const QString& text) {
  Boxes& state = State();
  if (QMessageBox* box = state.open) {
    if (!box->text().split(QLatin1Char('\n')).contains(text)) {
      box->setText(box->text() + QLatin1Char('\n') + text);
      box->adjustSize();
    }
    return;
  }
  if (!state.waiting.contains(text)) state.waiting << text;
  if (state.showAsked || QCoreApplication::instance() == nullptr) return;
  state.showAsked = true;
  QTimer::singleShot(0, QCoreApplication::instance(), ShowWaiting);
}

void ShowWaitingMessages() {
  ShowWaiting();
}

}  // namespace tavik::afx
