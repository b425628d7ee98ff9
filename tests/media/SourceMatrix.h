// Sources as other programs write them, made at test time by tools/make_source in every container and
// sound codec the installed plugins read, and extracted over ranges at the start, in the middle, at the
// end, whole, and partly or wholly where the source has no sound. Each result is checked against ffmpeg
// decoding the same track. The normal suite runs the cases marked lean; the slow suite runs them all.
// Header-only, so that both test programs share the table and the one test body.
#pragma once

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/media/MediaTestSupport.h"
#include "tests/media/SoundOracle.h"

namespace matrix {

// A source: who writes it, how, and where on the picture's time line it carries sound.
struct Source {
  const char* writer;     // "ffmpeg" or "gst"
  const char* container;  // as tools/make_source names it
  const char* codec;
  int rate;
  int channels;           // 1, 2 or 6 (5.1)
  double soundFrom = 0;   // seconds
  double soundTo = 4;
  double picture = 4;     // the picture's length in seconds
  const char* gap = "";   // "AT:LENGTH" seconds, where the sound's timestamps jump
};

// A range as the window marks it, in ms; kToEnd marks the source's end.
constexpr long kToEnd = 1000000;

struct Range {
  long startMs;
  long endMs;
};

struct Case {
  Source source;
  Range range;
  bool lean = false;       // also in the normal suite
  int mp3Rate = 44100;
  bool stereo = true;
  // An open fault this case shows, named so that the report says why it is skipped until mended.
  const char* openFault = nullptr;
};

inline std::string Extension(const std::string& container) {
  if (container == "asf") return "wmv";
  if (container == "vob") return "vob";
  return container;
}

inline std::string SourceName(const Source& s) {
  std::string name = std::string(s.writer) + "-" + s.container + "-" + s.codec + "-" + std::to_string(s.rate) + "-" +
                     std::to_string(s.channels) + "ch";
  char timing[96];
  std::snprintf(timing, sizeof timing, "-s%g-%g-p%g", s.soundFrom, s.soundTo, s.picture);
  name += timing;
  if (*s.gap) name += std::string("-g") + s.gap;
  for (char& c : name) {
    if (c == ':' || c == '.') c = '_';
  }
  return name + "." + Extension(s.container);
}

inline std::string CaseName(const Case& c) {
  std::string name = SourceName(c.source) + "-r" + std::to_string(c.range.startMs) + "-" +
                     (c.range.endMs == kToEnd ? std::string("end") : std::to_string(c.range.endMs)) + "-" +
                     std::to_string(c.mp3Rate) + (c.stereo ? "st" : "mo");
  std::string clean;
  for (char ch : name) clean += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return clean;
}

// The tones a source carries, one per channel, drawn from the seed: far enough apart to tell apart in
// a tenth of a second, and well inside every rate's band and every codec's.
inline std::vector<double> Tones(const Source& s) {
  uint32_t seed = 2166136261u;  // FNV-1a of the source's name
  for (char c : SourceName(s)) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> step(0, 24);
  std::vector<double> tones;
  std::set<int> used;
  while (static_cast<int>(tones.size()) < s.channels) {
    int hz = 250 + 50 * step(random);  // 250 .. 1450 Hz
    if (used.count(hz)) continue;
    used.insert(hz);
    tones.push_back(hz);
  }
  return tones;
}

inline std::string MakeSource(const Source& s) {
  std::string path = std::string(VELMORA_BINARY_DIR) + "/matrix/" + SourceName(s);
  std::string tones;
  for (double hz : Tones(s)) tones += (tones.empty() ? "" : ",") + std::to_string(static_cast<int>(hz));
  char timing[64];
  std::snprintf(timing, sizeof timing, "%g:%g %g", s.soundFrom, s.soundTo, s.picture);
  std::string command = oracle::Quoted(std::string(VELMORA_SOURCE_DIR) + "/tools/make_source") + " " +
                        oracle::Quoted(path) + " " + s.writer + " " + s.container + " " + s.codec + " " +
                        std::to_string(s.rate) + " " + tones + " " + timing + (*s.gap ? std::string(" ") + s.gap : "");
  if (std::system(command.c_str()) != 0) return "";
  return path;
}

// Seconds of the gap the sound's timestamps jump by.
inline double GapSeconds(const Source& s) { return *s.gap ? std::atof(std::strchr(s.gap, ':') + 1) : 0; }

// Where the sound ends on the time line, and where the source does.
inline double SoundEnd(const Source& s) { return s.soundTo + GapSeconds(s); }
inline double SourceSeconds(const Source& s) { return std::max(SoundEnd(s), s.picture); }

inline bool Is(const Source& s, const char* writer, const char* container, const char* codec) {
  return std::strcmp(s.writer, writer) == 0 && std::strcmp(s.container, container) == 0 &&
         std::strcmp(s.codec, codec) == 0;
}

// Faults the matrix found that are not mended yet: their cases are skipped with the reason, so the
// suite stays green while the table keeps them in view. None is open now; a fault is marked by
// setting the openFault of the cases that show it, picked by their source (Is) and range.
inline void MarkOpenFaults(std::vector<Case>&) {}

inline std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Ranges at the start, in the middle, at the end and the whole source.
  const Range start{0, 1500}, middle{1200, 3300}, end{2500, kToEnd}, whole{0, kToEnd};
  auto add = [&](Source s, std::vector<Range> ranges, bool lean = false, int mp3Rate = 44100, bool stereo = true) {
    for (Range r : ranges) cases.push_back({s, r, lean, mp3Rate, stereo});
  };
  // Every container and codec ffmpeg writes into it, at rates and channel counts each allows.
  add({"ffmpeg", "avi", "mp3", 44100, 2}, {start, middle, end}, true);
  add({"ffmpeg", "avi", "mp3", 22050, 1}, {middle, whole}, false, 22050, false);
  add({"ffmpeg", "avi", "mp3", 8000, 1}, {middle}, false, 16000, false);
  add({"ffmpeg", "avi", "mp2", 48000, 2}, {middle, end});
  add({"ffmpeg", "avi", "ac3", 48000, 6}, {middle, whole}, true);
  add({"ffmpeg", "avi", "pcm16", 44100, 2}, {start, end});
  add({"ffmpeg", "avi", "pcm24", 96000, 1}, {middle}, false, 48000, false);
  add({"ffmpeg", "avi", "pcm16", 8000, 1}, {middle, whole}, false, 22050, true);
  add({"ffmpeg", "vob", "mp2", 48000, 2}, {start, middle, end});
  add({"ffmpeg", "vob", "ac3", 48000, 6}, {middle, whole}, false, 48000, false);
  add({"ffmpeg", "vob", "mp2", 32000, 1}, {middle}, false, 32000, false);
  add({"ffmpeg", "vob", "ac3", 44100, 2}, {middle, end});
  add({"ffmpeg", "ts", "mp2", 44100, 2}, {start, middle, end});
  add({"ffmpeg", "ts", "mp3", 48000, 2}, {middle}, false, 48000);
  add({"ffmpeg", "ts", "ac3", 48000, 6}, {middle, whole});
  add({"ffmpeg", "ts", "aac", 48000, 2}, {middle, end});
  add({"ffmpeg", "ts", "aac", 96000, 6}, {middle}, false, 48000);
  add({"ffmpeg", "ts", "opus", 48000, 2}, {middle, whole});
  add({"ffmpeg", "rm", "ac3", 48000, 2}, {start, middle, end});
  add({"ffmpeg", "rm", "ac3", 44100, 6}, {middle, whole});
  add({"ffmpeg", "rm", "ac3", 32000, 1}, {middle}, false, 32000, false);
  add({"ffmpeg", "asf", "wma", 44100, 2}, {start, middle, end});
  add({"ffmpeg", "asf", "wma", 22050, 1}, {middle, whole}, false, 22050, false);
  add({"ffmpeg", "asf", "wma", 48000, 2}, {middle}, false, 48000);
  add({"ffmpeg", "asf", "mp3", 44100, 2}, {middle});
  add({"ffmpeg", "mp4", "aac", 44100, 2}, {start, middle, end});
  add({"ffmpeg", "mp4", "aac", 8000, 1}, {middle, whole}, false, 16000, false);
  add({"ffmpeg", "mp4", "aac", 96000, 2}, {middle}, false, 48000);
  add({"ffmpeg", "mp4", "aac", 48000, 6}, {middle, whole}, true, 48000);
  add({"ffmpeg", "mp4", "mp3", 48000, 2}, {middle});
  add({"ffmpeg", "mp4", "ac3", 48000, 6}, {middle}, false, 44100, false);
  add({"ffmpeg", "mp4", "opus", 48000, 2}, {middle, end});
  add({"ffmpeg", "mp4", "flac", 96000, 2}, {middle});
  add({"ffmpeg", "mov", "pcm24", 96000, 1}, {start, middle, end, whole}, true, 48000, false);
  add({"ffmpeg", "mov", "pcm16", 44100, 2}, {middle, whole});
  add({"ffmpeg", "mov", "pcm16", 8000, 1}, {middle}, false, 16000, false);
  add({"ffmpeg", "mov", "aac", 48000, 2}, {middle, end});
  add({"ffmpeg", "mov", "mp3", 44100, 2}, {middle});
  add({"ffmpeg", "mkv", "vorbis", 44100, 2}, {start, middle, end});
  add({"ffmpeg", "mkv", "opus", 48000, 6}, {middle, whole}, false, 48000);
  add({"ffmpeg", "mkv", "flac", 96000, 2}, {middle}, false, 48000);
  add({"ffmpeg", "mkv", "flac", 44100, 6}, {middle, whole});
  add({"ffmpeg", "mkv", "pcm16", 48000, 2}, {middle});
  add({"ffmpeg", "mkv", "pcm24", 96000, 1}, {middle, whole}, false, 48000, false);
  add({"ffmpeg", "mkv", "ac3", 48000, 6}, {middle});
  add({"ffmpeg", "mkv", "aac", 22050, 1}, {middle}, false, 22050, false);
  add({"ffmpeg", "mkv", "mp3", 32000, 2}, {middle}, false, 32000);
  add({"ffmpeg", "mkv", "mp2", 48000, 2}, {middle});
  add({"ffmpeg", "mkv", "wma", 44100, 2}, {middle});
  add({"ffmpeg", "webm", "vorbis", 48000, 2}, {start, middle, end});
  add({"ffmpeg", "webm", "vorbis", 11025, 1}, {middle}, false, 22050, false);
  add({"ffmpeg", "webm", "opus", 48000, 2}, {middle, whole}, true);
  add({"ffmpeg", "webm", "opus", 48000, 6}, {middle});
  add({"ffmpeg", "flv", "mp3", 44100, 2}, {start, middle, end});
  add({"ffmpeg", "flv", "mp3", 22050, 1}, {middle}, false, 22050, false);
  add({"ffmpeg", "flv", "aac", 44100, 2}, {middle, whole});
  add({"ffmpeg", "flv", "pcm16", 44100, 2}, {middle});
  add({"ffmpeg", "ogg", "vorbis", 44100, 2}, {start, middle, end});
  add({"ffmpeg", "ogg", "vorbis", 8000, 1}, {middle}, false, 16000, false);
  add({"ffmpeg", "ogg", "opus", 48000, 2}, {middle, whole});
  add({"ffmpeg", "ogg", "opus", 48000, 6}, {middle}, false, 48000, false);
  add({"ffmpeg", "ogg", "flac", 44100, 2}, {middle});
  add({"ffmpeg", "ogg", "flac", 96000, 1}, {middle, whole}, false, 48000, false);

