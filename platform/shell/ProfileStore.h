// The application's remembered settings: one key file (GLib's GKeyFile) read once, on first use, and
// written whole by atomic replace after every change, so a crash never leaves half a file behind.
// A file that cannot be read, does not parse or was not written by a store is renamed aside (never
// overwritten) with a note on stderr; the settings then start empty and the program's defaults apply.
// A read-only store (for a run that must leave the file to the program that owns it) only reads: a
// file it cannot use stays where it is, unmentioned, and nothing is ever written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace shell {

class ProfileStore {
 public:
  // The file `<config>/<folder>/settings.ini`, <config> being XDG_CONFIG_HOME, else $HOME/.config.
  static std::string DefaultPath(const std::string& folder);

  enum class Access { ReadWrite, ReadOnly };

  explicit ProfileStore(std::string path, Access access = Access::ReadWrite)
      : path_(std::move(path)), access_(access), readOnly_(access == Access::ReadOnly) {}

  const std::string& path() const { return path_; }
  std::optional<std::string> value(const std::string& section, const std::string& entry);
  // Stores the value and writes the file; false when the file could not be written (always for a
  // read-only store, which keeps the value only in memory).
  bool setValue(const std::string& section, const std::string& entry, const std::string& value);

 private:
  void load();
  void setAside(const std::string& why);
  bool save() const;

  std::string path_;
  Access access_;
  bool loaded_ = false;
  // A file that stayed where it was although it could not be used is never written over.
  bool readOnly_;
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace shell
