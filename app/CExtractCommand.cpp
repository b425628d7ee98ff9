/*
 * Runs the windowless command: it parses the arguments, then prints help, the version or each
 * file's sound tracks, or extracts every file to MP3. For extraction it first makes one
 * CExtractJob per file and reserves every output name in argument order. It then loops: start
 * waiting jobs up to the job limit, give each running job a share of one turn, redraw the progress
 * lines and print finished paths in argument order. The signal handler only records the signal;
 * the loop polls g_nSignal between steps, and Interrupt then stops every job. m_strCurrentFile is
 * set around each job call so that ReportMessage can name the file a message box belongs to.
 */
#include "app/CExtractCommand.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <climits>
#include <cstdio>

#include "platform/afx/afxwin.h"
#include "platform/com/objbase.h"
#include "platform/dshow/ParallelLameEncoder.h"
#include "platform/shell/DesktopAssociations.h"
#include "platform/shell/ProfileStore.h"
#include "ui/RememberedSettings.h"

namespace {

// Prefixes every message, and is the settings profile name when the application object gives none.
const char kProgramName[] = "velmora";
// One turn of the loop waits this long in all, shared among the running graphs.
const DWORD kTurnMs = 100;
// The floor for each job's share of a turn: with 20 running, the share of 5 ms becomes 10, so a
// turn lasts 200 ms.
const DWORD kShortestWaitMs = 10;

// The last stop signal received, written only by NoteSignal and polled by the loop; 0 means none
// so far.
volatile sig_atomic_t g_nSignal = 0;

void NoteSignal(int nSignal) { g_nSignal = nSignal; }

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = &NoteSignal;
  // A second signal ends the program at once, should stopping a graph hang on a stalled source.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// A message box's text on one line.
std::string OneLine(std::string text) {
  // Each newline becomes a space in place; the search resumes at the same index, which now holds a
  // space.
  for (size_t i = 0; (i = text.find('\n', i)) != std::string::npos;) text.replace(i, 1, " ");
  return text;
}

std::string TimeText(LONGLONG llMs) {
  if (llMs < 0) return "unknown";
  char text[32];
  // Hours are not wrapped: 3723456 ms gives 01:02:03.456, and 100 hours or more just take more
  // digits.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(llMs / 3600000),
                static_cast<int>(llMs / 60000 % 60), static_cast<int>(llMs / 1000 % 60), static_cast<int>(llMs % 1000));
  return text;
}

std::string ListingError(HRESULT hr) {
  if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return "No such file.";
  if (hr == VFW_E_UNKNOWN_FILE_TYPE) return "This is not a video or sound file.";
  if (hr == VFW_E_TIMEOUT) return "Reading this file took too long.";
  return "This file cannot be read.";
}

int ProcessorCount() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

bool IsFolder(const std::string& strPath) {
  struct stat info;
  return stat(strPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder the window would save into: the one it remembers while that still is a folder, else the
// documents folder. The settings file belongs to the window, so it is only read: a file the window
// would set aside as damaged stays where it is and the documents folder is used.
std::string DefaultSaveFolder() {
  CWinApp* pApp = AfxGetApp();
  std::string strProfile = pApp && pApp->m_pszProfileName ? pApp->m_pszProfileName : kProgramName;
  shell::ProfileStore store(shell::ProfileStore::DefaultPath(strProfile), shell::ProfileStore::Access::ReadOnly);
  std::string strFolder = store.value(settings::kSection, settings::kSaveFolder).value_or("");
  // Usable only when absolute, ending in '/', short enough for the request's buffer with its
  // terminator, and still an existing folder.
  bool bUsable = !strFolder.empty() && strFolder.front() == '/' && strFolder.back() == '/' &&
                 strFolder.size() < sizeof(ExtractRequest::szSaveDir) && IsFolder(strFolder);
  return bUsable ? strFolder : shell::DocumentsDirectory();
}

}  // namespace

CExtractCommand::CExtractCommand() : m_progress(stderr, false) {}

CExtractCommand::~CExtractCommand() = default;

int CExtractCommand::Run(int argc, char** argv) {
  CommandLineOptions options = ParseCommandLine(argc, argv);
  switch (options.action) {
    case CommandAction::Help:
      std::fputs(CommandLineHelp().c_str(), stdout);
      return 0;
    case CommandAction::Version:
      std::printf("%s %s\n", kProgramName, VELMORA_VERSION);
      return 0;
    case CommandAction::UsageError:
    // This command has no window, so an OpenWindow result ends like a usage error, with exit code
    // 2.
    case CommandAction::OpenWindow:
      std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgramName, options.strError.c_str(),
                   kProgramName);
      return 2;
    case CommandAction::ListTracks:
      return ListTracks(options);
    case CommandAction::Extract:
      break;
  }
  // Bars appear only on a terminal and without --quiet; the handler is installed only for
  // extraction, so listing keeps the default signal behaviour.
  m_progress = CProgressLines(stderr, !options.bQuiet && isatty(STDERR_FILENO));
  CatchStopSignals();
  CoInitialize(nullptr);
  int nExit = Extract(options);
  // The jobs, and with them their graphs, are destroyed before CoUninitialize.
  m_jobs.clear();
  CoUninitialize();
  return nExit;
}

