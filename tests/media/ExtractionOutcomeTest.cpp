// What an extraction reports for sources made by other tools than our fixtures: success only when
// the MP3 holds the range; every other ending is a message that names its cause and leaves no empty
// file behind. The sources are made here, into the build tree, once per run.
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "media/ExtractionMessages.h"
#include "media/Mp3Length.h"
#include "tests/media/MediaTestSupport.h"
#include "tests/media/SoundOracle.h"

namespace {

using namespace mediatest;

// Makes `name` in the fixture folder with a shell command that writes to "$out", unless it exists.
std::string MakeSource(const std::string& name, const std::string& command) {
  std::string path = fixtures::Path("outcome-" + name);
  if (Exists(path)) return path;
  // Tests run as separate processes at once and may make the same source: each writes its own
  // partial file ($$ is the shell's process id) and the rename makes whichever ends last the source.
  std::string script = "out='" + path + ".partial.'$$; " + command + " >/dev/null 2>&1 && mv \"$out\" '" + path + "'";
  if (std::system(script.c_str()) != 0) ADD_FAILURE() << "could not make " << name << ": " << command;
  return path;
}

const char kPicture[] = "-f lavfi -i testsrc2=size=160x120:rate=25:duration=";
const char kTone[] = "-f lavfi -i sine=frequency=440:duration=";

// Uncompressed high-rate mono sound in a QuickTime file.
std::string Pcm96kMov() {
  return MakeSource("pcm96k.mov", std::string("ffmpeg -nostdin -y ") + kPicture + "8 " + kTone +
                                      "8:sample_rate=96000 -c:v mpeg4 -c:a pcm_s24le -ac 1 -f mov \"$out\"");
}

// Sound for 8 s, pictures for 20 s.
std::string ShortSoundMkv() {
  return MakeSource("short-sound.mkv", std::string("ffmpeg -nostdin -y ") + kPicture + "20 " + kTone +
                                           "8 -c:v mpeg4 -c:a libmp3lame -f matroska \"$out\"");
}

// Windows Media written by GStreamer's own muxer, 20 s.
std::string AsfmuxWmv() {
  return MakeSource("asfmux.wmv",
                    "gst-launch-1.0 -q videotestsrc num-buffers=500 ! video/x-raw,width=160,height=120,framerate=25/1 "
                    "! avenc_wmv2 ! asfmux name=mux ! filesink location=\"$out\" audiotestsrc num-buffers=862 "
                    "samplesperbuffer=1024 ! audio/x-raw,rate=44100,channels=2 ! avenc_wmav2 ! mux.");
}

// An MPEG video elementary stream: pictures only, and no duration in any header.
std::string VideoElementaryStream() {
  return MakeSource("video.m2v",
                    std::string("ffmpeg -nostdin -y ") + kPicture + "8 -c:v mpeg2video -f mpeg2video \"$out\"");
}

// One second of tone in an AIFF-C file with the sound coded as `codec`.
std::string AifcSource(const std::string& codec) {
  return MakeSource(codec + ".aifc", std::string("ffmpeg -nostdin -y ") + kTone + "1 -c:a " + codec + " -f aiff \"$out\"");
}

// A Sun audio file of three seconds, silent until the tone starts near 1.5 s (µ-law at 8 kHz: each
// header byte is a sample).
std::string SunAudio() {
  return MakeSource("tone-at-1.5.au", std::string("ffmpeg -nostdin -y ") + kTone +
                                          "3:sample_rate=8000 -af \"volume=0:enable='lt(t,1.5)'\" -c:a pcm_mulaw "
                                          "-ac 1 -f au \"$out\"");
}

// Seconds from the start to where the sound first reaches half the tone's level: past the pre-echo
// an MP3 spreads before a sudden tone.
double ToneStart(const oracle::Pcm& pcm) {
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    if (std::fabs(pcm.samples[i]) > 0.0625f) return static_cast<double>(i / static_cast<size_t>(pcm.channels)) / pcm.rate;
  }
  return -1;
}

class ExtractionOutcome : public MediaTest {
 protected:
  // Builds and runs one extraction as the extraction window does; the result is FALSE when either
  // step failed.
  BOOL Extract(const std::string& source, const std::string& dir, LONGLONG startMs, LONGLONG endMs) {
    CMediaGraph graph;
    m_output.clear();
    if (!Build(graph, MakeRequest(source, dir, startMs, endMs))) return FALSE;
    m_output = graph.m_szOutputPath;
    m_rangeMs = (graph.m_rtStop - graph.m_rtStart) / 10000;
    return graph.RunExtraction(&m_host->Progress());
  }

  std::string m_output;
  LONGLONG m_rangeMs = 0;
};

