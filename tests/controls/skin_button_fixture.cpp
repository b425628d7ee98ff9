/*
 * Provides a gtest fixture with a real MFC dialog for the skin button control, plus the pixel
 * helpers the tests use to read the screen. SetUp registers an in-memory dialog template, two
 * solid bitmaps and a cursor once per process, then creates the dialog, subclasses buttons A and B
 * as CSkinButton and places all three buttons in pixels. The dialog paints a background that
 * differs at every pixel, and both skinned buttons are transparent. LookOf can therefore tell
 * which image, if any, a button shows by comparing screen pixels with BackgroundAt. Every
 * simulated input is followed by Pump, so handlers run before anything is read.
 */
#include "skin_button_fixture.h"

#include "platform/win/Desktop.h"
#include "platform/win/Resources.h"

namespace skintest {

namespace {

// Built once and kept static. Its item positions are in dialog units, and SetUp replaces them with
// pixel positions.
const win::DialogTemplate& DialogTemplate() {
  static const win::DialogTemplate tmpl = [] {
    win::DialogTemplate t{};
    t.style = WS_POPUP | WS_VISIBLE;
    t.cx = 200;
    t.cy = 100;
    t.caption = "";
    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    t.items = {{"button", "", 0, kButtonA, buttonStyle, 0, 5, 5, 20, 10, {}},
               {"button", "", 0, kButtonB, buttonStyle, 0, 30, 5, 20, 10, {}},
               {"button", "other", 0, kOtherButton, buttonStyle, 0, 60, 5, 20, 10, {}}};
    return t;
  }();
  return tmpl;
}

// A 24-bit .bmp file image of one colour, as the program's resources hold them.
std::vector<BYTE> SolidBmpFile(int cx, int cy, COLORREF colour) {
  // Each BMP row is padded to a multiple of 4 bytes. For cx = 20: (60 + 3) & ~3 = 60.
  const int rowBytes = (cx * 3 + 3) & ~3;
  // A 14-byte file header followed by a 40-byte info header, so pixels start at byte 54. A 20 x 10
  // image is 54 + 600 = 654 bytes.
  const int dataOffset = 14 + 40;
  std::vector<BYTE> file(dataOffset + rowBytes * cy, 0);
  // BMP fields are little-endian.
  auto put32 = [&file](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<BYTE>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, dataOffset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(cx));
  put32(22, static_cast<uint32_t>(cy));
  // One plane and 24 bits per pixel. The zeroed bytes leave compression off, and a positive height
  // means bottom-up rows, which does not matter for one colour.
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      BYTE* p = &file[dataOffset + y * rowBytes + x * 3];
      // Each pixel is stored in blue, green, red order.
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  }
  return file;
}

void RegisterTestResources() {
  // Registration happens once per process, however many tests run.
  static bool done = false;
  if (done) return;
  done = true;
  win::RegisterDialogResource(kDialogId, &DialogTemplate());
  // Static, so the bytes stay alive for the whole process.
  static const std::vector<BYTE> hot = SolidBmpFile(20, 10, kHotColour);
  static const std::vector<BYTE> normal = SolidBmpFile(20, 10, kNormalColour);
  win::RegisterBitmapResource(kHotBitmapId, hot.data(), hot.size());
  win::RegisterBitmapResource(kNormalBitmapId, normal.data(), normal.size());
  static const char* const rows[] = {"##..", "#o#.", "#oo#", "####"};
  win::RegisterCursorResource(kCursorId, 4, 4, 0, 0, rows);
}

}  // namespace

// Red is fixed by `base`, and green and blue follow x and y. For example, (10, 10) gives RGB(base,
// 30, 50), so a pixel drawn in the wrong place rarely matches.
COLORREF BackgroundAt(int x, int y, BYTE base) { return RGB(base, (x * 3) & 0xFF, (y * 5) & 0xFF); }

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(kButtonA, &TestDialog::OnClickedA)
  ON_BN_DOUBLECLICKED(kButtonA, &TestDialog::OnDoubleClickedA)
