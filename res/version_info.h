// The program's version record: what packaging and the application object
// report as its version and description.
#pragma once

#include <string_view>

constexpr std::string_view kFileVersion = "1.0.0.2";
constexpr std::string_view kProductVersion = "1.0.0.2";
constexpr std::string_view kFileDescription = "TavikView";
constexpr std::string_view kProductName = "TavikView";
constexpr std::string_view kCompanyName = "Halvorind";
constexpr std::string_view kLegalCopyright = "Copyright (C) 2026 Halvorind";

// The desktop file name (without ".desktop") of the installed entry: the app id
// the windows give the desktop, so docks match them to that entry.
constexpr std::string_view kDesktopFileName = TAVIK_APP_ID;