  // GStreamer's own muxers (it writes no RealMedia).
  add({"gst", "avi", "mp3", 44100, 2}, {middle}, true);
  add({"gst", "avi", "mp3", 44100, 2}, {whole});
  add({"gst", "avi", "pcm16", 48000, 2}, {middle});
  add({"gst", "avi", "ac3", 48000, 6}, {middle});
  add({"gst", "vob", "mp2", 48000, 2}, {start, middle, end, whole});
  // GStreamer's program-stream muxer takes no AC-3.
  add({"gst", "vob", "mp3", 44100, 2}, {middle});
  add({"gst", "ts", "mp2", 48000, 2}, {middle, end});
  add({"gst", "ts", "aac", 44100, 2}, {middle});
  add({"gst", "ts", "ac3", 48000, 6}, {middle});
  add({"gst", "asf", "wma", 44100, 2, 0, 20, 20}, {whole, {5000, 9000}}, true);
  add({"gst", "mp4", "aac", 44100, 2}, {middle, end});
  add({"gst", "mp4", "mp3", 44100, 2}, {middle});
  // qtmux writes the rate into the sample description's 16.16 field, which holds no rate above
  // 65535 Hz: for 96 kHz it writes 30464 Hz (96000 less 65536), and ffmpeg and GStreamer alike read
  // the track at that rate, three times as long. Its raw 24-bit track is taken at a rate it can write.
  add({"gst", "mov", "pcm24", 48000, 1}, {middle, whole}, false, 48000, false);
  add({"gst", "mov", "aac", 48000, 2}, {middle});
  add({"gst", "mkv", "vorbis", 44100, 2}, {middle, end});
  add({"gst", "mkv", "opus", 48000, 6}, {middle});
  add({"gst", "mkv", "flac", 96000, 2}, {middle}, false, 48000);
  add({"gst", "mkv", "ac3", 48000, 6}, {middle});
  add({"gst", "webm", "vorbis", 44100, 2}, {middle});
  add({"gst", "webm", "opus", 48000, 2}, {middle, end, whole});
  add({"gst", "flv", "mp3", 44100, 2}, {middle, whole});
  add({"gst", "flv", "aac", 44100, 2}, {middle});
  add({"gst", "ogg", "vorbis", 44100, 2}, {middle, end});
  add({"gst", "ogg", "opus", 48000, 2}, {middle});
  add({"gst", "ogg", "flac", 44100, 1}, {middle}, false, 44100, false);

