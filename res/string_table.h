// The application's string table: every user-visible text the shell loads by id.
#pragma once

#include <optional>
#include <string_view>

// The text of string `id`, or nothing when the table has no such string. The
// views point into static storage and stay valid for the life of the program.
std::optional<std::string_view> LoadResString(unsigned id);
