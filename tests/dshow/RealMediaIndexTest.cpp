#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <gst/gst.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/dshow/RealMediaIndex.h"
#include "platform/dshow/RealMediaLayout.h"
#include "platform/dshow/RealMediaSource.h"
#include "platform/dshow/SoundTrackDiscovery.h"
#include "tests/dshow/GraphTestSupport.h"

namespace {

using namespace graphtest;
using dshow::RealMediaIndex;

constexpr double kFullSeconds = 60.0;

// The latest packet time ffmpeg finds in a file (s).
double LastPacketSeconds(const std::string& path) {
  std::string out = fixtures::Run("ffprobe -v error -show_entries packet=pts_time -of csv=p=0 '" + path +
                                  "' 2>/dev/null | sort -g | tail -1");
  return std::atof(out.c_str());
}

// Mono 8 kHz samples of a file (or of a range of it, decoded by ffmpeg as `ffmpeg -ss -to -i` does).
std::vector<int16_t> DecodeSound(const std::string& path, double from = -1, double to = -1) {
  std::string range = from >= 0 ? " -ss " + std::to_string(from) + " -to " + std::to_string(to) : "";
  std::string command = "ffmpeg -nostdin -v error" + range + " -i '" + path + "' -vn -ac 1 -ar 8000 -f s16le -";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<int16_t> samples;
  int16_t block[4096];
  size_t got;
  while (pipe && (got = fread(block, sizeof block[0], 4096, pipe.get())) > 0) samples.insert(samples.end(), block, block + got);
  return samples;
}

// The pitch of a pure tone, by counting rising zero crossings in its middle.
double ToneHz(const std::vector<int16_t>& samples) {
  size_t begin = samples.size() / 4;
  size_t end = samples.size() * 3 / 4;
  int crossings = 0;
  for (size_t i = begin + 1; i < end; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  return end > begin ? crossings * 8000.0 / static_cast<double>(end - begin) : 0;
}

std::array<uint8_t, 12> ReadHead(int fd, uint32_t offset) {
  std::array<uint8_t, 12> head{};
  EXPECT_EQ(pread(fd, head.data(), head.size(), offset), 12);
  return head;
}

std::string CopyToTemp(const std::string& fixture, const std::string& dir, const std::string& prefix = "") {
  std::string copy = dir + "/" + prefix + fixture;
  std::system(("cp '" + fixtures::Path(fixture) + "' '" + copy + "'").c_str());
  return copy;
}

// Holds the scans of files opened from now on. Should anything wait for one, the hold is let go after
// a minute, so that the test fails instead of hanging; whether anything waited is counted, not timed.
class ScanHold {
 public:
  ScanHold() : m_waitsBefore(RealMediaIndex::WaitsOnHeldScans()) {
    RealMediaIndex::HoldScans(true);
    m_thread = std::thread([this] {
      std::unique_lock lock(m_mutex);
      if (!m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_ended; })) {
        RealMediaIndex::HoldScans(false);
      }
    });
  }
  ~ScanHold() {
    {
      std::lock_guard lock(m_mutex);
      m_ended = true;
    }
    m_changed.notify_all();
    m_thread.join();
    RealMediaIndex::HoldScans(false);
  }
  ScanHold(const ScanHold&) = delete;
  ScanHold& operator=(const ScanHold&) = delete;
  // Whether something waited for a scan while it was held.
  bool Waited() const { return RealMediaIndex::WaitsOnHeldScans() > m_waitsBefore; }

 private:
  const int m_waitsBefore;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_ended = false;
  std::thread m_thread;
};

class RealMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    char dir[] = "/tmp/velmora-rm-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override {
    RealMediaIndex::HoldScans(false);
    std::system(("rm -rf '" + m_dir + "'").c_str());
    CoUninitialize();
  }
  std::string m_dir;
};

// ---- The index ----

