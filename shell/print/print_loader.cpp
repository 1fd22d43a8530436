#include "shell/print/print_loader.h"

#include "platform/modules/module_loader.h"

namespace tavik {

const PrintFunctions* LoadPrintModule(std::string* message) {
  // Once loaded it stays; a module that could not be loaded is tried again at
  // the next print.
  static const PrintFunctions* loaded = nullptr;
  if (loaded != nullptr) return loaded;
  std::string why;
  if (auto* entry = reinterpret_cast<PrintEntry>(
          LoadModuleEntry(kPrintModuleName, kPrintModuleEntry, &why))) {
    loaded = entry();
  }
  if (loaded == nullptr) {
    *message = std::string("Printing is not available: the print module ") + kPrintModuleName +
               " cannot be loaded (" + why + ")";
  }
  return loaded;
}

}  // namespace tavik
