// A PDF document made with libharu from planned pages (pdf_image.h): each
// page at its size, its images drawn clipped to its stored pixels, and each
// image's stream data made only as the document is written, one stream at a
// time, its filter and parameters written as planned (data passed through is
// not decoded). Written to a file descriptor.
#pragma once

#include <memory>
#include <string>

#include "platform/export/pdf_image.h"

namespace tavik {

class PdfDocument {
 public:
  PdfDocument();
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Adds a page showing `plan`, turned clockwise by `turns` quarter turns.
  // The plan (its images' data functions) must outlive Write().
  void AddPage(const PdfPagePlan& plan, int turns);

  // Writes the document to `fd`; false with *why (a phrase) when it could not
  // be made or written.
  bool Write(int fd, std::string* why);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavik
