#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dshow/AsfSimpleIndex.h"

namespace {

using dshow::AsfSimpleIndex;
using Bytes = std::vector<uint8_t>;

const Bytes kHeaderId = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const Bytes kPropertiesId = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                             0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const Bytes kDataId = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const Bytes kSimpleIndexId = {0x90, 0x08, 0x00, 0x33, 0xB1, 0xE5, 0xCF, 0x11,
                              0x89, 0xF4, 0x00, 0xA0, 0xC9, 0x03, 0x49, 0xCB};
constexpr uint64_t kSecond = 10000000;  // in the file's 100 ns units

void PutLe(Bytes& bytes, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes Object(const Bytes& id, const Bytes& payload) {
  Bytes object = id;
  PutLe(object, 24 + payload.size(), 8);
  object.insert(object.end(), payload.begin(), payload.end());
  return object;
}

// A file of `packets` empty packets that plays `playSeconds` (its preroll included), with a simple
// index of one-second entries naming `entries`, or none.
Bytes AsfFile(uint64_t packets, double playSeconds, const std::vector<uint32_t>* entries) {
  constexpr int kPacketSize = 16;
  Bytes properties(16 + 8 + 8, 0);  // file id, file size, creation date
  PutLe(properties, packets, 8);
  PutLe(properties, static_cast<uint64_t>(playSeconds * kSecond), 8);
  PutLe(properties, static_cast<uint64_t>(playSeconds * kSecond), 8);  // send duration
  PutLe(properties, 0, 8);                                             // preroll, ms
  PutLe(properties, 2, 4);                                             // seekable
  PutLe(properties, kPacketSize, 4);
  PutLe(properties, kPacketSize, 4);
  PutLe(properties, 128000, 4);
  Bytes headerPayload;
  PutLe(headerPayload, 1, 4);
  headerPayload.push_back(1);
  headerPayload.push_back(2);
  Bytes propertiesObject = Object(kPropertiesId, properties);
  headerPayload.insert(headerPayload.end(), propertiesObject.begin(), propertiesObject.end());

  Bytes data(16, 0);
  PutLe(data, packets, 8);
  data.push_back(1);
  data.push_back(1);
  data.resize(data.size() + packets * kPacketSize, 0);

  Bytes file = Object(kHeaderId, headerPayload);
  Bytes dataObject = Object(kDataId, data);
  file.insert(file.end(), dataObject.begin(), dataObject.end());
  if (entries) {
    Bytes index(16, 0);
    PutLe(index, kSecond, 8);
    PutLe(index, 2, 4);
    PutLe(index, entries->size(), 4);
    for (uint32_t packet : *entries) {
      PutLe(index, packet, 4);
      PutLe(index, 1, 2);
    }
    Bytes indexObject = Object(kSimpleIndexId, index);
    file.insert(file.end(), indexObject.begin(), indexObject.end());
  }
  return file;
}

class AsfSimpleIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/velmora-asf-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  bool Misleads(const Bytes& bytes) {
    const std::string path = m_dir + "/file.wmv";
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (!file) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return AsfSimpleIndex::Misleads(path);
  }

  std::string m_dir;
};

TEST_F(AsfSimpleIndexTest, AnIndexThatSendsSeeksElsewhereThanItsTimesIsCaught) {
  // As asfmux writes it for a file of 9 s in 27 packets: 393 entries too many, all naming one packet
  // in the middle, then a few that go on from there.
  std::vector<uint32_t> asfmux(393, 13);
  for (uint32_t packet : {13u, 13u, 13u, 17u, 20u, 23u}) asfmux.push_back(packet);
  struct Case {
    const char* what;
    uint64_t packets;
    double playSeconds;
    std::vector<uint32_t> entries;
    bool misleads;
  };
  const Case cases[] = {
      // As ffmpeg writes it: the preroll's seconds name the first packet.
      {"an entry for each second, in order", 98, 7.146, {0, 0, 0, 0, 19, 42, 63, 93, 93}, false},
      {"as asfmux writes it", 27, 9.04, asfmux, true},
      {"entries that go back", 50, 6, {0, 10, 5, 20, 30, 40}, true},
      {"an entry past the last packet", 30, 4, {0, 10, 20, 30}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Misleads(AsfFile(c.packets, c.playSeconds, &c.entries)), c.misleads) << c.what;
  }
}

TEST_F(AsfSimpleIndexTest, NothingMisleadsWithoutAnIndexOrInAnotherKindOfFile) {
  EXPECT_FALSE(Misleads(AsfFile(30, 4, nullptr))) << "no index";
  Bytes wave = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'};
  wave.resize(600, 0);
  EXPECT_FALSE(Misleads(wave)) << "a WAV file";
  // Cut short inside its header: the objects it announces are not there.
  Bytes cut = AsfFile(98, 7.146, nullptr);
  cut.resize(60);
  EXPECT_FALSE(Misleads(cut)) << "a file cut inside its header";
}

}  // namespace
