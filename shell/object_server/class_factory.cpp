/*
 * Keeps one process-wide map from class id to factory function: Register adds a factory only if
 * the id is absent, Revoke removes it, and CreateInstance calls the stored factory.
 */
#include "shell/object_server/class_factory.h"

namespace tavik {

ClassFactoryRegistry& ClassFactoryRegistry::Instance() {
  static ClassFactoryRegistry registry;
  return registry;
}

bool ClassFactoryRegistry::Register(const std::string& class_id, CreateFn create) {
  return factories_.emplace(class_id, std::move(create)).second;
}

void ClassFactoryRegistry::Revoke(const std::string& class_id) {
  factories_.erase(class_id);
}

bool ClassFactoryRegistry::IsRunning(const std::string& class_id) const {
  return factories_.count(class_id) != 0;
}

bool ClassFactoryRegistry::CreateInstance(const std::string& class_id) const {
  const auto it = factories_.find(class_id);
  // An empty stored function counts as a refusal, just as a factory that returns false does.
  return it != factories_.end() && it->second && it->second();
}

}  // namespace tavik
