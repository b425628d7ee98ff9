/*
 * Owns a window's pixel buffer and the region changed since it was last taken. It keeps an
 * optional device image in step: markDirty and markAllDirty copy the changed area into it before
 * recording it, and resize passes the new size on.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gdi {

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

Surface::~Surface() = default;

void Surface::setScale(int scale) {
  // scale() is 1 without a device image, so a scale of 1 or less never creates one; any other
  // change builds a new image from the current pixels.
  if (scale == this->scale()) return;
  device_ = scale > 1 ? std::make_unique<DeviceImage>(data(), width_, height_, scale) : nullptr;
}

void Surface::resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  std::vector<uint32_t> next(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const int keepW = std::min(width, width_);
  const int keepH = std::min(height, height_);
  for (int y = 0; y < keepH; ++y) {
    // Rows are copied one by one because the row length changes with the width. Going from 100x50
    // to 80x60 copies 80 pixels of each of the first 50 rows, and the rest stays 0.
    std::memcpy(next.data() + static_cast<size_t>(y) * width, row(y), static_cast<size_t>(keepW) * sizeof(uint32_t));
  }
  pixels_.swap(next);
  width_ = width;
  height_ = height;
  // Dirty area that no longer lies inside the surface is dropped.
  dirty_.intersect(RECT{0, 0, width_, height_});
  if (device_) device_->resize(width_, height_);
}

// The device image takes the change at once, before text drawn there at device resolution covers it.
void Surface::markDirty(const RECT& rc) {
  const RECT changed = IntersectRectRaw(rc, RECT{0, 0, width_, height_});
  if (device_) device_->follow(data(), changed);
  dirty_.add(changed);
}

void Surface::markAllDirty() {
  if (device_) device_->follow(data(), RECT{0, 0, width_, height_});
  dirty_.clear();
  dirty_.add(RECT{0, 0, width_, height_});
}

Region Surface::takeDirty() {
  Region taken = std::move(dirty_);
  // clear() leaves dirty_ empty whatever the move left in it.
  dirty_.clear();
  return taken;
}

}  // namespace gdi
