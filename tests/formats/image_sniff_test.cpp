// Format recognition by signature, with the near misses that must not match.
#include "platform/qt_codec/image_sniff.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavik {
namespace {

// Each near miss changes one field of a real signature. The ICO pair keeps the ICO layout but has
// image count 0 or type 2 instead of 1. The RIFF pair has a WAVE form, or stops two bytes into the
// form tag. All of them must give None.
TEST(ImageSniff, SignaturesAndNearMisses) {
  const struct {
    const char* what;
    // Only the leading bytes of a file. Heads shorter than a full signature, down to empty, are
    // expected to give None.
    std::vector<std::uint8_t> head;
    SniffedFormat expected;
  } cases[] = {
      {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}, SniffedFormat::Png},
      {"png with a line-end mangled",
       {0x89, 'P', 'N', 'G', 0x0A, 0x0A, 0x1A, 0x0A},
       SniffedFormat::None},
      {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}, SniffedFormat::Jpeg},
      {"jpeg start marker alone", {0xFF, 0xD8}, SniffedFormat::None},
      {"gif87a", {'G', 'I', 'F', '8', '7', 'a', 1, 0}, SniffedFormat::Gif},
      {"gif89a", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, SniffedFormat::Gif},
      {"gif of no such version", {'G', 'I', 'F', '8', '8', 'a'}, SniffedFormat::None},
      {"webp", {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'E', 'B', 'P'}, SniffedFormat::WebP},
      {"riff wave", {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'A', 'V', 'E'}, SniffedFormat::None},
      {"riff cut short", {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'E'}, SniffedFormat::None},
      {"ico", {0, 0, 1, 0, 2, 0, 16, 16}, SniffedFormat::Ico},
      {"ico listing no image", {0, 0, 1, 0, 0, 0, 16, 16}, SniffedFormat::None},
      {"cursor", {0, 0, 2, 0, 1, 0, 16, 16}, SniffedFormat::None},
      {"bmp", {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0}, SniffedFormat::Bmp},
      {"BM text", {'B', 'M', ' ', 'i', 's', ' ', 'n', 'o', 't', ' '}, SniffedFormat::None},
      {"tiff (not ours)", {'I', 'I', 42, 0, 8, 0, 0, 0}, SniffedFormat::None},
      {"empty", {}, SniffedFormat::None},
  };
  // One test covers every case, so streaming `what` names the case that failed.
  for (const auto& c : cases) {
    EXPECT_EQ(SniffImageFormat(c.head), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tavik
