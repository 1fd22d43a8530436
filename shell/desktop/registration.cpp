#include "shell/desktop/registration.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "shell/desktop/atomic_file.h"
#include "shell/desktop/desktop_entry.h"
#include "shell/desktop/key_file.h"

namespace tavik {
namespace {

constexpr std::string_view kEntryGroup = "Desktop Entry";
constexpr std::string_view kDefaultsGroup = "Default Applications";
constexpr std::string_view kServerKeyPrefix = "X-TavikView-";

// Joins failures: the caller reports one message listing every file that failed.
void AddError(std::string* error, const std::string& message) {
  if (!error) return;
  if (!error->empty()) *error += "\n";
  *error += message;
}

bool RemoveFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) AddError(error, path.string() + ": cannot remove: " + ec.message());
  return !ec;
}

// The entries of a ";"-separated list value, without empty ones.
std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  while (pos <= value.size()) {
    auto end = value.find(';', pos);
    if (end == std::string_view::npos) end = value.size();
    if (end > pos) items.emplace_back(value.substr(pos, end - pos));
    pos = end + 1;
  }
  return items;
}

// A program named in an Exec value: a path as it stands, a bare name looked up
// on PATH as the desktop's launcher would.
std::optional<std::filesystem::path> FindProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return std::filesystem::path(program);
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    const auto end = folders.find(':');
    const std::string_view folder = folders.substr(0, end);
    folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    std::error_code ec;
    if (::access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate, ec))
      return candidate;
  }
  return std::nullopt;
}

}  // namespace

