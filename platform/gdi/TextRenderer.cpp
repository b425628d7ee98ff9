/*
 * Draws a run of UTF-32 text from one face into a DC. It fills the cell background first, then
 * blends each glyph's coverage under every clip rectangle, then adds one-pixel underlines. When
 * the DC's surface has a device image, the same run is drawn again there from the font's face at
 * the device scale, pinned to the surface run's advances. The device image then adopts the text
 * area around it, and the drawn area is marked on the DC last.
 */
#include "platform/gdi/TextRenderer.h"

#include <algorithm>

#include "platform/gdi/Raster.h"

namespace gdi {
namespace {

constexpr uint8_t kPatCopy = 0xF0;

// Moves each channel from d towards s by a/255, rounded to nearest; the top byte of the result is
// always 0. With d=0, s=255 and a=128 the sum is (32640+127)/255, which gives 128.
uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
    // The rounding term takes the sign of the difference because the division truncates toward
    // zero. With d=255, s=0 and a=128 the sum is 255 + (-32767)/255 = 255 - 128 = 127.
    const int c = dc + ((sc - dc) * static_cast<int>(a) + (sc >= dc ? 127 : -127)) / 255;
    out |= static_cast<uint32_t>(c) << shift;
  }
  return out;
}

RECT ScaledRect(const RECT& rc, int scale) {
  return RECT{rc.left * scale, rc.top * scale, rc.right * scale, rc.bottom * scale};
}

// Works like blendGlyph, but device pixels always get shades. It clips to areas already scaled to
// device pixels rather than to the DC's clip.
void BlendOnDevice(DeviceImage& device, const GlyphImage& glyph, int x, int y, uint32_t color,
                   const std::vector<RECT>& areas) {
  const RECT extent{x, y, x + glyph.width, y + glyph.height};
  for (const RECT& area : areas) {
    const RECT r = IntersectRectRaw(extent, area);
    for (int py = r.top; py < r.bottom; ++py) {
      const uint8_t* coverage = glyph.coverage.data() + static_cast<size_t>(py - y) * glyph.width;
      uint32_t* row = device.row(py);
      for (int px = r.left; px < r.right; ++px) {
        const uint32_t a = coverage[px - x];
        // Full coverage is written directly; partial coverage blends with the pixel's colour bits
        // only.
        if (a != 0) row[px] = a == 255 ? color : Blend(row[px] & 0xFFFFFF, color, a);
      }
    }
  }
}

void FillOnDevice(DeviceImage& device, const RECT& rc, uint32_t color, const std::vector<RECT>& areas) {
  for (const RECT& area : areas) {
    const RECT r = IntersectRectRaw(rc, area);
    for (int py = r.top; py < r.bottom; ++py) std::fill(device.row(py) + r.left, device.row(py) + r.right, color);
  }
}

}  // namespace

int TextRenderer::measure(std::u32string_view text) {
  int width = 0;
  // The width is the plain sum of advances, with no adjustment between pairs of characters.
  for (char32_t c : text) width += face_.glyph(c).advance;
  return width;
}

void TextRenderer::draw(POINT origin, std::u32string_view text, const std::vector<size_t>& underlined,
                        const std::optional<RECT>& limit) {
  const FontMetrics& m = face_.metrics();
  const int width = measure(text);
  // The cell is the face's line height tall, however far particular glyphs reach.
  const RECT cell{origin.x, origin.y, origin.x + width, origin.y + m.height};
  const bool mono = dc_.target().mono;
  DeviceImage* device = dc_.surface() != nullptr ? dc_.surface()->deviceImage() : nullptr;
  if (dc_.state().bkMode == OPAQUE) {
    // The background is converted into the target's colour domain, so a monochrome target gets
    // black or white.
    fill(cell, TargetColor(dc_.state().bkColor, mono), limit);
    // The background reaches the device image as squares before the text is drawn over it there.
    if (device != nullptr) dc_.markDrawn(limit ? IntersectRectRaw(cell, *limit) : cell);
  }
  const uint32_t color = TargetColor(dc_.state().textColor, mono);
  const int baseline = origin.y + m.ascent;
  // Starting from the cell, the area then grows to include glyphs that overhang it, such as those
  // with a negative left bearing.
  RECT touched = cell;
  int penX = origin.x;
  for (size_t i = 0; i < text.size(); ++i) {
    const GlyphImage& g = face_.glyph(text[i]);
    // g.left offsets from the pen and g.top rises above the baseline. With pen 10, baseline 20,
    // left 1, top 12 and an 8x14 image the area is {11, 8, 19, 22}.
    const RECT area{penX + g.left, baseline - g.top, penX + g.left + g.width, baseline - g.top + g.height};
    blendGlyph(g, area.left, area.top, color, limit ? IntersectRectRaw(area, *limit) : area);
    touched = RECT{std::min(touched.left, area.left), std::min(touched.top, area.top),
                   std::max(touched.right, area.right), std::max(touched.bottom, area.bottom)};
    if (std::find(underlined.begin(), underlined.end(), i) != underlined.end()) {
      // The underline is one pixel tall on the row below the baseline and spans the glyph's
      // advance, not its image.
      fill(RECT{penX, baseline + 1, penX + g.advance, baseline + 2}, color, limit);
    }
    penX += g.advance;
  }
  // Only what survives both the limit and the DC's clip bounds is reported as drawn.
  const RECT drawn = IntersectRectRaw(limit ? IntersectRectRaw(touched, *limit) : touched, dc_.clip().bounds());
  if (device != nullptr) {
    drawOnDevice(*device, origin, text, underlined, limit, color);
    // Glyphs at the device's size may reach a pixel past the surface's ones.
    const RECT reach{drawn.left - 1, drawn.top - 1, drawn.right + 1, drawn.bottom + 1};
    device->adoptText(dc_.surface()->data(), IntersectRectRaw(reach, dc_.clip().bounds()));
  }
  dc_.markDrawn(drawn);
}

