// The page indicator of the toolbar band: an entry showing the page and the
// page count ("3 / 17") that also takes a page number to go to, and beside it
// the zoom percent as the viewer counts it, in device pixels ("46%").
//
// Enter on a number from 1 to the page count goes to that page; anything else
// (out of range, not a number) goes nowhere and shows the entry in an error
// style for a moment, with no message box. Escape gives up the edit. Either way
// the entry then hands the focus back (`Target::done`).
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/view_state.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace tavik {

class PageIndicator final : public QWidget {
 public:
  struct Target {
    // Go to the page at zero-based `index` (always below the page count shown).
    std::function<void(std::uint32_t index)> goTo;
    // The entry is done with: the focus goes back to the page.
    std::function<void()> done;
  };

  PageIndicator(QWidget* parent, Target target);

  // Shows `state`: its page and page count, and its zoom percent. While the
  // user is typing in the entry, the typed text stays.
  void Show(const ViewState& state);
  // Puts the focus in the entry with its text selected, ready for a number.
  void FocusEntry();

  QLineEdit* entry() const { return entry_; }
  QLabel* zoom() const { return zoom_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Submit();
  // The entry's text for the last state shown, its edit given up.
  void Revert();
  void SetError(bool error);

  Target target_;
  QLineEdit* entry_;  // owned by this widget
  QLabel* zoom_;      // owned by this widget
  QTimer* error_;     // owned by this widget; ends the error style
  std::uint32_t pageCount_ = 0;
  QString pageText_;  // "3 / 17" for the last state shown; empty without pages
};

// "3 / 17": one-based page of the count; empty when there are no pages.
QString PageText(const ViewState& state);
// "46%": the zoom percent rounded to a whole number; empty when nothing is loaded.
QString ZoomText(const ViewState& state);
// The zero-based page a typed text names: a whole number from 1 to `pageCount`,
// spaces around it allowed, optionally followed by "/" and anything (the
// entry's own "3 / 17" as shown). Nothing for any other text.
std::optional<std::uint32_t> TypedPage(const QString& text, std::uint32_t pageCount);

}  // namespace tavik
