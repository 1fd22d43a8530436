// The application's single-document template: document CTavikViewDoc, main
// frame CMainFrame, view CTavikViewView, resource 128, in-place frame
// CInPlaceFrame with the server menus.
#pragma once

#include <memory>

#include "shell/framework/doc_template.h"

namespace tavik {

std::unique_ptr<afx::CSingleDocTemplate> NewTavikViewTemplate();

}  // namespace tavik
