// The main frame's own commands: Open through the file chooser, the next and
// previous file of the folder, full screen, Export, Save a Copy and Copy (the
// save dialogs answered by the test), and their items in the system menu.
#include <tiffio.h>

#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "res/resource_ids.h"
#include "shell/framework/doc_template.h"
#include "shell/page_indicator.h"
#include "shell/view_keys.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using testing::ShellTest;

// The shell with a main frame whose Open asks this test instead of a dialog.
class FrameCommands : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    app.AddDocTemplate(std::make_unique<afx::CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CTavikViewDoc>(); },
        [this] {
          return std::make_unique<CMainFrame>(
              [this](QWidget* parent, const std::string& start) {
                chooserParents.push_back(parent);
                chooserFolders.push_back(start);
                return chosen;
              },
              [this](QWidget*, const ExportOffer& offer) {
                exportOffers.push_back(offer);
                return exportChoice;
              },
              [this](QWidget*, const std::string&) { return copyName; });
        },
        [] { return std::make_unique<CTavikViewView>(); }));
    folder = testing::TempPath("scans");
    fs::create_directories(folder);
  }
  // A TIFF of `pages` pages in the test's folder.
  std::string Write(const std::string& name, int pages) {
    const std::string path = (folder / name).string();
    EXPECT_TRUE(testing::WriteTiff(
        path, std::vector<testing::PageSpec>(static_cast<std::size_t>(pages),
                                             testing::PageSpec{.width = 40, .height = 30})));
    return path;
  }
  void OpenAndFocus(const std::string& path) {
    ASSERT_TRUE(Open(path));
    QApplication::setActiveWindow(Frame());
    Window()->setFocus();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(Window(), &press);
    Settle();
  }
  std::string Shown() const { return fs::path(State().path).filename().string(); }

  // A fax of `pages` pages, 204 x 98 dpi, its top-left corner black.
  std::string Fax(std::size_t pages) {
    const std::string path = (folder / "fax.tif").string();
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

  fs::path folder;
  std::string chosen;
  std::vector<QWidget*> chooserParents;
  std::vector<std::string> chooserFolders;
  // What the Export and Save a Copy dialogs answer, and what Export offered.
  std::optional<ExportChoice> exportChoice;
  std::vector<ExportOffer> exportOffers;
  std::string copyName;
};

TEST_F(FrameCommands, CtrlOOpensTheChosenFileAsADropDoesStartingInTheFilesFolder) {
  const std::string first = Write("first.tif", 2);
  OpenAndFocus(first);
  // Cancelled: nothing changes.
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(chooserFolders.size(), 1u);
  EXPECT_EQ(fs::path(chooserFolders[0]), folder);
  EXPECT_EQ(chooserParents[0], Frame());
  EXPECT_EQ(State().path, first);

  const std::string other = testing::TempPath("elsewhere.tif");
  ASSERT_TRUE(testing::WriteTiff(other, std::vector<testing::PageSpec>(5)));
  chosen = other;
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Doc()->m_strPath, other);
  EXPECT_EQ(State().pageCount, 5u);
  EXPECT_EQ(Frame()->pageIndicator()->entry()->text(), QStringLiteral("1 / 5"));
  EXPECT_EQ(Frame()->windowTitle().toStdString(),
            fs::path(other).filename().string() + " - Tavik View");
  // The next dialog starts where that file is.
  chosen.clear();
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(fs::path(chooserFolders.back()), fs::path(other).parent_path());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FrameCommands, CtrlPageDownAndUpWalkTheFolderInNaturalOrderSkippingOtherFiles) {
  const std::string scan1 = Write("scan1.tif", 3);
  Write("scan2.tif", 2);
  Write("scan10.tif", 4);
  std::ofstream(folder / "notes.txt") << "not an image";
  std::ofstream(folder / "scan3.tif") << "not a TIFF either";
  OpenAndFocus(scan1);
  const struct {
    Qt::Key key;
    const char* shown;
    const char* indicator;
  } steps[] = {
      {Qt::Key_PageDown, "scan2.tif", "1 / 2"},  {Qt::Key_PageDown, "scan10.tif", "1 / 4"},
      {Qt::Key_PageDown, "scan10.tif", "1 / 4"},  // the last file: no wrapping
      {Qt::Key_PageUp, "scan2.tif", "1 / 2"},    {Qt::Key_PageUp, "scan1.tif", "1 / 3"},
      {Qt::Key_PageUp, "scan1.tif", "1 / 3"},  // notes.txt before it is not an image
  };
  for (const auto& step : steps) {
    Key(step.key, Qt::ControlModifier);
    EXPECT_EQ(Shown(), step.shown);
    EXPECT_EQ(Frame()->pageIndicator()->entry()->text(), QString::fromLatin1(step.indicator));
  }
  EXPECT_TRUE(boxes.empty());
  // Page Down alone still turns the page.
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Shown(), "scan1.tif");
  EXPECT_EQ(State().page, 1u);
}