  // Sound alone, without a picture.
  add({"ffmpeg", "ogg", "vorbis", 44100, 2, 0, 4, 0}, {start, middle, end, whole}, true);
  add({"gst", "ogg", "vorbis", 44100, 1, 0, 4, 0}, {middle}, false, 44100, false);
  add({"ffmpeg", "ogg", "opus", 48000, 2, 0, 4, 0}, {middle});
  add({"ffmpeg", "mkv", "aac", 44100, 2, 0, 4, 0}, {middle});
  add({"ffmpeg", "mp4", "aac", 44100, 2, 0, 4, 0}, {middle});

  // Sound that starts late, ends early or has a gap, with the picture going on: silence there.
  const Range beforeSound{0, 3000}, acrossEnd{3000, 6000}, afterSound{12000, 15000};
  add({"ffmpeg", "mp4", "aac", 44100, 2, 2, 6, 6}, {beforeSound, whole}, true);
  add({"ffmpeg", "mkv", "vorbis", 48000, 2, 2, 6, 6}, {beforeSound});
  add({"ffmpeg", "ts", "mp2", 48000, 2, 1.5, 6, 6}, {beforeSound});
  add({"ffmpeg", "mkv", "flac", 44100, 2, 0, 4, 8}, {acrossEnd, whole});
  add({"ffmpeg", "mp4", "aac", 48000, 2, 0, 4, 8}, {acrossEnd}, false, 48000);
  add({"ffmpeg", "avi", "mp3", 44100, 2, 0, 4, 8}, {acrossEnd, whole});
  add({"gst", "mkv", "vorbis", 44100, 2, 0, 8, 20}, {{6000, 10000}, afterSound}, true);
  add({"gst", "mp4", "aac", 44100, 2, 0, 8, 20}, {afterSound});
  add({"ffmpeg", "mkv", "flac", 44100, 2, 0, 3, 6, "2:1.5"}, {{1000, 5000}}, true);
  add({"ffmpeg", "ts", "mp2", 48000, 2, 0, 3, 6, "2:1.5"}, {{1000, 5000}});
  MarkOpenFaults(cases);
  return cases;
}

