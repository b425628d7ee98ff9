// MP3 encoding on several workers: the joined stream decodes without a fault to exactly the samples
// that went in, as well as one LAME's encoding does; where no join is possible the output is one
// LAME's, byte for byte; and the Info frame counted from the frames is the one LAME writes itself.
// ffmpeg decodes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dshow/LameInfoFrame.h"
#include "platform/dshow/LameSession.h"
#include "platform/dshow/Mp3FrameLayout.h"
#include "platform/dshow/ParallelLameEncoder.h"
#include "tests/dshow/MediaFixtures.h"

namespace {

using dshow::LameSession;
using dshow::ParallelLameEncoder;

// Sound that keeps LAME busy: a sweep, struck tones that decay, and bursts of noise, which make it
// switch between long and short windows and drain and fill its reservoir.
std::vector<float> Sound(int rate, int channels, double seconds) {
  const size_t frames = static_cast<size_t>(rate * seconds);
  std::vector<float> sound(frames * static_cast<size_t>(channels));
  uint32_t noise = 12345;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    noise = noise * 1664525u + 1013904223u;
    const double burst = std::fmod(t, 0.73) < 0.05 ? (static_cast<double>(noise >> 8) / (1 << 24) - 0.5) * 0.4 : 0;
    const double sweep = 0.3 * std::sin(2 * M_PI * (200 + 300 * std::fmod(t, 4.0)) * t);
    const double strike = 0.2 * std::sin(2 * M_PI * 440 * t) * std::exp(-5 * std::fmod(t, 0.37));
    for (int c = 0; c < channels; ++c) {
      sound[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<float>(c == 0 ? sweep + burst : strike + burst);
    }
  }
  return sound;
}

struct Encoded {
  std::vector<unsigned char> bytes;
  long joins = 0;
  long continued = 0;
};

// Encodes in hand-overs of an odd size and puts the final Info frame over the empty one.
template <typename Encoder>
Encoded Encode(Encoder& encoder, const std::vector<float>& sound, int channels) {
  Encoded result;
  const size_t frames = sound.size() / static_cast<size_t>(channels);
  for (size_t at = 0; at < frames; at += 1501) {
    const size_t count = std::min<size_t>(1501, frames - at);
    EXPECT_TRUE(encoder.Encode(sound.data() + at * static_cast<size_t>(channels), count, &result.bytes));
  }
  EXPECT_TRUE(encoder.Finish(&result.bytes));
  std::vector<unsigned char> info = encoder.InfoFrame();
  if (!info.empty() && result.bytes.size() >= info.size()) std::copy(info.begin(), info.end(), result.bytes.begin());
  return result;
}

Encoded EncodeInOne(int rate, int channels, const LameSession::Settings& settings, const std::vector<float>& sound) {
  LameSession session;
  EXPECT_TRUE(session.Open(rate, channels, settings));
  return Encode(session, sound, channels);
}

Encoded EncodeInPieces(const ParallelLameEncoder::Layout& layout, int rate, int channels,
                       const LameSession::Settings& settings, const std::vector<float>& sound) {
  ParallelLameEncoder encoder(layout);
  EXPECT_TRUE(encoder.Open(rate, channels, settings));
  Encoded result = Encode(encoder, sound, channels);
  result.joins = encoder.Joins();
  result.continued = encoder.Continued();
  return result;
}

struct Decoded {
  std::vector<float> samples;
  std::string complaints;  // what ffmpeg said about the stream
};

Decoded Decode(const std::vector<unsigned char>& mp3, int channels) {
  char name[] = "/tmp/velmora-parallel-XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, mp3.data(), mp3.size()), static_cast<ssize_t>(mp3.size()));
  close(fd);
  const std::string path = name;
  Decoded decoded;
  decoded.complaints =
      fixtures::Run("ffmpeg -v error -i " + path + " -f null - 2>&1; true");
  fixtures::Run("ffmpeg -v quiet -y -i " + path + " -ac " + std::to_string(channels) + " -f f32le " + path + ".raw");
  std::ifstream in(path + ".raw", std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
  decoded.samples.resize(raw.size() / sizeof(float));
  std::memcpy(decoded.samples.data(), raw.data(), decoded.samples.size() * sizeof(float));
  std::remove(path.c_str());
  std::remove((path + ".raw").c_str());
  return decoded;
}

// Signal to coding noise, in dB, of `decoded` against `source`, over what both hold.
double SignalToNoise(const std::vector<float>& source, const std::vector<float>& decoded) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < std::min(source.size(), decoded.size()); ++i) {
    signal += static_cast<double>(source[i]) * source[i];
    noise += (static_cast<double>(decoded[i]) - source[i]) * (static_cast<double>(decoded[i]) - source[i]);
  }
  return 10 * std::log10(signal / std::max(noise, 1e-12));
}

