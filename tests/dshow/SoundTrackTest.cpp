// Sound tracks: the list a file gives, and the extraction source taking the chosen one. The fixture
// carries three tracks with a different tone, codec and language each, behind a picture stream.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/dshow/GraphTestSupport.h"

namespace {

using namespace graphtest;

// Expected traits of each sound track, in the order the fixture maps them; the language is the
// short form the container gives back, although the files are written with the three-letter codes
// eng, deu and fra.
struct TrackTone {
  int hertz;
  const char* language;  // as the container keeps it
  const char* codec;     // a word of the readable codec name
};
// Index i here matches input i+1 in the ffmpeg command: 440 Hz as MP3, 880 Hz as AC-3, 1200 Hz as
// MP2.
constexpr TrackTone kTracks[] = {{440, "en", "MP3"}, {880, "de", "AC-3"}, {1200, "fr", "MP2"}};

class SoundTracks : public ::testing::TestWithParam<const char*> {
 protected:
  // Builds the three containers once for the whole suite in a fresh temporary directory; each
  // holds four seconds of a 160x120 test picture at 10 fps and three sine tones, all resampled to
  // 48 kHz, and a failing ffmpeg run stops the setup.
  static void SetUpTestSuite() {
    char dir[] = "/tmp/velmora-tracks-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    s_dir = dir;
    for (const char* container : {"mkv", "mp4", "ts"}) {
      std::string command =
          "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=10:duration=4 "
          "-f lavfi -i sine=f=440:d=4 -f lavfi -i sine=f=880:d=4 -f lavfi -i sine=f=1200:d=4 "
          "-map 0 -map 1 -map 2 -map 3 -c:v mpeg4 -c:a:0 mp3 -c:a:1 ac3 -c:a:2 mp2 -ar 48000 "
          "-metadata:s:a:0 language=eng -metadata:s:a:1 language=deu -metadata:s:a:2 language=fra '" +
          Source(container) + "'";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
  }
  static void TearDownTestSuite() { std::system(("rm -rf '" + s_dir + "'").c_str()); }
  // Each test creates COM objects, so COM is initialized per test and balanced in TearDown.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }

  static std::string Source(const std::string& container) { return s_dir + "/tracks." + container; }

  // The dominant frequency of a file's decoded sound, from its zero crossings.
  static double ToneHertz(const std::string& path) {
    // ffmpeg decodes to mono signed 16-bit samples at 48 kHz on stdout, and od prints each sample
    // as one signed decimal per line.
    std::string samples = fixtures::Run("ffmpeg -v error -i '" + path + "' -f s16le -ac 1 -ar 48000 - | od -An -v -td2 -w2");
    std::vector<int> values;
    // strtol skips the whitespace between numbers; the loop stops at the first position where no
    // digits are consumed.
    for (size_t pos = 0; pos < samples.size();) {
      char* end = nullptr;
      long value = std::strtol(samples.c_str() + pos, &end, 10);
      if (end == samples.c_str() + pos) break;
      values.push_back(static_cast<int>(value));
      pos = static_cast<size_t>(end - samples.c_str());
    }
    // Crossings with hysteresis, between the first and the last, so that near-silent noise and
    // silence at either end do not count.
    int crossings = 0, sign = 0;
    size_t first = 0, last = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      // Samples between -2000 and 2000 count as 0 and never change the sign, so noise near zero
      // adds no crossings.
      int now = values[i] > 2000 ? 1 : values[i] < -2000 ? -1 : 0;
      if (now == 0 || now == sign) continue;
      // The first nonzero sign only sets the starting side; crossings are counted from the first
      // change after it.
      if (sign != 0) {
        if (crossings++ == 0) first = i;
        last = i;
      }
      sign = now;
    }
    // Between the first and the last crossing lie crossings-1 half periods; for example 440 Hz
    // over about 4 s gives about 3520 crossings, so 3519 / 2 / 4 is about 439.9 Hz. Fewer than two
    // crossings give 0.
    return crossings < 2 ? 0 : (crossings - 1) / 2.0 / ((last - first) / 48000.0);
  }

