// Message boxes owned by the main window. The function that shows them can be
// replaced, so tests can catch a box instead of waiting on a modal one.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tavik::afx {

// Shows `text` with caption `caption` in a modal box owned by `owner` (may be null).
using MessageBoxFunction =
    std::function<void(QWidget* owner, const QString& caption, const QString& text)>;

// Installs `function` (an empty one restores the standard box); returns the one before.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);

// A box owned by the application's main window, captioned with the application's
// title, with one OK button.
void AfxMessageBox(const QString& text);

}  // namespace tavik::afx
