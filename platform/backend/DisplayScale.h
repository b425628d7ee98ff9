// The integer scale every window of the program is shown at: VELMORA_SCALE (1 or 2) when set,
// else the desktop's own choice, GDK_SCALE, then the X resource Xft.dpi (192 or more gives 2).
#pragma once

#include <string>

namespace backend {

struct ScaleSettings {
  const char* velmoraScale = nullptr;  // the environment's VELMORA_SCALE, or nullptr
  const char* gdkScale = nullptr;      // the environment's GDK_SCALE, or nullptr
  std::string xResources;              // the X server's resource string (XResourceManagerString)
};

// 1 or 2. Values that are not 1 or 2 are ignored and the next source decides.
int ChooseDisplayScale(const ScaleSettings& settings);

// The Xft.dpi value in an X resource string, or 0 when it has none.
double XftDpi(const std::string& resources);

}  // namespace backend