TEST_F(RealMediaTest, IndexesEveryPictureKeyframeAndFindsWhereACutFileEnds) {
  struct Case {
    const char* file;
    bool cut;
  };
  for (Case c : {Case{"long60.rm", false}, Case{"long60.rmvb", false}, Case{"long60-cut.rm", true},
                 Case{"long60-cut.rmvb", true}}) {
    std::string path = fixtures::Path(c.file);
    auto index = RealMediaIndex::ForFile(path);
    ASSERT_NE(index, nullptr) << c.file;
    EXPECT_EQ(index->Tail().cut, c.cut) << c.file;
    double last = c.cut ? LastPacketSeconds(path) : kFullSeconds;
    EXPECT_NEAR(index->Tail().lastTimeMs / 1000.0, last, 0.1) << c.file;
    index->WaitForScan();
    auto table = index->Table();
    ASSERT_NE(table, nullptr) << c.file;
    EXPECT_EQ(table->dataEnd, index->Tail().dataEnd) << c.file;
    // ffmpeg starts a picture group every 12 frames (0.48 s); sound has a point a second.
    const auto& video = table->streams.at(0);
    EXPECT_NEAR(static_cast<double>(video.size()), last / 0.48, 2) << c.file;
    EXPECT_NEAR(static_cast<double>(table->streams.at(1).size()), last, 2) << c.file;
    int fd = open(path.c_str(), O_RDONLY);
    for (const auto& point : video) {
      uint8_t head[12];
      ASSERT_EQ(pread(fd, head, sizeof head, point.offset), 12);
      EXPECT_EQ(dshow::ReadBe32(head + 6), point.timeMs) << "not a packet of the point's time at " << point.offset;
      EXPECT_TRUE(head[11] & 2) << "not a keyframe at " << point.timeMs << " ms";
      EXPECT_EQ(point.timeMs % 480, 0u) << c.file;
    }
    // ffmpeg writes the first sound before the first picture: a seek to 0 starts at the sound.
    EXPECT_EQ(dshow::ReadBe16(ReadHead(fd, video.front().offset).data() + 4), 1) << c.file;
    EXPECT_EQ(video.front().offset, table->streams.at(1).front().offset) << c.file;
    close(fd);
  }
}

TEST_F(RealMediaTest, AFileCutShortAfterItOpenedGetsNoIndexAndTheProgramGoesOn) {
  // Cut at a page boundary before the background scan reads the file: the scan reads past the new
  // end where it maps the file.
  std::string path = CopyToTemp("long60.rmvb", m_dir);
  auto index = RealMediaIndex::ForFile(path);
  ASSERT_NE(index, nullptr);
  uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(index->Tail().dataEnd / 2 / page * page)), 0);
  index->WaitForScan();
  EXPECT_FALSE(index->Scanning());
  EXPECT_EQ(index->Table(), nullptr);
}

TEST_F(RealMediaTest, ProbesFindSoundSeekPointsAcrossTheFileWithoutTheScan) {
  ScanHold hold;
  for (const char* file : {"long60.rm", "long60.rmvb", "long60-cut.rm", "long60-cut.rmvb"}) {
    std::string path = CopyToTemp(file, m_dir);  // no index of it exists yet
    auto index = RealMediaIndex::ForFile(path);
    ASSERT_NE(index, nullptr) << file;
    auto sparse = index->SparseTable();
    ASSERT_NE(sparse, nullptr) << file;
    EXPECT_TRUE(index->Scanning()) << file;
    EXPECT_EQ(sparse->dataEnd, index->Tail().dataEnd) << file;
    // Pictures have no points: the demuxer then starts a seek at the sound's point.
    EXPECT_EQ(sparse->streams.count(0), 0u) << file;
    const auto& points = sparse->streams.at(1);
    ASSERT_FALSE(points.empty()) << file;
    // A point at the start, then one about every ten seconds up to the end: the probes mostly land
    // inside packets and find the packet chain again.
    EXPECT_EQ(points.front().timeMs, 0u) << file;
    EXPECT_GE(points.back().timeMs, index->Tail().lastTimeMs - 12000) << file;
    int fd = open(path.c_str(), O_RDONLY);
    for (size_t i = 0; i < points.size(); ++i) {
      std::array<uint8_t, 12> head = ReadHead(fd, points[i].offset);
      EXPECT_EQ(dshow::ReadBe16(head.data() + 4), 1) << "not a sound packet at " << points[i].offset << " in " << file;
      EXPECT_EQ(dshow::ReadBe32(head.data() + 6), points[i].timeMs) << "not the point's time in " << file;
      EXPECT_TRUE(head[11] & 2) << "not a keyframe at " << points[i].timeMs << " ms in " << file;
      if (i == 0) continue;
      EXPECT_GT(points[i].offset, points[i - 1].offset) << file;
      EXPECT_GT(points[i].timeMs, points[i - 1].timeMs + 5000) << file;
      EXPECT_LT(points[i].timeMs, points[i - 1].timeMs + 15000) << file;
    }
    close(fd);
  }
  EXPECT_FALSE(hold.Waited());
}

