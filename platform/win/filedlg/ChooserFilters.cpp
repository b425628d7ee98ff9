#include "platform/win/filedlg/ChooserFilters.h"

namespace win {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Letters inside a bracket expression are left alone: doubling them there would change nothing, and
// splitting one would break it.
std::string CaseBlindGlob(const std::string& pattern) {
  // "*.*" takes every file in this layer's list, names without a dot too.
  if (pattern == "*.*") return "*";
  std::string glob;
  bool inBrackets = false;
  for (char c : pattern) {
    if (inBrackets || !IsAsciiLetter(c)) {
      if (c == '[') inBrackets = true;
      if (c == ']') inBrackets = false;
      glob += c;
      continue;
    }
    glob += '[';
    glob += Lower(c);
    glob += Upper(c);
    glob += ']';
  }
  return glob;
}

std::vector<shell::FileChooserFilter> ChooserFilters(const FileTypeList& types) {
  std::vector<shell::FileChooserFilter> filters;
  for (size_t i = 0; i < types.size(); ++i) {
    shell::FileChooserFilter filter{types.at(i).label, {}};
    for (const std::string& pattern : types.at(i).filter.patterns()) filter.globs.push_back(CaseBlindGlob(pattern));
    if (filter.globs.empty()) filter.globs.push_back("*");
    filters.push_back(filter);
  }
  return filters;
}

}  // namespace win