// Each glyph keeps the place the surface's run gave it, centred in its cell, so the text covers the
// same box at both sizes however the two sizes round their advances.
void TextRenderer::drawOnDevice(DeviceImage& device, POINT origin, std::u32string_view text,
                                const std::vector<size_t>& underlined, const std::optional<RECT>& limit,
                                uint32_t color) {
  const int scale = device.scale();
  FontFace& big = dc_.state().font->scaledFace(scale);
  const std::vector<RECT> areas = deviceAreas(scale, limit);
  // The baseline is scaled from the surface face's ascent rather than taken from the big face, so
  // both images share it.
  const int baseline = (origin.y + face_.metrics().ascent) * scale;
  int penX = origin.x;
  for (size_t i = 0; i < text.size(); ++i) {
    const int advance = face_.glyph(text[i]).advance;
    const GlyphImage& g = big.glyph(text[i]);
    // The big glyph is centred in the scaled surface advance. With pen 10, advance 7 and scale 2
    // the cell starts at 20 and is 14 wide. A big advance of 13 puts the glyph at 20 + 0, and 12
    // puts it at 20 + 1.
    const int left = penX * scale + (advance * scale - g.advance) / 2;
    BlendOnDevice(device, g, left + g.left, baseline - g.top, color, areas);
    if (std::find(underlined.begin(), underlined.end(), i) != underlined.end()) {
      // The scaled underline runs from baseline + scale to baseline + 2*scale, the surface's
      // one-pixel row magnified.
      FillOnDevice(device, RECT{penX * scale, baseline + scale, (penX + advance) * scale, baseline + 2 * scale}, color,
                   areas);
    }
    // The pen moves by the surface advances, never the big face's, so device glyphs cannot drift
    // from their surface places.
    penX += advance;
  }
}

std::vector<RECT> TextRenderer::deviceAreas(int scale, const std::optional<RECT>& limit) {
  std::vector<RECT> areas;
  for (const RECT& c : dc_.clip().rects()) {
    // The limit is applied before scaling, and empty results are skipped so later loops never
    // visit them.
    const RECT r = ScaledRect(limit ? IntersectRectRaw(c, *limit) : c, scale);
    if (!IsRectEmptyRaw(r)) areas.push_back(r);
  }
  return areas;
}

void TextRenderer::blendGlyph(const GlyphImage& glyph, int x, int y, uint32_t color, const RECT& area) {
  const PixelTarget t = dc_.target();
  for (const RECT& c : dc_.clip().rects()) {
    const RECT r = IntersectRectRaw(area, c);
    for (int py = r.top; py < r.bottom; ++py) {
      // Coverage rows are the glyph's width long, and (x, y) is the image's top-left corner, so py
      // - y and px - x stay inside the image for any r within area.
      const uint8_t* coverage = glyph.coverage.data() + static_cast<size_t>(py - y) * glyph.width;
      uint32_t* row = t.row(py);
      for (int px = r.left; px < r.right; ++px) {
        const uint32_t a = coverage[px - x];
        if (a == 0) continue;
        // A monochrome target has no shades: a pixel is text where the glyph covers it mostly.
        if (t.mono) {
          // A glyph pixel that is at least half covered becomes text; lighter coverage leaves the
          // pixel untouched.
          if (a >= 128) row[px] = color;
        } else {
          row[px] = a == 255 ? color : Blend(row[px] & 0xFFFFFF, color, a);
        }
      }
    }
  }
}

void TextRenderer::fill(const RECT& rc, uint32_t color, const std::optional<RECT>& limit) {
  PaintRect(dc_, limit ? IntersectRectRaw(rc, *limit) : rc, Pattern::solid(color), kPatCopy);
}

}  // namespace gdi