TEST_F(ExtractionOutcome, SuccessMeansTheFileHoldsTheRangeAndEveryOtherEndIsAMessage) {
  struct Case {
    std::string source;
    LONGLONG startMs;
    LONGLONG endMs;
  } cases[] = {
      {Pcm96kMov(), 2000, 5000},       {Pcm96kMov(), 0, 8000},
      {ShortSoundMkv(), 2000, 6000},   {ShortSoundMkv(), 5000, 10000},
      {AsfmuxWmv(), 0, 20000},         {AsfmuxWmv(), 5000, 10000},
      {fixtures::Path("truncated.avi"), 0, 8000},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string dir = m_folder.Dir(std::to_string(n++));
    size_t messagesBefore = m_host->Messages().size();
    BOOL done = Extract(c.source, dir, c.startMs, c.endMs);
    std::string label = c.source + " " + std::to_string(c.startMs) + "-" + std::to_string(c.endMs);

    if (done) {
      EXPECT_EQ(m_host->Messages().size(), messagesBefore) << label;
      EXPECT_GE(Mp3LengthMs(m_output), m_rangeMs - 250) << label;
      EXPECT_NEAR(fixtures::ProbeFile(m_output).duration, m_rangeMs / 1000.0, 0.1) << label;
    } else {
      EXPECT_EQ(m_host->Messages().size(), messagesBefore + 1) << label << ": a failure without a message";
    }
    // Whatever the ending, no file without sound is left behind.
    for (const std::string& name : Entries(dir)) EXPECT_GT(Mp3LengthMs(dir + name), 0) << label << ": " << name;
  }
}

// GStreamer's Sun audio reader seeks as if the file had no header, and stamps its pieces as if the
// header were sound: a range started with the header's bytes as a click, ended short, and its sound
// came 4 ms early (32 header bytes here). The range must hold the marked sound, to the millisecond.
TEST_F(ExtractionOutcome, ASunAudioRangeHoldsTheMarkedSound) {
  const struct {
    LONGLONG startMs;
    LONGLONG endMs;
  } ranges[] = {{0, 3000}, {1000, 2000}, {1200, 3000}};
  // Where ffmpeg hears the tone start (the silencing filter ends on a block's boundary, near 1.5 s).
  const double toneStart = ToneStart(oracle::DecodeTrack(SunAudio(), 0, 44100, 1));
  ASSERT_GT(toneStart, 1.4);
  int n = 0;
  for (auto [startMs, endMs] : ranges) {
    const std::string label = std::to_string(startMs) + "-" + std::to_string(endMs);
    ASSERT_TRUE(Extract(SunAudio(), m_folder.Dir(std::to_string(n++)), startMs, endMs)) << label;
    const oracle::Pcm mp3 = oracle::DecodeMp3(m_output, 44100, 2);
    EXPECT_NEAR(static_cast<double>(mp3.Frames()) / mp3.rate, (endMs - startMs) / 1000.0, 0.001) << label;
    EXPECT_NEAR(ToneStart(mp3), toneStart - startMs / 1000.0, 0.001) << label;
  }
}

TEST_F(ExtractionOutcome, ARangeWithoutSoundSaysWhereTheSoundIsAndLeavesNoFile) {
  std::string dir = m_folder.Dir();
  EXPECT_FALSE(Extract(ShortSoundMkv(), dir, 12000, 15000));

  ASSERT_EQ(m_host->Messages().size(), 1u);
  const std::string& message = m_host->Messages()[0];
  EXPECT_NE(message.find("00:00:12.000 to 00:00:15.000"), std::string::npos) << message;
  EXPECT_NE(message.find("starts at 00:00:00.0"), std::string::npos) << message;
  EXPECT_NE(message.find("ends at 00:00:08.0"), std::string::npos) << message;
  EXPECT_TRUE(Entries(dir).empty()) << Entries(dir).front();
}

TEST_F(ExtractionOutcome, AVideoWithoutSoundAndWithoutADurationEndsTheBuildWithItsCause) {
  std::string dir = m_folder.Dir();
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Extract(VideoElementaryStream(), dir, 0, 3000));

  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120)) << "the build hangs";
  ASSERT_EQ(m_host->Messages().size(), 1u);
  EXPECT_EQ(m_host->Messages()[0], ExtractionFailureMessage(VFW_E_CANNOT_RENDER, "", VideoElementaryStream()));
  EXPECT_NE(m_host->Messages()[0].find("This video has no sound track that can be extracted"), std::string::npos);
  EXPECT_TRUE(Entries(dir).empty());
}