TEST_F(RealMediaTest, ProbesTakeNoPayloadThatLooksLikePacketHeadersForAPacket) {
  ScanHold hold;
  std::string path = CopyToTemp("long60.rmvb", m_dir);
  // Inside every packet's payload, two headers of a sound keyframe that chain up to each other.
  auto original = RealMediaIndex::ForFile(fixtures::Path("long60.rmvb"));
  int fd = open(path.c_str(), O_RDWR);
  std::set<uint32_t> packets;
  uint8_t fake[24] = {0, 0, 0, 12, 0, 1, 0, 0x01, 0x86, 0x9f, 0, 2, 0, 0, 0, 12, 0, 1, 0, 0x01, 0x86, 0x9f, 0, 2};
  for (uint64_t at = original->Header().firstPacket; at < original->Tail().dataEnd;) {
    std::array<uint8_t, 12> head = ReadHead(fd, static_cast<uint32_t>(at));
    uint16_t length = dshow::ReadBe16(head.data() + 2);
    ASSERT_GE(length, 12) << at;
    packets.insert(static_cast<uint32_t>(at));
    if (length >= 20 + sizeof fake + 4) {
      ASSERT_EQ(pwrite(fd, fake, sizeof fake, static_cast<off_t>(at + 20)), 24);
    }
    at += length;
  }
  close(fd);
  auto sparse = RealMediaIndex::ForFile(path)->SparseTable();
  ASSERT_NE(sparse, nullptr);
  const auto& points = sparse->streams.at(1);
  EXPECT_GE(points.size(), 5u);
  for (const auto& point : points) {
    EXPECT_EQ(packets.count(point.offset), 1u) << "no packet starts at " << point.offset;
    EXPECT_NE(point.timeMs, 99999u);
  }
}

TEST_F(RealMediaTest, LeavesOtherFilesAlone) {
  for (const char* file : {"clip.avi", "text.avi", "empty.avi", "clip.mp4"}) {
    EXPECT_EQ(RealMediaIndex::ForFile(fixtures::Path(file)), nullptr) << file;
  }
  EXPECT_EQ(RealMediaIndex::ForFile(m_dir + "/missing.rm"), nullptr);
  // Only the header survived: nothing to play, so nothing to index.
  std::system(("head -c 300 '" + fixtures::Path("long60.rm") + "' > '" + m_dir + "/stub.rm'").c_str());
  EXPECT_EQ(RealMediaIndex::ForFile(m_dir + "/stub.rm"), nullptr);
}

// ---- The served bytes and the stock demuxer ----

// What the sound sink of a demuxing run saw; the streaming thread stops once at `holdAt`.
struct SoundWatch {
  GstClockTime holdAt = 0;
  std::atomic<bool> holding{false};
  std::atomic<GstClockTime> last{GST_CLOCK_TIME_NONE};
};

GstPadProbeReturn NoteSound(GstPad*, GstPadProbeInfo* info, gpointer data) {
  static_cast<SoundWatch*>(data)->last = GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info));
  return GST_PAD_PROBE_OK;
}

GstPadProbeReturn HoldSound(GstPad*, GstPadProbeInfo* info, gpointer data) {
  auto* watch = static_cast<SoundWatch*>(data);
  if (watch->holding) return GST_PAD_PROBE_REMOVE;
  GstClockTime pts = GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info));
  if (!GST_CLOCK_TIME_IS_VALID(pts) || pts < watch->holdAt) return GST_PAD_PROBE_PASS;
  // Blocks the demuxer here, partway through the file, until the seek's flush releases it.
  watch->holding = true;
  return GST_PAD_PROBE_OK;
}