END_MESSAGE_MAP()

BOOL TestDialog::OnEraseBkgnd(CDC* pDC) {
  // Paints the whole client area with BackgroundAt and returns TRUE, so no other erase follows.
  CRect rc;
  GetClientRect(&rc);
  // Built as 32-bit device pixels (0x00RRGGBB) in one go: a SetPixel per pixel makes every test slow.
  std::vector<uint32_t> pixels(static_cast<size_t>(rc.Width()) * rc.Height());
  for (int y = 0; y < rc.Height(); ++y) {
    for (int x = 0; x < rc.Width(); ++x) {
      const COLORREF c = BackgroundAt(x, y, m_base);
      pixels[static_cast<size_t>(y) * rc.Width() + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  CBitmap background;
  // A 32-bit bitmap expects 0x00RRGGBB, the reverse of COLORREF's byte order, which is why the
  // channels were repacked above.
  background.CreateBitmap(rc.Width(), rc.Height(), 1, 32, pixels.data());
  CDC memory;
  memory.CreateCompatibleDC(pDC);
  CBitmap* pOld = memory.SelectObject(&background);
  pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  // The previous bitmap is restored before `memory` is destroyed, so `background` is not still
  // selected into it.
  memory.SelectObject(pOld);
  return TRUE;
}

// Sets each pixel one by one, so it is meant only for small images. The caller owns the returned
// bitmap.
HBITMAP MakeImage(int cx, int cy, const std::function<COLORREF(int, int)>& colour) {
  HBITMAP hBitmap = ::CreateBitmap(cx, cy, 1, 32, nullptr);
  HDC hMem = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) ::SetPixel(hMem, x, y, colour(x, y));
  }
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  return hBitmap;
}

HBITMAP SolidImage(int cx, int cy, COLORREF colour) {
  return MakeImage(cx, cy, [colour](int, int) { return colour; });
}

COLORREF BitmapPixel(HBITMAP hBitmap, int x, int y) {
  HDC hMem = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  COLORREF c = ::GetPixel(hMem, x, y);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  return c;
}

void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // AfxPreTranslateMessage lets the MFC dialog handle its keys, such as Tab, before normal
    // dispatch.
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  win::PumpPendingMessages();
}

// Names let EXPECT_STREQ print readable looks when a test fails.
const char* LookName(Look look) {
  switch (look) {
    case Look::Face: return "face";
    case Look::Normal: return "normal";
    case Look::Hot: return "hot";
    case Look::Pressed: return "pressed";
    case Look::Other: break;
  }
  return "other";
}

void SkinButtonTest::SetUp() {
  RegisterTestResources();
  win::DesktopActivateApp(true);
  // ASSERT_TRUE in SetUp stops the test if the dialog cannot be created.
  ASSERT_TRUE(m_dialog.Create(kDialogId, nullptr));
  // Subclassing sends the existing buttons' messages through CSkinButton.
  m_a.SubclassDlgItem(kButtonA, &m_dialog);
  m_b.SubclassDlgItem(kButtonB, &m_dialog);
  // Pixel positions, whatever the dialog units are.
  PlaceButton(m_a, 10, 10, 40, 30);
  // A covers x 10-49 and B covers 50-89, both 40 x 30 starting at y 10; the other button is 40 x
  // 20 at (120, 60).
  PlaceButton(m_b, 50, 10, 40, 30);
  PlaceButton(*m_dialog.GetDlgItem(kOtherButton), 120, 60, 40, 20);
  // The order the program's windows use: images, border, then the parent copy.
  for (CSkinButton* button : {&m_a, &m_b}) {
    // Each button gets a hot and a normal 20 x 10 image, each with its key colour.
    button->AttachSkinBitmaps(SolidImage(20, 10, kHotColour), kBlackKey, SolidImage(20, 10, kNormalColour),
                              kGreenKey);
    button->SetHotBorder(FALSE);
    button->SetTransparent(TRUE);
  }
  ::SetActiveWindow(m_dialog.m_hWnd);
  // The focus mark of the first button would overlay the pixels the drawing tests read.
  m_dialog.GetDlgItem(kOtherButton)->SetFocus();
  // Lets the creation, layout and focus messages finish before the test starts.
  Pump();
}

