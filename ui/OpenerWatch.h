// The desktop's opener started by Help and HomePage, watched until it ends: it starts at once, and
// only afterwards finds out that no program takes the page, which it says by its exit code alone.
#pragma once

#include <vector>

#include "platform/afx/afxwin.h"

class COpenerWatch {
 public:
  // What was handed to one opener, so a failure can name it.
  struct Opening {
    HANDLE hProcess;
    CString strWhat;   // "The user guide"
    CString strWhere;  // its path or address
    BOOL bHomePage;    // a failed home page still has the registered browser to try
  };

  COpenerWatch() = default;
  COpenerWatch(const COpenerWatch&) = delete;
  COpenerWatch& operator=(const COpenerWatch&) = delete;
  ~COpenerWatch();

  // Takes over the process handle.
  void Watch(const Opening& opening);
  BOOL IsEmpty() const { return m_openings.empty() ? TRUE : FALSE; }
  // Forgets the openers that have ended; returns those that ended with a failure.
  std::vector<Opening> TakeFailures();

 private:
  std::vector<Opening> m_openings;
};
