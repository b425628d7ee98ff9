// Sources whose headers do not tell everything: a stream without a duration learns it by playing,
// and a sound track without a decoder is told apart from a file without one.
#include <gst/gst.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/com/oleauto.h"
#include "platform/dshow/WmaDecoder.h"
#include "tests/dshow/GraphTestSupport.h"

namespace {

using namespace graphtest;

// An MPEG-2 video elementary stream of 8 s: no container, so no duration in any header.
std::string ElementaryStream() {
  // The fixture is made only once: a later run finds the file with stat and does not call ffmpeg
  // again.
  std::string path = fixtures::Path("learned-duration.m2v");
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return path;
  // ffmpeg writes to a name ending in the shell's process id ($$), and the file is renamed into
  // place only when encoding succeeds. An interrupted or concurrent run therefore never leaves a
  // half-written file at the path that the stat check accepts. testsrc2 at 25 frames per second
  // for 8 s gives 200 frames.
  std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=160x120:rate=25:duration=8 "
                        "-c:v mpeg2video -f mpeg2video '" + path + ".partial.'$$ && mv '" + path + ".partial.'$$ '" + path + "'";
  // A failed command is recorded as a test failure, but the path is still returned to the caller.
  EXPECT_EQ(std::system(command.c_str()), 0);
  return path;
}

// Each test runs with COM initialised by SetUp, and TearDown balances that call.
class LearnedDuration : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(LearnedDuration, AStreamWithoutADurationHasOneOnceItHasPlayedAndSaysSo) {
  IGraphBuilder* graph = NewGraph();
  std::u16string path = fixtures::Wide(ElementaryStream());
  ASSERT_EQ(graph->RenderFile(path.c_str(), nullptr), S_OK);
  auto* control = Query<IMediaControl>(graph, IID_IMediaControl);
  auto* seeking = Query<IMediaSeeking>(graph, IID_IMediaSeeking);
  auto* events = Query<IMediaEventEx>(graph, IID_IMediaEventEx);
  // Starts at -1 so that a call that writes nothing still leaves a recognisable value in the
  // failure message below.
  LONGLONG before = -1;
  // The duration before playing only has to be obtainable, not correct, since no header holds it.
  // Its value is printed on failure and decides whether a length-change event is required.
  ASSERT_EQ(seeking->GetDuration(&before), S_OK);

  ASSERT_EQ(control->Run(), S_OK);
  bool lengthChanged = false;
  bool complete = false;
  // Played in real time: 8 s, and a generous margin for a loaded machine.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Events are taken with a 100 ms timeout so that the deadline is checked between them. A failed
  // GetEvent, as when no event arrives in time, just goes round again.
  while (!complete && std::chrono::steady_clock::now() < deadline) {
    LONG code = 0;
    LONG_PTR p1 = 0;
    LONG_PTR p2 = 0;
    if (FAILED(events->GetEvent(&code, &p1, &p2, 100))) continue;
    // The length change is latched because later events would otherwise overwrite it. The loop
    // ends on the first EC_COMPLETE.
    lengthChanged = lengthChanged || code == EC_LENGTH_CHANGED;
    complete = code == EC_COMPLETE;
  }
  ASSERT_TRUE(complete);
  LONGLONG after = 0;
  ASSERT_EQ(seeking->GetDuration(&after), S_OK);
  // GetDuration reports 100-ns units, so dividing by 1e7 gives seconds: 80,000,000 units is the
  // expected 8.0 s, and anything from 7.5 s to 8.5 s passes.
  EXPECT_NEAR(static_cast<double>(after) / 1e7, 8.0, 0.5) << "known at open: " << before;
  // 7 * 10^7 units is 7 s. Only when the duration known at open was more than a second short must
  // the graph have announced the learned length; a duration already about right needs no event.
  if (before < 7 * 10000000LL) {
    EXPECT_TRUE(lengthChanged) << "the window is never told the new duration";
  }
  for (IUnknown* i : {static_cast<IUnknown*>(events), static_cast<IUnknown*>(seeking),
                      static_cast<IUnknown*>(control), static_cast<IUnknown*>(graph)}) {
    i->Release();
  }
}

// Hides a decoder from autoplugging while it lives, as on a system without its package.
class HiddenDecoder {
 public:
  // Looks the feature up in the default registry and removes it if found, keeping the pointer for
  // the destructor. A name that is not registered leaves m_feature null, so Hidden() is false and
  // nothing is restored.
  explicit HiddenDecoder(const char* name) {
    m_feature = gst_registry_lookup_feature(gst_registry_get(), name);
    if (m_feature) gst_registry_remove_feature(gst_registry_get(), m_feature);
  }
  // Puts the feature back when the object goes out of scope, so later code in the same process can
  // autoplug the decoder again. Objects are destroyed in reverse order of declaration, so
  // hiddenOwn is restored before hidden.
  ~HiddenDecoder() {
    if (!m_feature) return;
    gst_registry_add_feature(gst_registry_get(), m_feature);
  }
  bool Hidden() const { return m_feature != nullptr; }

