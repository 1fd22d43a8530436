// The open file changing on disk under the window: a page read from the
// changed file is not reported damaged, and the file is read again on its own.
#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

class FileChange : public testing::ShellTest {
 protected:
  // Events for up to `ms`, until `done` holds.
  template <typename Done>
  static bool WaitFor(Done done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
  }
};

// Another file copied over the open one, in place (the same inode): the next
// page read finds other bytes where its strips were. Before, every page said
// "damaged"; now the file is read again, on the same page, and nothing is told.
TEST_F(FileChange, APageOfAChangedFileIsNotCalledDamaged) {
  const std::string path = testing::TempPath("changing.tif");
  const std::string other = testing::TempPath("other.tif");
  std::vector<testing::PageSpec> three(3, {.width = 300, .height = 200, .compression = 5});
  ASSERT_TRUE(testing::WriteTiff(path, three));
  std::vector<testing::PageSpec> four(4, {.width = 500, .height = 100, .compression = 8});
  ASSERT_TRUE(testing::WriteTiff(other, four));
  ASSERT_TRUE(Open(path));
  ASSERT_EQ(State().pageCount, 3u);
  {
    // In place, as `cp other.tif changing.tif` writes it.
    std::ifstream in(other, std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
  }
  Click(ID_PAGE_NEXT);
  Click(ID_PAGE_NEXT);
  EXPECT_TRUE(WaitFor([&] { return State().pageCount == 4u; })) << State().pageCount;
  EXPECT_EQ(State().page, 2u);
  EXPECT_EQ(State().pageWidth, 500);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
}

}  // namespace
}  // namespace tavik
