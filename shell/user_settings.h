// The user's settings of the application, kept by QSettings under the
// organisation and the application's names: on Linux the file
// $XDG_CONFIG_HOME/Halvorind/TavikView.conf.
#pragma once

namespace tavik {

// The organisation the settings file is filed under.
inline constexpr char kOrganisation[] = "Halvorind";
// The application's name within it.
inline constexpr char kApplication[] = "TavikView";

// Whether the thumbnails pane is shown; false when never set (a first start).
// A value set and not yet written is the one given.
bool ThumbnailsShownSetting();
// Remembers whether the pane is shown. The file is written on a pool thread,
// so the key that toggled the pane does not wait for the disk.
void SetThumbnailsShownSetting(bool shown);
// Writes what is set and not yet written, on the caller's thread; called as
// the window goes, so nothing set is lost at exit.
void FinishSavingSettings();

// Whether pages with a colour profile are shown in the display's colours
// (colour/managed); true when never set.
bool ColourManagedSetting();

}  // namespace tavik
