#include "media/OutputFileName.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t LengthFromLead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// The second byte's range depends on the lead: this rules out overlong forms, surrogates and values
// past U+10FFFF.
bool SecondByteFits(unsigned char lead, unsigned char second) {
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return IsContinuation(second);
}

// The bytes of the well-formed UTF-8 sequence at `nAt`, or 1 for a byte that starts none.
size_t CharacterLength(const std::string& strText, size_t nAt) {
  const auto lead = static_cast<unsigned char>(strText[nAt]);
  size_t nLength = LengthFromLead(lead);
  if (nLength == 1 || nAt + nLength > strText.size()) return 1;
  if (!SecondByteFits(lead, static_cast<unsigned char>(strText[nAt + 1]))) return 1;
  for (size_t k = 2; k < nLength; ++k) {
    if (!IsContinuation(static_cast<unsigned char>(strText[nAt + k]))) return 1;
  }
  return nLength;
}

}  // namespace

std::string CutOnCharacterBoundary(const std::string& strText, size_t nMaxBytes) {
  size_t nEnd = 0;
  while (nEnd < strText.size()) {
    size_t nNext = nEnd + CharacterLength(strText, nEnd);
    if (nNext > nMaxBytes) break;
    nEnd = nNext;
  }
  return strText.substr(0, nEnd);
}

std::string OutputFileName(int n, const std::string& strBase) {
  const std::string strPrefix = std::to_string(n) + "-";
  const std::string strExtension = ".mp3";
  size_t nRoom = kLongestFileName - strPrefix.size() - strExtension.size();
  return strPrefix + CutOnCharacterBoundary(strBase, nRoom) + strExtension;
}