TEST_F(FrameCommands, F11GoesFullScreenWithTheBandAtTheTopEdgeAndEscapeComesBack) {
  OpenAndFocus(Write("full.tif", 1));
  QWidget* band = Frame()->reBar().widget();
  Key(Qt::Key_Escape);  // outside full screen, nothing
  EXPECT_FALSE(Frame()->isFullScreen());
  EXPECT_TRUE(band->isVisible());

  // The pointer rests over the middle of the page, away from the top edge.
  Key(Qt::Key_F11);
  QCursor::setPos(Frame()->screen()->geometry().center());
  Settle();
  EXPECT_TRUE(Frame()->isFullScreen());
  EXPECT_FALSE(band->isVisible());
  // The pointer at the top edge brings the band; leaving it hides it again.
  QWidget* page = Window()->clientArea();
  auto move = [&](QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, page->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(page, &event);
    Settle();
  };
  move(QPoint(100, 200));
  EXPECT_FALSE(band->isVisible());
  move(QPoint(100, 0));
  EXPECT_TRUE(band->isVisible());
  move(QPoint(100, 300));  // down over the page again
  EXPECT_FALSE(band->isVisible());
  move(QPoint(100, 0));
  EXPECT_TRUE(band->isVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(band, &leave);
  Settle();
  EXPECT_FALSE(band->isVisible());
  // Ctrl+G shows it while the entry has the focus.
  Key(Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(band->isVisible());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Frame()->pageIndicator()->entry(), &escape);
  Settle();
  EXPECT_TRUE(Window()->hasFocus());
  EXPECT_FALSE(band->isVisible());
  EXPECT_TRUE(Frame()->isFullScreen());

  Key(Qt::Key_Escape);
  EXPECT_FALSE(Frame()->isFullScreen());
  EXPECT_TRUE(band->isVisible());
  Key(Qt::Key_F11);
  Key(Qt::Key_F11);
  EXPECT_FALSE(Frame()->isFullScreen());
}

TEST_F(FrameCommands, TheSystemMenuListsEachNewCommandWithItsKeyAndRunsIt) {
  OpenAndFocus(Write("menu.tif", 3));
  QMenu* menu = Frame()->GetSystemMenu(false);
  const struct {
    unsigned id;
    QKeySequence key;
  } expected[] = {
      {ID_FILE_OPEN, QKeySequence(Qt::ControlModifier | Qt::Key_O)},
      {ID_FILE_EXPORT, QKeySequence(Qt::ControlModifier | Qt::Key_E)},
      {ID_FILE_SAVE_COPY, QKeySequence(Qt::ControlModifier | Qt::Key_S)},
      {ID_EDIT_COPY, QKeySequence(Qt::ControlModifier | Qt::Key_C)},
      {ID_FILE_NEXT, QKeySequence(Qt::ControlModifier | Qt::Key_PageDown)},
      {ID_FILE_PREV, QKeySequence(Qt::ControlModifier | Qt::Key_PageUp)},
      {ID_FILE_PRINT, QKeySequence(Qt::ControlModifier | Qt::Key_P)},
      {ID_GO_TO_PAGE, QKeySequence(Qt::ControlModifier | Qt::Key_G)},
      {CommandIdOf(ViewCommand::ActualSize), QKeySequence(Qt::ControlModifier | Qt::Key_1)},
      {CommandIdOf(ViewCommand::FitWidth), QKeySequence(Qt::Key_W)},
      {CommandIdOf(ViewCommand::TurnClockwise), QKeySequence(Qt::ControlModifier | Qt::Key_R)},
      {CommandIdOf(ViewCommand::TurnCounterClockwise),
       QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_R)},
      {CommandIdOf(ViewCommand::TurnClockwiseFromHere),
       QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_R)},
      {CommandIdOf(ViewCommand::Negative), QKeySequence(Qt::ControlModifier | Qt::Key_I)},
      {CommandIdOf(ViewCommand::Reload), QKeySequence(Qt::Key_F5)},
      {ID_VIEW_THUMBNAILS, QKeySequence(Qt::Key_F9)},
      {ID_VIEW_FULL_SCREEN, QKeySequence(Qt::Key_F11)},
  };
  auto item = [&](unsigned id) -> QAction* {
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->data().toUInt() == id) return action;
    return nullptr;
  };
  for (const auto& e : expected) {
    QAction* action = item(e.id);
    ASSERT_NE(action, nullptr) << e.id;
    EXPECT_EQ(action->shortcut(), e.key) << action->text().toStdString();
    EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
  }
  // Each item's letter is its own: a shared one only moves between the items.
  std::set<QChar> letters;
  for (QAction* action : menu->actions()) {
    const QString text = action->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < text.size()) {
      EXPECT_TRUE(letters.insert(text[amp + 1].toLower()).second) << text.toStdString();
    }
  }
  // The menu still ends with a separator and About.
  const QList<QAction*> items = menu->actions();
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(items.back()->data().toUInt(), ID_APP_ABOUT);

  item(CommandIdOf(ViewCommand::FitWidth))->trigger();
  Settle();
  EXPECT_TRUE(State().zoomed);
  EXPECT_EQ(State().scrollY, 0);
  item(CommandIdOf(ViewCommand::ActualSize))->trigger();
  EXPECT_EQ(State().zoomPercent, 100.0);
  EXPECT_EQ(Frame()->pageIndicator()->zoom()->text(), QStringLiteral("100%"));
  item(ID_GO_TO_PAGE)->trigger();
  EXPECT_TRUE(Frame()->pageIndicator()->entry()->hasFocus());
}

