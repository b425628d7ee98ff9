/*
 * Keeps a device-resolution image in step with a window surface. Each surface pixel has a scale x
 * scale square in pixels_, the value last taken from the surface in seen_, and a fringe_ flag.
 * follow repaints only the squares whose surface pixel differs from seen_. adoptText records text
 * changes as seen without painting and flags the pixels the text left alone; a later change next
 * to a flagged pixel repaints that pixel from the surface too.
 */
#include "platform/gdi/DeviceImage.h"

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// The fourth byte of a surface pixel is never shown.
constexpr uint32_t kShown = 0xFFFFFF;

}  // namespace

// Widths and heights below 0 become 0 and scales below 1 become 1, so every buffer size is
// non-negative; fringe_ starts all clear.
DeviceImage::DeviceImage(const uint32_t* logical, int width, int height, int scale)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      scale_(std::max(scale, 1)),
      pixels_(static_cast<size_t>(width_) * height_ * scale_ * scale_, 0),
      seen_(static_cast<size_t>(width_) * height_, 0),
      fringe_(seen_.size(), 0) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      seen_[at(x, y)] = logical[at(x, y)] & kShown;
      paintSquare(x, y, seen_[at(x, y)]);
    }
  }
}

void DeviceImage::resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  const int keepW = std::min(width, width_);
  const int keepH = std::min(height, height_);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height * scale_ * scale_, 0);
  std::vector<uint32_t> seen(static_cast<size_t>(width) * height, 0);
  std::vector<uint8_t> fringe(seen.size(), 0);
  // This runs before width_ changes, so row(y) still uses the old stride while the destination
  // uses the new width * scale. Parts past keepW or keepH are dropped, and new area is 0 in all
  // three buffers, so a new black surface pixel matches seen_ and needs no repaint.
  for (int y = 0; y < keepH * scale_; ++y) {
    std::memcpy(pixels.data() + static_cast<size_t>(y) * width * scale_, row(y),
                static_cast<size_t>(keepW) * scale_ * sizeof(uint32_t));
  }
  for (int y = 0; y < keepH; ++y) {
    std::memcpy(seen.data() + static_cast<size_t>(y) * width, seen_.data() + at(0, y), keepW * sizeof(uint32_t));
    std::memcpy(fringe.data() + static_cast<size_t>(y) * width, fringe_.data() + at(0, y), keepW);
  }
  pixels_.swap(pixels);
  seen_.swap(seen);
  fringe_.swap(fringe);
  width_ = width;
  height_ = height;
}

void DeviceImage::follow(const uint32_t* logical, const RECT& rc) {
  // For example, {-5, 2, 300, 10} on an image 200 pixels wide becomes {0, 2, 200, 10}; an inverted
  // result makes both loops run zero times.
  const RECT r = clamped(rc);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      // The fourth byte is masked here and in seen_, so a change to it alone never counts as a
      // change.
      const uint32_t pixel = logical[at(x, y)] & kShown;
      if (pixel == seen_[at(x, y)]) continue;
      seen_[at(x, y)] = pixel;
      fringe_[at(x, y)] = 0;
      paintSquare(x, y, pixel);
      // Flagged neighbours within one surface pixel are reloaded from the surface and repainted,
      // even outside rc.
      replaceFringeAround(logical, x, y);
    }
  }
}

// This paints nothing, since the caller draws the glyphs into pixels_ itself.
void DeviceImage::adoptText(const uint32_t* logical, const RECT& rc) {
  const RECT r = clamped(rc);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t pixel = logical[at(x, y)] & kShown;
      // A pixel the text changed is all text; one it left alone is background its edge may reach into.
      fringe_[at(x, y)] = pixel == seen_[at(x, y)] ? 1 : 0;
      seen_[at(x, y)] = pixel;
    }
  }
}

void DeviceImage::replaceFringeAround(const uint32_t* logical, int x, int y) {
  for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height_ - 1); ++ny) {
    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width_ - 1); ++nx) {
      if (!fringe_[at(nx, ny)]) continue;
      fringe_[at(nx, ny)] = 0;
      seen_[at(nx, ny)] = logical[at(nx, ny)] & kShown;
      paintSquare(nx, ny, seen_[at(nx, ny)]);
    }
  }
}

// With scale 2, pixel (3, 1) fills device columns 6 and 7 of rows 2 and 3.
void DeviceImage::paintSquare(int x, int y, uint32_t pixel) {
  for (int dy = 0; dy < scale_; ++dy) std::fill_n(row(y * scale_ + dy) + x * scale_, scale_, pixel);
}

RECT DeviceImage::clamped(const RECT& rc) const {
  return RECT{std::max<LONG>(rc.left, 0), std::max<LONG>(rc.top, 0), std::min<LONG>(rc.right, width_),
              std::min<LONG>(rc.bottom, height_)};
}

}  // namespace gdi
