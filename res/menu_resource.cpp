#include "res/menu_resource.h"

#include "res/resource_ids.h"

namespace {

const PopupResource& FilePopup() {
  static const PopupResource popup{"&File", {{"E&xit", ID_APP_EXIT}}};
  return popup;
}

const PopupResource& HelpPopup() {
  static const PopupResource popup{"&Help", {{"&About TavikView...", ID_APP_ABOUT}}};
  return popup;
}

}  // namespace

const std::vector<PopupResource>* LoadMenuResource(unsigned id) {
  // The frame's menu and the open-editing menu are the same; the in-place menu
  // has only Help, because the container supplies the rest.
  static const std::vector<PopupResource> mainFrame{FilePopup(), HelpPopup()};
  static const std::vector<PopupResource> serverEmbedding{FilePopup(), HelpPopup()};
  static const std::vector<PopupResource> serverInPlace{HelpPopup()};
  switch (id) {
    case IDR_MAINFRAME:
      return &mainFrame;
    case IDR_TavikViewTYPE_SRVR_EMB:
      return &serverEmbedding;
    case IDR_TavikViewTYPE_SRVR_IP:
      return &serverInPlace;
    default:
      return nullptr;
  }
}
