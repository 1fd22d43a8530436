// The print module (print_module.h), loaded when printing is first asked for
// and kept for the rest of the run.
#pragma once

#include <string>

#include "shell/print/print_module.h"

namespace tavik {

// The module's functions; null when it cannot be loaded, with *message saying
// so to the user in one line.
const PrintFunctions* LoadPrintModule(std::string* message);

}  // namespace tavik
