// One FILE of `velmora --extract`: its request, its own media graph object and where its run stands.
// The graph runs on GStreamer's threads; the command drives it from its loop, one turn at a time.
#pragma once

#include <chrono>
#include <string>

#include "media/CMediaGraph.h"

class CExtractJob {
 public:
  enum State { Waiting, Running, Written, Failed, Interrupted };

  CExtractJob(const std::string& strFile, const ExtractRequest& request);
  ~CExtractJob();
  CExtractJob(const CExtractJob&) = delete;
  CExtractJob& operator=(const CExtractJob&) = delete;

  // Fixes the output name now, in the order of the command line. FALSE after its message.
  BOOL ReserveOutputName();
  // Builds the graph and starts the run; FALSE (after its message) when it cannot.
  BOOL Start();
  // Waits at most dwMs for the run; TRUE while it goes on.
  BOOL Continue(DWORD dwMs);
  // Stops a running extraction (its partial file stays) or gives up a waiting one (its empty
  // reservation goes).
  void Interrupt();

  State GetState() const { return m_state; }
  const std::string& File() const { return m_strFile; }
  const char* OutputPath() const { return m_graph.m_szOutputPath; }
  LONGLONG Percent() const { return m_graph.m_nProgressPercent; }
  // Seconds of the source extracted per second of running, and the seconds left at that speed.
  double Speed() const;
  double SecondsLeft() const;

 private:
  void Fail();

  std::string m_strFile;
  ExtractRequest m_request;
  CMediaGraph m_graph;
  State m_state = Waiting;
  std::chrono::steady_clock::time_point m_started;
};
