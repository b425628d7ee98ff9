// Which AIFF-C headers name a sound format that GStreamer's AIFF reader does not take.
#include <gtest/gtest.h>

#include <string>

#include "platform/dshow/AiffCompression.h"

namespace {

using dshow::AiffCompression;

std::string BigEndian32(size_t value) {
  std::string bytes(4, '\0');
  for (int i = 3; i >= 0; --i, value >>= 8) bytes[static_cast<size_t>(i)] = static_cast<char>(value & 0xff);
  return bytes;
}

std::string Chunk(const std::string& id, const std::string& data) {
  return id + BigEndian32(data.size()) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}

// A header as sound programs write it: a chunk of `before` bytes, then the common chunk with the
// compression's four characters and its name.
std::string Header(const std::string& form, const std::string& type, const std::string& name, size_t before = 4) {
  std::string common = std::string("\0\1\0\0\x10\0\0\x10", 8) + std::string("\x40\x0e\xac\x44\0\0\0\0\0\0", 10) + type +
                       static_cast<char>(name.size()) + name;
  std::string chunks = Chunk("FVER", std::string(before, '\x7f')) + Chunk("COMM", common) + Chunk("SSND", "xxxx");
  return "FORM" + BigEndian32(chunks.size() + 4) + form + chunks;
}

TEST(AiffCompression, NamesOnlyCompressionsTheReaderRefusesAndNeverDamage) {
  struct Case {
    std::string header;
    std::string expected;
  } cases[] = {
      {Header("AIFC", "alaw", ""), "a reader for A-law sound (alaw) in AIFF-C files"},
      {Header("AIFC", "ima4", "IMA 4:1"), "a reader for IMA ADPCM sound (ima4) in AIFF-C files"},
      // Unknown to us: the name the file gives, or none; a chunk of odd length before it is padded.
      {Header("AIFC", "XYZW", "Fancy 3:1", 5), "a reader for Fancy 3:1 sound (XYZW) in AIFF-C files"},
      {Header("AIFC", "GSM ", ""), "a reader for GSM sound (GSM) in AIFF-C files"},
      {Header("AIFC", "QQQQ", "\x01\x02"), "a reader for compressed sound (QQQQ) in AIFF-C files"},
      // Uncompressed sound in the forms the reader takes.
      {Header("AIFC", "NONE", "not compressed"), ""},
      {Header("AIFC", "sowt", ""), ""},
      {Header("AIFC", "fl32", ""), ""},
      {Header("AIFC", "FL64", ""), ""},
      // A plain AIFF file has no compression; zeroed or cut bytes are damage, not a format.
      {Header("AIFF", "alaw", ""), ""},
      {Header("AIFC", std::string(4, '\0'), ""), ""},
      {Header("AIFC", "alaw", "").substr(0, 40), ""},
      {Header("AIFC", "alaw", "").substr(0, 11), ""},
      {"RIFF....WAVEfmt ", ""},
  };
  int n = 0;
  for (const Case& c : cases) EXPECT_EQ(AiffCompression::UnreadableFormatOf(c.header), c.expected) << "case " << n++;
}

}  // namespace
