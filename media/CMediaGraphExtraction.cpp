// The media graph object's extraction: the encoder graph, the output name, the range, and the
// progress loop.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "media/CMediaGraph.h"
#include "media/ExtractionMessages.h"
#include "media/Mp3Length.h"
#include "media/OutputFileName.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxwin.h"
#include "platform/com/oleauto.h"
#include "platform/shell/imagehlp.h"

namespace {

const char kEncoderClsid[] = "B8D27088-DF5F-4B7C-98DC-0E91A1696286";
const char kEncoderPropertiesIid[] = "ca7e9ef0-1cbe-11d3-8d29-00a0c94bbfee";
const char kFileSinkClsid[] = "36A5F770-FE4C-11CE-A8ED-00AA002FEAB5";
const char kForeignCodeFailure[] =
    "Please download the latest version(Directx,Window Media Format runtime) from our homePage";
// How often the chosen name may be taken by someone else before giving up.
const int kCreateAttempts = 100;
// The longest a turn of the progress loop waits on the graph while no message is waiting. Shorter
// than the graph's own limit of 250 ms so that the mouse gets an answer the user sees at once.
const LONG kIdleTurnMs = 100;
// The graph aborts a run in which no data moved for this long.
const int kStallSeconds = 10;
// A run whose MP3 falls short of the range by more than this has stopped early. The encoder pads its
// last frame, so a whole range is never shorter; the slack covers sound that ends a moment before the
// picture.
const LONGLONG kShortfallMs = 250;
// A hundred years, in the graph's 100 ns units; nanoseconds of it still fit 64 bits.
const REFERENCE_TIME kFarEnd = 100LL * 365 * 24 * 3600 * 10000000;


void ShowError(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR); }

bool IsWritableDirectory(const char* pszDir) {
  struct stat st {};
  return stat(pszDir, &st) == 0 && S_ISDIR(st.st_mode) && access(pszDir, W_OK | X_OK) == 0;
}

// The candidate for number n: the folder and "<n>-<base>.mp3".
std::string OutputCandidate(const std::string& strDir, int n, const std::string& strBase) {
  return strDir + OutputFileName(n, strBase);
}

// m_szOutputPath holds the whole path and its terminator.
bool FitsOutputPath(const std::string& strPath) {
  if (strPath.size() < MAX_PATH) return true;
  ShowError("The output file's path would be too long:\n" + strPath +
            "\nPlease choose a save folder with a shorter path.");
  return false;
}

}  // namespace

std::string TakeErrorDescription() {
  IErrorInfo* pInfo = nullptr;
  if (GetErrorInfo(0, &pInfo) != S_OK || pInfo == nullptr) return "";
  BSTR bstrText = nullptr;
  std::string strText;
  if (SUCCEEDED(pInfo->GetDescription(&bstrText)) && bstrText != nullptr) {
    int nBytes = WideCharToMultiByte(CP_UTF8, 0, bstrText, -1, nullptr, 0, nullptr, nullptr);
    if (nBytes > 1) {
      strText.resize(static_cast<size_t>(nBytes));
      WideCharToMultiByte(CP_UTF8, 0, bstrText, -1, strText.data(), nBytes, nullptr, nullptr);
      strText.pop_back();
    }
  }
  SysFreeString(bstrText);
  pInfo->Release();
  return strText;
}

std::string ExtractionBaseName(const char* pszSourcePath) {
  std::string path(pszSourcePath);
  long nSlash = static_cast<long>(path.rfind('/'));  // npos becomes -1
  long nDot = static_cast<long>(path.rfind('.'));
  long nStart = nSlash + 1;
  long nLength = nDot - nSlash - 1;
  if (nLength <= 0 || nStart >= static_cast<long>(path.size())) return "";
  return path.substr(static_cast<size_t>(nStart), static_cast<size_t>(nLength));
}

LONGLONG ExpectedOutputSize(REFERENCE_TIME rtLength, int nByteRate) {
  return static_cast<LONGLONG>(static_cast<double>(rtLength) * nByteRate * 1e-7);
}

LONGLONG ProgressPercent(ULONGLONG nSize, LONGLONG nExpectedSize) {
  if (nExpectedSize <= 0) return 0;
  // 128-bit so that no file size can overflow the multiplication.
  return static_cast<LONGLONG>(static_cast<unsigned __int128>(nSize) * 100 / static_cast<ULONGLONG>(nExpectedSize));
}