TEST_F(FrameCommands, CtrlEExportsTheChosenPagesWithTheirTurnsAndNeverOverTheOpenFile) {
  const std::string fax = Fax(3);
  OpenAndFocus(fax);
  Key(Qt::Key_PageDown);
  Key(Qt::Key_R, Qt::ControlModifier);  // page 2 a quarter clockwise
  const std::string pdf = (folder / "pages.pdf").string();
  exportChoice = ExportChoice{pdf, ExportFormat::Pdf, {1, 2}};
  Key(Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(exportOffers.size(), 1u);
  EXPECT_EQ(exportOffers[0].path, fax);
  EXPECT_EQ(exportOffers[0].page, 1u);
  EXPECT_EQ(exportOffers[0].pageCount, 3u);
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
  exportChoice = ExportChoice{fax, ExportFormat::Tiff, {0, 2}};
  Key(Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("open file"))) << boxes[0].text.toStdString();
  EXPECT_EQ(fs::file_size(fax), before);

  // Cancelled: nothing written, nothing said.
  exportChoice.reset();
  Key(Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(boxes.size(), 1u);
}

// Ctrl+P loads the print module beside the program or in the installed module
// folder; beside this test there is none, so it says so in one box over the
// window, and again on the next Ctrl+P (no crash, no dialog).
TEST_F(FrameCommands, CtrlPWithoutThePrintModuleSaysSoInABox) {
  OpenAndFocus(Fax(2));
  Key(Qt::Key_P, Qt::ControlModifier);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, Frame());
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral(
      "Printing is not available: the print module tavik-print.so cannot be loaded")))
      << boxes[0].text.toStdString();
  Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(State().page, 0u);
}

TEST_F(FrameCommands, CtrlSSavesTheWholeFileAsStored) {
  const std::string fax = Fax(3);
  OpenAndFocus(fax);
  copyName = (folder / "copy.tif").string();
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

TEST_F(FrameCommands, CtrlCPutsThePageShownTurnedInTrueProportionsOnTheClipboard) {
  OpenAndFocus(Fax(2));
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
