#include "platform/dshow/PicturePlacement.h"

#include <cstdint>

namespace dshow {

RECT PlacePicture(int frameWidth, int frameHeight, int parN, int parD, const RECT& client) {
  int64_t clientW = client.right - client.left;
  int64_t clientH = client.bottom - client.top;
  if (frameWidth <= 0 || frameHeight <= 0 || clientW <= 0 || clientH <= 0) return client;
  if (parN <= 0 || parD <= 0) parN = parD = 1;
  // Display width : height = frameWidth * parN : frameHeight * parD, compared in 64-bit integers.
  int64_t displayW = static_cast<int64_t>(frameWidth) * parN;
  int64_t displayH = static_cast<int64_t>(frameHeight) * parD;
  int64_t w = clientW;
  int64_t h = clientH;
  if (displayW * clientH > displayH * clientW) {
    h = (clientW * displayH + displayW / 2) / displayW;  // as wide as the window: bars above and below
  } else {
    w = (clientH * displayW + displayH / 2) / displayH;  // as high as the window: bars left and right
  }
  LONG left = client.left + static_cast<LONG>((clientW - w) / 2);
  LONG top = client.top + static_cast<LONG>((clientH - h) / 2);
  return RECT{left, top, left + static_cast<LONG>(w), top + static_cast<LONG>(h)};
}

}  // namespace dshow
