// The picture's place in the renderer's window: its display shape kept, centred, bars around it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "platform/dshow/PicturePlacement.h"

namespace {

// Each expected rectangle is the picture's display shape scaled to fit 371x281 and rounded. For
// 16:9, width 371 gives height 371*720/1280 ≈ 209, top (281-209)/2 = 36, bottom 245. The DVD at
// 64:45 shows as 720*64/45 = 1024 by 576, the same shape, so it gets the same rectangle. The case
// with a zero pixel ratio expects the placement of square pixels.
TEST(PicturePlacement, KeepsTheDisplayAspectRatioCentredInTheWindow) {
  const RECT window{0, 0, 371, 281};  // the main window's picture area
  struct Case {
    const char* what;
    int width, height, parN, parD;
    RECT placed;
  } cases[] = {
      {"4:3 fills it nearly", 320, 240, 1, 1, {0, 1, 371, 279}},
      {"16:9: bars above and below", 1280, 720, 1, 1, {0, 36, 371, 245}},
      {"a square: bars left and right", 400, 400, 1, 1, {45, 0, 326, 281}},
      {"DVD 720x576 at 16:9 (pixels 64:45)", 720, 576, 64, 45, {0, 36, 371, 245}},
      {"DVD 720x576 at 4:3 (pixels 16:15)", 720, 576, 16, 15, {0, 1, 371, 279}},
      {"a tall phone video", 720, 1280, 1, 1, {106, 0, 264, 281}},
      {"no pixel ratio known", 1280, 720, 0, 0, {0, 36, 371, 245}},
  };
  for (const Case& c : cases) {
    RECT placed = dshow::PlacePicture(c.width, c.height, c.parN, c.parD, window);
    EXPECT_EQ(placed.left, c.placed.left) << c.what;
    EXPECT_EQ(placed.top, c.placed.top) << c.what;
    EXPECT_EQ(placed.right, c.placed.right) << c.what;
    EXPECT_EQ(placed.bottom, c.placed.bottom) << c.what;
    // Centred: the bars on both sides differ by at most a pixel.
    EXPECT_LE(std::abs((placed.left - window.left) - (window.right - placed.right)), 1) << c.what;
    EXPECT_LE(std::abs((placed.top - window.top) - (window.bottom - placed.bottom)), 1) << c.what;
  }
}

TEST(PicturePlacement, AnEmptyFrameOrWindowTakesTheWholeWindow) {
  const RECT window{10, 20, 110, 70};
  // A zero width or height has no shape to keep, so the expected result starts at the window's
  // left edge and reaches its bottom.
  for (auto [w, h] : {std::pair{0, 240}, std::pair{320, 0}}) {
    RECT placed = dshow::PlacePicture(w, h, 1, 1, window);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.bottom, 70);
  }
  // A window with no area gives back its own zero-width edge.
  RECT empty{5, 5, 5, 5};
  RECT placed = dshow::PlacePicture(320, 240, 1, 1, empty);
  EXPECT_EQ(placed.right, 5);
}

}  // namespace
