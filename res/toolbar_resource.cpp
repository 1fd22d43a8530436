/*
 * Returns one static toolbar for IDR_MAINFRAME: eight slots, two of them zero separators, leaving
 * six buttons.
 */
#include "res/toolbar_resource.h"

#include "res/resource_ids.h"

const ToolbarResource* LoadToolbarResource(unsigned id) {
  static const ToolbarResource mainFrame{
      16,
      15,
      {ID_PAGE_FIRST, ID_PAGE_PREV, 0, ID_PAGE_NEXT, ID_PAGE_LAST, 0, ID_ZOOM_IN, ID_ZOOM_OUT},
      ":/tavik/toolbar.png"};
  return id == IDR_MAINFRAME ? &mainFrame : nullptr;
}
