/*
 * Accepting a file clears the modified flag; setting a path makes its file name the title.
 */
#include "shell/framework/document.h"

#include <filesystem>

namespace tavik::afx {

bool CDocument::OnOpenDocument(const char* /*path*/) {
  SetModifiedFlag(false);
  return true;
}

void CDocument::SetPathName(const std::string& path) {
  pathName_ = path;
  title_ = std::filesystem::path(path).filename().string();
}

}  // namespace tavik::afx