void SkinButtonTest::TearDown() {
  ::ReleaseCapture();
  m_dialog.DestroyWindow();
  Pump();
  win::DesktopActivateApp(true);
}

void SkinButtonTest::PlaceButton(CWnd& button, int x, int y, int cx, int cy) { button.MoveWindow(x, y, cx, cy, TRUE); }

void SkinButtonTest::RepaintAll() {
  m_dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  Pump();
}

// The button's rectangle in the dialog's client coordinates, which is where the background pattern
// is computed.
CRect SkinButtonTest::RectOf(CWnd& button) {
  CRect rc;
  button.GetWindowRect(&rc);
  m_dialog.ScreenToClient(&rc);
  return rc;
}

COLORREF SkinButtonTest::DialogPixel(int x, int y) {
  // Reads the dialog's on-screen pixel, so it sees the children painted over it.
  HDC hdc = ::GetDC(m_dialog.m_hWnd);
  COLORREF c = ::GetPixel(hdc, x, y);
  ::ReleaseDC(m_dialog.m_hWnd, hdc);
  return c;
}

COLORREF SkinButtonTest::ButtonPixel(CWnd& button, int x, int y) {
  CRect rc = RectOf(button);
  return DialogPixel(rc.left + x, rc.top + y);
}

// The background the dialog paints under a button-relative point, which a transparent button must
// show where it draws nothing.
COLORREF SkinButtonTest::FaceAt(CWnd& button, int x, int y, BYTE base) {
  CRect rc = RectOf(button);
  return BackgroundAt(rc.left + x, rc.top + y, base);
}

// The image's top-left corner is at (10, 10), or (11, 11) pressed; the button's corners keep the face
// (no border, no focus mark).
Look SkinButtonTest::LookOf(CWnd& button) {
  // Corner checks come first: a border or a focus mark at (0, 0) or (39, 29) makes the look Other.
  const BYTE base = m_dialog.m_base;
  if (ButtonPixel(button, 0, 0) != FaceAt(button, 0, 0, base) ||
      ButtonPixel(button, 39, 29) != FaceAt(button, 39, 29, base)) {
    return Look::Other;
  }
  // Unpressed, the 20 x 10 image covers (10, 10) to (29, 19), so its top-left pixel gives the
  // image's colour.
  const COLORREF corner = ButtonPixel(button, 10, 10);
  if (corner == kHotColour) return Look::Hot;
  if (corner == kNormalColour) return Look::Normal;
  if (corner != FaceAt(button, 10, 10, base)) return Look::Other;
  // Pressed, the hot image moves to (11, 11), so its last pixel is at (30, 20) and (10, 10) shows
  // the face.
  if (ButtonPixel(button, 11, 11) == kHotColour && ButtonPixel(button, 30, 20) == kHotColour) return Look::Pressed;
  // With no image at all, the button's centre (20, 15) shows the face.
  return ButtonPixel(button, 20, 15) == FaceAt(button, 20, 15, base) ? Look::Face : Look::Other;
}

POINT SkinButtonTest::ScreenPoint(CWnd& window, int x, int y) {
  POINT pt{x, y};
  // Converts window client coordinates to screen coordinates, as the desktop input calls need.
  window.ClientToScreen(&pt);
  return pt;
}

void SkinButtonTest::MoveTo(POINT screen) {
  // Each simulated input is pumped at once, so the button's state is final before the next step
  // checks it.
  win::DesktopMouseMove(screen);
  Pump();
}

void SkinButtonTest::LeftButton(bool down, POINT screen) {
  win::DesktopMouseButton(win::MouseButton::Left, down, screen);
  Pump();
}

}  // namespace skintest
