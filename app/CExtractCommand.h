// `velmora --extract` and `velmora --list-tracks`: the program without a window and without a
// display. Each FILE gets its own media graph object, built and run as the extraction window does;
// up to --jobs of them run at once on GStreamer's threads while this loop waits on them in turn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CExtractJob.h"
#include "app/CProgressLines.h"
#include "app/CommandLineOptions.h"

class CExtractCommand {
 public:
  CExtractCommand();
  ~CExtractCommand();

  // Runs the command and returns the exit code: 0 all written, 1 any failed, 2 a usage error, 128
  // plus the signal when interrupted.
  int Run(int argc, char** argv);

  // Where the program's message boxes go while the command runs: one line on stderr naming the
  // file being worked on.
  int ReportMessage(const char* pszText);

 private:
  int ListTracks(const CommandLineOptions& options);
  int Extract(const CommandLineOptions& options);
  BOOL FillRequest(const CommandLineOptions& options, const std::string& strSaveDir, const std::string& strFile,
                   ExtractRequest* pRequest);
  void StartWaitingJobs(size_t nJobs);
  void WaitOneTurn();
  void PrintWrittenInOrder();
  int Interrupt(int nSignal);
  void Complain(const std::string& strFile, const std::string& strText);
  std::vector<CExtractJob*> RunningJobs() const;

  std::vector<std::unique_ptr<CExtractJob>> m_jobs;
  size_t m_nNextToStart = 0;
  size_t m_nNextToPrint = 0;
  std::string m_strCurrentFile;
  CProgressLines m_progress;
};
