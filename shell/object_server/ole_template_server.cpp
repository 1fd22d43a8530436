/*
 * Connects the document template to the class-factory table: ConnectTemplate stores the id and
 * template, RegisterAll then enters a factory that opens a new empty document, and Revoke removes
 * the entry only if this server made it.
 */
#include "shell/object_server/ole_template_server.h"

#include <QGuiApplication>

#include "shell/desktop/registration.h"
#include "shell/framework/doc_template.h"
#include "shell/object_server/class_factory.h"

namespace tavik {

void COleTemplateServer::Revoke() {
  // When Register was refused because the id was already taken, registered_ stays false, so
  // another server's factory is left in place.
  if (registered_) ClassFactoryRegistry::Instance().Revoke(class_id_);
  registered_ = false;
}

void COleTemplateServer::ConnectTemplate(std::string class_id,
                                         afx::CSingleDocTemplate* doc_template,
                                         bool /*multiple_instances*/) {
  class_id_ = std::move(class_id);
  template_ = doc_template;
}

bool COleTemplateServer::RegisterAll() {
  // Once registered, later calls return true without entering again; without an id or a template
  // nothing is entered and false comes back.
  if (registered_ || class_id_.empty() || template_ == nullptr) return registered_;
  afx::CSingleDocTemplate* doc_template = template_;
  registered_ = ClassFactoryRegistry::Instance().Register(class_id_, [doc_template] {
    // A new document comes with its frame, which needs the GUI; without one no
    // object can be made.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    return doc_template->OpenDocumentFile(nullptr, false) != nullptr;
  });
  return registered_;
}

bool COleTemplateServer::UpdateRegistry(DesktopRegistration& registration,
                                        OleApplicationType /*type*/, bool register_server,
                                        std::string* error) const {
  return registration.UpdateRegistry(class_id_, register_server, error);
}

}  // namespace tavik
