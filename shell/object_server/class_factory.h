// The in-process table of running class factories. Linux has no object-embedding
// system, so "registered as running" means entered in this table, where a request
// for an object of the class (from a test, or a future bridge) finds its factory.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace tavik {

class ClassFactoryRegistry {
 public:
  // Makes one object of the class; false when the factory refuses.
  using CreateFn = std::function<bool()>;

  static ClassFactoryRegistry& Instance();

  // False when a factory for the class is already running.
  bool Register(const std::string& class_id, CreateFn create);
  void Revoke(const std::string& class_id);
  bool IsRunning(const std::string& class_id) const;
  // Asks the class's running factory for an object; false when none is running
  // or the factory refuses.
  bool CreateInstance(const std::string& class_id) const;

 private:
  std::map<std::string, CreateFn> factories_;
};

}  // namespace tavik
