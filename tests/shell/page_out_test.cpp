// Export (Ctrl+E), Save a Copy (Ctrl+S) and Copy (Ctrl+C) from the main frame,
// with the save dialogs answered by the test: what each writes, the page's
// turns taken along, the open file never written, the clipboard's picture.
#include <tiffio.h>

#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "res/resource_ids.h"
#include "shell/framework/doc_template.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

class PageOut : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    app.AddDocTemplate(std::make_unique<afx::CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CTavikViewDoc>(); },
        [this] {
          return std::make_unique<CMainFrame>(
              [](QWidget*, const std::string&) { return std::string(); },
              [this](QWidget*, const ExportOffer& offer) {
                offers.push_back(offer);
                return choice;
              },
              [this](QWidget*, const std::string&) { return copyName; });
        },
        [] { return std::make_unique<CTavikViewView>(); }));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(Window(), &press);
    Settle();
  }
  // A fax of `pages` pages, 204 x 98 dpi, its top-left corner black.
  std::string Fax(std::size_t pages) {
    const std::string path = testing::TempPath("fax.tif");
    testing::PageSpec page{.width = 172,
                           .height = 110,
                           .kind = testing::PageKind::Bilevel,
                           .xDpi = 204,
                           .yDpi = 98,
                           .compression = COMPRESSION_CCITTFAX4,
                           .pixel = [](std::uint32_t x, std::uint32_t y) {
                             return x < 20 && y < 10 ? 0xFF000000u : 0xFFFFFFFFu;
                           }};
    EXPECT_TRUE(testing::WriteTiff(path, std::vector<testing::PageSpec>(pages, page)));
    return path;
  }

  std::optional<ExportChoice> choice;
  std::vector<ExportOffer> offers;
  std::string copyName;
};

TEST_F(PageOut, CtrlEExportsTheChosenPagesWithTheirTurnsAndNeverOverTheOpenFile) {
  const std::string fax = Fax(3);
  ASSERT_TRUE(Open(fax));
  Key(Qt::Key_PageDown);
  Key(Qt::Key_R, Qt::ControlModifier);  // page 2 a quarter clockwise
  const std::string pdf = testing::TempPath("pages.pdf");
  choice = ExportChoice{pdf, ExportFormat::Pdf, {1, 2}};
  Key(Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].path, fax);
  EXPECT_EQ(offers[0].page, 1u);
  EXPECT_EQ(offers[0].pageCount, 3u);
  EXPECT_TRUE(boxes.empty());
  ASSERT_TRUE(fs::exists(pdf));
  if (std::system("command -v pdfinfo >/dev/null") == 0) {
    const std::string info = testing::TempPath("info.txt");
    ASSERT_EQ(std::system(("pdfinfo -f 1 -l 2 '" + pdf + "' >'" + info + "'").c_str()), 0);
    std::ifstream in(info);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("Pages:           2"), std::string::npos) << text;
    EXPECT_NE(text.find("Page    1 rot:   90"), std::string::npos) << text;
    EXPECT_NE(text.find("Page    2 rot:   0"), std::string::npos) << text;
  }

  // Onto the open file itself: refused, said, the file as it was.
  const auto before = fs::file_size(fax);
  choice = ExportChoice{fax, ExportFormat::Tiff, {0, 2}};
  Key(Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("open file"))) << boxes[0].text.toStdString();
  EXPECT_EQ(fs::file_size(fax), before);

  // Cancelled: nothing written, nothing said.
  choice.reset();
  Key(Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(PageOut, CtrlSSavesTheWholeFileAsStored) {
  const std::string fax = Fax(3);
  ASSERT_TRUE(Open(fax));
  copyName = testing::TempPath("copy.tif");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(boxes.empty());
  TIFF* tif = TIFFOpen(copyName.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  EXPECT_EQ(TIFFNumberOfDirectories(tif), 3u);
  std::uint16_t compression = 0;
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
  EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
  TIFFClose(tif);
}

TEST_F(PageOut, CtrlCPutsThePageShownTurnedInTrueProportionsOnTheClipboard) {
  ASSERT_TRUE(Open(Fax(2)));
  Key(Qt::Key_PageDown);
  Key(Qt::Key_R, Qt::ControlModifier);
  QApplication::clipboard()->clear();
  Key(Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QApplication::clipboard()->image();
  // 110 rows at 98 dpi are 229 at 204 dpi; turned, they lie across.
  ASSERT_EQ(copied.size(), QSize(229, 172));
  // The black corner went from the top left to the top right.
  EXPECT_EQ(copied.pixel(228 - 5, 5) & 0xFFFFFFu, 0x000000u);
  EXPECT_EQ(copied.pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace tavik
