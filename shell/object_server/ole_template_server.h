// The document class's object server: a class factory connected to the document
// template under one fixed class id. A request for an object asks the template
// for a new, empty document, so it succeeds only if the document agrees to start
// empty.
#pragma once

#include <string>

namespace tavik {

namespace afx {
class CSingleDocTemplate;
}
class DesktopRegistration;

// The fixed class id of TavikView's document class.
inline constexpr char kTavikViewClassId[] = "{5D0C9F3A-7B21-4E86-A1C4-93E2B7F6D058}";

// The kinds of registration an object server can have; TavikView is a
// document-object server (one whose documents open whole in a container).
enum OleApplicationType { OAT_DOC_OBJECT_SERVER };

class COleTemplateServer {
 public:
  COleTemplateServer() = default;
  COleTemplateServer(const COleTemplateServer&) = delete;
  COleTemplateServer& operator=(const COleTemplateServer&) = delete;

  // `multiple_instances`: every request would start a new process; a process
  // here only ever serves itself, so the flag changes nothing.
  void ConnectTemplate(std::string class_id, afx::CSingleDocTemplate* doc_template,
                       bool multiple_instances);
  // Enters the factory into the table of running factories.
  bool RegisterAll();
  // Takes it out again; the application does this at exit, while the template
  // the factory uses still exists.
  void Revoke();
  // With `register_server`, writes the object server's registration through
  // `registration`; without it, writes nothing.
  bool UpdateRegistry(DesktopRegistration& registration, OleApplicationType type,
                      bool register_server, std::string* error) const;

  const std::string& class_id() const { return class_id_; }

 private:
  std::string class_id_;
  afx::CSingleDocTemplate* template_ = nullptr;  // owned by the application
  bool registered_ = false;
};

}  // namespace tavik