int CExtractCommand::ReportMessage(const char* pszText) {
  // A null text becomes an empty message; every box is answered with IDOK.
  Complain(m_strCurrentFile, OneLine(pszText ? pszText : ""));
  return IDOK;
}

void CExtractCommand::Complain(const std::string& strFile, const std::string& strText) {
  // The bars go first, so the message takes their place instead of landing among them.
  m_progress.Clear();
  if (strFile.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, strText.c_str());
  } else {
    std::fprintf(stderr, "%s: %s: %s\n", kProgramName, strFile.c_str(), strText.c_str());
  }
  std::fflush(stderr);
}

int CExtractCommand::ListTracks(const CommandLineOptions& options) {
  int nExit = 0;
  for (const std::string& strFile : options.files) {
    std::vector<SOUNDTRACKINFO> tracks;
    HRESULT hr = ListSoundTracks(strFile.c_str(), &tracks);
    if (FAILED(hr)) {
      Complain(strFile, ListingError(hr));
      nExit = 1;
      continue;
    }
    std::printf("%s\n", strFile.c_str());
    if (tracks.empty()) std::printf("  no sound track\n");
    for (const SOUNDTRACKINFO& track : tracks) {
      std::printf("  %d: %s, %s, %d %s, %d Hz, %s\n", track.nNumber, track.szLanguage[0] ? track.szLanguage : "und",
                  track.szCodec[0] ? track.szCodec : "unknown codec", track.nChannels,
                  track.nChannels == 1 ? "channel" : "channels", track.nSampleRate,
                  TimeText(track.llDurationMs).c_str());
    }
  }
  return nExit;
}

BOOL CExtractCommand::FillRequest(const CommandLineOptions& options, const std::string& strSaveDir,
                                  const std::string& strFile, ExtractRequest* pRequest) {
  *pRequest = {};
  pRequest->llStartMs = options.llStartMs;
  // No end given: the source's end, which the graph's duration clamps this to.
  pRequest->llEndMs = options.llEndMs >= 0 ? options.llEndMs : LLONG_MAX / 10000;
  pRequest->nSampleRate = options.nSampleRate;
  // The clamped kbit/s becomes bytes per second: 1 kbit/s is 1000 bits, or 125 bytes, so 128 gives
  // 16000.
  pRequest->nByteRate = BitRateAtSampleRate(options.nKbps, options.nSampleRate) * 125;
  pRequest->bStereo = options.nChannels == 2;
  pRequest->nTrack = options.nTrack;
  // >= leaves room for the terminating zero; a path that is too long fails only this file, and no
  // job is made for it.
  if (strFile.size() >= sizeof pRequest->szSourcePath || strSaveDir.size() >= sizeof pRequest->szSaveDir) {
    Complain(strFile, "The path is too long.");
    return FALSE;
  }
  std::snprintf(pRequest->szSourcePath, sizeof pRequest->szSourcePath, "%s", strFile.c_str());
  std::snprintf(pRequest->szSaveDir, sizeof pRequest->szSaveDir, "%s", strSaveDir.c_str());
  return TRUE;
}

