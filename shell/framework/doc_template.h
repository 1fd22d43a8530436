// The single-document template: one document, one frame and one view, made on
// the first open and reused for every file opened after it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavik::afx {

class CDocument;
class CFrameWnd;
class CView;

class CSingleDocTemplate {
 public:
  // Fields of the document string, a resource string of seven newline-separated fields.
  enum DocStringIndex {
    windowTitle,      // application part of the frame's caption
    docName,          // base name of new documents
    fileNewName,      // short name of the document type
    filterName,       // file-type filter text
    filterExt,        // file extension, with its dot
    regFileTypeId,    // programmatic type id
    regFileTypeName,  // readable type name
  };

  using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
  using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
  using ViewFactory = std::function<std::unique_ptr<CView>()>;

  // `resourceId` names the document string, the frame's menu and its icon.
  CSingleDocTemplate(unsigned resourceId, DocumentFactory newDocument, FrameFactory newFrame,
                     ViewFactory newView);
  ~CSingleDocTemplate();
  CSingleDocTemplate(const CSingleDocTemplate&) = delete;
  CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

  // Copies one field of the document string; false when it is empty or missing.
  bool GetDocString(std::string& out, DocStringIndex index) const;

  // What an object server would use for embedding and in-place activation.
  void SetServerInfo(unsigned embeddingId, unsigned inPlaceId, FrameFactory newInPlaceFrame);

  // Opens `path` into the document (made with its frame and view on first use),
  // or with a null path starts an empty document. Returns the document, or null
  // when the frame could not be made or the document refused; a frame made for
  // this call is destroyed again then.
  CDocument* OpenDocumentFile(const char* path, bool makeVisible = true);

  CDocument* GetDocument() const { return document_.get(); }
  CFrameWnd* GetFrame() const { return frame_.get(); }
  // Destroys the frame (with its view) and the document.
  void CloseAllDocuments();

 private:
  // Destroys what this call made, after a failure.
  void DiscardNew(bool madeDocument, bool madeFrame);

  unsigned resourceId_;
  std::vector<std::string> docStrings_;
  DocumentFactory newDocument_;
  FrameFactory newFrame_;
  ViewFactory newView_;
  unsigned embeddingId_ = 0;
  unsigned inPlaceId_ = 0;
  FrameFactory newInPlaceFrame_;
  std::unique_ptr<CFrameWnd> frame_;  // destroyed before the document
  std::unique_ptr<CDocument> document_;
};

}  // namespace tavik::afx
