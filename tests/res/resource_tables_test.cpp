// The plain resource tables: strings, menus and the toolbar layout.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "res/menu_resource.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "res/toolbar_resource.h"
#include "res/version_info.h"

namespace {

// One resource string id and the exact text it must load as.
struct QuotedString {
  unsigned id;
  std::string_view text;
};

// Strings the user sees (messages, the document type, command tips and status
// texts), word for word: each id must give exactly this text.
const QuotedString kQuoted[] = {
    {100, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {128,
     "Tavik View\n\nTavikView\nTavikView Files (*.tif)\n.tif\nTavikView.Document\n"
     "TavikView.Document"},
    {32771, "Go to first page.\nFirst"},
    {32773, "Go to previous page.\nPrevious"},
    {32774, "Go to last page.\nLast"},
    {32775, "Go to next page.\nNext"},
    {32777, "Zoom in on page.\nZoom In"},
    {32778, "Zoom out on page.\nZoom Out"},
    {32779, "Fit the page to the window.\nFit to Window"},
    {57344, "TavikView"},
    {57345, "Ready"},
    {57347, "%1 in %2"},
    {57349, "%1 - %2"},
    {57664, "Display program information, version number and copyright\nAbout"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {61700, "Failed to create empty document."},
    {61834, "TavikView could not register itself with the desktop for this user:"},
};

TEST(StringTable, HoldsEveryQuotedStringVerbatim) {
  for (const auto& q : kQuoted) {
    SCOPED_TRACE(q.id);
    // LoadResString returns an optional; the ASSERT stops this id before an empty value is
    // dereferenced.
    const auto text = LoadResString(q.id);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, q.text);
  }
}

TEST(StringTable, UnregisterResultsHaveTexts) {
  for (unsigned id : {AFX_IDP_UNREG_DONE, AFX_IDP_UNREG_FAILURE}) {
    const auto text = LoadResString(id);
    ASSERT_TRUE(text.has_value()) << id;
    EXPECT_FALSE(text->empty()) << id;
  }
  // Both optionals hold a value by now, so this compares the two texts themselves.
  EXPECT_NE(LoadResString(AFX_IDP_UNREG_DONE), LoadResString(AFX_IDP_UNREG_FAILURE));
}

TEST(StringTable, UnknownIdsHaveNoString) {
  // Besides 0 and an out-of-range id, these sit right next to quoted ids (99 and 101 around 100,
  // 32772 between 32771 and 32773), so a lookup that slips to a neighbour fails here.
  for (unsigned id : {0u, 99u, 101u, 32772u, 32776u, 57346u, 70000u}) {
    EXPECT_FALSE(LoadResString(id).has_value()) << id;
  }
}

// The template string's seven fields, split the way the document template reads them.
TEST(StringTable, DocumentTemplateStringHasSevenFields) {
  // value() throws when the id has no string, which fails the test rather than splitting nothing.
  const std::string text(LoadResString(IDR_MAINFRAME).value());
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  // Each pass takes the text up to the next newline; on the last field find gives npos, and substr
  // with a length of npos minus start takes the rest, then the loop ends. Back-to-back newlines
  // yield an empty field, as "Tavik View\n\nTavikView" gives "" second.
  for (;;) {
    const auto end = text.find('\n', start);
    fields.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const std::vector<std::string> expected{
      "Tavik View",        "", "TavikView", "TavikView Files (*.tif)", ".tif", "TavikView.Document",
      "TavikView.Document"};
  EXPECT_EQ(fields, expected);
}

struct ExpectedMenu {
  unsigned id;
  // Each popup's title paired with its expected items, in menu order.
  std::vector<std::pair<std::string_view, std::vector<MenuItemResource>>> popups;
};

TEST(MenuResource, MenusHoldTheirPopupsAndCommands) {
  const std::vector<MenuItemResource> file{{"E&xit", 57665}};
  const std::vector<MenuItemResource> help{{"&About TavikView...", 57664}};
  const ExpectedMenu menus[] = {
      {128, {{"&File", file}, {"&Help", help}}},
      {6, {{"&File", file}, {"&Help", help}}},
      {4, {{"&Help", help}}},
  };
  for (const auto& m : menus) {
    SCOPED_TRACE(m.id);
    const auto* menu = LoadMenuResource(m.id);
    ASSERT_NE(menu, nullptr);
    // Counts are asserted before indexing, so a short menu stops the check instead of reading past
    // its end.
    ASSERT_EQ(menu->size(), m.popups.size());
    for (std::size_t p = 0; p < m.popups.size(); ++p) {
      EXPECT_EQ((*menu)[p].text, m.popups[p].first);
      const auto& items = (*menu)[p].items;
      ASSERT_EQ(items.size(), m.popups[p].second.size());
      for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, m.popups[p].second[i].text);
        EXPECT_EQ(items[i].id, m.popups[p].second[i].id);
        // An id of 0 would mark a separator, which none of these menus has.
        EXPECT_NE(items[i].id, 0u) << "menus have no separators";
      }
    }
  }
}

TEST(MenuResource, UnknownIdsHaveNoMenu) {
  // 5 and 130 sit next to real menu ids 4, 6 and 128.
  for (unsigned id : {0u, 5u, 100u, 130u}) EXPECT_EQ(LoadMenuResource(id), nullptr) << id;
}

TEST(ToolbarResource, SixButtonsInOrderWithTwoSeparators) {
  const auto* bar = LoadToolbarResource(IDR_MAINFRAME);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->imageWidth, 16);
  EXPECT_EQ(bar->imageHeight, 15);
  // The zeros are the two separators; the six non-zero ids are the buttons whose cells fill the
  // 96-pixel strip.
  const std::vector<unsigned> expected{32771, 32773, 0, 32775, 32774, 0, 32777, 32778};
  EXPECT_EQ(bar->items, expected);
  EXPECT_EQ(bar->bitmap, ":/tavik/toolbar.png");
  // Only IDR_MAINFRAME has a toolbar; the next id must give none.
  EXPECT_EQ(LoadToolbarResource(IDR_MAINFRAME + 1), nullptr);
}

}  // namespace

namespace {

// The version record and the build's project version are kept in two places;
// they must agree.
TEST(VersionInfo, MatchesTheProjectVersion) {
  // Both version fields must equal TAVIK_PROJECT_VERSION, so changing the version in one place
  // alone fails here.
  EXPECT_EQ(kFileVersion, TAVIK_PROJECT_VERSION);
  EXPECT_EQ(kProductVersion, TAVIK_PROJECT_VERSION);
  EXPECT_EQ(kFileDescription, "TavikView");
}

}  // namespace
