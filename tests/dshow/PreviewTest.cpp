/*
 * Checks the preview graph for every clip format: each test renders the clip into a new graph and
 * drives it through the graph's control, seeking and event interfaces. SetUp opens COM, renders
 * the clip and queries the three interfaces; TearDown releases them and closes COM. The tests
 * cover the reported duration and start, where seeks land, playing and stopping, seeks while
 * playing, and end of stream followed by another run. Positions are in 100 ns units, so a duration
 * divided by 1e7 is seconds.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/dshow/GraphTestSupport.h"

namespace {

using namespace graphtest;

class Preview : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    m_graph = NewGraph();
    ASSERT_NE(m_graph, nullptr);
    ASSERT_EQ(Render(m_graph, GetParam()), S_OK);
    m_control = Query<IMediaControl>(m_graph, IID_IMediaControl);
    m_seeking = Query<IMediaSeeking>(m_graph, IID_IMediaSeeking);
    m_events = Query<IMediaEventEx>(m_graph, IID_IMediaEventEx);
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped at an ASSERT, which leaves the later members null.
    // Each member is released only if set, the graph last, and all before CoUninitialize.
    for (IUnknown* i : {static_cast<IUnknown*>(m_events), static_cast<IUnknown*>(m_seeking),
                        static_cast<IUnknown*>(m_control), static_cast<IUnknown*>(m_graph)}) {
      if (i) i->Release();
    }
    CoUninitialize();
  }
  // A failed query records a failure and returns -1 instead of ending the test.
  LONGLONG Position() {
    LONGLONG position = -1;
    EXPECT_EQ(m_seeking->GetCurrentPosition(&position), S_OK);
    return position;
  }
  // An ASSERT that fails here returns only from SeekTo; the calling test then goes on.
  void SeekTo(LONGLONG units) {
    ASSERT_EQ(m_seeking->SetPositions(&units, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
  }

  IGraphBuilder* m_graph = nullptr;
  IMediaControl* m_control = nullptr;
  IMediaSeeking* m_seeking = nullptr;
  IMediaEventEx* m_events = nullptr;
};

TEST_P(Preview, ReportsTheClipsDurationAndStartsAtZero) {
  LONGLONG duration = 0;
  ASSERT_EQ(m_seeking->GetDuration(&duration), S_OK);
  EXPECT_NEAR(static_cast<double>(duration) / 1e7, fixtures::kClipSeconds, 0.05);
  EXPECT_EQ(Position(), 0);
  EXPECT_EQ(CurrentFrameNumber(m_graph), 0);
}

TEST_P(Preview, SeeksLandOnTheTargetFrame) {
  // Forward, further forward, backward, and to the very start.
  for (LONGLONG ms : {2500, 6120, 1040, 0}) {
    SeekTo(ms * kUnitsPerMs);
    int frame = CurrentFrameNumber(m_graph);
    // Frame numbers count 40 ms each here: a seek to 6120 ms should show frame 153, and being one
    // frame off either way still passes.
    EXPECT_LE(std::abs(frame * 40 - ms), 40) << "seek to " << ms << " ms showed frame " << frame;
    EXPECT_NEAR(static_cast<double>(Position()), static_cast<double>(ms * kUnitsPerMs), kFrameUnits) << ms;
  }
}

TEST_P(Preview, PlaysOnAndStopKeepsThePosition) {
  SeekTo(3000 * kUnitsPerMs);
  ASSERT_EQ(m_control->Run(), S_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_EQ(m_control->Stop(), S_OK);
  LONGLONG stopped = Position();
  // From 3000 ms, 700 ms of play gives about 3700 ms; the bounds allow 400 ms for starting and 800
  // ms over.
  EXPECT_GE(stopped, 3300 * kUnitsPerMs) << "playing did not advance";
  EXPECT_LE(stopped, 4500 * kUnitsPerMs) << "playing ran faster than real time";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Once stopped, the position must stay put over 300 ms, to within a millisecond.
  EXPECT_NEAR(static_cast<double>(Position()), static_cast<double>(stopped), kUnitsPerMs);
  OAFilterState state = -1;
  EXPECT_EQ(m_control->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Stopped);
  ASSERT_EQ(m_control->Run(), S_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GT(Position(), stopped) << "Run after Stop did not play on from the kept position";
}

// While it plays, the position runs on between the pipeline's answers; a seek must end that at once.
TEST_P(Preview, ASeekWhilePlayingShowsItsTargetAtOnce) {
  ASSERT_EQ(m_control->Run(), S_OK);
  // Playing once the position moves: from then on answers are kept and run on with the clock.
  const LONGLONG started = Position();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls every 10 ms for up to 10 s, since the position may not move as soon as Run returns.
  while (Position() == started && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(Position(), started) << "the preview did not start playing";
  for (LONGLONG ms : {6000, 1000}) {
    SeekTo(ms * kUnitsPerMs);
    // Far less than the distance of either seek, more than a frame and the moments since it landed.
    EXPECT_NEAR(static_cast<double>(Position()), static_cast<double>(ms * kUnitsPerMs), 500.0 * kUnitsPerMs) << ms;
  }
  ASSERT_EQ(m_control->Stop(), S_OK);
}

TEST_P(Preview, EndOfStreamCompletesAndRunAfterItPlaysAgain) {
  LONG code = -1;
  LONG_PTR p1 = 0;
  LONG_PTR p2 = 0;
  // Nothing has run yet, so with a zero timeout no event is queued and WaitForCompletion reports
  // E_ABORT with a code of 0.
  EXPECT_EQ(m_events->GetEvent(&code, &p1, &p2, 0), E_ABORT) << "an event before anything happened";
  EXPECT_EQ(m_events->WaitForCompletion(0, &code), E_ABORT);
  EXPECT_EQ(code, 0);

  LONGLONG duration = 0;
  m_seeking->GetDuration(&duration);
  // Half a second before the end, so completion comes well inside the 5000 ms wait.
  SeekTo(duration - 500 * kUnitsPerMs);
  ASSERT_EQ(m_control->Run(), S_OK);
  ASSERT_EQ(m_events->WaitForCompletion(5000, &code), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
  // Completion is also queued as a single event: it is read once, its parameters are freed, and
  // then the queue is empty.
  ASSERT_EQ(m_events->GetEvent(&code, &p1, &p2, 0), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
  EXPECT_EQ(m_events->FreeEventParams(code, p1, p2), S_OK);
  EXPECT_EQ(m_events->GetEvent(&code, &p1, &p2, 0), E_ABORT);

  // Back to an earlier point: Run plays from there (PLAYING alone would do nothing after the end).
  SeekTo(duration - 1500 * kUnitsPerMs);
  ASSERT_EQ(m_control->Run(), S_OK);
  ASSERT_EQ(m_events->WaitForCompletion(5000, &code), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, Preview,
                         ::testing::Values("clip.avi", "clip.mpeg", "clip.mpg", "clip-gst.mpg", "clip.rm", "clip.rmvb",
                                           "clip.asf", "clip.wmv", "clip.mp4", "clip.mkv", "clip.webm", "clip.mov",
                                           "clip.flv"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names take only letters, digits and underscores, so "clip.avi"
                           // becomes clip_avi.
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
