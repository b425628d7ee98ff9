/*
 * Picks the display scale from text settings: an exact 1 or 2 in VELMORA_SCALE, then in GDK_SCALE,
 * wins; otherwise the first usable Xft.dpi line of the X resource string decides.
 */
#include "platform/backend/DisplayScale.h"

#include <cstdlib>
#include <sstream>

namespace backend {
namespace {

// 1 or 2 from a setting's text; 0 when it says neither.
int ScaleFromText(const char* text) {
  if (text == nullptr) return 0;
  std::string value(text);
  // Only exact text matches, so " 2" or "2.0" gives 0 and the next source decides.
  if (value == "1") return 1;
  if (value == "2") return 2;
  return 0;
}

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  // From the first to the last non-blank: "  96 " gives first 2, last 3, so "96".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

double XftDpi(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  while (std::getline(lines, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    std::string value = Trimmed(line.substr(colon + 1));
    char* end = nullptr;
    double dpi = std::strtod(value.c_str(), &end);
    // Text that does not start with a positive number is skipped, and a later Xft.dpi line may
    // still decide.
    if (end != value.c_str() && dpi > 0) return dpi;
  }
  return 0;
}

int ChooseDisplayScale(const ScaleSettings& settings) {
  if (int scale = ScaleFromText(settings.velmoraScale)) return scale;
  if (int scale = ScaleFromText(settings.gdkScale)) return scale;
  const double kDoubleDpi = 192;
  // A missing dpi reads as 0 and gives 1; 192 gives 2, 144 gives 1.
  return XftDpi(settings.xResources) >= kDoubleDpi ? 2 : 1;
}

}  // namespace backend
