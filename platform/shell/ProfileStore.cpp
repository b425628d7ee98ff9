/*
 * Keeps settings as section/entry strings, backed by a GKeyFile carrying a version mark. The file
 * is loaded lazily on the first read or write, and every write saves the whole map. A file that
 * cannot be parsed, cannot be read or lacks the mark is renamed aside with a numbered suffix. If
 * that rename fails, the store becomes read-only, so the file is never overwritten.
 */
#include "platform/shell/ProfileStore.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace shell {
namespace {

// The group that marks a file as written by a store; a file without it is someone else's.
const char kMarkGroup[] = "ProfileStore";
const char kMarkKey[] = "Version";
const int kVersion = 1;

using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

// The unique_ptr frees the key file on every return path.
KeyFile NewKeyFile() { return KeyFile(g_key_file_new(), &g_key_file_free); }

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  // A path without a slash lies in the current folder.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat info;
  // lstat counts a dangling symlink as existing, so it is not replaced either.
  return lstat(path.c_str(), &info) == 0;
}

// Renames without ever replacing a file that is already there.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE fails with EEXIST when the target exists; setAside reads that errno to try
  // the next name.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: check, then rename.
  return !Exists(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string ProfileStore::DefaultPath(const std::string& folder) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // XDG_CONFIG_HOME is used only when it is absolute; otherwise the path is $HOME/.config.
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.config";
  }
  return base + "/" + folder + "/settings.ini";
}

std::optional<std::string> ProfileStore::value(const std::string& section, const std::string& entry) {
  // The file is loaded on the first call only; after that the in-memory map is the source.
  load();
  auto found = values_.find({section, entry});
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool ProfileStore::setValue(const std::string& section, const std::string& entry, const std::string& value) {
  load();
  // The value stays in memory even when saving fails; the result reports only the save.
  values_[{section, entry}] = value;
  return save();
}

void ProfileStore::load() {
  if (loaded_) return;
  // loaded_ is set before anything can fail, so a failed or set-aside load is not retried and the
  // defaults apply.
  loaded_ = true;
  // A missing file leaves the map empty; the first save creates it.
  if (!Exists(path_)) return;
  KeyFile file = NewKeyFile();
  GError* error = nullptr;
  if (!g_key_file_load_from_file(file.get(), path_.c_str(), G_KEY_FILE_NONE, &error)) {
    // A G_FILE_ERROR means the file could not be read; any other error means its contents did not
    // parse.
    bool unreadable = error->domain == G_FILE_ERROR;
    g_error_free(error);
    setAside(unreadable ? "cannot be read" : "is damaged");
    return;
  }
  // A missing or non-integer mark reads as 0, which never equals kVersion, so such files are set
  // aside too.
  if (g_key_file_get_integer(file.get(), kMarkGroup, kMarkKey, nullptr) != kVersion) {
    setAside("was not written by this program");
    return;
  }
  gchar** groups = g_key_file_get_groups(file.get(), nullptr);
  for (gchar** group = groups; *group != nullptr; ++group) {
    // The mark group is not a setting; save() writes it again each time.
    if (std::string(*group) == kMarkGroup) continue;
    gchar** keys = g_key_file_get_keys(file.get(), *group, nullptr, nullptr);
    for (gchar** key = keys; keys != nullptr && *key != nullptr; ++key) {
      gchar* text = g_key_file_get_string(file.get(), *group, *key, nullptr);
      if (text != nullptr) values_[{*group, *key}] = text;
      g_free(text);
    }
    g_strfreev(keys);
  }
  g_strfreev(groups);
}

void ProfileStore::setAside(const std::string& why) {
  // Under read-only access the file is left alone and the defaults apply.
  if (access_ == Access::ReadOnly) return;
  // The names tried are path.damaged, then path.damaged-2, up to path.damaged-999, and the first
  // free name is used.
  for (int n = 1; n < 1000; ++n) {
    // Appended piece by piece: GCC 12 at -O3 takes `"-" + std::to_string(n)` for an overlapping copy.
    std::string aside = path_ + ".damaged";
    if (n > 1) {
      aside += '-';
      aside += std::to_string(n);
    }
    if (RenameNoReplace(path_, aside)) {
      std::fprintf(stderr, "%s: the settings file %s %s; it was renamed to %s and the defaults apply.\n",
                   program_invocation_short_name, path_.c_str(), why.c_str(), aside.c_str());
      return;
    }
    // Only a taken name moves on to the next number; any other failure stops the search.
    if (errno != EEXIST) break;
  }
  // readOnly_ keeps save() from writing over a file that is still in place.
  readOnly_ = true;
  std::fprintf(stderr, "%s: the settings file %s %s and could not be renamed; the defaults apply and nothing is saved.\n",
               program_invocation_short_name, path_.c_str(), why.c_str());
}

bool ProfileStore::save() const {
  if (readOnly_) return false;
  KeyFile file = NewKeyFile();
  // The mark is written each time, so load() accepts the file next time.
  g_key_file_set_integer(file.get(), kMarkGroup, kMarkKey, kVersion);
  for (const auto& [key, text] : values_) g_key_file_set_string(file.get(), key.first.c_str(), key.second.c_str(), text.c_str());
  // A missing folder is created with mode 0700; failure gives false with no message.
  if (g_mkdir_with_parents(Folder(path_).c_str(), 0700) != 0) return false;
  // g_key_file_save_to_file writes a temporary file beside it and renames it over the old one.
  GError* error = nullptr;
  if (g_key_file_save_to_file(file.get(), path_.c_str(), &error)) return true;
  std::fprintf(stderr, "%s: the settings could not be saved: %s\n", program_invocation_short_name, error->message);
  g_error_free(error);
  return false;
}

}  // namespace shell
