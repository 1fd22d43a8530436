// Telling the user something at start-up: in a message box owned by the main
// window when the GUI runs, else on standard error.
#pragma once

#include <string_view>

namespace tavik {

void TellUser(std::string_view text);
// The string table's text `id` (nothing when the table lacks it).
void TellUserString(unsigned id);
// Standard error only, each line prefixed with the program's name.
void PrintError(std::string_view text);

}  // namespace tavik