 private:
  GstPluginFeature* m_feature = nullptr;
};

TEST_F(LearnedDuration, ASoundTrackWithoutADecoderNamesTheMissingDecoderAndItsPackage) {
  // The graph is needed only for this side effect, so it is released at once, before the registry
  // lookups below.
  IGraphBuilder* probe = NewGraph();  // starts GStreamer
  probe->Release();
  // Both decoders of the fixture's WMA: the libav plugin's and the program's own, which needs the
  // library that plugin brings.
  HiddenDecoder hidden("avdec_wmav2");
  HiddenDecoder hiddenOwn(dshow::kWmaDecoderFactory);
  // Both must really be hidden; otherwise the sound track would decode, the render would not fail,
  // and the checks on the error text would test nothing.
  ASSERT_TRUE(hidden.Hidden());
  ASSERT_TRUE(hiddenOwn.Hidden());
  std::string folder = std::string(VELMORA_BINARY_DIR) + "/dshow-test-output";
  std::string output = folder + "/missing-decoder.mp3";
  // Removing any earlier output means the stat check at the end can pass only if this render left
  // no file. mkdir -p keeps the command from failing when the folder already exists.
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'; rm -f '" + output + "'").c_str()), 0);

  IGraphBuilder* graph = NewGraph();
  IBaseFilter* source = nullptr;
  std::u16string sourcePath = fixtures::Wide(fixtures::Path("clip.wmv"));
  ASSERT_EQ(graph->AddSourceFilter(sourcePath.c_str(), u"Source", &source), S_OK);
  IBaseFilter* encoder = nullptr;
  IBaseFilter* sink = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_Mp3EncoderFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                             reinterpret_cast<void**>(&encoder)), S_OK);
  ASSERT_EQ(CoCreateInstance(CLSID_FileSinkFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                             reinterpret_cast<void**>(&sink)), S_OK);
  auto* sinkFile = Query<IFileSinkFilter>(sink, IID_IFileSinkFilter);
  std::u16string outputPath = fixtures::Wide(output);
  // The sink has its file name before the render, so a file created while connecting would be
  // caught by the check at the end.
  sinkFile->SetFileName(outputPath.c_str(), nullptr);
  sinkFile->Release();
  graph->AddFilter(sink, u"Dest");
  graph->AddFilter(encoder, u"Lame");
  ICaptureGraphBuilder2* builder = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                             reinterpret_cast<void**>(&builder)), S_OK);
  builder->SetFiltergraph(graph);

  // VFW_E_UNSUPPORTED_AUDIO distinguishes a sound track without a decoder from a file that cannot
  // be opened at all. The call must also leave an error object for the thread, which is read next.
  EXPECT_EQ(builder->RenderStream(nullptr, nullptr, source, encoder, sink), VFW_E_UNSUPPORTED_AUDIO);
  IErrorInfo* info = nullptr;
  // GetErrorInfo returns S_FALSE when no error object was set, so S_OK proves that RenderStream
  // supplied one.
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  BSTR description = nullptr;
  ASSERT_EQ(info->GetDescription(&description), S_OK);
  // The length comes from SysStringLen rather than a search for a terminator. The text must name
  // both the codec and the package that provides its decoder.
  std::u16string text(description, SysStringLen(description));
  EXPECT_NE(text.find(u"Windows Media Audio"), std::u16string::npos);
  EXPECT_NE(text.find(u"gstreamer1.0-libav"), std::u16string::npos);
  SysFreeString(description);
  info->Release();
  struct stat st;
  // stat fails, returning nonzero, when the file does not exist.
  EXPECT_NE(stat(output.c_str(), &st), 0) << "the sink's file was left behind";
  for (IUnknown* i : {static_cast<IUnknown*>(builder), static_cast<IUnknown*>(source), static_cast<IUnknown*>(encoder),
                      static_cast<IUnknown*>(sink), static_cast<IUnknown*>(graph)}) {
    i->Release();
  }
}

}  // namespace
