// What a window shows on a screen with more than one device pixel per pixel of the window system.
// Drawing happens on the window's surface; pixels it changes are copied here as scale x scale squares,
// except text, which the text renderer draws here itself at the device's resolution, so it is sharp
// instead of blown up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace gdi {

class DeviceImage {
 public:
  // Starts as a blown-up copy of the `width` x `height` surface pixels in `logical`.
  DeviceImage(const uint32_t* logical, int width, int height, int scale);

  int scale() const { return scale_; }
  int width() const { return width_ * scale_; }
  int height() const { return height_ * scale_; }
  uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width()); }
  const uint32_t* row(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width());
  }

  // Follows the surface to its new size: the top-left part that still fits stays, new area is black.
  void resize(int width, int height);
  // Copies the surface pixels in `rc` that changed since this image last saw them. A change also
  // replaces the squares beside it that hold edges of text finer than the surface: otherwise erasing a
  // text on the surface would leave its device-resolution fringe behind.
  void follow(const uint32_t* logical, const RECT& rc);
  // The changes to the surface in `rc` are text that the caller draws here at device resolution: they
  // are taken as seen instead of copied, and the unchanged pixels around them may hold its fringe.
  void adoptText(const uint32_t* logical, const RECT& rc);

 private:
  void paintSquare(int x, int y, uint32_t pixel);
  void replaceFringeAround(const uint32_t* logical, int x, int y);
  RECT clamped(const RECT& rc) const;
  size_t at(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }

  int width_;   // in surface pixels
  int height_;
  int scale_;
  std::vector<uint32_t> pixels_;  // device pixels, 0x00RRGGBB
  std::vector<uint32_t> seen_;    // the surface's pixels as this image last took them
  std::vector<uint8_t> fringe_;   // 1 where a square may hold the edge of text drawn here
};

}  // namespace gdi