int CExtractCommand::Extract(const CommandLineOptions& options) {
  std::string strSaveDir = options.strOutputDir.empty() ? DefaultSaveFolder() : options.strOutputDir;
  if (strSaveDir.back() != '/') strSaveDir += '/';
  int nKbps = BitRateAtSampleRate(options.nKbps, options.nSampleRate);
  if (nKbps != options.nKbps) {
    Complain("", "note: MP3 at " + std::to_string(options.nSampleRate) + " Hz takes at most " + std::to_string(nKbps) +
                     " kbit/s; " + std::to_string(nKbps) + " kbit/s is used instead of " +
                     std::to_string(options.nKbps) + ".");
  }
  bool bAnyFailed = false;
  // Every output name is fixed in the order of the arguments before the first extraction starts.
  for (const std::string& strFile : options.files) {
    ExtractRequest request;
    if (!FillRequest(options, strSaveDir, strFile, &request)) {
      bAnyFailed = true;
      continue;
    }
    // The job is kept even when its reservation fails, so it keeps its place in argument order and
    // the final check counts it as failed.
    m_jobs.push_back(std::make_unique<CExtractJob>(strFile, request));
    m_strCurrentFile = strFile;
    if (!m_jobs.back()->ReserveOutputName()) bAnyFailed = true;
    m_strCurrentFile.clear();
    // Polled after each reservation, so a stop during a long list of files ends the command before
    // any extraction starts.
    if (g_nSignal != 0) return Interrupt(g_nSignal);
  }
  size_t nJobs = static_cast<size_t>(options.nJobs > 0 ? options.nJobs : ProcessorCount());
  // Files extracted side by side share the processors; a single file has them all for its encoder.
  const size_t nSideBySide = std::max<size_t>(1, std::min(nJobs, m_jobs.size()));
  dshow::ParallelLameEncoder::SetWorkersPerEncoder(
      std::max(1, ProcessorCount() / static_cast<int>(nSideBySide)));
  for (;;) {
    if (g_nSignal != 0) return Interrupt(g_nSignal);
    StartWaitingJobs(nJobs);
    if (g_nSignal != 0) return Interrupt(g_nSignal);
    if (RunningJobs().empty() && m_nNextToStart == m_jobs.size()) break;
    WaitOneTurn();
    PrintWrittenInOrder();
  }
  m_progress.Clear();
  PrintWrittenInOrder();
  // Any job not Written, including one whose reservation or start failed, makes the exit code 1.
  for (const auto& job : m_jobs) bAnyFailed |= job->GetState() != CExtractJob::Written;
  return bAnyFailed ? 1 : 0;
}

void CExtractCommand::StartWaitingJobs(size_t nJobs) {
  // Free slots are filled in argument order; m_nNextToStart also advances past skipped jobs, and a
  // pending signal stops further starts.
  while (RunningJobs().size() < nJobs && m_nNextToStart < m_jobs.size() && g_nSignal == 0) {
    CExtractJob& job = *m_jobs[m_nNextToStart++];
    if (job.GetState() != CExtractJob::Waiting) continue;  // its reservation failed
    m_strCurrentFile = job.File();
    job.Start();
    m_strCurrentFile.clear();
  }
}

void CExtractCommand::WaitOneTurn() {
  std::vector<CExtractJob*> running = RunningJobs();
  if (running.empty()) return;
  // The turn is split among the running jobs: with three running, each waits 33 ms.
  DWORD dwWait = kTurnMs / static_cast<DWORD>(running.size());
  if (dwWait < kShortestWaitMs) dwWait = kShortestWaitMs;
  for (CExtractJob* job : running) {
    m_strCurrentFile = job->File();
    job->Continue(dwWait);
    m_strCurrentFile.clear();
    // On a signal the remaining jobs are not waited on and no bars are drawn, so Extract can
    // interrupt at once.
    if (g_nSignal != 0) return;
  }
  // The list is taken afresh because Continue may have ended some jobs during the turn.
  m_progress.Draw(RunningJobs());
}

void CExtractCommand::PrintWrittenInOrder() {
  // m_nNextToPrint only moves forward and never passes m_nNextToStart, so each path is printed at
  // most once and in argument order.
  while (m_nNextToPrint < m_nNextToStart) {
    const CExtractJob& job = *m_jobs[m_nNextToPrint];
    // A running job holds back the paths of every later job until it ends.
    if (job.GetState() == CExtractJob::Running) break;
    if (job.GetState() == CExtractJob::Written) {
      // stdout may be the same terminal: the path goes where the bars were, not under them, where
      // the next redraw would wipe it.
      m_progress.Clear();
      std::printf("%s\n", job.OutputPath());
    }
    ++m_nNextToPrint;
  }
  std::fflush(stdout);
}

int CExtractCommand::Interrupt(int nSignal) {
  m_progress.Clear();
  for (const auto& job : m_jobs) {
    // Named before the graph stops: stopping waits for the source's thread, however long it reads.
    if (job->GetState() == CExtractJob::Running) {
      Complain(job->File(), std::string("interrupted; the partial file is kept: ") + job->OutputPath());
    }
    // Running jobs stop and keep their partial file; waiting ones give up their reserved name.
    job->Interrupt();
  }
  PrintWrittenInOrder();
  // SIGINT (2) gives 130 and SIGTERM (15) gives 143.
  return 128 + nSignal;
}

std::vector<CExtractJob*> CExtractCommand::RunningJobs() const {
  std::vector<CExtractJob*> running;
  for (const auto& job : m_jobs) {
    if (job->GetState() == CExtractJob::Running) running.push_back(job.get());
  }
  return running;
}
