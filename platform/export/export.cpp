/*
 * Exports a source file as TIFF, PDF or PNG, or saves a copy, after refusing a target that is the
 * source itself. Export uses the TIFF reader when it knows the file, with the codec pages as a
 * lazily opened fallback. It clamps the page span and commits the output only after the format
 * writer succeeds.
 */
#include "platform/export/export.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/export/codec_pages.h"
#include "platform/export/output_file.h"
#include "platform/export/pdf_export.h"
#include "platform/export/png_export.h"
#include "platform/export/same_file.h"
#include "platform/export/stored_page.h"
#include "platform/export/tiff_export.h"
#include "platform/export/tiff_source.h"
#include "platform/image/file_access.h"
#include "platform/image/problem_text.h"

namespace tavik {
namespace {

ExportResult Failed(std::string why) {
  ExportResult result;
  result.failure = std::move(why);
  return result;
}

std::string Refusal(const std::string& target) {
  return DisplayPath(target) + ": this is the open file; an export never writes over it";
}

// Whether page `page` of the TIFF stores grey samples alone.
bool IsGrey(TiffSource* source, std::uint32_t page) {
  // A missing TIFF reader or a page that cannot be reached counts as not grey.
  if (source == nullptr || !source->GoToPage(page)) return false;
  const StoredPage stored = ReadStoredPage(*source);
  return (stored.photometric == PHOTOMETRIC_MINISWHITE ||
          stored.photometric == PHOTOMETRIC_MINISBLACK) &&
         stored.samples == 1;
}

}  // namespace

ExportResult Export(const ExportRequest& request) {
  if (IsSameFile(request.source, request.target)) return Failed(Refusal(request.target));
  Status status = Status::Ok;
  std::unique_ptr<TiffSource> source = TiffSource::Open(request.source, &status);
  // UnknownFormat only means the TIFF reader does not know the file, which is left to the codecs;
  // any other failure stops the export.
  if (!source && status != Status::UnknownFormat) {
    return Failed(FileProblemText(request.source, status));
  }
  CodecPages pages(request.opener, request.source);
  // When the TIFF reader exists, the count comes from it, so the codec source is not opened just
  // to count pages.
  const std::uint32_t count = source ? source->pageCount() : pages.Count();
  if (count == 0) {
    // failure() is empty when the codec opened a file with no pages, or when the TIFF reader
    // reported zero pages; both cases are reported as damaged.
    return Failed(pages.failure().empty() ? FileProblemText(request.source, Status::Damaged)
                                          : pages.failure());
  }
  PageSpan span = request.pages;
  if (span.first >= count) return Failed(DisplayPath(request.source) + ": no such page");
  // Only last is clamped: a request of {0, UINT32_MAX} on a 3-page file becomes pages 0 to 2,
  // while a first beyond the count was already refused.
  span.last = std::min(span.last, count - 1);
  OutputFile output(request.target);
  if (!output.ok()) return Failed(output.error());
  ExportProblems problems(request.source);
  ExportResult result;
  bool written = false;
  switch (request.format) {
    case ExportFormat::Tiff:
      written = ExportTiff(source.get(), pages, span, output.path(), problems, &result.failure);
      break;
    case ExportFormat::Pdf:
      written =
          ExportPdf(source.get(), pages, span, request.turns, output, problems, &result.failure);
      break;
    case ExportFormat::Png:
      written =
          ExportPng(pages, span.first, request.turns ? request.turns(span.first) : 0,
                    IsGrey(source.get(), span.first), output.path(), problems, &result.failure);
      break;
  }
  // Commit is called only after a successful write; a commit that fails turns the result into a
  // failure with the output's error.
  if (written && !output.Commit()) {
    result.failure = output.error();
    written = false;
  }
  result.written = written;
  result.problems = problems.Lines();
  return result;
}

namespace {

// The bytes of `source` as they are.
ExportResult CopyBytes(const std::string& source, const std::string& target) {
  ReadableFile in;
  const Status status = OpenReadableFile(source, &in);
  if (status != Status::Ok) return Failed(FileProblemText(source, status));
  OutputFile output(target);
  if (!output.ok()) return Failed(output.error());
  // Reads 1 MiB at a time. A short write resumes from where it stopped, and a write of zero or
  // less ends with an error.
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
  std::uint64_t offset = 0;
  for (;;) {
    const std::int64_t got = in.ReadAt(offset, buffer.data(), buffer.size());
    if (got < 0) return Failed(FileProblemText(source, Status::ReadError));
    if (got == 0) break;
    for (std::int64_t done = 0; done < got;) {
      const ssize_t put =
          ::write(output.fd(), buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put <= 0) return Failed(DisplayPath(target) + ": cannot write");
      done += put;
    }
    offset += static_cast<std::uint64_t>(got);
  }
  if (!output.Commit()) return Failed(output.error());
  ExportResult result;
  result.written = true;
  return result;
}

}  // namespace

ExportResult SaveCopy(const std::string& source, const std::string& target,
                      const CodecOpener& opener) {
  if (IsSameFile(source, target)) return Failed(Refusal(target));
  Status status = Status::Ok;
  // Only a file the TIFF reader reports as UnknownFormat is copied byte for byte. A TIFF, even one
  // that fails to open for another reason, goes through Export, which reports that failure.
  if (!TiffSource::Open(source, &status) && status == Status::UnknownFormat) {
    return CopyBytes(source, target);
  }
  ExportRequest request;
  request.source = source;
  request.target = target;
  request.format = ExportFormat::Tiff;
  // Export clamps UINT32_MAX to the last page, so every page is written.
  request.pages = {0, UINT32_MAX};
  request.opener = opener;
  return Export(request);
}

}  // namespace tavik
