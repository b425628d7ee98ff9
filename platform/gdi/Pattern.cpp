/*
 * Turns a brush into what a fill paints at each pixel: nothing, one solid target pixel, or a tile
 * read in place and converted pixel by pixel. forBrush picks the conversion once, from whether the
 * tile and the DC's target are monochrome. It also copies the DC's background and text colours and
 * its brush origin as they are at that moment.
 */
#include "platform/gdi/Pattern.h"

namespace gdi {

uint32_t TargetColor(COLORREF color, bool monoTarget) {
  if (!monoTarget) return PixelFromColorRef(color & 0xFFFFFF);
  // The weights add up to 1000, so the threshold is 128 scaled by 1000. Pure green RGB(0,255,0)
  // gives 149685 and becomes white; pure red gives 76245 and becomes black.
  const int luma = GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114;
  return luma >= 128 * 1000 ? Bitmap::kMonoWhite : 0;
}

Pattern Pattern::none() { return Pattern(); }

Pattern Pattern::solid(uint32_t pixel) {
  Pattern p;
  p.kind_ = Kind::Solid;
  p.color_ = pixel;
  return p;
}

Pattern Pattern::forBrush(const Brush& brush, const DeviceContext& dc) {
  const bool monoTarget = dc.target().mono;
  if (brush.style == BS_NULL) return none();
  // A pattern-style brush with no bitmap falls back to its colour, like every style other than
  // null or pattern.
  if (brush.style != BS_PATTERN || !brush.pattern) return solid(TargetColor(brush.color, monoTarget));
  Pattern p;
  p.kind_ = Kind::Tiled;
  p.tile_ = brush.pattern;
  if (p.tile_->mono) {
    p.conversion_ = monoTarget ? Conversion::Mono : Conversion::MonoToColour;
    p.setPixel_ = PixelFromColorRef(dc.state().bkColor);
    p.clearPixel_ = PixelFromColorRef(dc.state().textColor);
  } else {
    p.conversion_ = monoTarget ? Conversion::ColourToMono : Conversion::Colour;
  }
  p.originX_ = dc.state().brushOrigin.x + dc.deviceOffset().x;
  p.originY_ = dc.state().brushOrigin.y + dc.deviceOffset().y;
  return p;
}

uint32_t Pattern::Convert(uint32_t pixel) const {
  switch (conversion_) {
    case Conversion::Colour:
      return pixel & 0xFFFFFF;
    case Conversion::MonoToColour:
      return pixel != 0 ? setPixel_ : clearPixel_;
    case Conversion::ColourToMono:
      // The pixel goes back to a COLORREF because TargetColor takes one; the top byte is masked
      // off first.
      return TargetColor(ColorRefFromPixel(pixel & 0xFFFFFF), true);
    case Conversion::Mono:
      return pixel;
  }
  return pixel;
}

}  // namespace gdi