// Demuxes `uri` into fake sinks as fast as it can up to `holdAt`, seeks back to `back` from there and
// runs to the end: the last sound time stamp.
GstClockTime LastSoundAfterSeekBack(const std::string& uri, GstClockTime holdAt, gint64 back) {
  GstElement* pipeline = gst_parse_launch(
      "rmdemux name=d d.audio_0 ! queue name=q ! fakesink sync=false d.video_0 ! queue ! fakesink sync=false", nullptr);
  GstElement* source = gst_element_make_from_uri(GST_URI_SRC, uri.c_str(), nullptr, nullptr);
  GstElement* demuxer = gst_bin_get_by_name(GST_BIN(pipeline), "d");
  GstElement* queue = gst_bin_get_by_name(GST_BIN(pipeline), "q");
  gst_bin_add(GST_BIN(pipeline), source);
  EXPECT_TRUE(gst_element_link(source, demuxer));
  SoundWatch watch;
  watch.holdAt = holdAt;
  GstPad* pad = gst_element_get_static_pad(queue, "sink");
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &NoteSound, &watch, nullptr);
  gst_pad_add_probe(pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BLOCK),
                    &HoldSound, &watch, nullptr);
  GstBus* bus = gst_element_get_bus(pipeline);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!watch.holding && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(watch.holding) << "the sound never reached " << holdAt;
  EXPECT_TRUE(gst_element_seek(pipeline, 1.0, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET, back,
                               GST_SEEK_TYPE_NONE, -1));
  GstMessage* message = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                                   static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  EXPECT_TRUE(message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) << "no end of stream";
  if (message) gst_message_unref(message);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(bus);
  gst_object_unref(pad);
  gst_object_unref(queue);
  gst_object_unref(demuxer);
  gst_object_unref(pipeline);
  return watch.last;
}

