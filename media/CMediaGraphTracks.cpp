// The preview's choice of sound track, through the graph's stream selection.
#include "media/CMediaGraph.h"

namespace {

// Asks the graph itself for stream selection. The result is null when there is no graph or the
// graph does not expose the interface; a non-null result carries a reference the caller must
// Release.
IAMStreamSelect* StreamSelectOf(IGraphBuilder* pGraph) {
  IAMStreamSelect* pSelect = nullptr;
  if (pGraph != nullptr) pGraph->QueryInterface(IID_IAMStreamSelect, reinterpret_cast<void**>(&pSelect));
  return pSelect;
}

}  // namespace

BOOL CMediaGraph::SelectSoundTrack(int nNumber) {
  IAMStreamSelect* pSelect = StreamSelectOf(m_pGraphBuilder);
  if (pSelect == nullptr) return FALSE;
  // Track numbers are 1-based and the interface's indices 0-based, so track 2 enables index 1.
  HRESULT hr = pSelect->Enable(nNumber - 1, AMSTREAMSELECTENABLE_ENABLE);
  pSelect->Release();
  return SUCCEEDED(hr);
}

int CMediaGraph::GetPlayingSoundTrack() {
  IAMStreamSelect* pSelect = StreamSelectOf(m_pGraphBuilder);
  if (pSelect == nullptr) return 0;
  DWORD dwCount = 0;
  int nPlaying = 0;
  if (SUCCEEDED(pSelect->Count(&dwCount))) {
    // The first stream whose flags say enabled wins; index 1 gives track 2. nPlaying stays 0 when
    // Count fails or no stream is enabled.
    for (LONG i = 0; i < static_cast<LONG>(dwCount) && nPlaying == 0; ++i) {
      DWORD dwFlags = 0;
      if (SUCCEEDED(pSelect->Info(i, nullptr, &dwFlags, nullptr, nullptr, nullptr, nullptr, nullptr)) &&
          (dwFlags & AMSTREAMSELECTINFO_ENABLED)) {
        nPlaying = static_cast<int>(i) + 1;
      }
    }
  }
  pSelect->Release();
  return nPlaying;
}
