/*
 * Tests the platform layer's Windows-style text conversion, rectangle helpers and tick clock. The
 * conversion tests expect the ANSI and UTF-8 code pages to behave alike and cover round trips,
 * bytes that are not UTF-8, unpaired surrogates and failing calls. The rectangle tests pin down
 * that right and bottom edges are exclusive.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/win/winuser.h"

namespace {

TEST(TextConversion, Utf8AndUtf16RoundTripIncludingSurrogatePairs) {
  const std::string utf8 = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\xB5";  // A, e-acute, CJK, a supplementary character
  const std::u16string utf16 = u"A\u00E9\u4E2D\U0001F3B5";
  for (UINT cp : {UINT(CP_ACP), UINT(CP_UTF8)}) {
    WCHAR wide[16] = {};
    // A null buffer of size 0 asks only for the needed length; with a length of -1 the count
    // includes the terminating null, hence the +1.
    EXPECT_EQ(MultiByteToWideChar(cp, 0, utf8.c_str(), -1, nullptr, 0), int(utf16.size()) + 1);
    ASSERT_EQ(MultiByteToWideChar(cp, 0, utf8.c_str(), -1, wide, 16), int(utf16.size()) + 1);
    EXPECT_EQ(std::u16string(wide), utf16);
    char narrow[32] = {};
    ASSERT_EQ(WideCharToMultiByte(cp, 0, wide, -1, narrow, 32, nullptr, nullptr), int(utf8.size()) + 1);
    EXPECT_EQ(std::string(narrow), utf8);
  }
}

TEST(TextConversion, BytesThatAreNotUtf8ComeBackUnchanged) {
  // File names are bytes: a lone continuation byte, a truncated sequence, an overlong '/', an encoded
  // surrogate and a byte that never starts a sequence, between good characters.
  const std::string broken = "\x80" "a\xE4\xB8" "b\xC0\xAF" "\xED\xA0\x80" "\xE4\xB8\xAD" "\xFF";
  const std::u16string escaped = {0xDC80, u'a', 0xDCE4, 0xDCB8, u'b', 0xDCC0, 0xDCAF, 0xDCED, 0xDCA0, 0xDC80, 0x4E2D, 0xDCFF};
  for (UINT cp : {UINT(CP_ACP), UINT(CP_UTF8)}) {
    WCHAR wide[32] = {};
    ASSERT_EQ(MultiByteToWideChar(cp, 0, broken.c_str(), -1, wide, 32), int(escaped.size()) + 1);
    EXPECT_EQ(std::u16string(wide), escaped);
    char narrow[32] = {};
    // Starting at TRUE shows that the call itself clears the flag when every rejected byte comes
    // back as it was.
    BOOL replaced = TRUE;
    ASSERT_EQ(WideCharToMultiByte(cp, 0, wide, -1, narrow, 32, nullptr, &replaced), int(broken.size()) + 1);
    EXPECT_EQ(std::string(narrow), broken);
    EXPECT_FALSE(replaced);
  }
}

TEST(TextConversion, UnpairedSurrogatesOtherThanEscapedBytesBecomeReplacementCharacters) {
  const WCHAR lone[] = {u'x', 0xD800, u'y', 0xDC7F, 0xDFFF};
  char narrow[16] = {};
  // Starting at FALSE shows that the call itself sets the flag.
  BOOL replaced = FALSE;
  // The length 5 has no terminator, so the count is exact: x and y take one byte each and the
  // three surrogates three each, 1+3+1+3+3 = 11.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 5, narrow, 16, nullptr, &replaced), 11);
  EXPECT_EQ(std::string(narrow, 11), "x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_TRUE(replaced);
}

TEST(TextConversion, SmallBuffersAndBadArgumentsFail) {
  WCHAR wide[2];
  // Cleared first so that the next check sees only what this call set.
  SetLastError(0);
  // Three characters need three units, but the buffer holds two.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, wide, 2), 0);
}

TEST(Rects, HelpersTreatRightAndBottomAsExclusive) {
  const RECT a{0, 0, 10, 10}, b{5, 5, 20, 8}, empty{3, 3, 3, 9};
  RECT r{};
  EXPECT_TRUE(IntersectRect(&r, &a, &b));
  EXPECT_TRUE(EqualRect(&r, std::array<RECT, 1>{RECT{5, 5, 10, 8}}.data()));
  EXPECT_FALSE(IntersectRect(&r, &a, &empty));
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_TRUE(UnionRect(&r, &a, &empty));  // an empty rectangle adds nothing
  EXPECT_TRUE(EqualRect(&r, &a));
  EXPECT_TRUE(UnionRect(&r, &a, &b));
  EXPECT_EQ(r.right, 20);
  EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
  // The point {10, 9} lies on the right edge, which is outside.
  EXPECT_FALSE(PtInRect(&a, POINT{10, 9}));
  r = a;
  // {0,0,10,10} shrinks sideways and grows vertically to {2,-1,8,11}, then moves to {3,0,9,12}.
  InflateRect(&r, -2, 1);
  OffsetRect(&r, 1, 1);
  const RECT want{3, 0, 9, 12};
  EXPECT_TRUE(EqualRect(&r, &want));
}

TEST(Clock, TickCountAdvancesAcrossSleep) {
  const DWORD start = GetTickCount();
  Sleep(20);
  // DWORD subtraction keeps the difference right even if the count wraps between the two reads.
  EXPECT_GE(GetTickCount() - start, 20u);
}

}  // namespace