// Small pieces, so that a few seconds of sound cross many joins.
ParallelLameEncoder::Layout SmallPieces() {
  ParallelLameEncoder::Layout layout;
  layout.pieceFrames = 24;
  layout.leadFrames = 8;
  layout.trailFrames = 6;
  layout.settleFrames = 2;
  layout.workers = 2;
  return layout;
}

TEST(ParallelLameEncoder, JoinedStreamDecodesToExactlyTheSamplesAsWellAsOneEncoding) {
  struct Case {
    int rate, channels, kbps;
    bool average;
    bool infoFrame;  // LAME writes none where a frame is too small to hold it
  };
  const Case cases[] = {
      {44100, 2, 128, false, true}, {48000, 1, 64, false, true},  {32000, 2, 320, false, true},
      {22050, 2, 64, false, true},  {16000, 1, 32, false, false}, {8000, 1, 8, false, false},
      {24000, 2, 32, false, false}, {44100, 2, 128, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, " +
                 std::to_string(c.kbps) + (c.average ? " kbit/s average" : " kbit/s"));
    LameSession::Settings settings;
    settings.kbps = c.kbps;
    settings.average = c.average;
    const std::vector<float> sound = Sound(c.rate, c.channels, 6.3);
    const Encoded one = EncodeInOne(c.rate, c.channels, settings, sound);
    const Encoded pieces = EncodeInPieces(SmallPieces(), c.rate, c.channels, settings, sound);
    // Even at 8 kHz, where frames last 72 ms, the sound spans four pieces.
    EXPECT_GE(pieces.joins, 3);
    const Decoded fromOne = Decode(one.bytes, c.channels);
    const Decoded fromPieces = Decode(pieces.bytes, c.channels);
    // A reservoir byte in the wrong place makes ffmpeg complain and drop the frame.
    EXPECT_EQ(fromPieces.complaints, "");
    if (c.infoFrame) {
      EXPECT_EQ(fromPieces.samples.size(), sound.size());
    } else {
      EXPECT_EQ(fromPieces.samples.size(), fromOne.samples.size());
    }
    // Without an Info frame both carry LAME's delay; compare from where the sound lies.
    const size_t delay = c.infoFrame ? 0 : static_cast<size_t>(1105 * c.channels);
    const std::vector<float> piecesSound(fromPieces.samples.begin() + static_cast<std::ptrdiff_t>(delay),
                                         fromPieces.samples.end());
    const std::vector<float> oneSound(fromOne.samples.begin() + static_cast<std::ptrdiff_t>(delay), fromOne.samples.end());
    const double quality = SignalToNoise(sound, piecesSound);
    EXPECT_GT(quality, 8.0) << "not the sound that went in";
    EXPECT_NEAR(quality, SignalToNoise(sound, oneSound), 0.5);
  }
}

TEST(ParallelLameEncoder, WhereNoFrameAllowsAJoinThePiecesBecomeOneEncoding) {
  ParallelLameEncoder::Layout layout = SmallPieces();
  // The frames tried for a join: none, since the range ends before it begins.
  layout.settleFrames = layout.leadFrames;
  for (int channels : {1, 2}) {
    const std::vector<float> sound = Sound(44100, channels, 3.1);
    const Encoded pieces = EncodeInPieces(layout, 44100, channels, {}, sound);
    EXPECT_EQ(pieces.joins, 0);
    EXPECT_GT(pieces.continued, 2);
    EXPECT_TRUE(pieces.bytes == EncodeInOne(44100, channels, {}, sound).bytes) << channels << " channels";
  }
}

