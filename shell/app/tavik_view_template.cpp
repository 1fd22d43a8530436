/*
 * Builds the application's single-document template from factories for the document, main frame
 * and view under IDR_MAINFRAME, then adds the embedded and in-place server menus with a factory
 * for the in-place frame.
 */
#include "shell/app/tavik_view_template.h"

#include "res/resource_ids.h"
#include "shell/main_frame.h"
#include "shell/object_server/in_place_frame.h"
#include "shell/tavik_view_doc.h"
#include "shell/tavik_view_view.h"

namespace tavik {

std::unique_ptr<afx::CSingleDocTemplate> NewTavikViewTemplate() {
  auto docTemplate = std::make_unique<afx::CSingleDocTemplate>(
      IDR_MAINFRAME, [] { return std::make_unique<CTavikViewDoc>(); },
      [] { return std::make_unique<CMainFrame>(); },
      [] { return std::make_unique<CTavikViewView>(); });
  docTemplate->SetServerInfo(IDR_TavikViewTYPE_SRVR_EMB, IDR_TavikViewTYPE_SRVR_IP,
                             [] { return std::make_unique<CInPlaceFrame>(); });
  return docTemplate;
}

}  // namespace tavik
