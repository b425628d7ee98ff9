// The MP3 the encoder filter writes: exact length through the LAME Info frame behind an ID3v2 tag,
// the tag's content, and the bit rates MPEG allows at each sample rate. ffmpeg is the oracle.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

#include "platform/dshow/LameEncoder.h"
#include "platform/dshow/LameSession.h"
#include "tests/dshow/GraphTestSupport.h"

namespace {

using namespace graphtest;

// rate is in Hz, kbps in kbit/s, and channelMode is one of the MP3_CHANNELS_* values. All three
// are handed to the encoder's IAudioEncoderProperties before it is connected.
struct Settings {
  DWORD rate;
  DWORD kbps;
  DWORD channelMode;
};

// Builds the extraction graph as the program does and runs the range (ms) to its end.
LONG Extract(const std::string& source, const std::string& output, Settings settings, LONGLONG startMs,
             LONGLONG stopMs) {
  IGraphBuilder* graph = NewGraph();
  IBaseFilter* encoder = nullptr;
  IBaseFilter* sink = nullptr;
  IBaseFilter* sourceFilter = nullptr;
  ICaptureGraphBuilder2* builder = nullptr;
  CoCreateInstance(CLSID_Mp3EncoderFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   reinterpret_cast<void**>(&encoder));
  CoCreateInstance(CLSID_FileSinkFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&sink));
  CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                   reinterpret_cast<void**>(&builder));
  auto* props = Query<IAudioEncoderProperties>(encoder, IID_IAudioEncoderProperties);
  props->set_SampleRate(settings.rate);
  props->set_Bitrate(settings.kbps);
  props->set_ChannelMode(settings.channelMode);
  props->Release();
  auto* fileSink = Query<IFileSinkFilter>(sink, IID_IFileSinkFilter);
  fileSink->SetFileName(fixtures::Wide(output).c_str(), nullptr);
  fileSink->Release();
  // RenderStream below connects the source through the encoder to the sink, so both must already
  // be in the graph when it is called.
  graph->AddFilter(sink, u"Dest");
  graph->AddFilter(encoder, u"Lame");
  graph->AddSourceFilter(fixtures::Wide(source).c_str(), u"Source", &sourceFilter);
  builder->SetFiltergraph(graph);
  LONG code = 0;
  // If the source could not be added or the streams cannot be connected, nothing runs and code
  // stays 0; the callers' EC_COMPLETE assertions then fail.
  if (sourceFilter && SUCCEEDED(builder->RenderStream(nullptr, nullptr, sourceFilter, encoder, sink))) {
    auto* seeking = Query<IMediaSeeking>(graph, IID_IMediaSeeking);
    auto* control = Query<IMediaControl>(graph, IID_IMediaControl);
    auto* events = Query<IMediaEventEx>(graph, IID_IMediaEventEx);
    // Milliseconds are scaled by kUnitsPerMs into the time units that IMediaSeeking takes.
    LONGLONG start = startMs * kUnitsPerMs;
    LONGLONG stop = stopMs * kUnitsPerMs;
    // Both positions are absolute, so only the stretch from start to stop is played; reaching stop
    // ends the stream and produces the completion event.
    seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
    control->Run();
    // The wait is split into 250 ms slices for at most 240 turns, which is 60 s. WaitForCompletion
    // leaves code 0 on a timeout, so the loop goes on; any event code ends it.
    for (int turn = 0; turn < 240 && code == 0; ++turn) events->WaitForCompletion(250, &code);
    control->Stop();
    events->Release();
    control->Release();
    seeking->Release();
  }
  // Null entries are skipped: a failed creation or AddSourceFilter leaves its pointer null.
  for (IUnknown* object : {static_cast<IUnknown*>(sourceFilter), static_cast<IUnknown*>(builder),
                           static_cast<IUnknown*>(sink), static_cast<IUnknown*>(encoder), static_cast<IUnknown*>(graph)}) {
    if (object) object->Release();
  }
  return code;
}

// Samples per channel that ffmpeg decodes from the file; it honours the Info frame's delay and padding.
long DecodedSamples(const std::string& path) {
  // ffmpeg downmixes the sound to one channel of signed 16-bit samples, so bytes / 2 gives samples
  // per channel. For example, 264,600 bytes gives 132,300 samples, which is 3 s at 44.1 kHz. Empty
  // output, as on an error, gives 0.
  std::string bytes = fixtures::Run("ffmpeg -v error -i '" + path + "' -map 0:a:0 -ac 1 -f s16le - 2>/dev/null | wc -c");
  return std::atol(bytes.c_str()) / 2;
}

