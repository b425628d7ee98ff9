// What a brush paints at each pixel of a DC's target, already in the target's colour domain.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/DeviceContext.h"

namespace gdi {

// A COLORREF as a target pixel; monochrome targets take the nearer of black and white.
uint32_t TargetColor(COLORREF color, bool monoTarget);

class Pattern {
 public:
  static Pattern none();
  static Pattern solid(uint32_t pixel);
  // Tiles start at the brush origin in the DC's device coordinates. A monochrome pattern paints
  // 0 bits in the DC's text colour and 1 bits in its background colour.
  static Pattern forBrush(const Brush& brush, const DeviceContext& dc);

  bool isNone() const { return kind_ == Kind::None; }
  bool isSolid() const { return kind_ == Kind::Solid; }
  uint32_t solidPixel() const { return color_; }
  // The pixel at target coordinates.
  uint32_t at(int x, int y) const {
    if (kind_ != Kind::Tiled) return color_;
    const uint32_t pixel =
        tile_->pixels[static_cast<size_t>(Wrap(y - originY_, tile_->height)) * tile_->width +
                      Wrap(x - originX_, tile_->width)];
    return Convert(pixel);
  }

 private:
  enum class Kind { None, Solid, Tiled };
  // How a tile pixel becomes a target pixel.
  enum class Conversion { Colour, MonoToColour, ColourToMono, Mono };
  static int Wrap(int v, int n) {
    const int m = v % n;
    return m < 0 ? m + n : m;
  }
  uint32_t Convert(uint32_t pixel) const;

  Kind kind_ = Kind::None;
  uint32_t color_ = 0;
  // The brush's own immutable copy, read in place: a tile can be as large as a window's background,
  // too large to convert again for every fill.
  std::shared_ptr<const Bitmap> tile_;
  Conversion conversion_ = Conversion::Colour;
  uint32_t setPixel_ = 0;    // a monochrome tile's 1 bits on a colour target
  uint32_t clearPixel_ = 0;  // its 0 bits
  int originX_ = 0;
  int originY_ = 0;
};

}  // namespace gdi
