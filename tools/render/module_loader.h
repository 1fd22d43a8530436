// The modules tavikview-render loads when first needed (the Qt codec, the
// export): from beside the program (the build tree), then from
// TAVIK_QT_MODULE_DIR relative to the program's folder once installed.
#pragma once

#include <string>

namespace tavik::render {

// The entry point `entry` of module `name`, loaded and kept for the rest of the
// run; null with *why when it cannot be had.
void* LoadModuleEntry(const char* name, const char* entry, std::string* why);

}  // namespace tavik::render
