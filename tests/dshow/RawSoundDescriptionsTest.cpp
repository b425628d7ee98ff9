// Which sound descriptions of a movie header are mended so that qtdemux reads their tracks by chunk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/dshow/RawSoundDescriptions.h"

namespace {

using dshow::RawSoundDescriptions;

std::string Be(uint64_t value, int bytes) {
  std::string out(static_cast<size_t>(bytes), '\0');
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) out[static_cast<size_t>(i)] = static_cast<char>(value & 0xff);
  return out;
}

std::string Atom(const std::string& type, const std::string& contents) { return Be(8 + contents.size(), 4) + type + contents; }
// An atom with version and flags ahead of its contents.
std::string FullAtom(const std::string& type, const std::string& contents) { return Atom(type, Be(0, 4) + contents); }

// A sound track as ffmpeg writes raw PCM above 65535 Hz into MOV, with what a case changes.
struct Track {
  std::string handler = "soun";
  std::string format = "lpcm";
  int version = 2;
  uint16_t compressionId = 0xfffe;
  uint32_t channels = 1;
  uint32_t bits = 24;
  uint32_t sampleSize = 3;
  std::vector<std::pair<uint32_t, uint32_t>> times = {{384000, 1}};  // sample count and ticks each
  std::string extraTable;                                            // "stss", "ctts", ... or none
};

std::string Description(const Track& t) {
  std::string d = std::string(6, '\0') + Be(1, 2);                       // reserved, data reference
  d += Be(static_cast<uint64_t>(t.version), 2) + Be(0, 2) + Be(0, 4);  // version, revision, vendor
  d += Be(3, 2) + Be(16, 2) + Be(t.compressionId, 2) + Be(0, 2) + Be(0x00010000, 4);
  uint64_t rate;
  const double hz = 96000;
  std::memcpy(&rate, &hz, sizeof rate);
  if (t.version == 1) d += std::string(16, '\0');
  if (t.version == 2) {
    d += Be(72, 4) + Be(rate, 8) + Be(t.channels, 4) + Be(0x7f000000, 4) + Be(t.bits, 4) + Be(0xe, 4) +
         Be(t.sampleSize, 4) + Be(1, 4);
  }
  return Atom(t.format, d);
}

std::string SampleTable(const Track& t) {
  std::string times = Be(t.times.size(), 4);
  for (auto [count, ticks] : t.times) times += Be(count, 4) + Be(ticks, 4);
  // Chunks of 4096 and 3072 samples by turns: more than one entry, as ffmpeg writes them.
  std::string chunks = Be(2, 4) + Be(1, 4) + Be(4096, 4) + Be(1, 4) + Be(2, 4) + Be(3072, 4) + Be(1, 4);
  std::string table = FullAtom("stsd", Be(1, 4) + Description(t)) + FullAtom("stts", times) + FullAtom("stsc", chunks) +
                      FullAtom("stsz", Be(t.sampleSize, 4) + Be(384000, 4)) + FullAtom("stco", Be(1, 4) + Be(48, 4));
  if (!t.extraTable.empty()) table += FullAtom(t.extraTable, Be(0, 4));
  return Atom("stbl", table);
}

std::string Trak(const Track& t) {
  std::string handler = FullAtom("hdlr", Be(0, 4) + t.handler + std::string(12, '\0') + std::string(1, '\0'));
  std::string media = FullAtom("mdhd", std::string(20, '\0')) + handler + Atom("minf", FullAtom("smhd", Be(0, 4)) + SampleTable(t));
  return Atom("trak", FullAtom("tkhd", std::string(80, '\0')) + Atom("mdia", media));
}

std::string Moov(const std::vector<Track>& tracks) {
  std::string contents = FullAtom("mvhd", std::string(96, '\0'));
  for (const Track& t : tracks) contents += Trak(t);
  return Atom("moov", contents);
}

std::vector<size_t> Fields(const std::string& moov) {
  return RawSoundDescriptions::CompressionIdsToClear(reinterpret_cast<const uint8_t*>(moov.data()), moov.size());
}

Track With(void (*change)(Track&)) {
  Track t;
  change(t);
  return t;
}

TEST(RawSoundDescriptions, ClearsTheCompressionIdOfLpcmTracksWhoseTableQtdemuxWouldMerge) {
  const Track picture = With([](Track& t) { t.handler = "vide"; });
  struct Case {
    const char* what;
    std::string moov;
    size_t cleared;
  } cases[] = {
      {"ffmpeg's 24-bit mono at 96 kHz", Moov({Track{}}), 1},
      {"16-bit stereo", Moov({With([](Track& t) { t.bits = 16; t.channels = 2; t.sampleSize = 4; })}), 1},
      {"after a picture track, and a second one", Moov({picture, Track{}, Track{}}), 2},
      {"a movie header of 64-bit size", Be(1, 4) + "moov" + Be(16 + Moov({Track{}}).size() - 8, 8) + Moov({Track{}}).substr(8), 1},
      // Tables qtdemux does not merge: their samples stay its samples, which it reads right.
      {"sync samples", Moov({With([](Track& t) { t.extraTable = "stss"; })}), 0},
      {"composition offsets", Moov({With([](Track& t) { t.extraTable = "ctts"; })}), 0},
      {"two time entries", Moov({With([](Track& t) { t.times = {{1000, 1}, {383000, 1}}; })}), 0},
      {"samples two ticks long", Moov({With([](Track& t) { t.times = {{384000, 2}}; })}), 0},
      {"samples of differing sizes", Moov({With([](Track& t) { t.sampleSize = 0; })}), 0},
      // Samples that are not one frame would be sized wrong as whole chunks.
      {"samples of two frames", Moov({With([](Track& t) { t.sampleSize = 6; })}), 0},
      // Descriptions qtdemux already takes as unsampled, or that are not this one.
      {"already zero", Moov({With([](Track& t) { t.compressionId = 0; })}), 0},
      {"version 1", Moov({With([](Track& t) { t.version = 1; })}), 0},
      {"16-bit 'twos', version 0", Moov({With([](Track& t) { t.format = "twos"; t.version = 0; t.sampleSize = 2; })}), 0},
      {"a picture track", Moov({picture}), 0},
      // Anything but a whole movie header, as qtdemux pulls it in one piece.
      {"cut short", Moov({Track{}}).substr(0, 300), 0},
      {"a piece of sound", std::string(12288, '\x11'), 0},
      {"a movie header within a longer piece", Moov({Track{}}) + std::string(8, '\0'), 0},
      {"another atom", Atom("mdat", Moov({Track{}})), 0},
  };
  for (const Case& c : cases) {
    std::vector<size_t> fields = Fields(c.moov);
    ASSERT_EQ(fields.size(), c.cleared) << c.what;
    for (size_t field : fields) {
      // The entry's format 24 bytes before, -2 itself at the field.
      ASSERT_GE(field, 24u) << c.what;
      EXPECT_EQ(c.moov.substr(field - 24, 4), "lpcm") << c.what;
      EXPECT_EQ(c.moov.substr(field, 2), "\xff\xfe") << c.what;
    }
  }
}

}  // namespace