BOOL CMediaGraph::BuildExtractionGraph(const ExtractRequest& request) {
  if (m_pGraphBuilder == nullptr) {
    ShowError("The media engine could not be started, so nothing was extracted.");
    return FALSE;
  }
  m_strSource = request.szSourcePath;
  // Equal ends would give a range without a single sample: no file is made for it.
  if (request.llStartMs == request.llEndMs) {
    ShowError(EmptyRangeMessage());
    return FALSE;
  }
  if (!CreateEncoder(request) || !CreateSink()) return FALSE;
  if (m_bOutputReserved) {
    // The sink creates its file exclusively: the empty reservation makes way for it.
    unlink(m_szOutputPath);
    m_bOutputReserved = FALSE;
  } else if (!NameOutputFile(request)) {
    return FALSE;
  }

  GiveSinkItsFile();
  m_pGraphBuilder->AddFilter(m_pFileSink, u"Dest");
  m_pGraphBuilder->AddFilter(m_pEncoder, u"Lame");
  WCHAR wszSource[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, request.szSourcePath, -1, wszSource, MAX_PATH);
  m_pGraphBuilder->AddSourceFilter(wszSource, u"Source", &m_pSource);
  if (!ChooseSoundTrack(request)) return FALSE;
  CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                   reinterpret_cast<void**>(&m_pCaptureBuilder));
  if (m_pCaptureBuilder != nullptr) m_pCaptureBuilder->SetFiltergraph(m_pGraphBuilder);

  BOOL bConnected = FALSE;
  try {
    bConnected = ConnectExtractionChain(request);
  } catch (...) {
    AfxMessageBox(kForeignCodeFailure, MB_OK);
    return FALSE;
  }
  if (!bConnected) return FALSE;
  SetRange(request);
  return CheckRangeHasLength() && CheckRangeCanBeRead();
}

// A pipe is read once, from its beginning; the graph cannot skip to a later start.
BOOL CMediaGraph::CheckRangeCanBeRead() {
  struct stat st {};
  if (m_rtStart == 0 || stat(m_strSource.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return TRUE;
  ShowError(PipeRangeMessage(m_strSource));
  RemoveOutputIfSilent();
  return FALSE;
}

// A range that starts at or after the video's end holds nothing; the file made for it goes again.
BOOL CMediaGraph::CheckRangeHasLength() {
  if (m_rtStop > m_rtStart) return TRUE;
  ShowError(RangeAfterEndMessage(GetDuration() / 10000));
  RemoveOutputIfSilent();
  return FALSE;
}

BOOL CMediaGraph::NameOutputFile(const ExtractRequest& request) {
  // Number 0 gives the shortest name: when even that does not fit, no folder is made for it.
  if (!FitsOutputPath(OutputCandidate(request.szSaveDir, 0, ExtractionBaseName(request.szSourcePath)))) {
    return FALSE;
  }
  return PrepareSaveDirectory(request.szSaveDir) && ChooseFreeOutputName(request.szSourcePath);
}

BOOL CMediaGraph::ReserveOutputName(const ExtractRequest& request) {
  for (int nAttempt = 0; nAttempt < kCreateAttempts; ++nAttempt) {
    if (!NameOutputFile(request)) return FALSE;
    int fd = open(m_szOutputPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      m_bOutputReserved = TRUE;
      return TRUE;
    }
    // Taken since it was found free: the next free number is taken instead.
    if (errno != EEXIST) {
      ShowError(std::string("The output file cannot be created:\n") + m_szOutputPath);
      return FALSE;
    }
  }
  ShowError(std::string("No free output file name could be created in:\n") + request.szSaveDir);
  return FALSE;
}

void CMediaGraph::ReleaseOutputName() {
  CFileStatus status;
  if (m_szOutputPath[0] != '\0' && CFile::GetStatus(m_szOutputPath, status) && status.m_size == 0) {
    unlink(m_szOutputPath);
  }
  m_bOutputReserved = FALSE;
}

BOOL CMediaGraph::CreateEncoder(const ExtractRequest& request) {
  CLSID clsidEncoder{};
  IID iidProperties{};
  UuidFromStringA(kEncoderClsid, &clsidEncoder);
  UuidFromStringA(kEncoderPropertiesIid, &iidProperties);
  CoCreateInstance(clsidEncoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&m_pEncoder));
  IAudioEncoderProperties* pProperties = nullptr;
  if (m_pEncoder != nullptr) m_pEncoder->QueryInterface(iidProperties, reinterpret_cast<void**>(&pProperties));
  if (pProperties == nullptr) {
    ShowError("The MP3 encoder is not available on this system, so nothing was extracted.");
    return FALSE;
  }
  pProperties->set_SampleRate(static_cast<DWORD>(request.nSampleRate));
  pProperties->set_Bitrate(static_cast<DWORD>(request.nByteRate * 8 / 1000));
  pProperties->set_ChannelMode(request.bStereo ? MP3_CHANNELS_STEREO : MP3_CHANNELS_MONO);
  pProperties->Release();
  return TRUE;
}

BOOL CMediaGraph::CreateSink() {
  CLSID clsidSink{};
  UuidFromStringA(kFileSinkClsid, &clsidSink);
  CoCreateInstance(clsidSink, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&m_pFileSink));
  if (m_pFileSink == nullptr) {
    ShowError("The file writer of the media engine is not available, so nothing was extracted.");
    return FALSE;
  }
  return TRUE;
}

