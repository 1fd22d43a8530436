// The Open command's file dialog: Qt's, starting in a given folder, offering
// the image types the viewer reads (and all files, since the viewer goes by a
// file's content, not its name).
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace tavik {

// Asks the user for a file to open, starting in `folder` (local encoding; the
// current folder when empty). Returns the chosen path in the local encoding, or
// an empty string when the user cancelled.
using FileChooser = std::function<std::string(QWidget* parent, const std::string& folder)>;

// The chooser of the application: Qt's file dialog.
std::string ChooseImageFile(QWidget* parent, const std::string& folder);

// The dialog's filters: the image types first, then all files.
QString ImageFileFilters();

}  // namespace tavik