// GStreamer's AIFF reader refuses compressed sound as it refuses a damaged header; the user hears
// that the format is not supported, and which it is, from opening the file and from extracting it.
TEST_F(ExtractionOutcome, AnAiffCompressionNoReaderTakesIsNamedNotCalledDamage) {
  struct Case {
    std::string source;
    const char* named;
  } cases[] = {
      {AifcSource("pcm_alaw"), "A-law sound (alaw) in AIFF-C files"},
      {AifcSource("pcm_mulaw"), "-law sound (ulaw) in AIFF-C files"},
      {AifcSource("adpcm_ima_qt"), "IMA ADPCM sound (ima4) in AIFF-C files"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string dir = m_folder.Dir(std::to_string(n++));
    size_t before = m_host->Messages().size();
    EXPECT_FALSE(Extract(c.source, dir, 0, 1000)) << c.source;
    CMediaGraph preview;
    preview.CreateGraph();
    EXPECT_FALSE(preview.OpenMediaFile(c.source.c_str())) << c.source;
    ASSERT_EQ(m_host->Messages().size(), before + 2) << c.source;
    for (size_t i = before; i < before + 2; ++i) {
      const std::string& message = m_host->Messages()[i];
      EXPECT_NE(message.find(c.named), std::string::npos) << message;
      EXPECT_NE(message.find("no installed decoder reads"), std::string::npos) << message;
      EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
    }
    EXPECT_TRUE(Entries(dir).empty()) << c.source;
  }
}

// AIFFs whose COMM chunk cannot be followed. One that claims more bytes than the file holds stops
// GStreamer's reader without a stream and without an error; one that claims no channels or no sample
// rate ends it with a generic stream error before it made a stream. Each must be called damaged at
// once, by the extraction and when opened: not a video without sound, not a file of length 0 without
// a word, not a wait for a preroll that never comes.
TEST_F(ExtractionOutcome, AnAiffWithADamagedHeaderIsCalledDamaged) {
  const std::string pcm = AifcSource("pcm_s16be");
  std::string bytes;
  {
    std::ifstream in(pcm, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t comm = bytes.find("COMM");
  ASSERT_NE(comm, std::string::npos) << pcm;
  // COMM: id, length (4 bytes), channels (2), frames (4), bits per sample (2), rate (10-byte float).
  struct Damage {
    const char* name;
    size_t offset;
    size_t count;
    char value;
  };
  const Damage damages[] = {
      {"long-comm", comm + 4, 1, '\x08'},  // the chunk's length, big-endian: now 128 MB longer
      {"no-channels", comm + 8, 2, 0},
      {"no-rate", comm + 16, 10, 0},
  };
  for (const Damage& damage : damages) {
    std::string damagedBytes = bytes;
    damagedBytes.replace(damage.offset, damage.count, damage.count, damage.value);
    const std::string damaged = m_folder.Dir() + damage.name + ".aiff";
    std::ofstream(damaged, std::ios::binary) << damagedBytes;

    const std::string dir = m_folder.Dir(std::string("out-") + damage.name);
    const size_t before = m_host->Messages().size();
    EXPECT_FALSE(Extract(damaged, dir, 0, 1000)) << damage.name;
    CMediaGraph preview;
    preview.CreateGraph();
    EXPECT_FALSE(preview.OpenMediaFile(damaged.c_str())) << damage.name;
    ASSERT_EQ(m_host->Messages().size(), before + 2) << damage.name;
    for (size_t i = before; i < before + 2; ++i) {
      EXPECT_NE(m_host->Messages()[i].find("This file is damaged"), std::string::npos)
          << damage.name << ": " << m_host->Messages()[i];
    }
    EXPECT_TRUE(Entries(dir).empty()) << damage.name;
  }
}

TEST(ExtractionMessages, TimesAreShownAsTheWindowShowsThem) {
  EXPECT_EQ(FormatTimeMs(0), "00:00:00.000");
  EXPECT_EQ(FormatTimeMs(8000), "00:00:08.000");
  EXPECT_EQ(FormatTimeMs(3723004), "01:02:03.004");
}

TEST(ExtractionMessages, EachCauseHasItsOwnText) {
  const std::string video = "/videos/clip.avi";
  std::string noTrack = ExtractionFailureMessage(VFW_E_CANNOT_RENDER, "", video);
  std::string noDecoder = ExtractionFailureMessage(VFW_E_UNSUPPORTED_AUDIO, "WMA decoder (the package x brings it)", video);
  std::string damaged = ExtractionFailureMessage(VFW_E_INVALID_FILE_FORMAT, "", video);
  EXPECT_EQ(noTrack, "This video has no sound track that can be extracted, so no MP3 file was written:\n" + video);
  EXPECT_NE(noDecoder.find("WMA decoder (the package x brings it)"), std::string::npos) << noDecoder;
  EXPECT_NE(damaged.find("damaged"), std::string::npos) << damaged;
  EXPECT_NE(noDecoder, noTrack);
  EXPECT_NE(damaged, noTrack);
  // Opening has no cause to give for a result that names none: the caller keeps its old advice.
  EXPECT_EQ(OpenFailureMessage(E_FAIL, "", video), "");
}

}  // namespace
