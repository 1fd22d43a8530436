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
bool ThumbnailsShownSetting();
void SetThumbnailsShownSetting(bool shown);

// Whether pages with a colour profile are shown in the display's colours
// (colour/managed); true when never set.
bool ColourManagedSetting();

}  // namespace tavik
