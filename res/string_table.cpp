/*
 * Looks up resource strings by id in one constexpr array kept sorted by id and searched with
 * lower_bound. A static_assert checks the order at compile time, so an entry added out of order
 * fails the build instead of making lookups silently miss.
 */
#include "res/string_table.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "res/resource_ids.h"

namespace {

// The text views point at string literals, so they stay valid for the whole program.
struct StringEntry {
  unsigned id;
  std::string_view text;
};

// Sorted by id, so a lookup is a binary search. A command's string holds its
// prompt, then after the newline its tooltip text.
constexpr std::array kStrings{
    StringEntry{IDP_OLE_INIT_FAILED,
                "OLE initialization failed.  Make sure that the OLE libraries are the correct "
                "version."},
    StringEntry{IDR_MAINFRAME,
                "Tavik View\n\nTavikView\nTavikView Files (*.tif)\n.tif\nTavikView.Document\n"
                "TavikView.Document"},
    StringEntry{ID_PAGE_FIRST, "Go to first page.\nFirst"},
    StringEntry{ID_PAGE_PREV, "Go to previous page.\nPrevious"},
    StringEntry{ID_PAGE_LAST, "Go to last page.\nLast"},
    StringEntry{ID_PAGE_NEXT, "Go to next page.\nNext"},
    StringEntry{ID_ZOOM_IN, "Zoom in on page.\nZoom In"},
    StringEntry{ID_ZOOM_OUT, "Zoom out on page.\nZoom Out"},
    StringEntry{ID_ZOOM_FIT, "Fit the page to the window.\nFit to Window"},
    StringEntry{AFX_IDS_APP_TITLE, "TavikView"},
    StringEntry{AFX_IDS_IDLEMESSAGE, "Ready"},
    StringEntry{AFX_IDS_APP_TITLE_EMBEDDING, "%1 in %2"},
    StringEntry{AFX_IDS_OBJ_TITLE_INPLACE, "%1 - %2"},
    StringEntry{ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    StringEntry{ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    StringEntry{AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    StringEntry{AFX_IDP_UNREG_DONE,
                "The registration of TavikView has been removed from this system."},
    StringEntry{AFX_IDP_UNREG_FAILURE,
                "The registration of TavikView could not be removed from this system."},
    StringEntry{AFX_IDP_FAILED_TO_AUTO_REGISTER,
                "TavikView could not register itself with the desktop for this user:"},
};

// The test uses strict less-than, so two entries with the same id still pass, and a lookup then
// returns the first of them.
static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const StringEntry& a, const StringEntry& b) {
                               return a.id < b.id;
                             }),
              "the string table must stay sorted by id");

}  // namespace

std::optional<std::string_view> LoadResString(unsigned id) {
  // This finds the first entry whose id is not below the key. For 32772, which lies between
  // ID_PAGE_FIRST (32771) and ID_PAGE_PREV (32773), it lands on 32773.
  const auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                                   [](const StringEntry& e, unsigned key) { return e.id < key; });
  // The id check rejects near misses such as 32772. Any id above 61834 runs off the end.
  if (it == kStrings.end() || it->id != id) return std::nullopt;
  return it->text;
}