inline std::vector<Case> LeanCases() {
  std::vector<Case> lean;
  for (const Case& c : Cases()) {
    if (c.lean) lean.push_back(c);
  }
  return lean;
}

// Runs the built graph to its completion, not to an expected size; a loop that goes on far longer
// than any range here needs is cancelled and counts as stuck.
inline bool RunToCompletion(mediatest::Host& host, CMediaGraph& graph) {
  // Far beyond what a few seconds of sound take on any machine: only a hang gets there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  bool stuck = false;
  graph.m_nExpectedSize = 0;
  host.OnStep([&] {
    if (std::chrono::steady_clock::now() > deadline) {
      stuck = true;
      graph.RequestCancel();
    } else if (::GetActiveWindow() == host.Window()) {
      host.PostStep();
    }
  });
  host.PostStep();
  graph.RunExtraction(&host.Progress());
  host.OnStep(nullptr);
  return !stuck;
}

// The one test body: extracts the case's range and holds the MP3 against the oracle.
class SourceMatrixTest : public mediatest::MediaTest, public ::testing::WithParamInterface<Case> {
 protected:
  bool RunToCompletion(CMediaGraph& graph) { return matrix::RunToCompletion(*m_host, graph); }

  void Check(const Case& c) {
    // VELMORA_MATRIX_OPEN_FAULTS=1 runs the marked cases too, to see whether a fault still shows.
    if (c.openFault && !std::getenv("VELMORA_MATRIX_OPEN_FAULTS")) GTEST_SKIP() << "open fault: " << c.openFault;
    const std::string source = MakeSource(c.source);
    ASSERT_FALSE(source.empty()) << "tools/make_source could not write " << SourceName(c.source);
    const double start = c.range.startMs < 1000 ? 0 : c.range.startMs / 1000.0;
    const double sourceSeconds = oracle::Duration(source);
    double stop = std::min(c.range.endMs / 1000.0, sourceSeconds);
    const std::string dir = m_folder.Dir("out");
    const int channels = c.stereo ? 2 : 1;
    CMediaGraph graph;
    auto request = mediatest::MakeRequest(source, dir, c.range.startMs, c.range.endMs, c.mp3Rate, 16000, c.stereo);

    if (stop <= c.source.soundFrom || start >= SoundEnd(c.source)) {
      // No sound at all in the range: a message, and no file left behind.
      if (Build(graph, request)) RunToCompletion(graph);
      EXPECT_FALSE(m_host->Messages().empty()) << "no word that the range holds no sound";
      EXPECT_TRUE(mediatest::Entries(dir).empty()) << mediatest::Entries(dir).front();
      return;
    }
    ASSERT_TRUE(Build(graph, request)) << (m_host->Messages().empty() ? "" : m_host->Messages().front());
    const std::string output = graph.m_szOutputPath;
    ASSERT_TRUE(RunToCompletion(graph)) << "the extraction did not finish";
    EXPECT_TRUE(m_host->Messages().empty()) << m_host->Messages().front();
    // The window clamps the range to the length the engine reads, which may differ from ffprobe's by
    // a few hundredths of a second in streams without an index (MPEG).
    EXPECT_NEAR(graph.m_rtStop / 1e7, std::min(c.range.endMs / 1000.0, sourceSeconds), 0.1) << "the range's end";
    stop = std::min(stop, graph.m_rtStop / 1e7);
    if (std::getenv("VELMORA_KEEP_MATRIX_MP3")) {
      std::filesystem::copy_file(output, std::string(VELMORA_BINARY_DIR) + "/matrix/" + CaseName(c) + ".mp3",
                                 std::filesystem::copy_options::overwrite_existing);
    }

    fixtures::Probe probe = fixtures::ProbeFile(output);
    ASSERT_EQ(probe.sampleRate, c.mp3Rate) << output;
    ASSERT_EQ(probe.channels, channels) << output;
    oracle::Pcm mp3 = oracle::DecodeMp3(output, c.mp3Rate, channels);
    oracle::Pcm track = oracle::DecodeTrack(source, 0, c.mp3Rate, c.source.channels);
    ASSERT_GT(track.Frames(), 0u) << "ffmpeg decodes no sound from " << source;
    // A header may count fewer frames than the file holds (avimux's MP3 track: 154 in the header, 155 in
    // the data, all decoded by ffmpeg too): the source lasts at least as long as ffmpeg decodes its sound.
    const double trackSeconds = static_cast<double>(track.Frames()) / c.mp3Rate;
    stop = std::min({c.range.endMs / 1000.0, std::max(sourceSeconds, trackSeconds), graph.m_rtStop / 1e7});
    const size_t frames = static_cast<size_t>(std::lround((stop - start) * c.mp3Rate));
    oracle::Pcm expected = oracle::Window(oracle::Downmix(track, channels), std::lround(start * c.mp3Rate), frames);

    // The MP3 starts late by the encoder's delay (576 samples) and the decoder's (529), unless a
    // gapless header lets the decoder trim them; its first frames fade in. Where its sound starts
    // against where the oracle's does tells the delay, and so whether the two are in sync.
    const bool gapless = oracle::HasGaplessHeader(output);
    const long nominalDelay = gapless ? 0 : 1105;
    const long mp3Frame = c.mp3Rate >= 32000 ? 1152 : 576;
    const long delay = oracle::Onset(mp3) - oracle::Onset(expected);
    EXPECT_NEAR(delay, nominalDelay, mp3Frame) << "the MP3's sound is out of sync, in samples at " << c.mp3Rate << " Hz";
    // Without the header the measured delay is only as exact as the fade-in lets the onset be seen,
    // and the decoder holds back up to 529 samples at the end: one frame more or less than that.
    const long tolerance = gapless ? c.mp3Rate / 1000 + 1 : mp3Frame + 529;
    // With the header the decoder trims to the sample, so the whole decoded length counts.
    const double measured = static_cast<double>(mp3.Frames()) - (gapless ? 0.0 : static_cast<double>(delay));
    EXPECT_NEAR(measured, static_cast<double>(frames), tolerance)
        << "decoded length in samples at " << c.mp3Rate << " Hz" << (gapless ? " (gapless)" : "");
    std::string faults =
        oracle::CompareBlocks(expected, mp3, static_cast<size_t>(std::max(delay, 0L)), Tones(c.source));
    EXPECT_TRUE(faults.empty()) << faults;
  }

};

struct NameOfCase {
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const { return matrix::CaseName(info.param); }
};

}  // namespace matrix
