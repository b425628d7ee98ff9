// The media graph object's preview operations at their edges: no graph, seeks that are neither
// rounded nor clamped, the video window, releasing, and files that cannot be played.
#include <climits>
#include <string>

#include "tests/media/MediaTestSupport.h"

namespace {

using namespace mediatest;

// A seeking interface that reports a chosen position and remembers what it was asked; it is never
// deleted, so that it can count the references it is given back.
class RecordingSeeking final : public IMediaSeeking {
 public:
  // Hands out this same object for IUnknown and IMediaSeeking and adds a reference, so each
  // interface the graph object gets here is one more Release it owes.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
    *ppv = IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IMediaSeeking) ? this : nullptr;
    if (*ppv == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++m_refs); }
  // Counts every call apart from m_refs, so a second release still shows even if the count goes
  // below zero; nothing is freed, because each test keeps this object on its stack.
  STDMETHOD_(ULONG, Release)() override {
    ++m_releases;
    return static_cast<ULONG>(--m_refs);
  }
  // Reports the same 60000000 units of 100 ns, six seconds, whatever position was set, so the
  // graph's reported length stays fixed.
  STDMETHOD(GetDuration)(LONGLONG* duration) override {
    *duration = 60000000;
    return S_OK;
  }
  STDMETHOD(GetStopPosition)(LONGLONG* stop) override { return GetDuration(stop); }
  STDMETHOD(GetAvailable)(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetCurrentPosition)(LONGLONG* current) override {
    *current = m_position;
    return S_OK;
  }
  // Keeps only the asked current position and both flag words; a null current is stored as
  // LLONG_MIN, so a seek that gives none is not taken for zero. The stop value is never read.
  STDMETHOD(SetPositions)(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override {
    ++m_seeks;
    m_asked = current ? *current : LLONG_MIN;
    m_currentFlags = currentFlags;
    m_stopFlags = stopFlags;
    (void)stop;
    return S_OK;
  }
  // Fills the current position from m_position and the stop with the fixed six seconds.
  STDMETHOD(GetPositions)(LONGLONG* current, LONGLONG* stop) override {
    GetCurrentPosition(current);
    return GetDuration(stop);
  }

  LONGLONG m_position = 0;
  LONGLONG m_asked = 0;
  DWORD m_currentFlags = 0;
  DWORD m_stopFlags = 0;
  int m_seeks = 0;
  int m_refs = 1;  // the one the graph object holds
  int m_releases = 0;
};

class Preview : public MediaTest {};

// The same checks run on a new object and on one whose graph was built and then released, so
// releasing must bring it back to the empty state.
TEST_F(Preview, WithoutAGraphNothingHappensAndTimesAreZero) {
  CMediaGraph graph;
  auto expectEmpty = [&](const char* when) {
    graph.Play();
    graph.Pause();
    graph.Stop();
    graph.SeekByMs(5000);
    graph.SetEventWindow(m_host->Window());
    graph.AttachVideoWindow(m_host->Window());
    EXPECT_EQ(graph.GetDuration(), 0) << when;
    EXPECT_EQ(graph.GetCurrentPosition(), 0) << when;
    EXPECT_EQ(graph.GetMediaSeeking(), nullptr) << when;
    EXPECT_EQ(graph.GetMediaEvent(), nullptr) << when;
  };
  expectEmpty("new");
  graph.CreateGraph();
  ASSERT_TRUE(graph.OpenMediaFile(fixtures::Path("clip.avi").c_str()));
  // 2000 ms is 20000000 in 100 ns units, which shows the graph was live before it is released.
  graph.SeekToMs(2000);
  EXPECT_EQ(graph.GetCurrentPosition(), 2000 * 10000);
  graph.ReleaseGraph();
  expectEmpty("released");
}

// Worked case: position 12345 is 1.2345 ms, cut to 1 ms; adding 3000 ms gives 3001 ms, asked as
// 30010000. With 19999 and -2 ms, 1 ms becomes -1 ms, asked as -10000.
TEST_F(Preview, SeekingByADeltaTruncatesThePositionAndDoesNotClamp) {
  struct Case {
    LONGLONG position;  // 100 ns units
    LONGLONG deltaMs;
    LONGLONG asked;     // 100 ns units
  } cases[] = {
      {15000000, -3000, -15000000},  // before the start
      {59000000, 3000, 89000000},    // past the six seconds the graph reports
      {12345, 0, 10000},             // 1.2345 ms counts as 1 ms
      {-12345, 0, -10000},           // toward zero
      {12345, 3000, 30010000},
      {19999, -2, -10000},
  };
  for (const Case& c : cases) {
    RecordingSeeking seeking;
    seeking.m_position = c.position;
    {
      CMediaGraph graph;
      graph.m_pMediaSeeking = &seeking;
      graph.SeekByMs(c.deltaMs);
    }
    EXPECT_EQ(seeking.m_seeks, 1) << c.position;
    EXPECT_EQ(seeking.m_asked, c.asked) << c.position << " + " << c.deltaMs << " ms";
    EXPECT_EQ(seeking.m_currentFlags, static_cast<DWORD>(AM_SEEKING_AbsolutePositioning));
    EXPECT_EQ(seeking.m_stopFlags, static_cast<DWORD>(AM_SEEKING_NoPositioning)) << "the stop position was changed";
    EXPECT_EQ(seeking.m_releases, 1);
  }
}

