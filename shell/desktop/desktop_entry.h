// Building the values of a desktop entry's Exec key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// One Exec argument quoted by the freedesktop desktop entry quoting rules: in double
// quotes, with '"', '`', '$' and '\' escaped by a backslash and '%' doubled, so no
// character of the argument can split it, start a field code or reach a shell.
// The result still needs the key file's own escaping (EscapeKeyFileValue).
std::string QuoteExecArgument(std::string_view argument);

// The raw (key-file escaped) Exec value that runs `executable` on one file: the
// quoted path, then %f. Nothing when the path is not valid UTF-8, which a desktop
// entry cannot hold.
std::optional<std::string> ExecValueForFile(std::string_view executable);

// The program an Exec value runs: its first argument, with the key file's
// escapes and the quoting rules undone. Nothing when the value is empty or
// breaks a rule.
std::optional<std::string> ExecProgram(std::string_view raw_exec);

bool IsValidUtf8(std::string_view text);

}  // namespace tavik
