/*
 * Carries one file's extraction through its own graph object, moving m_state from Waiting to
 * Running and then to Written, Failed or Interrupted. ReserveOutputName comes before Start, and
 * Continue does nothing unless the job is Running.
 */
#include "app/CExtractJob.h"

#include "platform/afx/afxwin.h"

CExtractJob::CExtractJob(const std::string& strFile, const ExtractRequest& request)
    : m_strFile(strFile), m_request(request) {}

CExtractJob::~CExtractJob() = default;

BOOL CExtractJob::ReserveOutputName() {
  if (m_graph.ReserveOutputName(m_request)) return TRUE;
  m_state = Failed;
  return FALSE;
}

BOOL CExtractJob::Start() {
  m_graph.CreateGraph();
  // A failed build gives its reserved name back through Fail.
  if (!m_graph.BuildExtractionGraph(m_request)) {
    Fail();
    return FALSE;
  }
  // The start time is taken only once the graph is built, so Speed measures running time alone.
  m_started = std::chrono::steady_clock::now();
  m_graph.BeginExtraction();
  m_state = Running;
  return TRUE;
}

BOOL CExtractJob::Continue(DWORD dwMs) {
  if (m_state != Running) return FALSE;
  if (m_graph.ContinueExtraction(dwMs)) return TRUE;
  // Written only when the MP3 holds the whole range; every other ending has shown its message.
  if (m_graph.EndExtraction()) {
    m_state = Written;
  } else {
    Fail();
  }
  return FALSE;
}

void CExtractJob::Interrupt() {
  if (m_state == Running) {
    m_graph.Stop();
    m_state = Interrupted;
  } else if (m_state == Waiting) {
    m_graph.ReleaseOutputName();
    m_state = Failed;
  }
}

void CExtractJob::Fail() {
  m_graph.ReleaseOutputName();
  m_state = Failed;
}

double CExtractJob::Speed() const {
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
  double rangeSeconds = static_cast<double>(m_graph.m_rtLength) / 1e7;
  if (seconds <= 0) return 0;
  // Example: a 600 s range at 50% after 30 s of running gives 10x; SecondsLeft then gives 300 / 10
  // = 30 s, or -1 while no progress is shown.
  return rangeSeconds * static_cast<double>(Percent()) / 100.0 / seconds;
}

double CExtractJob::SecondsLeft() const {
  double speed = Speed();
  if (speed <= 0) return -1;
  double rangeSeconds = static_cast<double>(m_graph.m_rtLength) / 1e7;
  return rangeSeconds * static_cast<double>(100 - Percent()) / 100.0 / speed;
}
