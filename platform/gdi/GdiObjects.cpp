/*
 * Builds bitmaps, resolves fonts to cached faces on first use, and holds the bitmap size check and
 * region classification.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/FontCache.h"

namespace gdi {

Bitmap::Bitmap(int w, int h, bool isMono)
    : width(w), height(h), mono(isMono), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

FontFace& Font::face() const {
  if (!face_) face_ = FontCache::instance().face(logFont);
  return *face_;
}

// One scaled face is kept per font and fetched again whenever the scale differs.
FontFace& Font::scaledFace(int scale) const {
  if (scale <= 1) return face();
  if (!scaledFace_ || scaledFaceScale_ != scale) {
    scaledFace_ = FontCache::instance().face(logFont, scale);
    scaledFaceScale_ = scale;
  }
  return *scaledFace_;
}

// 16384 x 16384 is exactly 2^28 pixels and passes, but 32768 x 32768 fails on the pixel count.
bool BitmapSizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         static_cast<int64_t>(width) * height <= kMaxBitmapPixels;
}

int RegionKind(const Region& region) {
  if (region.empty()) return NULLREGION;
  return region.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace gdi
