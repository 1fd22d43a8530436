// The modules a program loads when first needed (tavikview-render: the Qt
// codec; the viewer: printing): from beside the program (the build tree), then
// from TAVIK_MODULE_DIR relative to the program's folder once installed. And
// the system libraries a program opens only when it first needs them.
#pragma once

#include <string>

namespace tavik {

// The entry point `entry` of module `name`, loaded and kept for the rest of the
// run; null with *why when it cannot be had.
void* LoadModuleEntry(const char* name, const char* entry, std::string* why);

// The system library `soname`, loaded and kept for the rest of the run, with
// all of its symbols bound; null when it cannot be loaded.
void* OpenSystemLibrary(const char* soname);

// The symbol `name` of a library OpenSystemLibrary gave; null when it has none.
void* FindSymbol(void* library, const char* name);
// The same, as a function of type Function in *function; false when it has none.
template <typename Function>
bool FindSymbol(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(FindSymbol(library, name));
  return *function != nullptr;
}

}  // namespace tavik
