// The application's menus as data: each menu is a row of popups, each popup a
// list of command items. The shell builds its menus from these tables.
#pragma once

#include <string_view>
#include <vector>

struct MenuItemResource {
  std::string_view text;  // with '&' before the mnemonic letter
  unsigned id;            // the command sent when the item is chosen
};

struct PopupResource {
  std::string_view text;
  std::vector<MenuItemResource> items;
};

// Menu `id` (IDR_MAINFRAME, IDR_TavikViewTYPE_SRVR_EMB or
// IDR_TavikViewTYPE_SRVR_IP), or null for an id that names no menu. The tables
// live for the whole program.
const std::vector<PopupResource>* LoadMenuResource(unsigned id);