// ffprobe's tags of the file, lower-case keys.
std::map<std::string, std::string> Tags(const std::string& path) {
  std::istringstream lines(
      fixtures::Run("ffprobe -v error -show_entries format_tags -of default=nw=1:nk=0 '" + path + "' 2>/dev/null"));
  std::map<std::string, std::string> tags;
  for (std::string line; std::getline(lines, line);) {
    size_t eq = line.find('=');
    // Only lines that start with "TAG:" and contain '=' count. The key runs from after the prefix
    // to the first '=', and the value is everything after that, so it may itself contain '='.
    if (line.rfind("TAG:", 0) == 0 && eq != std::string::npos) tags[line.substr(4, eq - 4)] = line.substr(eq + 1);
  }
  return tags;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file in binary; a file that cannot be opened yields an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The size of the ID3v2 tag at the start of the file (header included), 0 without one.
size_t Id3v2Size(const std::string& bytes) {
  // The ID3v2 header is "ID3", two version bytes, a flags byte, then four synchsafe size bytes of
  // 7 bits each that exclude the 10-byte header. For example, 00 00 02 01 gives 2<<7 | 1 = 257, so
  // the tag spans 267 bytes.
  if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0) return 0;
  size_t size = 0;
  for (int i = 6; i < 10; ++i) size = size << 7 | (static_cast<unsigned char>(bytes[i]) & 0x7F);
  return size + 10;
}

// The frame count of the Info frame at `offset`; -1 when none is there.
long InfoFrameCount(const std::string& bytes, size_t offset) {
  // A frame sync byte (0xFF) must sit exactly at the offset, so the first MPEG frame must follow
  // the tag directly.
  if (offset + 4 > bytes.size() || static_cast<unsigned char>(bytes[offset]) != 0xFF) return -1;
  size_t info = bytes.find("Info", offset);
  // "Info" must lie within 40 bytes of the frame start, where it follows the side information.
  // After it come 4 flag bytes, then the big-endian frame count at +8 to +11, which must still be
  // inside the file.
  if (info == std::string::npos || info > offset + 40 || info + 12 > bytes.size()) return -1;
  long frames = 0;
  for (size_t i = info + 8; i < info + 12; ++i) frames = frames << 8 | static_cast<unsigned char>(bytes[i]);
  return frames;
}

class Mp3Encoder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // mkdtemp replaces the XXXXXX in place, hence a writable array rather than a string literal.
    // Each test gets its own directory, which TearDown deletes.
    char dir[] = "/tmp/velmora-mp3-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override {
    std::system(("rm -rf '" + m_dir + "'").c_str());
    CoUninitialize();
  }
  // A four-second clip with a tone and the given metadata (ffmpeg -metadata arguments).
  std::string MakeSource(const std::string& name, const std::string& metadata) {
    std::string path = m_dir + "/" + name;
    // A 440 Hz tone and a small video, both 4 s long, in the container chosen by the name's
    // extension. The metadata is spliced in as it is, so callers quote values that contain spaces.
    std::string command = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=4 -f lavfi -i testsrc2=size=160x120:rate=10:d=4 "
                          "-c:v mpeg4 -c:a mp3 " +
                          metadata + " '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
  }
  std::string m_dir;
};

