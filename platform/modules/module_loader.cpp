#include "platform/modules/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#ifndef TAVIK_MODULE_DIR
#define TAVIK_MODULE_DIR "."
#endif

namespace tavik {
namespace {

// Where a module may be: beside the program, then in the installed module folder.
std::vector<std::filesystem::path> Candidates(const char* name) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = program.parent_path();
  return {folder / name, folder / TAVIK_MODULE_DIR / name};
}

}  // namespace

void* LoadModuleEntry(const char* name, const char* entry, std::string* why) {
  *why = "not found";
  for (const std::filesystem::path& path : Candidates(name)) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    // Kept loaded for the rest of the run: what it makes lives until the end.
    // Symbols are bound as they are first called: a module's libraries hold
    // many more than one run calls.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
      const char* said = dlerror();
      *why = said != nullptr ? said : "cannot be loaded";
      continue;
    }
    if (void* found = dlsym(module, entry)) return found;
    *why = path.string() + ": no entry point " + entry;
  }
  return nullptr;
}

void* OpenSystemLibrary(const char* soname) {
  return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(void* library, const char* name) {
  return dlsym(library, name);
}

}  // namespace tavik
