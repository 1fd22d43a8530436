// The application's message box: at most one at a time, owned by and centred on
// the main window. A text told while the box is open is added to it; texts told
// together (the files of one drop, say) are shown together once the current
// message is done, so no box is opened inside a paint, a layout or a drop. A
// text already in the box is not added twice.
//
// How a box is shown can be replaced, so the start-up tests can catch the boxes
// of a real run instead of waiting on them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tavik::afx {

// Shows `text` with caption `caption` in a box owned by `owner` (null when
// there is no main window to own it).
using MessageBoxFunction =
    std::function<void(QWidget* owner, const QString& caption, const QString& text)>;

// Installs `function` (an empty one restores the standard box); returns the one before.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);

// Tells the user `text`, a line or more, in the application's message box.
void AfxMessageBox(const QString& text);

// Shows at once, and waits on, what is told but not shown yet: for a run that
// ends without its event loop (a registration switch, a window that could not
// be made), whose boxes would otherwise never come.
void ShowWaitingMessages();

}  // namespace tavik::afx
