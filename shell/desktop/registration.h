// The application's registration with the Linux desktop, for the current user.
//
// The document type becomes a desktop entry named after its type id in
// $XDG_DATA_HOME/applications, with the document icon in the user's hicolor
// theme and, when the user has no default for the type's MIME type yet, a
// default in $XDG_CONFIG_HOME/mimeapps.list. The object server's registration
// (class id, type names, document-object server) is kept as X-TavikView-* keys
// of that entry. Unregistering removes exactly these, and the settings file.
//
// Where the installed desktop entry runs this very program, it offers the
// program for the type already: the user's entry then names no MIME type (so
// "Open With" lists the program once) and the default, if one is written,
// names the installed entry.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/desktop/xdg_homes.h"

namespace tavik {

// The seven newline-separated fields of a document template string.
struct DocTemplateStrings {
  std::string window_title;
  std::string doc_name;
  std::string file_new_name;
  std::string filter_name;
  std::string filter_ext;
  std::string reg_type_id;
  std::string reg_type_name;

  // Missing trailing fields stay empty.
  static DocTemplateStrings Parse(std::string_view text);
};

// One size of the document icon, as PNG bytes.
struct IconImage {
  int size = 0;
  std::string png;
};

// The sizes the document icon is installed in.
inline constexpr int kDocumentIconSizes[] = {256, 48, 32, 24, 16};

class DesktopRegistration {
 public:
  // `organisation` and `application` name the settings file
  // ($XDG_CONFIG_HOME/<organisation>/<application>.conf). `installed_id`: the
  // desktop file id of the entry a package installs ("<name>.desktop").
  DesktopRegistration(XdgHomes homes, DocTemplateStrings doc, std::string organisation,
                      std::string application, std::string installed_id);

  std::string DesktopFileId() const;  // "<type id>.desktop"
  std::string IconName() const;       // "<type id>"
  std::string MimeType() const;       // of the filter extension
  std::filesystem::path DesktopEntryPath() const;
  std::filesystem::path IconPath(int size) const;
  std::filesystem::path MimeAppsPath() const;
  std::filesystem::path SettingsPath() const;
  // The installed entry in the system's data folders when it runs `executable`
  // (its Exec program, looked up on PATH when a bare name, is that very file).
  std::optional<std::filesystem::path> InstalledEntryFor(const std::string& executable) const;

  // Writes the desktop entry that opens a file with `executable` (keeping the
  // object server's keys already in it), installs `icons`, and makes the entry
  // the default for the MIME type when the user has no default for it.
  bool RegisterShellFileTypes(const std::string& executable, const std::vector<IconImage>& icons,
                              std::string* error);
  // With `register_server`, writes the object server's keys into the desktop
  // entry, which must exist; without it, writes nothing.
  bool UpdateRegistry(std::string_view class_id, bool register_server, std::string* error);
  // Removes the desktop entry, the document icons, and the MIME default where it
  // still names the entry.
  bool UnregisterShellFileTypes(std::string* error);
  // Removes the object server's keys (if the entry still exists) and the settings.
  bool Unregister(std::string* error);

 private:
  XdgHomes homes_;
  DocTemplateStrings doc_;
  std::string organisation_;
  std::string application_;
  std::string installed_id_;
};

}  // namespace tavik
