// The order of a folder's files for next and previous file: names by their
// numbers, letters regardless of case, and the walk from the open file.
#include "shell/folder_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

TEST(FolderOrder, NamesSortByTheirNumbersAndLettersWithoutCase) {
  // Each list is in natural order: every name sorts before every later one.
  const std::vector<std::vector<std::string>> orders = {
      {"scan1.tif", "scan2.tif", "scan10.tif", "scan11.tif", "scan100.tif"},
      {"page.tif", "page1.tif", "page01b.tif", "page2.tif"},
      {"a.tif", "B.tif", "c.tif"},
      {"A.tif", "a.tif"},                     // same name but for case: a total order
      {"x1.tif", "x01.tif", "x001.tif"},      // same number: fewer leading zeros first
      {"v1-2.tif", "v1-10.tif", "v2-1.tif"},  // each number in turn
      {"img9.png", "img10.png", "img10a.png", "img10b.png"},
      {"99999999999999999999.tif", "100000000000000000000.tif"},  // past any integer type
      {"", "0", "1", "a"},
  };
  for (const auto& order : orders) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      SCOPED_TRACE(order[i]);
      EXPECT_FALSE(NaturalLess(order[i], order[i]));
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        EXPECT_TRUE(NaturalLess(order[i], order[j])) << order[j];
        EXPECT_FALSE(NaturalLess(order[j], order[i])) << order[j];
      }
    }
  }
}

class FolderWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::TempPath("folder");
    fs::create_directories(folder_);
    for (const char* name : {"scan10.tif", "scan2.tif", "Scan3.TIF", "scan1.tif", "notes.txt",
                             ".hidden.tif", "scan20.tif"})
      std::ofstream(folder_ / name) << "x";
    fs::create_directories(folder_ / "scan4.tif");  // a folder, never a file to open
  }
  // Every file is readable but the text file; the files asked about are recorded.
  std::optional<std::string> Step(const std::string& from, FolderStep step) {
    const auto found = NeighbourFile(folder_ / from, step, [this](const fs::path& file) {
      asked_.push_back(file.filename().string());
      return file.extension() != ".txt";
    });
    if (!found) return std::nullopt;
    EXPECT_EQ(found->parent_path(), folder_);
    return found->filename().string();
  }

  fs::path folder_;
  std::vector<std::string> asked_;
};

TEST_F(FolderWalk, NextAndPreviousFollowTheNaturalOrderAndStopAtTheEnds) {
  using S = FolderStep;
  const struct {
    const char* from;
    FolderStep step;
    std::optional<std::string> to;
  } cases[] = {
      {"scan1.tif", S::Next, "scan2.tif"},
      {"scan2.tif", S::Next, "Scan3.TIF"},
      {"Scan3.TIF", S::Next, "scan10.tif"},  // past the folder named scan4.tif
      {"scan10.tif", S::Next, "scan20.tif"},
      {"scan20.tif", S::Next, std::nullopt},  // the last: no wrapping
      {"scan20.tif", S::Previous, "scan10.tif"},
      {"scan10.tif", S::Previous, "Scan3.TIF"},
      {"scan2.tif", S::Previous, "scan1.tif"},
      {"scan1.tif", S::Previous, std::nullopt},  // notes.txt before it is not an image
      {"notes.txt", S::Next, "scan1.tif"},
      {"scan5.tif", S::Next, "scan10.tif"},  // the open file is gone: its name still places it
      {"scan5.tif", S::Previous, "Scan3.TIF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.step == S::Next ? " next" : " previous"));
    EXPECT_EQ(Step(c.from, c.step), c.to);
  }
}

TEST_F(FolderWalk, OnlyFilesUpToTheNeighbourAreAskedAboutAndNeverHiddenOnes) {
  asked_.clear();
  EXPECT_EQ(Step("scan2.tif", FolderStep::Next), "Scan3.TIF");
  EXPECT_EQ(asked_, std::vector<std::string>{"Scan3.TIF"});
  asked_.clear();
  EXPECT_EQ(Step("scan1.tif", FolderStep::Previous), std::nullopt);
  EXPECT_EQ(asked_, std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(std::count(asked_.begin(), asked_.end(), ".hidden.tif"), 0);
}

TEST(FolderOrderMissing, AFolderThatCannotBeReadHasNoNeighbours) {
  const fs::path gone = fs::path(testing::TempPath("no-such-folder")) / "a.tif";
  EXPECT_EQ(NeighbourFile(gone, FolderStep::Next, [](const fs::path&) { return true; }),
            std::nullopt);
}

}  // namespace
}  // namespace tavik