DocTemplateStrings DocTemplateStrings::Parse(std::string_view text) {
  DocTemplateStrings s;
  std::string* fields[] = {&s.window_title, &s.doc_name,    &s.file_new_name, &s.filter_name,
                           &s.filter_ext,   &s.reg_type_id, &s.reg_type_name};
  std::size_t pos = 0;
  for (std::string* field : fields) {
    if (pos > text.size()) break;
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    *field = std::string(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return s;
}

DesktopRegistration::DesktopRegistration(XdgHomes homes, DocTemplateStrings doc,
                                         std::string organisation, std::string application,
                                         std::string installed_id)
    : homes_(std::move(homes)),
      doc_(std::move(doc)),
      organisation_(std::move(organisation)),
      application_(std::move(application)),
      installed_id_(std::move(installed_id)) {}

std::string DesktopRegistration::DesktopFileId() const {
  return doc_.reg_type_id + ".desktop";
}
std::string DesktopRegistration::IconName() const {
  return doc_.reg_type_id;
}

std::string DesktopRegistration::MimeType() const {
  // The one extension the template registers; TIFF files are image/tiff
  // whichever of their extensions they carry.
  return doc_.filter_ext == ".tif" || doc_.filter_ext == ".tiff" ? "image/tiff"
                                                                 : "application/octet-stream";
}

std::filesystem::path DesktopRegistration::DesktopEntryPath() const {
  return homes_.data_home / "applications" / DesktopFileId();
}

std::filesystem::path DesktopRegistration::IconPath(int size) const {
  const std::string dim = std::to_string(size) + "x" + std::to_string(size);
  return homes_.data_home / "icons" / "hicolor" / dim / "apps" / (IconName() + ".png");
}

std::filesystem::path DesktopRegistration::MimeAppsPath() const {
  return homes_.config_home / "mimeapps.list";
}

std::filesystem::path DesktopRegistration::SettingsPath() const {
  return homes_.config_home / organisation_ / (application_ + ".conf");
}

std::optional<std::filesystem::path> DesktopRegistration::InstalledEntryFor(
    const std::string& executable) const {
  if (installed_id_.empty()) return std::nullopt;
  for (const auto& folder : homes_.data_dirs) {
    const auto path = folder / "applications" / installed_id_;
    const auto text = ReadWholeFile(path);
    if (!text) continue;
    // The first entry of that id on the search path is the one the desktop uses.
    const auto exec = KeyFile::Parse(*text).Get(kEntryGroup, "Exec");
    const auto program = exec ? ExecProgram(*exec) : std::nullopt;
    if (!program || program->empty()) return std::nullopt;
    const auto found = FindProgram(*program);
    std::error_code ec;
    if (found && std::filesystem::equivalent(*found, executable, ec)) return path;
    return std::nullopt;
  }
  return std::nullopt;
}

bool DesktopRegistration::RegisterShellFileTypes(const std::string& executable,
                                                 const std::vector<IconImage>& icons,
                                                 std::string* error) {
  const auto exec = ExecValueForFile(executable);
  if (!exec) {
    AddError(error, executable + ": the program's path is not valid UTF-8");
    return false;
  }

  KeyFile entry;
  auto set = [&entry](std::string_view key, std::string_view value) {
    entry.Set(kEntryGroup, key, EscapeKeyFileValue(value));
  };
  set("Type", "Application");
  set("Version", "1.4");  // the newest version Debian 12's desktop-file-validate knows
  set("Name", doc_.window_title);
  set("Comment", doc_.filter_name);
  entry.Set(kEntryGroup, "Exec", *exec);
  set("Icon", IconName());
  // Where the installed entry runs this program, it offers it for the type; a
  // second entry offering it would have "Open With" list the program twice.
  const bool installed = InstalledEntryFor(executable).has_value();
  if (!installed) set("MimeType", MimeType() + ";");
  set("Terminal", "false");
  // The entry is the document type's association, not a launcher: without a
  // file the application ends at once, so it stays out of the menus.
  set("NoDisplay", "true");

  // The object server's keys belong to UpdateRegistry; keep them as they are.
  if (const auto old = ReadWholeFile(DesktopEntryPath())) {
    const KeyFile previous = KeyFile::Parse(*old);
    for (const std::string& key : previous.Keys(kEntryGroup)) {
      if (key.starts_with(kServerKeyPrefix))
        entry.Set(kEntryGroup, key, *previous.Get(kEntryGroup, key));
    }
  }

  bool ok = true;
  std::string message;
  for (const IconImage& icon : icons) {
    if (!WriteFileIfChanged(IconPath(icon.size), icon.png, &message)) {
      AddError(error, message);
      ok = false;
    }
  }
  if (!WriteFileIfChanged(DesktopEntryPath(), entry.Text(), &message)) {
    AddError(error, message);
    return false;  // no entry: a default pointing at it would name nothing
  }

  // The MIME default, only when the user has none for the type yet.
  const auto list_text = ReadWholeFile(MimeAppsPath());
  KeyFile list = list_text ? KeyFile::Parse(*list_text) : KeyFile();
  const auto current = list.Get(kDefaultsGroup, MimeType());
  if (!current || SplitList(*current).empty()) {
    list.Set(kDefaultsGroup, MimeType(), (installed ? installed_id_ : DesktopFileId()) + ";");
    if (!WriteFileAtomically(MimeAppsPath(), list.Text(), &message)) {
      AddError(error, message);
      ok = false;
    }
  }
  return ok;
}

bool DesktopRegistration::UpdateRegistry(std::string_view class_id, bool register_server,
                                         std::string* error) {
  if (!register_server) return true;
  const auto text = ReadWholeFile(DesktopEntryPath());
  if (!text) {
    AddError(error, DesktopEntryPath().string() + ": the desktop entry is missing");
    return false;
  }
  KeyFile entry = KeyFile::Parse(*text);
  auto set = [&entry](std::string_view key, std::string_view value) {
    entry.Set(kEntryGroup, std::string(kServerKeyPrefix) + std::string(key),
              EscapeKeyFileValue(value));
  };
  set("ClassId", class_id);
  set("ProgId", doc_.reg_type_id);
  set("TypeName", doc_.reg_type_name);
  set("ShortTypeName", doc_.file_new_name);
  set("Server", "DocObject");
  std::string message;
  if (!WriteFileIfChanged(DesktopEntryPath(), entry.Text(), &message)) {
    AddError(error, message);
    return false;
  }
  return true;
}

bool DesktopRegistration::UnregisterShellFileTypes(std::string* error) {
  bool ok = RemoveFile(DesktopEntryPath(), error);
  for (const int size : kDocumentIconSizes) ok = RemoveFile(IconPath(size), error) && ok;

  // The default, only where it still names us; others' defaults and keys stay.
  if (const auto text = ReadWholeFile(MimeAppsPath())) {
    KeyFile list = KeyFile::Parse(*text);
    if (const auto value = list.Get(kDefaultsGroup, MimeType())) {
      std::vector<std::string> items = SplitList(*value);
      const auto before = items.size();
      std::erase(items, DesktopFileId());
      // The installed entry too, which a registration beside it names instead.
      if (!installed_id_.empty()) std::erase(items, installed_id_);
      if (items.size() != before) {
        if (items.empty()) {
          list.Remove(kDefaultsGroup, MimeType());
          list.RemoveGroupIfEmpty(kDefaultsGroup);
        } else {
          std::string joined;
          for (const auto& item : items) joined += item + ";";
          list.Set(kDefaultsGroup, MimeType(), joined);
        }
        std::string message;
        std::error_code ec;
        if (list.IsBlank() && !std::filesystem::is_symlink(MimeAppsPath(), ec)) {
          ok = RemoveFile(MimeAppsPath(), error) && ok;
        } else if (!WriteFileAtomically(MimeAppsPath(), list.Text(), &message)) {
          AddError(error, message);
          ok = false;
        }
      }
    }
  }
  return ok;
}

bool DesktopRegistration::Unregister(std::string* error) {
  bool ok = true;
  if (const auto text = ReadWholeFile(DesktopEntryPath())) {
    KeyFile entry = KeyFile::Parse(*text);
    bool changed = false;
    for (const std::string& key : entry.Keys(kEntryGroup)) {
      if (key.starts_with(kServerKeyPrefix)) changed = entry.Remove(kEntryGroup, key) || changed;
    }
    std::string message;
    if (changed && !WriteFileAtomically(DesktopEntryPath(), entry.Text(), &message)) {
      AddError(error, message);
      ok = false;
    }
  }
  ok = RemoveFile(SettingsPath(), error) && ok;
  // The organisation's folder goes too once nothing else of it is left.
  std::error_code ec;
  const auto folder = SettingsPath().parent_path();
  if (std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec)) {
    std::filesystem::remove(folder, ec);
  }
  return ok;
}

}  // namespace tavik
