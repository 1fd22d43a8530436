// make-layout-seeds: writes one small TIFF of each sample layout libtiff's RGBA
// interface refuses or misreads (the table of tests/support/sample_layouts.h),
// as fuzz seeds for the codec's own sample conversion.
//   make-layout-seeds DIR
#include <cstdio>
#include <string>

#include "tests/support/sample_layouts.h"
#include "tests/support/sample_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-layout-seeds DIR\n");
    return 2;
  }
  int failed = 0;
  for (const auto& layout : tavik::testing::BeyondRgbaLayouts()) {
    const std::string path = std::string(argv[1]) + "/" + layout.name + ".tif";
    if (!tavik::testing::WriteSampleTiff(path, tavik::testing::Picture(layout))) {
      std::fprintf(stderr, "make-layout-seeds: writing %s failed\n", path.c_str());
      failed = 1;
    }
  }
  return failed;
}
