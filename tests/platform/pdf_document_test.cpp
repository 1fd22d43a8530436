// Image data passed as a file stores it goes into the PDF byte for byte,
// copied from file to file as the document is written: by the kernel, or
// through memory where the kernel will not copy between the two files. A
// source cut short since its bytes were planned fails the document rather
// than leaving a stream shorter than its length says.
#include "platform/export/pdf_document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/export/pdf_geometry.h"
#include "platform/export/pdf_image.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
  return bytes;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PdfDocument, StoredBytesAreCopiedFromTheirFile) {
  constexpr std::size_t kStored = 40000;  // past what goes through libharu's buffers
  constexpr std::size_t kBefore = 100;    // the data's offset in its file
  const std::vector<std::uint8_t> data = Pattern(kStored);
  struct Case {
    const char* name;
    int outputFlags;  // O_APPEND: the kernel will not copy into it
    bool cutShort;    // the source loses its last bytes before the document is written
  };
  for (const Case& c : {Case{"in the kernel", 0, false}, Case{"through memory", O_APPEND, false},
                        Case{"in the kernel, cut short", 0, true},
                        Case{"through memory, cut short", O_APPEND, true}}) {
    SCOPED_TRACE(c.name);
    const std::string sourcePath = testing::TempPath("stored.bin");
    {
      std::ofstream out(sourcePath, std::ios::binary | std::ios::trunc);
      out << std::string(kBefore, '\0');
      out.write(reinterpret_cast<const char*>(data.data()), kStored);
    }
    const int source = open(sourcePath.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(source, 0);

    PdfPagePlan plan;
    plan.width = 200;
    plan.height = 200;
    plan.geometry = GeometryOf(200, 200, 72, 72, 1);
    PdfImage image{200, 200, "/DeviceGray", "/BitsPerComponent 8", "/FlateDecode", "", nullptr, 0,
                   0,   0};
    // Never asked for: the stored bytes are copied.
    image.data = [](PdfStreamBytes& out) { out.assign(kStored, 'x'); };
    image.stored = {source, kBefore, kStored};
    plan.images.push_back(image);
    PdfDocument pdf;
    pdf.AddPage(plan, 0);
    if (c.cutShort) {
      ASSERT_EQ(ftruncate(source, kBefore + kStored / 2), 0);
    }

    const std::string pdfPath = testing::TempPath("stored.pdf");
    const int output =
        open(pdfPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | c.outputFlags, 0644);
    ASSERT_GE(output, 0);
    std::string why;
    const bool written = pdf.Write(output, &why);
    close(output);
    close(source);
    if (c.cutShort) {
      EXPECT_FALSE(written);
      EXPECT_NE(why.find("cut short"), std::string::npos) << why;
      continue;
    }
    ASSERT_TRUE(written) << why;
    const std::string pdfBytes = ReadAll(pdfPath);
    const std::string expected(data.begin(), data.end());
    const std::size_t at = pdfBytes.find("stream\r\n" + expected + "\nendstream");
    EXPECT_NE(at, std::string::npos);
  }
}

}  // namespace
}  // namespace tavik