TEST_F(Mp3Encoder, DecodesToExactlyTheRangeWithTheTagInFront) {
  struct Case {
    const char* source;
    LONGLONG startMs, stopMs;
    Settings settings;
  };
  const Case cases[] = {
      {"clip.avi", 2000, 5000, {44100, 128, MP3_CHANNELS_STEREO}},
      {"clip.wmv", 1000, 3200, {48000, 320, MP3_CHANNELS_JOINT_STEREO}},
      {"clip.rm", 2000, 5000, {16000, 64, MP3_CHANNELS_MONO}},  // cut by timestamps after a restart
      {"clip.flv", 0, 2500, {22050, 160, MP3_CHANNELS_MONO}},
      {"clip.mkv", 1500, 6500, {24000, 64, MP3_CHANNELS_STEREO}},
      {"clip.asf", 3000, 7000, {32000, 96, MP3_CHANNELS_MONO}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string output = m_dir + "/" + std::to_string(n++) + ".mp3";
    ASSERT_EQ(Extract(fixtures::Path(c.source), output, c.settings, c.startMs, c.stopMs), EC_COMPLETE);
    // The expected count is the range length times the rate. For clip.wmv, 2200 ms at 48000 Hz
    // gives 105,600 samples, and the tolerance of rate/1000 allows 48 samples, which is 1 ms.
    const long expected = static_cast<long>((c.stopMs - c.startMs) * c.settings.rate / 1000);
    EXPECT_NEAR(DecodedSamples(output), expected, c.settings.rate / 1000.0) << "more than 1 ms off";
    std::string bytes = Contents(output);
    size_t tag = Id3v2Size(bytes);
    // More than 10 bytes means a tag header followed by a non-empty body.
    ASSERT_GT(tag, 10u) << "no ID3v2 tag";
    // Byte 3 of an ID3v2 header is the major version.
    EXPECT_EQ(bytes[3], 4) << "not ID3v2.4";
    // A positive frame count in the Info frame right after the tag shows the count was filled in
    // once encoding had finished.
    EXPECT_GT(InfoFrameCount(bytes, tag), 0) << "the Info frame after the tag was not rewritten";
  }
}

TEST_F(Mp3Encoder, CarriesTheSourcesTagsAndNamesItself) {
  std::string tagged = MakeSource("tagged.mkv", "-metadata title='Ünïcode Title' -metadata artist='Some Artist' "
                                                "-metadata album='An Album' -metadata date=2011 -metadata comment='A note'");
  std::string plain = MakeSource("my.holiday.avi", "");
  char self[4096] = {};
  // readlink does not add a terminating NUL, hence the zeroed buffer and the size minus one. The
  // basename of the running executable follows.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string program = std::string(self).substr(std::string(self).rfind('/') + 1);
  struct Case {
    std::string source;
    std::map<std::string, std::string> tags;
  };
  const Case cases[] = {
      {tagged,
       {{"title", "Ünïcode Title"}, {"artist", "Some Artist"}, {"album", "An Album"}, {"date", "2011"},
        {"comment", "A note"}}},
      // No title of its own: the file's name without its extension.
      {plain, {{"title", "my.holiday"}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string output = m_dir + "/out" + std::to_string(n++) + ".mp3";
    ASSERT_EQ(Extract(c.source, output, {44100, 128, MP3_CHANNELS_STEREO}, 1000, 3000), EC_COMPLETE);
    std::map<std::string, std::string> tags = Tags(output);
    // The program's file name and its version.
    EXPECT_EQ(tags["encoder"].rfind(program + " ", 0), 0u) << tags["encoder"];
    EXPECT_GT(tags["encoder"].size(), program.size() + 1);
    // With the encoder tag removed, the map must equal the case's tags exactly, so any extra tag
    // fails.
    tags.erase("encoder");
    EXPECT_EQ(tags, c.tags);
  }
}

TEST_F(Mp3Encoder, BitRatesMpegCannotCarryBecomeTheNearestItCan) {
  struct Case {
    Settings settings;
    long writtenKbps;
  };
  // For example, 192 kbit/s at 22050 Hz becomes 160 and 320 at 16000 Hz becomes 160, while 320 at
  // 48000 Hz is kept. ffprobe reports bit/s, hence the factor of 1000 below.
  const Case cases[] = {
      {{22050, 192, MP3_CHANNELS_STEREO}, 160}, {{16000, 320, MP3_CHANNELS_MONO}, 160},
      {{24000, 160, MP3_CHANNELS_STEREO}, 160}, {{48000, 320, MP3_CHANNELS_STEREO}, 320},
      {{44100, 64, MP3_CHANNELS_MONO}, 64},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string output = m_dir + "/rate" + std::to_string(n++) + ".mp3";
    ASSERT_EQ(Extract(fixtures::Path("clip.avi"), output, c.settings, 1000, 3000), EC_COMPLETE);
    fixtures::Probe probe = fixtures::ProbeFile(output);
    EXPECT_EQ(probe.sampleRate, static_cast<int>(c.settings.rate));
    EXPECT_EQ(probe.bitRate, c.writtenKbps * 1000) << c.settings.rate << " Hz, " << c.settings.kbps << " kbit/s";
  }
}

// The element alone: every sample that goes in comes out, whatever the count, rate and channels.
TEST(LameEncoderElement, GivesBackExactlyTheSamplesItWasGiven) {
  // Registers the element so that gst_parse_launch can find it by its factory name.
  ASSERT_TRUE(dshow::RegisterLameEncoder());
  struct Case {
    int rate, channels, kbps, buffers, samplesPerBuffer;
  };
  const Case cases[] = {
      {44100, 2, 128, 100, 1024}, {48000, 1, 64, 7, 1153}, {16000, 2, 160, 3, 1000},
      {22050, 1, 96, 1, 221},  // ten milliseconds
      {32000, 2, 320, 1, 1152},
      {44100, 2, 128, 900, 1024},  // 21 s: pieces encoded side by side and joined
  };
  char dir[] = "/tmp/velmora-lame-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  for (const Case& c : cases) {
    std::string output = std::string(dir) + "/out.mp3";
    // Each case feeds buffers × samplesPerBuffer samples per channel; for example, 7 × 1153 gives
    // 8071 samples at 48000 Hz. The caps filter fixes the format as 32-bit float.
    std::string description = "audiotestsrc wave=pink-noise num-buffers=" + std::to_string(c.buffers) +
                              " samplesperbuffer=" + std::to_string(c.samplesPerBuffer) +
                              " ! audio/x-raw,format=F32LE,rate=" + std::to_string(c.rate) +
                              ",channels=" + std::to_string(c.channels) + " ! " + dshow::kLameEncoderFactory +
                              " bitrate=" + std::to_string(c.kbps) + " ! filesink location=" + output;
    SCOPED_TRACE(description);
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    ASSERT_NE(pipeline, nullptr);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits at most 60 s for the first end-of-stream or error; a null result means neither came.
    GstMessage* end = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                 static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS);
    gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    // The decoded count must equal the input exactly, so the encoder's delay and padding must be
    // accounted for precisely.
    EXPECT_EQ(DecodedSamples(output), static_cast<long>(c.buffers) * c.samplesPerBuffer);
    EXPECT_EQ(fixtures::ProbeFile(output).channels, c.channels);
    std::remove(output.c_str());
  }
  rmdir(dir);
}

// A damaged source can decode to samples that are no numbers at all; LAME asserts on them, which would
// end the program in the middle of an extraction.
TEST(LameSession, SamplesThatAreNoSoundDoNotEndTheProgram) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // NaN, both infinities, and finite values far outside the usual sample range.
  const float cases[] = {nan, inf, -inf, 1e30f, -3e38f};
  for (int channels : {1, 2}) {
    for (float bad : cases) {
      SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(bad));
      dshow::LameSession session;
      ASSERT_TRUE(session.Open(44100, channels, {}));
      const size_t frames = 44100;
      std::vector<float> sound(frames * static_cast<size_t>(channels));
      for (size_t i = 0; i < sound.size(); ++i) sound[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
      // Every 997th sample from index 1000 on is replaced by the bad value: 44 of 44,100 with one
      // channel and 88 of 88,200 with two.
      for (size_t i = 1000; i < sound.size(); i += 997) sound[i] = bad;
      std::vector<unsigned char> mp3;
      EXPECT_TRUE(session.Encode(sound.data(), frames, &mp3));
      EXPECT_TRUE(session.Finish(&mp3));
      // A second of sound at 128 kbit/s is about 16 KB.
      EXPECT_GT(mp3.size(), 10000u);
      // Even with bad samples in the input, the session must still produce an Info frame.
      EXPECT_FALSE(session.InfoFrame().empty());
    }
  }
}

TEST(LameSession, NearestBitrateKeepsWhatMpegAllowsAndLowersTheRest) {
  struct Case {
    int rate, kbps, nearest;
  };
  // Requests between two allowed rates go to the nearer one: 150 at 44100 Hz lies 10 below 160 and
  // 22 above 128, so it becomes 160. 16 at 32000 Hz rises to 32. 136 at 11025 Hz lies 8 from both
  // 128 and 144.
  const Case cases[] = {
      {44100, 128, 128}, {48000, 320, 320}, {32000, 16, 32}, {44100, 150, 160}, {22050, 192, 160},
      {16000, 320, 160}, {24000, 144, 144}, {8000, 8, 8},    {11025, 136, 128},  // a tie goes to the lower
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dshow::LameSession::NearestBitrate(c.rate, c.kbps), c.nearest) << c.rate << " Hz, " << c.kbps;
  }
}

}  // namespace
