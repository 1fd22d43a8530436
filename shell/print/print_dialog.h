// Print (Ctrl+P): Qt's print dialog for the open file (all pages, the current
// page or a range, copies, and a "fit to page" choice of ours), then the job,
// with a progress dialog and Cancel once it takes more than a second. What
// went wrong is handed back for the caller to tell the user.
#pragma once

#include <string>

#include "shell/print/print_module.h"

class QWidget;

namespace tavik {

// What the user is to be told: why nothing was printed, and pages printed only
// as far as they could be read, a line each; empty when there is nothing to tell.
std::string PrintWithDialog(QWidget* parent, const PrintSource& source);

}  // namespace tavik
