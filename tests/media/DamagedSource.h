// Damaged sources: a short clip of every container, cut short, or with bytes zeroed or flipped in its
// header or in the middle, at places drawn from a seed. Each goes through the whole extraction with a
// time bound: it must end, leave no empty MP3, never touch a file that was there, and never crash.
// Each case runs in a process of its own (one test each), so a crash names its file. Header-only, so
// that the slow test program shares the table and the test body.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/media/SourceMatrix.h"

namespace damaged {

enum class Damage { TruncatedHeader, TruncatedMiddle, ZeroedHeader, ZeroedMiddle, FlippedHeader, FlippedMiddle };

struct Case {
  const char* container;
  const char* codec;
  Damage damage;
  bool lean;  // also in the normal and sanitizer runs
};

inline const char* DamageName(Damage damage) {
  switch (damage) {
    case Damage::TruncatedHeader: return "truncated_header";
    case Damage::TruncatedMiddle: return "truncated_middle";
    case Damage::ZeroedHeader: return "zeroed_header";
    case Damage::ZeroedMiddle: return "zeroed_middle";
    case Damage::FlippedHeader: return "flipped_header";
    case Damage::FlippedMiddle: return "flipped_middle";
  }
  return "";
}

inline std::string CaseName(const Case& c) { return std::string(c.container) + "_" + c.codec + "_" + DamageName(c.damage); }

inline std::vector<Case> Cases() {
  const std::pair<const char*, const char*> sources[] = {
      {"avi", "mp3"}, {"vob", "mp2"}, {"ts", "aac"}, {"rm", "ac3"}, {"asf", "wma"}, {"mp4", "aac"},
      {"mov", "pcm16"}, {"mkv", "vorbis"}, {"webm", "vorbis"}, {"flv", "mp3"}, {"ogg", "vorbis"},
  };
  std::vector<Case> cases;
  for (auto [container, codec] : sources) {
    for (Damage damage : {Damage::TruncatedHeader, Damage::TruncatedMiddle, Damage::ZeroedHeader, Damage::ZeroedMiddle,
                          Damage::FlippedHeader, Damage::FlippedMiddle}) {
      bool lean = damage == Damage::TruncatedMiddle || damage == Damage::ZeroedHeader || damage == Damage::FlippedMiddle;
      cases.push_back({container, codec, damage, lean});
    }
  }
  return cases;
}

inline std::vector<Case> LeanCases() {
  std::vector<Case> lean;
  for (const Case& c : Cases()) {
    if (c.lean) lean.push_back(c);
  }
  return lean;
}

// The clip's bytes with the case's damage, at places drawn from a seed made of the case's name.
inline std::string Damaged(std::string bytes, const Case& c) {
  uint32_t seed = 2166136261u;
  for (char ch : CaseName(c)) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
  std::mt19937 random(seed);
  const size_t size = bytes.size();
  const size_t header = std::min<size_t>(size / 4, 2048);
  auto zero = [&](size_t from, size_t count) {
    for (size_t i = from; i < std::min(size, from + count); ++i) bytes[i] = '\0';
  };
  auto flip = [&](size_t from, size_t to, int count) {
    std::uniform_int_distribution<size_t> where(from, to - 1);
    std::uniform_int_distribution<int> mask(1, 255);
    for (int i = 0; i < count; ++i) bytes[where(random)] ^= static_cast<char>(mask(random));
  };
  switch (c.damage) {
    case Damage::TruncatedHeader:
      bytes.resize(std::uniform_int_distribution<size_t>(16, header)(random));
      break;
    case Damage::TruncatedMiddle:
      bytes.resize(std::uniform_int_distribution<size_t>(size * 3 / 10, size * 7 / 10)(random));
      break;
    case Damage::ZeroedHeader:
      zero(std::uniform_int_distribution<size_t>(4, header / 2)(random), 256);
      break;
    case Damage::ZeroedMiddle:
      zero(std::uniform_int_distribution<size_t>(size * 3 / 10, size * 7 / 10)(random), 8192);
      break;
    case Damage::FlippedHeader:
      flip(0, header, 12);
      break;
    case Damage::FlippedMiddle:
      flip(size / 5, size * 4 / 5, 64);
      break;
  }
  return bytes;
}

class DamagedSourceTest : public mediatest::MediaTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The one test body.
  void Check(const Case& c) {
    matrix::Source source{"ffmpeg", c.container, c.codec, 44100, 2, 0, 3, 3};
    const std::string clip = matrix::MakeSource(source);
    ASSERT_FALSE(clip.empty()) << "tools/make_source could not write a " << c.container << " clip";
    const std::string name = CaseName(c);
    const std::string path =
        std::string(VELMORA_BINARY_DIR) + "/damaged/" + name + "." + matrix::Extension(c.container);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    mediatest::WriteFile(path, Damaged(mediatest::Contents(clip), c));
    // A file of the name the first extraction would take, which must survive whatever happens.
    const std::string dir = m_folder.Dir("out");
    std::filesystem::create_directories(dir);
    const std::string existing = dir + "0-" + name + ".mp3";
    const std::string kept = "an earlier extraction";
    mediatest::WriteFile(existing, kept);

    // A hang anywhere (opening, building, running) ends the process, and so fails the test.
    alarm(120);
    CMediaGraph graph;
    bool built = Build(graph, mediatest::MakeRequest(path, dir, 0, 2500));
    bool finished = !built || matrix::RunToCompletion(*m_host, graph);
    alarm(0);

    EXPECT_TRUE(finished) << "the extraction of " << path << " did not end";
    EXPECT_EQ(mediatest::Contents(existing), kept) << "an existing file was overwritten";
    for (const std::string& entry : mediatest::Entries(dir)) {
      if (dir + entry != existing) {
        EXPECT_GT(mediatest::FileSize(dir + entry), 0) << "an empty MP3 from " << path;
      }
    }
    if (!built) {
      EXPECT_FALSE(m_host->Messages().empty()) << "a build that failed without a word: " << path;
      EXPECT_EQ(mediatest::Entries(dir).size(), 1u) << "a failed build left a file";
    }
  }
};

struct NameOfCase {
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const { return damaged::CaseName(info.param); }
};

}  // namespace damaged