BOOL CMediaGraph::PrepareSaveDirectory(const char* pszSaveDir) {
  std::snprintf(m_szOutputPath, sizeof(m_szOutputPath), "%s", pszSaveDir);
  if (m_szOutputPath[0] == '\0') {
    ShowError("No save folder is set. Please choose one with the Save directory button.");
    return FALSE;
  }
  if (!MakeSureDirectoryPathExists(m_szOutputPath) || !IsWritableDirectory(m_szOutputPath)) {
    ShowError(std::string("The save folder cannot be created or written to:\n") + m_szOutputPath +
              "\nPlease choose another folder with the Save directory button.");
    return FALSE;
  }
  return TRUE;
}

BOOL CMediaGraph::ChooseFreeOutputName(const char* pszSourcePath) {
  std::string strDir(m_szOutputPath);
  std::string strBase = ExtractionBaseName(pszSourcePath);
  for (int n = 0;; ++n) {
    std::string strCandidate = OutputCandidate(strDir, n, strBase);
    if (!FitsOutputPath(strCandidate)) return FALSE;
    CFileFind finder;
    if (finder.FindFile(strCandidate.c_str())) continue;
    std::memcpy(m_szOutputPath, strCandidate.c_str(), strCandidate.size() + 1);
    return TRUE;
  }
}

// The sink's file-name interface is held only for this call.
void CMediaGraph::GiveSinkItsFile() {
  IFileSinkFilter* pSinkFile = nullptr;
  m_pFileSink->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&pSinkFile));
  if (pSinkFile == nullptr) return;
  WCHAR wszOutput[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, m_szOutputPath, -1, wszOutput, MAX_PATH);
  pSinkFile->SetFileName(wszOutput, nullptr);
  pSinkFile->Release();
}

BOOL CMediaGraph::ChooseSoundTrack(const ExtractRequest& request) {
  if (request.nTrack <= 0 || m_pSource == nullptr) return TRUE;
  IAMStreamSelect* pSelect = nullptr;
  m_pSource->QueryInterface(IID_IAMStreamSelect, reinterpret_cast<void**>(&pSelect));
  if (pSelect == nullptr) return TRUE;
  HRESULT hr = pSelect->Enable(request.nTrack - 1, AMSTREAMSELECTENABLE_ENABLE);
  DWORD nCount = 0;
  pSelect->Count(&nCount);
  pSelect->Release();
  if (SUCCEEDED(hr)) return TRUE;
  ShowError("This video has no sound track " + std::to_string(request.nTrack) + " (it has " +
            std::to_string(nCount) + "), so no MP3 file was written:\n" + request.szSourcePath);
  return FALSE;
}

BOOL CMediaGraph::ConnectExtractionChain(const ExtractRequest& request) {
  if (m_pCaptureBuilder == nullptr || m_pSource == nullptr) {
    ShowError(std::string("This file cannot be read:\n") + request.szSourcePath);
    return FALSE;
  }
  std::string strSaveDir(request.szSaveDir);
  for (int nAttempt = 0; nAttempt < kCreateAttempts; ++nAttempt) {
    HRESULT hr = m_pCaptureBuilder->RenderStream(nullptr, nullptr, m_pSource, m_pEncoder, m_pFileSink);
    if (SUCCEEDED(hr)) return TRUE;
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_EXISTS)) {
      // The chosen name appeared after it was found free: it is never overwritten; the next free
      // number is taken instead.
      std::snprintf(m_szOutputPath, sizeof(m_szOutputPath), "%s", strSaveDir.c_str());
      if (!ChooseFreeOutputName(request.szSourcePath)) return FALSE;
      GiveSinkItsFile();
      continue;
    }
    if (hr == HRESULT_FROM_WIN32(ERROR_DISK_FULL)) {
      ShowError(std::string("The disk is full; the output file cannot be written:\n") + m_szOutputPath);
    } else if (hr == E_ACCESSDENIED || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)) {
      ShowError(std::string("The output file cannot be created:\n") + m_szOutputPath);
    } else {
      ShowError(ExtractionFailureMessage(hr, TakeErrorDescription(), request.szSourcePath));
    }
    return FALSE;
  }
  ShowError(std::string("No free output file name could be created in:\n") + strSaveDir);
  return FALSE;
}

