#include "shell/framework/message_box.h"

#include <QMessageBox>

#include "res/resource_ids.h"
#include "res/string_table.h"
#include "shell/framework/frame_wnd.h"
#include "shell/framework/win_app.h"

namespace tavik::afx {
namespace {

void StandardBox(QWidget* owner, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
  box.exec();
}

MessageBoxFunction& Current() {
  static MessageBoxFunction function = StandardBox;
  return function;
}

}  // namespace

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
  MessageBoxFunction previous = std::move(Current());
  Current() = function ? std::move(function) : MessageBoxFunction(StandardBox);
  return previous;
}

void AfxMessageBox(const QString& text) {
  QString caption;
  if (const auto title = LoadResString(AFX_IDS_APP_TITLE))
    caption = QString::fromUtf8(title->data(), static_cast<qsizetype>(title->size()));
  CWinApp* app = AfxGetApp();
  QWidget* owner = app != nullptr ? app->m_pMainWnd : nullptr;
  Current()(owner, caption, text);
}

}  // namespace tavik::afx
