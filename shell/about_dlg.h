// The About box: the application icon, the name and version, the copyright
// line and an OK button.
#pragma once

#include <QDialog>

class QWidget;

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  // Shows the box modally and returns when it is closed (OK, Escape or the
  // close box), with exec()'s result.
  int DoModal();
};
