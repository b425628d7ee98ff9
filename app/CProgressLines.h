// The progress of `velmora --extract` on a terminal: one line per running file with a bar, the
// percentage, the speed as a multiple of real time and the time left, redrawn in place.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class CExtractJob;

class CProgressLines {
 public:
  // Draws nothing unless bShow (stderr is a terminal and --quiet was not given).
  CProgressLines(FILE* pTerminal, bool bShow) : m_pTerminal(pTerminal), m_bShow(bShow) {}

  void Draw(const std::vector<CExtractJob*>& running);
  // Takes the lines away, so that a message or a written file's path can take their place.
  void Clear();

 private:
  // One file's line, cut to nColumns so that it never wraps: a wrapped line would take two rows
  // and the next redraw would climb one row too few.
  static std::string Line(const CExtractJob& job, size_t nColumns);
  size_t Columns() const;

  FILE* m_pTerminal;
  bool m_bShow;
  int m_nLinesDrawn = 0;
};
