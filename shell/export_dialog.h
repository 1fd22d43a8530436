// The dialogs of Export and Save a Copy: Qt's save dialog, the format told by
// the name's filter or suffix, and for Export the pages to write (the current
// page, all, or a range).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/export/export_format.h"

class QWidget;

namespace tavik {

// What the Export dialog starts from: the open file and where the view is.
struct ExportOffer {
  std::string path;        // the open file
  std::uint32_t page = 0;  // the page shown, from 0
  std::uint32_t pageCount = 1;
};

struct ExportChoice {
  std::string target;  // local encoding
  ExportFormat format = ExportFormat::Pdf;
  PageSpan pages;
};

// Asks for the file and pages an export writes; nullopt when cancelled.
using ExportChooser =
    std::function<std::optional<ExportChoice>(QWidget* parent, const ExportOffer& offer)>;
// The chooser of the application: Qt's save dialog with the pages below it.
std::optional<ExportChoice> ChooseExport(QWidget* parent, const ExportOffer& offer);

// Asks for the name Save a Copy writes the open file `path` to; empty when cancelled.
using CopyNameChooser = std::function<std::string(QWidget* parent, const std::string& path)>;
std::string ChooseCopyName(QWidget* parent, const std::string& path);

}  // namespace tavik
