// The modules a program loads when first needed (tavikview-render: the Qt
// codec and the export; the viewer: printing): from beside the program (the
// build tree), then from TAVIK_MODULE_DIR relative to the program's folder once
// installed.
#pragma once

#include <string>

namespace tavik {

// The entry point `entry` of module `name`, loaded and kept for the rest of the
// run; null with *why when it cannot be had.
void* LoadModuleEntry(const char* name, const char* entry, std::string* why);

}  // namespace tavik
