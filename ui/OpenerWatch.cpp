/*
 * Holds the process handles of started openers. TakeFailures polls each exit code, keeps those
 * still running, closes the others' handles and returns the ones that exited nonzero; the
 * destructor closes whatever is still held.
 */
#include "ui/OpenerWatch.h"

#include "platform/shell/shellapi.h"

COpenerWatch::~COpenerWatch() {
  for (const Opening& opening : m_openings) CloseHandle(opening.hProcess);
}

void COpenerWatch::Watch(const Opening& opening) { m_openings.push_back(opening); }

std::vector<COpenerWatch::Opening> COpenerWatch::TakeFailures() {
  std::vector<Opening> failures;
  std::vector<Opening> running;
  for (const Opening& opening : m_openings) {
    DWORD dwExitCode = 0;
    BOOL bKnown = GetExitCodeProcess(opening.hProcess, &dwExitCode);
    if (bKnown && dwExitCode == STILL_ACTIVE) {
      running.push_back(opening);
      continue;
    }
    // An exit code that cannot be read closes the handle but is not reported as a failure.
    if (bKnown && dwExitCode != 0) failures.push_back(opening);
    CloseHandle(opening.hProcess);
  }
  m_openings.swap(running);
  return failures;
}