  // Extracts the whole file with the source's track index chosen (or none when index < 0).
  static HRESULT Extract(const std::string& source, LONG index, const std::string& output) {
    // Builds source, MP3 encoder and file sink in one graph and lets the capture graph builder
    // connect the source's output through the encoder to the sink.
    IGraphBuilder* graph = NewGraph();
    IBaseFilter *encoder = nullptr, *sink = nullptr, *sourceFilter = nullptr;
    ICaptureGraphBuilder2* builder = nullptr;
    CoCreateInstance(CLSID_Mp3EncoderFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&encoder));
    CoCreateInstance(CLSID_FileSinkFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&sink));
    CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                     reinterpret_cast<void**>(&builder));
    IFileSinkFilter* fileSink = Query<IFileSinkFilter>(sink, IID_IFileSinkFilter);
    fileSink->SetFileName(fixtures::Wide(output).c_str(), nullptr);
    fileSink->Release();
    graph->AddFilter(sink, u"Dest");
    graph->AddFilter(encoder, u"Lame");
    // If the file cannot be opened, nothing is rendered and this HRESULT is returned after the
    // release loop.
    HRESULT hr = graph->AddSourceFilter(fixtures::Wide(source).c_str(), u"Source", &sourceFilter);
    // The track is chosen before rendering, so the chosen stream is the one connected to the
    // encoder.
    if (SUCCEEDED(hr) && index >= 0) {
      IAMStreamSelect* select = Query<IAMStreamSelect>(sourceFilter, IID_IAMStreamSelect);
      hr = select->Enable(index, AMSTREAMSELECTENABLE_ENABLE);
      select->Release();
    }
    if (SUCCEEDED(hr)) {
      builder->SetFiltergraph(graph);
      hr = builder->RenderStream(nullptr, nullptr, sourceFilter, encoder, sink);
    }
    if (SUCCEEDED(hr)) {
      IMediaControl* control = Query<IMediaControl>(graph, IID_IMediaControl);
      IMediaEventEx* events = Query<IMediaEventEx>(graph, IID_IMediaEventEx);
      control->Run();
      LONG code = 0;
      // Waits in 250 ms steps, up to 240 of them, about 60 s in all, until an event code arrives.
      for (int turn = 0; turn < 240 && code == 0; ++turn) events->WaitForCompletion(250, &code);
      control->Stop();
      // A timeout or any event other than EC_COMPLETE makes the extraction fail.
      if (code != EC_COMPLETE) hr = E_FAIL;
      events->Release();
      control->Release();
    }
    // Objects that were never created are still null and are skipped.
    for (IUnknown* i : {static_cast<IUnknown*>(sourceFilter), static_cast<IUnknown*>(builder),
                        static_cast<IUnknown*>(sink), static_cast<IUnknown*>(encoder), static_cast<IUnknown*>(graph)}) {
      if (i) i->Release();
    }
    return hr;
  }

  static std::string s_dir;
};

std::string SoundTracks::s_dir;

TEST_P(SoundTracks, AreListedInTheContainersOrder) {
  std::vector<SOUNDTRACKINFO> tracks;
  // The files are listed without building a graph or initializing COM in this test.
  ASSERT_EQ(ListSoundTracks(Source(GetParam()).c_str(), &tracks), S_OK);
  ASSERT_EQ(tracks.size(), 3u);
  for (size_t i = 0; i < tracks.size(); ++i) {
    SCOPED_TRACE(i);
    // Track numbers start at 1 and follow the container's order.
    EXPECT_EQ(tracks[i].nNumber, static_cast<int>(i + 1));
    EXPECT_STREQ(tracks[i].szLanguage, kTracks[i].language);
    EXPECT_NE(std::string(tracks[i].szCodec).find(kTracks[i].codec), std::string::npos) << tracks[i].szCodec;
    EXPECT_EQ(tracks[i].nChannels, 1);
    EXPECT_EQ(tracks[i].nSampleRate, 48000);
    // The duration may differ from the 4 s written by up to 200 ms.
    EXPECT_NEAR(tracks[i].llDurationMs, 4000, 200);
  }
}

TEST_P(SoundTracks, TheSourceDecodesTheChosenTrack) {
  // Index -1 enables nothing, and the source is then expected to give the first track, 440 Hz.
  for (LONG index = -1; index < 3; ++index) {
    SCOPED_TRACE(index);
    std::string output = s_dir + "/" + GetParam() + "-" + std::to_string(index) + ".mp3";
    ASSERT_EQ(Extract(Source(GetParam()), index, output), S_OK);
    // The measured tone must be within 15 Hz of the chosen track's frequency.
    EXPECT_NEAR(ToneHertz(output), kTracks[index < 0 ? 0 : index].hertz, 15);
  }
}

INSTANTIATE_TEST_SUITE_P(Containers, SoundTracks, ::testing::Values("mkv", "mp4", "ts"));

TEST(SoundTrackList, TellsMissingAndForeignFilesApart) {
  // The list starts with one entry, so the checks below also show that a failed call empties it.
  std::vector<SOUNDTRACKINFO> tracks(1);
  EXPECT_EQ(ListSoundTracks("/nonexistent/clip.avi", &tracks), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(tracks.empty());
  // A file that exists but is not media gives a different error from a missing one.
  EXPECT_EQ(ListSoundTracks(VELMORA_SOURCE_DIR "/CMakeLists.txt", &tracks), VFW_E_UNKNOWN_FILE_TYPE);
}

TEST(SoundTrackList, AVideoWithoutSoundHasNoTracks) {
  std::vector<SOUNDTRACKINFO> tracks(1);
  EXPECT_EQ(ListSoundTracks(fixtures::Path("nosound.avi").c_str(), &tracks), S_OK);
  EXPECT_TRUE(tracks.empty());
}

// clip.avi has a single sound stream, so index 1 lies past its end while index 0 is accepted.
TEST(SoundTrackChoice, ATrackPastTheLastIsRefused) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  IGraphBuilder* graph = NewGraph();
  IBaseFilter* source = nullptr;
  ASSERT_EQ(graph->AddSourceFilter(fixtures::Wide(fixtures::Path("clip.avi")).c_str(), u"Source", &source), S_OK);
  IAMStreamSelect* select = Query<IAMStreamSelect>(source, IID_IAMStreamSelect);
  DWORD count = 0;
  EXPECT_EQ(select->Count(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(select->Enable(1, AMSTREAMSELECTENABLE_ENABLE), E_INVALIDARG);
  EXPECT_EQ(select->Enable(0, AMSTREAMSELECTENABLE_ENABLE), S_OK);
  select->Release();
  source->Release();
  graph->Release();
  CoUninitialize();
}

}  // namespace
