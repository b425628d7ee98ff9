// The application's remembered settings: one key file (GLib's GKeyFile) read once, on first use, and
// written whole by atomic replace after every change, so a crash never leaves half a file behind.
// A file that cannot be read, does not parse or was not written by a store is renamed aside (never
// overwritten) with a note on stderr; the settings then start empty and the program's defaults apply.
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

  explicit ProfileStore(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  std::optional<std::string> value(const std::string& section, const std::string& entry);
  // Stores the value and writes the file; false when the file could not be written.
  bool setValue(const std::string& section, const std::string& entry, const std::string& value);

 private:
  void load();
  void setAside(const std::string& why);
  bool save() const;

  std::string path_;
  bool loaded_ = false;
  // A file that stayed where it was although it could not be used is never written over.
  bool readOnly_ = false;
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace shell