// A copy of `fixture` as a muxer that writes an index would have made it: the index after the data,
// and the data chunk's true packet count.
std::string WriteIndexedCopy(const std::string& fixture, const std::string& dir) {
  auto index = RealMediaIndex::ForFile(fixtures::Path(fixture));
  index->WaitForScan();
  dshow::RealMediaLayout layout(index->Header(), index->Tail(), index->Table());
  std::vector<uint8_t> bytes(layout.Size());
  int in = open(index->Path().c_str(), O_RDONLY);
  EXPECT_TRUE(layout.Read(in, 0, bytes.data(), bytes.size()));
  close(in);
  dshow::WriteBe32(bytes.data() + index->Header().PacketCountField(), index->Table()->packets);
  std::string copy = dir + "/indexed-" + fixture;
  int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_EQ(write(out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(out);
  return copy;
}

TEST_F(RealMediaTest, TheDemuxerReadsToTheEndAfterASeekBack) {
  // A demuxer that counted the packets it read before the seek back against the data's packet count
  // would end the data that much early.
  std::string indexed = WriteIndexedCopy("long60.rmvb", m_dir);
  ASSERT_TRUE(RealMediaIndex::ForFile(indexed)->OwnIndex());
  struct Case {
    std::string path;
    bool scanned;  // else the extraction's source seeks by the probes' points, the scan held
  };
  for (const Case& c : {Case{fixtures::Path("long60.rm"), true}, Case{fixtures::Path("long60-cut.rmvb"), true},
                        Case{indexed, true}, Case{CopyToTemp("long60.rmvb", m_dir), false},
                        Case{CopyToTemp("long60-cut.rm", m_dir), false}}) {
    std::optional<ScanHold> hold;
    if (c.scanned) {
      RealMediaIndex::ForFile(c.path)->WaitForScan();
    } else {
      hold.emplace();
    }
    std::string uri = dshow::RealMediaSource::UriForFile(c.path, dshow::RealMediaSource::Use::Extraction);
    GstClockTime last = LastSoundAfterSeekBack(uri, 30 * GST_SECOND, 10 * GST_SECOND);
    ASSERT_TRUE(GST_CLOCK_TIME_IS_VALID(last)) << c.path;
    EXPECT_NEAR(static_cast<double>(last) / GST_SECOND, LastPacketSeconds(c.path), 0.5) << c.path;
    EXPECT_FALSE(hold && hold->Waited()) << "the source waited for the scan of " << c.path;
  }
}

// ---- Preview ----

class RealMediaPreview : public RealMediaTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    for (IUnknown* i : {static_cast<IUnknown*>(m_events), static_cast<IUnknown*>(m_seeking),
                        static_cast<IUnknown*>(m_control), static_cast<IUnknown*>(m_graph)}) {
      if (i) i->Release();
    }
    RealMediaTest::TearDown();
  }
  void Open(const std::string& path) {
    m_graph = NewGraph();
    ASSERT_EQ(m_graph->RenderFile(fixtures::Wide(path).c_str(), nullptr), S_OK);
    m_control = Query<IMediaControl>(m_graph, IID_IMediaControl);
    m_seeking = Query<IMediaSeeking>(m_graph, IID_IMediaSeeking);
    m_events = Query<IMediaEventEx>(m_graph, IID_IMediaEventEx);
  }
  LONGLONG Position() {
    LONGLONG position = -1;
    EXPECT_EQ(m_seeking->GetCurrentPosition(&position), S_OK);
    return position;
  }
  double DurationSeconds() {
    LONGLONG duration = 0;
    EXPECT_EQ(m_seeking->GetDuration(&duration), S_OK);
    return static_cast<double>(duration) / 1e7;
  }
  // Seeks and checks the picture shown once SetPositions returns: frames count 0..255 over and over
  // at 25 per second.
  void ExpectSeekLands(LONGLONG ms) {
    SeekTo(ms);
    ExpectShowing(ms);
  }
  // Without an index the engine replays the file from its start and skips to the target; how long
  // that takes depends on the machine (SetPositions waits for it only so long), so the picture is
  // waited for.
  void ExpectReplayedSeekLands(LONGLONG ms) {
    SeekTo(ms);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::abs(CurrentFrameNumber(m_graph) - FrameAt(ms)) > 1 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ExpectShowing(ms);
  }
  static int FrameAt(LONGLONG ms) { return static_cast<int>(ms / 40) % 256; }
  void SeekTo(LONGLONG ms) {
    LONGLONG units = ms * kUnitsPerMs;
    ASSERT_EQ(m_seeking->SetPositions(&units, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
  }
  void ExpectShowing(LONGLONG ms) {
    int frame = CurrentFrameNumber(m_graph);
    EXPECT_LE(std::abs(frame - FrameAt(ms)), 1) << "seek to " << ms << " ms showed frame " << frame;
    EXPECT_NEAR(static_cast<double>(Position()), static_cast<double>(ms * kUnitsPerMs), kFrameUnits) << ms;
  }
  // The preview restarts its demuxer on the index by itself, without waiting for a seek.
  static void ExpectDemuxerTakesIndex(const std::string& path) {
    auto index = RealMediaIndex::ForFile(path);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (index->ReadersWithoutIndex() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(index->ReadersWithoutIndex(), 0) << "the preview still reads " << path << " without its index";
  }
  void ExpectNoEvent() {
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    EXPECT_NE(m_events->GetEvent(&code, &p1, &p2, 0), S_OK) << "event " << code;
  }

  IGraphBuilder* m_graph = nullptr;
  IMediaControl* m_control = nullptr;
  IMediaSeeking* m_seeking = nullptr;
  IMediaEventEx* m_events = nullptr;
};

TEST_P(RealMediaPreview, SeeksLandOnTheirFrameBeforeAndAfterTheIndexArrives) {
  // A fresh copy, so that no index of the fixture exists yet, and the scan held until the preview runs.
  RealMediaIndex::HoldScans(true);
  std::string path = CopyToTemp(GetParam(), m_dir);
  Open(path);
  double duration = DurationSeconds();
  EXPECT_NEAR(duration, kFullSeconds, 0.1);
  ExpectReplayedSeekLands(45000);
  ASSERT_EQ(m_control->Run(), S_OK);
  RealMediaIndex::HoldScans(false);
  RealMediaIndex::ForFile(path)->WaitForScan();
  ExpectDemuxerTakesIndex(path);
  // The index has arrived under the running preview and it restarted on it: nothing the window sees
  // has changed, and it plays on.
  OAFilterState state = -1;
  EXPECT_EQ(m_control->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Running);
  EXPECT_NEAR(DurationSeconds(), duration, 1e-6);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Position() <= 45000 * kUnitsPerMs && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GT(Position(), 45000 * kUnitsPerMs);
  ExpectNoEvent();
  ASSERT_EQ(m_control->Pause(), S_OK);
  for (LONGLONG ms : {52280, 12520, 58000, 30040, 0}) ExpectSeekLands(ms);
  ExpectNoEvent();
  // Playing on from a seek by the index runs at the normal pace from there.
  ExpectSeekLands(40000);
  ASSERT_EQ(m_control->Run(), S_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_EQ(m_control->Pause(), S_OK);
  EXPECT_GE(Position(), 40300 * kUnitsPerMs);
  EXPECT_LE(Position(), 41500 * kUnitsPerMs);
  EXPECT_EQ(m_control->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Paused);
}

TEST_P(RealMediaPreview, APausedPreviewTakesTheIndexAsItArrivesAndKeepsWhatItShows) {
  RealMediaIndex::HoldScans(true);
  std::string path = CopyToTemp(GetParam(), m_dir);
  Open(path);
  double duration = DurationSeconds();
  ExpectReplayedSeekLands(12520);
  EXPECT_EQ(RealMediaIndex::ForFile(path)->ReadersWithoutIndex(), 1);
  RealMediaIndex::HoldScans(false);
  RealMediaIndex::ForFile(path)->WaitForScan();
  ExpectDemuxerTakesIndex(path);
  ExpectShowing(12520);
  // A state change waits for the restart under way: what shows after it is the restarted pipeline's.
  ASSERT_EQ(m_control->Pause(), S_OK);
  ExpectShowing(12520);
  EXPECT_NEAR(DurationSeconds(), duration, 1e-6);
  ExpectNoEvent();
  for (LONGLONG ms : {52280, 30040}) ExpectSeekLands(ms);
  ExpectNoEvent();
}

TEST_P(RealMediaPreview, ACutFileShowsWhatItHoldsAndSeeksWithinIt) {
  std::string cut = std::string("long60-cut.") + (std::string(GetParam()).ends_with(".rm") ? "rm" : "rmvb");
  std::string path = fixtures::Path(cut);
  double last = LastPacketSeconds(path);
  Open(path);
  EXPECT_NEAR(DurationSeconds(), last, 0.1) << "the duration read at open is what can be played";
  RealMediaIndex::ForFile(path)->WaitForScan();
  LONGLONG nearEnd = static_cast<LONGLONG>(last * 1000) - 500;
  for (LONGLONG ms : {nearEnd, LONGLONG{20000}, nearEnd - 7000}) ExpectSeekLands(ms);
  // Playing to the end completes where the file's data ends.
  ExpectSeekLands(nearEnd);
  ASSERT_EQ(m_control->Run(), S_OK);
  LONG code = 0;
  EXPECT_EQ(m_events->WaitForCompletion(10000, &code), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
}

INSTANTIATE_TEST_SUITE_P(Files, RealMediaPreview, ::testing::Values("long60.rm", "long60.rmvb"));

// ---- Extraction ----

// Extracts [startMs, stopMs) of `source` to `output` as the program does; the completion code.
LONG Extract(const std::string& source, const std::string& output, LONGLONG startMs, LONGLONG stopMs) {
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
  IFileSinkFilter* fileSink = Query<IFileSinkFilter>(sink, IID_IFileSinkFilter);
  EXPECT_EQ(fileSink->SetFileName(fixtures::Wide(output).c_str(), nullptr), S_OK);
  fileSink->Release();
  graph->AddFilter(sink, u"Dest");
  graph->AddFilter(encoder, u"Lame");
  LONG code = -1;
  if (SUCCEEDED(graph->AddSourceFilter(fixtures::Wide(source).c_str(), u"Source", &sourceFilter)) &&
      SUCCEEDED(builder->SetFiltergraph(graph)) &&
      SUCCEEDED(builder->RenderStream(nullptr, nullptr, sourceFilter, encoder, sink))) {
    IMediaSeeking* seeking = Query<IMediaSeeking>(graph, IID_IMediaSeeking);
    IMediaControl* control = Query<IMediaControl>(graph, IID_IMediaControl);
    IMediaEventEx* events = Query<IMediaEventEx>(graph, IID_IMediaEventEx);
    LONGLONG start = startMs * kUnitsPerMs;
    LONGLONG stop = stopMs * kUnitsPerMs;
    seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
    control->Run();
    code = 0;
    for (int turn = 0; turn < 240 && code == 0; ++turn) events->WaitForCompletion(250, &code);
    control->Stop();
    events->Release();
    control->Release();
    seeking->Release();
  }
  for (IUnknown* i : {static_cast<IUnknown*>(sourceFilter), static_cast<IUnknown*>(builder),
                      static_cast<IUnknown*>(sink), static_cast<IUnknown*>(encoder), static_cast<IUnknown*>(graph)}) {
    if (i) i->Release();
  }
  return code;
}

TEST_F(RealMediaTest, TheExtractionSourceListsTheSoundTrackThroughTheIndexedSource) {
  for (const char* file : {"long60.rmvb", "long60-cut.rm"}) {
    std::string uri = dshow::RealMediaSource::UriForFile(fixtures::Path(file), dshow::RealMediaSource::Use::Extraction);
    ASSERT_EQ(uri.rfind("velmorarm:", 0), 0u) << uri;
    std::vector<dshow::DiscoveredTrack> tracks;
    EXPECT_EQ(dshow::DiscoverSoundTracks(uri, &tracks), S_OK) << file;
    EXPECT_EQ(tracks.size(), 1u) << file;
  }
}

TEST_F(RealMediaTest, ALateRangeMatchesFfmpegsDecodeOfIt) {
  struct Case {
    const char* file;
    LONGLONG startMs;
    LONGLONG stopMs;
    bool scanned;  // the full index is built first; else the scan is held and the probes' points serve
  };
  // The tone steps up every ten seconds: 700 Hz from 40 s, 800 Hz from 50 s, 600 Hz from 30 s.
  for (Case c : {Case{"long60.rmvb", 52000, 57000, true}, Case{"long60.rmvb", 52000, 57000, false},
                 Case{"long60.rm", 41000, 49500, false}, Case{"long60.rm", 41000, 49500, true},
                 Case{"long60-cut.rmvb", 33000, 38000, false}, Case{"long60-cut.rm", 31500, 36000, true}}) {
    std::string prefix = c.scanned ? "scanned-" : "held-";
    std::string source = CopyToTemp(c.file, m_dir, prefix);  // a file no preview has indexed
    std::string output = m_dir + "/" + prefix + c.file + ".mp3";
    {
      std::optional<ScanHold> hold;
      if (c.scanned) {
        RealMediaIndex::ForFile(source)->WaitForScan();
      } else {
        hold.emplace();
      }
      ASSERT_EQ(Extract(source, output, c.startMs, c.stopMs), EC_COMPLETE) << c.file;
      EXPECT_FALSE(hold && hold->Waited()) << "the extraction waited for the scan of " << c.file;
    }
    std::vector<int16_t> ours = DecodeSound(output);
    std::vector<int16_t> oracle = DecodeSound(source, c.startMs / 1000.0, c.stopMs / 1000.0);
    ASSERT_FALSE(oracle.empty()) << c.file;
    EXPECT_NEAR(ours.size() / 8000.0, oracle.size() / 8000.0, 0.06) << c.file;
    EXPECT_NEAR(ToneHz(ours), ToneHz(oracle), 3) << c.file;
    EXPECT_NEAR(ToneHz(ours), 300 + 100 * (c.startMs / 10000), 5) << c.file;
  }
}

}  // namespace
