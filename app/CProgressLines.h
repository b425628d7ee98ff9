// The progress of `velmora --extract` on a terminal: one line per running file with a bar, the
// percentage, the speed as a multiple of real time and the time left, redrawn in place.
#pragma once

#include <cstdio>
#include <vector>

class CExtractJob;

class CProgressLines {
 public:
  // Draws nothing unless bShow (stderr is a terminal and --quiet was not given).
  CProgressLines(FILE* pTerminal, bool bShow) : m_pTerminal(pTerminal), m_bShow(bShow) {}

  void Draw(const std::vector<CExtractJob*>& running);
  // Takes the lines away, so that a message can be written in their place.
  void Clear();

 private:
  FILE* m_pTerminal;
  bool m_bShow;
  int m_nLinesDrawn = 0;
};
