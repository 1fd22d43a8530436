// Exporting pages of the open file: TIFF (the pages copied as stored), PDF
// (each page at its physical size, CCITT and JPEG data passed through) or PNG
// (one page, turned, at full resolution). The source is read afresh by name;
// it is never written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/export/export_format.h"
#include "platform/image/image.h"

namespace tavik {

struct ExportRequest {
  std::string source;  // the open file
  std::string target;  // the file to write; replaced only once complete
  ExportFormat format = ExportFormat::Pdf;
  // The pages to write, counted from 0; a span past the file's last page is
  // cut there. PNG writes `pages.first` alone.
  PageSpan pages;
  // Quarter turns clockwise the user gave page N (PDF /Rotate, PNG); none when empty.
  std::function<int(std::uint32_t page)> turns;
  // Opens the source for pages drawn through the viewer's codecs: PNG, and
  // the pages PDF and TIFF cannot take as they are stored.
  CodecOpener opener;
};

struct ExportResult {
  // The target was written (with `problems` when some page was not read in full).
  bool written = false;
  // When not written: why, one line.
  std::string failure;
  // Each page that could not be read in full, one line naming the file and the
  // page; what could be read of it was written.
  std::vector<std::string> problems;
};

ExportResult Export(const ExportRequest& request);

// Save a Copy: the whole file `source` written to `target` as it is stored: a
// TIFF's every page copied as Export to TIFF copies them (whatever `target`
// is named), another format's bytes as they are. Refuses the source's own
// name as Export does.
ExportResult SaveCopy(const std::string& source, const std::string& target,
                      const CodecOpener& opener);

}  // namespace tavik