TEST_F(Preview, ReleasingTwiceOrDestroyingAfterwardsReleasesNothingTwice) {
  RecordingSeeking seeking;
  {
    CMediaGraph graph;
    graph.CreateGraph();
    ASSERT_TRUE(graph.OpenMediaFile(fixtures::Path("clip.avi").c_str()));
    graph.SetEventWindow(m_host->Window());
    // The real seeking interface is released by hand before the recorder takes its place, so that
    // only the recorder's releases are counted.
    graph.m_pMediaSeeking->Release();
    graph.m_pMediaSeeking = &seeking;
    graph.ReleaseGraph();
    EXPECT_EQ(graph.m_pGraphBuilder, nullptr);
    EXPECT_EQ(graph.m_pMediaEvent, nullptr);
    EXPECT_EQ(graph.m_pVideoWindow, nullptr);
    EXPECT_EQ(graph.m_pMediaControl, nullptr);
    EXPECT_EQ(graph.m_pMediaSeeking, nullptr);
    // The second release here, and the destructor at the end of the block, must find null pointers
    // and release nothing more.
    graph.ReleaseGraph();
  }
  EXPECT_EQ(seeking.m_releases, 1);
  // A count of zero means the one reference the graph object held was given back exactly once.
  EXPECT_EQ(seeking.m_refs, 0);
}

TEST_F(Preview, TheVideoWindowFillsItsOwnerAndANullOwnerChangesNothing) {
  // The picture sits at 10,5 inside its parent, but the video window is checked at 0,0 with the
  // full 200 by 150, so it is placed in the picture's own coordinates.
  HWND picture = ::CreateWindowEx(0, "static", "", WS_CHILD | WS_VISIBLE, 10, 5, 200, 150, m_host->Window(), nullptr,
                                  nullptr, nullptr);
  CMediaGraph graph;
  graph.CreateGraph();
  ASSERT_TRUE(graph.OpenMediaFile(fixtures::Path("clip.avi").c_str()));
  IVideoWindow* window = graph.m_pVideoWindow;
  auto expectAttachedTo = [&](HWND owner, const char* when) {
    OAHWND actualOwner = 0, drain = 0;
    LONG visible = 0, style = 0, left = -1, top = -1, width = 0, height = 0;
    window->get_Owner(&actualOwner);
    window->get_MessageDrain(&drain);
    window->get_Visible(&visible);
    window->get_WindowStyle(&style);
    window->GetWindowPosition(&left, &top, &width, &height);
    EXPECT_EQ(actualOwner, reinterpret_cast<OAHWND>(owner)) << when;
    EXPECT_EQ(drain, reinterpret_cast<OAHWND>(owner)) << when;
    EXPECT_EQ(visible, OATRUE) << when;
    EXPECT_EQ(style, 0x46000000) << when;
    EXPECT_EQ(left, 0) << when;
    EXPECT_EQ(top, 0) << when;
    EXPECT_EQ(width, 200) << when;
    EXPECT_EQ(height, 150) << when;
  };

  graph.AttachVideoWindow(picture);
  expectAttachedTo(picture, "attached");
  // A null owner must leave the earlier owner, drain, style and position as they were, so the same
  // checks run again against the picture.
  graph.AttachVideoWindow(nullptr);
  expectAttachedTo(picture, "after a null owner");
  graph.ReleaseGraph();
  ::DestroyWindow(picture);
}

TEST_F(Preview, AFileThatCannotBePlayedIsReported) {
  struct Case {
    const char* fixture;
    BOOL opened;
    const char* cause;
  } cases[] = {
      {"text.avi", FALSE, "damaged or is not a video"},
      {"empty.avi", FALSE, "damaged or is not a video"},
      {"missing.avi", FALSE, "cannot be found"},
      {"clip.avi", TRUE, ""},
      {"clip 名前 テスト.avi", TRUE, ""},
  };
  for (const Case& c : cases) {
    // Counting messages before each case means a failed open must add exactly one message and a
    // successful open must add none. The failure message has to contain both the cause and the
    // full path of the file.
    size_t messagesBefore = m_host->Messages().size();
    CMediaGraph graph;
    graph.CreateGraph();

    EXPECT_EQ(graph.OpenMediaFile(fixtures::Path(c.fixture).c_str()), c.opened) << c.fixture;
    ASSERT_EQ(m_host->Messages().size(), messagesBefore + (c.opened ? 0 : 1)) << c.fixture;
    if (!c.opened) {
      EXPECT_NE(m_host->Messages().back().find(c.cause), std::string::npos) << m_host->Messages().back();
      EXPECT_NE(m_host->Messages().back().find(fixtures::Path(c.fixture)), std::string::npos) << c.fixture;
    }
  }
}

}  // namespace