TEST(ParallelLameEncoder, StopsInTheMiddleAndStartsAgain) {
  const std::vector<float> sound = Sound(44100, 2, 2.0);
  ParallelLameEncoder encoder(SmallPieces());
  ASSERT_TRUE(encoder.Open(44100, 2, {}));
  std::vector<unsigned char> dropped;
  ASSERT_TRUE(encoder.Encode(sound.data(), sound.size() / 2, &dropped));
  encoder.Close();
  EXPECT_FALSE(encoder.IsOpen());
  ASSERT_TRUE(encoder.Open(44100, 2, {}));
  Encoded again = Encode(encoder, sound, 2);
  EXPECT_EQ(Decode(again.bytes, 2).samples.size(), sound.size());
}

// A program running several encodings at once gives each a share of the cores; one worker is one
// LAME, as if the encoder were not parallel at all.
TEST(ParallelLameEncoder, TakesTheWorkersTheProgramGivesEachEncoder) {
  const std::vector<float> sound = Sound(44100, 2, 16.0);  // more than two default pieces
  struct BackToOnePerCore {
    ~BackToOnePerCore() { ParallelLameEncoder::SetWorkersPerEncoder(0); }
  } restore;
  for (int workers : {1, 2}) {
    ParallelLameEncoder::SetWorkersPerEncoder(workers);
    ParallelLameEncoder encoder;
    ASSERT_TRUE(encoder.Open(44100, 2, {}));
    const Encoded encoded = Encode(encoder, sound, 2);
    EXPECT_EQ(encoder.Joins() > 0, workers > 1) << workers << " workers";
    if (workers == 1) {
      EXPECT_TRUE(encoded.bytes == EncodeInOne(44100, 2, {}, sound).bytes);
    }
  }
}

// LAME's own Info frame for a whole encoding is what LameInfoFrame makes from LAME's frame and the
// frames that went out: the seek table over thousands of frames, the padding, both check words.
TEST(LameInfoFrame, CompletesTheFrameAsLameDoes) {
  struct Case {
    int rate, channels, kbps;
    bool average;
    double seconds;
  };
  const Case cases[] = {
      {44100, 2, 128, false, 10.0}, {22050, 1, 64, false, 95.0},  // over 3000 frames
      {48000, 1, 320, false, 0.01}, {32000, 2, 96, true, 7.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.seconds) + " s");
    LameSession::Settings settings;
    settings.kbps = c.kbps;
    settings.average = c.average;
    const std::vector<float> sound = Sound(c.rate, c.channels, c.seconds);
    LameSession session;
    ASSERT_TRUE(session.Open(c.rate, c.channels, settings));
    std::vector<unsigned char> mp3;
    ASSERT_TRUE(session.Encode(sound.data(), sound.size() / static_cast<size_t>(c.channels), &mp3));
    ASSERT_TRUE(session.Finish(&mp3));
    const std::vector<unsigned char> lames = session.InfoFrame();
    ASSERT_FALSE(lames.empty());
    // Everything that depends on the frames blanked: it must all come from counting them.
    std::vector<unsigned char> blank = lames;
    const size_t tag = dshow::ScanMp3Frames(lames.data(), lames.size()).at(0).sideInfoEnd;
    std::fill(blank.begin() + static_cast<std::ptrdiff_t>(tag + 8), blank.begin() + static_cast<std::ptrdiff_t>(tag + 116), 0);
    blank[tag + 142] &= 0xF0;  // padding
    blank[tag + 143] = 0;
    std::fill(blank.begin() + static_cast<std::ptrdiff_t>(tag + 148), blank.begin() + static_cast<std::ptrdiff_t>(tag + 156), 0);
    dshow::LameInfoFrame info;
    info.AddSound(mp3.data() + lames.size(), mp3.size() - lames.size());
    EXPECT_TRUE(info.Complete(blank, static_cast<long long>(sound.size()) / c.channels) == lames);
  }
}

}  // namespace
