// Documents: the data side of the document/view pair. A single-document template
// creates one document and reuses it for every file it opens.
#pragma once

#include <string>

#include "shell/framework/cmd_target.h"

namespace tavik::afx {

class CSingleDocTemplate;

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;

  // Asked when the template starts an empty document; true to accept.
  virtual bool OnNewDocument() { return true; }
  // Asked when the template opens the file at `path` (may be null); true to accept.
  virtual bool OnOpenDocument(const char* path);

  void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  bool IsModified() const { return modified_; }

  // The path the template opened, and the title shown in the frame's caption
  // (the path's file name).
  void SetPathName(const std::string& path);
  const std::string& GetPathName() const { return pathName_; }
  const std::string& GetTitle() const { return title_; }

  CSingleDocTemplate* GetDocTemplate() const { return template_; }
  void SetDocTemplate(CSingleDocTemplate* owner) { template_ = owner; }

 private:
  bool modified_ = false;
  std::string pathName_;
  std::string title_;
  CSingleDocTemplate* template_ = nullptr;  // not owned; the template owns this document
};

}  // namespace tavik::afx
