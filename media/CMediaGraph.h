// The media engine object: one filter graph and the interfaces taken from it. The main window uses
// one for the preview of each opened file; the extraction window uses its own to write the MP3.
#pragma once

#include <string>

#include "media/ExtractRequest.h"
#include "platform/dshow/dshow.h"
#include "platform/win/windows.h"

class CProgressCtrl;

// The private message a graph posts to its event window when events are queued.
#ifndef WM_GRAPHNOTIFY
#define WM_GRAPHNOTIFY (WM_APP + 10)
#endif

class CMediaGraph {
 public:
  CMediaGraph();
  virtual ~CMediaGraph();

  void CreateGraph();
  void ReleaseGraph();

  // Preview.
  BOOL OpenMediaFile(const char* pszPath);
  void SetEventWindow(HWND hwnd);
  void AttachVideoWindow(HWND hwnd);
  void Play();
  void Pause();
  void Stop();
  REFERENCE_TIME GetDuration();
  REFERENCE_TIME GetCurrentPosition();
  void SeekToMs(LONGLONG llMs);
  void SeekByMs(LONGLONG llDeltaMs);
  // The preview's sound track, numbered from 1 in the container's order (as ListSoundTracks gives).
  BOOL SelectSoundTrack(int nNumber);
  // 0 when the preview plays no track or cannot tell which.
  int GetPlayingSoundTrack();
  IMediaEventEx* GetMediaEvent() { return m_pMediaEvent; }
  IMediaSeeking* GetMediaSeeking() { return m_pMediaSeeking; }

  // Extraction.
  BOOL BuildExtractionGraph(const ExtractRequest& request);
  // TRUE only when the MP3 file holds the whole range; every other ending has shown its message.
  BOOL RunExtraction(CProgressCtrl* pProgress);
  void RequestCancel();

  // The same extraction driven step by step, for callers without a progress window (the command
  // line, which runs several graphs at once). ReserveOutputName, optional and before the build, fixes
  // the output name now by creating it empty; the build then writes into it.
  BOOL ReserveOutputName(const ExtractRequest& request);
  // Removes the reserved file when nothing was written into it.
  void ReleaseOutputName();
  void BeginExtraction();
  // One turn of the progress loop: waits at most dwMs for the graph and measures the output
  // (m_nProgressPercent). FALSE once the graph has completed or aborted, or on RequestCancel.
  BOOL ContinueExtraction(DWORD dwMs);
  // Stops the graph; the result and messages as RunExtraction's.
  BOOL EndExtraction();

  IGraphBuilder* m_pGraphBuilder;
  IMediaEventEx* m_pMediaEvent;
  IMediaSeeking* m_pMediaSeeking;
  IVideoWindow* m_pVideoWindow;
  IMediaControl* m_pMediaControl;
  ICaptureGraphBuilder2* m_pCaptureBuilder;
  IBaseFilter* m_pEncoder;
  IBaseFilter* m_pFileSink;
  IBaseFilter* m_pSource;
  REFERENCE_TIME m_rtStart;
  REFERENCE_TIME m_rtStop;
  REFERENCE_TIME m_rtLength;
  char m_szOutputPath[MAX_PATH];
  // 64-bit: a long range at a high bit rate passes 2 GB.
  LONGLONG m_nExpectedSize;
  BOOL m_bCancel;
  BOOL m_bOutputReserved;
  LONGLONG m_nProgressPercent;  // of the expected size, as the last turn measured it
  LONG m_lRunEvent;             // the event that ended the stepwise run; 0 while it runs

 private:
  BOOL CreateEncoder(const ExtractRequest& request);
  BOOL CreateSink();
  BOOL PrepareSaveDirectory(const char* pszSaveDir);
  BOOL ChooseFreeOutputName(const char* pszSourcePath);
  BOOL NameOutputFile(const ExtractRequest& request);
  void GiveSinkItsFile();
  BOOL ChooseSoundTrack(const ExtractRequest& request);
  BOOL ConnectExtractionChain(const ExtractRequest& request);
  void SetRange(const ExtractRequest& request);
  BOOL CheckRangeHasLength();
  BOOL CheckRangeCanBeRead();
  void RunLoop(CProgressCtrl* pProgress, LONG* plEventCode);
  HRESULT AbortReason();
  BOOL FinishExtraction(LONG lEventCode, BOOL bException);
  BOOL CheckOutputHoldsRange();
  BOOL RemoveOutputIfSilent();

  // The video being extracted, for the messages.
  std::string m_strSource;
  // The source told no length before it was read, or is a pipe whose told length cannot be trusted:
  // the range runs to its end or the source's, whichever comes first.
  BOOL m_bLengthUnknown = FALSE;

  // Gives back the reference an interface pointer holds and leaves it null.
  template <class T>
  static void ReleaseInterface(T*& p) {
    if (p != nullptr) {
      p->Release();
      p = nullptr;
    }
  }
};

// The file's base name: from just after the last '/' to just before the last '.'; empty when there
// is no dot after the last '/'.
std::string ExtractionBaseName(const char* pszSourcePath);
// Bytes of the range at the byte rate: length x rate x 1e-7, truncated toward zero.
LONGLONG ExpectedOutputSize(REFERENCE_TIME rtLength, int nByteRate);
// The description a failing component left on this thread (GetErrorInfo), as UTF-8; empty when none.
std::string TakeErrorDescription();
// Percentage of the expected size reached, truncated toward zero, without overflow.
LONGLONG ProgressPercent(ULONGLONG nSize, LONGLONG nExpectedSize);
