// A window surface shown at two device pixels per pixel: what is drawn becomes whole squares of
// device pixels, except text, which is drawn again from the font at the device's size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/win/winuser.h"

namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 24;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr RECT kLabel{4, 4, 86, 20};

struct ScaledSurface : ::testing::Test {
  gdi::Surface surface{kWidth, kHeight};
  HDC dc = nullptr;

  ScaledSurface() {
    std::fill(surface.data(), surface.data() + kWidth * kHeight, kWhite);
    surface.setScale(2);
    dc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, gdi::Region(RECT{0, 0, kWidth, kHeight}));
  }
  ~ScaledSurface() override { gdi::DeleteSurfaceDC(dc); }

  const gdi::DeviceImage& device() const { return *surface.deviceImage(); }

  // Device pixels that differ from the surface pixel they stand for.
  int pixelsUnlikeTheSurface() const {
    int n = 0;
    for (int y = 0; y < device().height(); ++y)
      for (int x = 0; x < device().width(); ++x) n += device().row(y)[x] != (surface.row(y / 2)[x / 2] & 0xFFFFFF);
    return n;
  }
  // 2 x 2 squares of device pixels that are not one colour: no blown-up picture has any.
  int unevenSquares(const RECT& area) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const uint32_t* top = device().row(2 * y) + 2 * x;
        const uint32_t* bottom = device().row(2 * y + 1) + 2 * x;
        n += top[0] != top[1] || top[0] != bottom[0] || top[0] != bottom[1];
      }
    }
    return n;
  }
  void drawLabel(const char* text) {
    RECT rc = kLabel;
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text, -1, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  }
  void erase(const RECT& rc) {
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
};

TEST_F(ScaledSurface, ShapesFillsAndCopiesBecomeWholeSquares) {
  const std::vector<std::pair<std::string, std::function<void()>>> drawings = {
      {"fill", [&] {
         HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
         RECT rc{3, 2, 40, 9};
         FillRect(dc, &rc, red);
         DeleteObject(red);
       }},
      {"rectangle and ellipse", [&] {
         Rectangle(dc, 10, 3, 30, 20);
         Ellipse(dc, 40, 1, 70, 22);
       }},
      {"diagonal line", [&] {
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 89, 23);
       }},
      {"inversion", [&] { PatBlt(dc, 5, 5, 50, 10, DSTINVERT); }},
      {"dotted line", [&] {
         for (int x = 0; x < kWidth; x += 2) SetPixel(dc, x, 21, RGB(0, 0, 0));
       }},
      {"copy from a bitmap", [&] {
         HDC memory = CreateCompatibleDC(nullptr);
         HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
         HGDIOBJ old = SelectObject(memory, bitmap);
         for (int i = 0; i < 8; ++i) SetPixel(memory, i, i, RGB(0, 0, 255));
         StretchBlt(dc, 60, 2, 24, 16, memory, 0, 0, 8, 8, SRCCOPY);
         SelectObject(memory, old);
         DeleteObject(bitmap);
         DeleteDC(memory);
       }},
      {"after growing the surface", [&] {
         surface.resize(kWidth + 7, kHeight + 3);
         surface.resize(kWidth, kHeight);
         PatBlt(dc, 0, 0, kWidth, kHeight, DSTINVERT);
       }},
  };
  for (const auto& [name, draw] : drawings) {
    draw();
    EXPECT_EQ(pixelsUnlikeTheSurface(), 0) << name;
  }
}

TEST_F(ScaledSurface, TextIsDrawnAtTheDeviceSizeNotBlownUp) {
  drawLabel("Source file: Holiday.avi");
  // Half of the label's squares or so hold ink; a sharp rendering has edges inside many of them.
  EXPECT_GT(unevenSquares(kLabel), 60);
  // Ink of the device's text stays in the box the surface's text was laid out in.
  RECT calc = kLabel;
  DrawText(dc, "Source file: Holiday.avi", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  int inkOutside = 0;
  for (int y = 0; y < device().height(); ++y)
    for (int x = 0; x < device().width(); ++x)
      inkOutside += device().row(y)[x] != kWhite && (x / 2 >= calc.right + 1 || y / 2 >= kLabel.bottom);
  EXPECT_EQ(inkOutside, 0);

  // The surface itself holds what it holds without a device image.
  gdi::Surface plain(kWidth, kHeight);
  std::fill(plain.data(), plain.data() + kWidth * kHeight, kWhite);
  HDC plainDc = gdi::CreateSurfaceDC(&plain, POINT{0, 0}, gdi::Region(RECT{0, 0, kWidth, kHeight}));
  RECT rc = kLabel;
  SetBkMode(plainDc, TRANSPARENT);
  DrawText(plainDc, "Source file: Holiday.avi", -1, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  gdi::DeleteSurfaceDC(plainDc);
  EXPECT_TRUE(std::equal(plain.data(), plain.data() + kWidth * kHeight, surface.data()));
}

TEST_F(ScaledSurface, ErasedOrReplacedTextLeavesNothingBehind) {
  const std::vector<std::pair<std::string, std::function<void()>>> repaints = {
      {"erased", [&] { erase(kLabel); }},
      {"replaced by a shorter text, then erased", [&] {
         erase(kLabel);
         drawLabel("0:01");
         erase(kLabel);
       }},
      {"inverted twice", [&] {
         PatBlt(dc, 0, 0, kWidth, kHeight, DSTINVERT);
         PatBlt(dc, 0, 0, kWidth, kHeight, DSTINVERT);
       }},
  };
  for (const auto& [name, repaint] : repaints) {
    drawLabel("Marked range 00:01:23 - 00:04:56");
    ASSERT_GT(unevenSquares(kLabel), 0) << name;
    repaint();
    EXPECT_EQ(pixelsUnlikeTheSurface(), 0) << name;
  }
}

TEST_F(ScaledSurface, DrawingBesideTextKeepsItSharp) {
  drawLabel("Extract Now");
  const int sharp = unevenSquares(kLabel);
  // A dotted frame one pixel around the label, as a focus rectangle is drawn.
  for (int x = kLabel.left - 1; x <= kLabel.right; x += 2) {
    SetPixel(dc, x, kLabel.top - 1, RGB(0, 0, 0));
    SetPixel(dc, x, kLabel.bottom, RGB(0, 0, 0));
  }
  MoveToEx(dc, 0, kHeight - 1, nullptr);
  LineTo(dc, kWidth, kHeight - 1);
  EXPECT_EQ(unevenSquares(kLabel), sharp);
}

TEST_F(ScaledSurface, TextNeverReachesTheDeviceOutsideTheClip) {
  gdi::Region clip(RECT{10, 6, 40, 14});
  clip.subtract(RECT{20, 8, 24, 12});
  gdi::SetSurfaceDCClip(dc, clip);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 255, 0));
  TextOut(dc, 2, 2, "WWWWWWWWWWWWWWW", 15);
  RECT box{0, 0, kWidth, kHeight};
  DrawText(dc, "MMMMMMMMMMMMMMM", -1, &box, DT_NOCLIP | DT_CENTER);
  int outside = 0;
  for (int y = 0; y < device().height(); ++y)
    for (int x = 0; x < device().width(); ++x) outside += device().row(y)[x] != kWhite && !clip.contains(x / 2, y / 2);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(unevenSquares(RECT{10, 6, 40, 14}), 0);
}

}  // namespace