void CMediaGraph::SetRange(const ExtractRequest& request) {
  LONGLONG llStartMs = request.llStartMs < 1000 ? 0 : request.llStartMs;
  m_rtStart = llStartMs * 10000;
  m_rtStop = request.llEndMs * 10000;
  REFERENCE_TIME rtDuration = GetDuration();
  // A pipe's header may claim any length (a muxer writing to a pipe cannot mend it afterwards).
  struct stat st {};
  m_bLengthUnknown = rtDuration <= 0 || stat(m_strSource.c_str(), &st) != 0 || !S_ISREG(st.st_mode);
  if (!m_bLengthUnknown && m_rtStop > rtDuration) m_rtStop = rtDuration;
  // "To the end" of a source of unknown length: far past any video, yet within the engine's clock.
  if (m_bLengthUnknown && m_rtStop > kFarEnd) m_rtStop = kFarEnd;
  m_rtLength = m_rtStop - m_rtStart + 1;
  m_nExpectedSize = ExpectedOutputSize(m_rtLength, request.nByteRate);
}

BOOL CMediaGraph::RunExtraction(CProgressCtrl* pProgress) {
  LONG lEventCode = 0;
  BOOL bException = FALSE;
  try {
    BeginExtraction();
    RunLoop(pProgress, &lEventCode);
  } catch (...) {
    AfxMessageBox(kForeignCodeFailure, MB_OK);
    bException = TRUE;
  }
  if (m_pMediaControl != nullptr) m_pMediaControl->Stop();
  if (pProgress != nullptr) pProgress->SetPos(100);
  return FinishExtraction(lEventCode, bException);
}

// Turns until the graph completes or aborts, or the user cancels. The bar shows the file's size
// against the expected size; reaching it does not end the run, as the encoder's frames rarely add up
// to the estimate exactly and the range's last frames would be cut.
void CMediaGraph::RunLoop(CProgressCtrl* pProgress, LONG* plEventCode) {
  ULONGLONG nSize = 0;
  while (*plEventCode == 0 && !m_bCancel) {
    MSG msg;
    // The window's drawing reaches the screen only when no message waits; while one waits the turn
    // does not wait on the graph, so input and painting are answered at once.
    BOOL bPending = ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    if (m_pMediaEvent != nullptr) m_pMediaEvent->WaitForCompletion(bPending ? 0 : kIdleTurnMs, plEventCode);
    CFileStatus status;
    if (CFile::GetStatus(m_szOutputPath, status)) nSize = status.m_size;
    if (m_nExpectedSize != 0 && pProgress != nullptr) {
      LONGLONG nPercent = ProgressPercent(nSize, m_nExpectedSize);
      pProgress->SetPos(static_cast<int>(nPercent > 100 ? 100 : nPercent));
    }
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
}

// The result an abort carries in its event (EC_ERRORABORT's first parameter).
HRESULT CMediaGraph::AbortReason() {
  HRESULT hrReason = E_FAIL;
  LONG lCode = 0;
  LONG_PTR lParam1 = 0;
  LONG_PTR lParam2 = 0;
  while (m_pMediaEvent != nullptr && SUCCEEDED(m_pMediaEvent->GetEvent(&lCode, &lParam1, &lParam2, 0))) {
    if (lCode == EC_ERRORABORT && hrReason == E_FAIL) hrReason = static_cast<HRESULT>(lParam1);
    m_pMediaEvent->FreeEventParams(lCode, lParam1, lParam2);
  }
  return hrReason;
}

BOOL CMediaGraph::FinishExtraction(LONG lEventCode, BOOL bException) {
  // Cancel keeps whatever was written, as the user chose to stop there.
  if (m_bCancel) return FALSE;
  if (bException) {
    RemoveOutputIfSilent();
    return FALSE;
  }
  if (lEventCode == EC_ERRORABORT || lEventCode == EC_USERABORT) {
    HRESULT hrReason = AbortReason();
    BOOL bKept = !RemoveOutputIfSilent();
    if (hrReason == VFW_E_TIMEOUT) {
      ShowError(StalledMessage(kStallSeconds, m_strSource, m_szOutputPath, bKept));
    } else if (hrReason == VFW_E_INVALID_FILE_FORMAT && !bKept) {
      ShowError(ExtractionFailureMessage(hrReason, "", m_strSource));
    } else {
      ShowError(RunErrorMessage(m_szOutputPath, bKept));
    }
    return FALSE;
  }
  return CheckOutputHoldsRange();
}

// The graph completed: the run counts as done only when the MP3 holds the whole range.
BOOL CMediaGraph::CheckOutputHoldsRange() {
  LONGLONG llHeldMs = Mp3LengthMs(m_szOutputPath);
  // Without a length to clamp to, the end of the source is where the graph completed.
  if (m_bLengthUnknown && llHeldMs > 0) m_rtStop = std::min(m_rtStop, m_rtStart + llHeldMs * 10000);
  LONGLONG llStartMs = m_rtStart / 10000;
  LONGLONG llStopMs = m_rtStop / 10000;
  if (llHeldMs <= 0) {
    REFERENCE_TIME rtSoundStart = 0;
    REFERENCE_TIME rtSoundEnd = 0;
    HRESULT hrSound = m_pMediaSeeking != nullptr ? m_pMediaSeeking->GetAvailable(&rtSoundStart, &rtSoundEnd) : E_NOINTERFACE;
    BOOL bKnown = SUCCEEDED(hrSound);
    RemoveOutputIfSilent();
    if (hrSound == VFW_E_INVALID_FILE_FORMAT) {
      // The file's reader gave up on its header before it found any stream.
      ShowError(ExtractionFailureMessage(hrSound, "", m_strSource));
    } else if (bKnown && (rtSoundEnd <= m_rtStart || rtSoundStart >= m_rtStop)) {
      ShowError(NoSoundInRangeMessage(llStartMs, llStopMs, rtSoundStart / 10000, rtSoundEnd / 10000));
    } else {
      ShowError(NothingExtractedMessage(m_strSource));
    }
    return FALSE;
  }
  if (llHeldMs + kShortfallMs < llStopMs - llStartMs) {
    ShowError(StoppedShortMessage(llHeldMs, llStopMs - llStartMs, m_szOutputPath));
    return FALSE;
  }
  return TRUE;
}

// Removes the output file when it holds no MP3 sound; TRUE when it was removed (or never made).
// The sink created the file itself, exclusively, so no file of the user's is ever touched.
BOOL CMediaGraph::RemoveOutputIfSilent() {
  if (m_szOutputPath[0] == '\0' || Mp3LengthMs(m_szOutputPath) > 0) return FALSE;
  struct stat st {};
  if (stat(m_szOutputPath, &st) == 0 && S_ISREG(st.st_mode)) unlink(m_szOutputPath);
  return TRUE;
}

void CMediaGraph::BeginExtraction() {
  if (m_pMediaSeeking != nullptr) {
    m_pMediaSeeking->SetPositions(&m_rtStart, AM_SEEKING_AbsolutePositioning, &m_rtStop,
                                  AM_SEEKING_AbsolutePositioning);
  }
  m_lRunEvent = 0;
  if (m_pMediaControl != nullptr) m_pMediaControl->Run();
}

BOOL CMediaGraph::ContinueExtraction(DWORD dwMs) {
  if (m_lRunEvent == 0 && !m_bCancel && m_pMediaEvent != nullptr) {
    m_pMediaEvent->WaitForCompletion(static_cast<LONG>(dwMs), &m_lRunEvent);
  }
  // When the status cannot be read, the size of the previous turn counts.
  CFileStatus status;
  if (m_nExpectedSize != 0 && CFile::GetStatus(m_szOutputPath, status)) {
    m_nProgressPercent = ProgressPercent(status.m_size, m_nExpectedSize);
  }
  return m_lRunEvent == 0 && !m_bCancel;
}

BOOL CMediaGraph::EndExtraction() {
  if (m_pMediaControl != nullptr) m_pMediaControl->Stop();
  return FinishExtraction(m_lRunEvent, FALSE);
}
