#include "app/CProgressLines.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "app/CExtractJob.h"

namespace {

const int kBarWidth = 24;
const size_t kDefaultColumns = 80;

std::string Bar(LONGLONG nPercent) {
  int filled = static_cast<int>(nPercent * kBarWidth / 100);
  return "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kBarWidth - filled), '-') + "]";
}

std::string TimeLeft(double seconds) {
  if (seconds < 0) return "--:--";
  long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

// The end of the name, which tells files apart better than the folders before it, in at most
// nColumns. A UTF-8 character takes at least as many bytes as columns, so counting bytes never
// lets the line grow past the width; the cut never splits a character.
std::string NameTail(const std::string& strName, size_t nColumns) {
  if (strName.size() <= nColumns) return strName;
  if (nColumns < 4) return std::string(nColumns, '.');
  size_t nFrom = strName.size() - (nColumns - 3);
  while (nFrom < strName.size() && (static_cast<unsigned char>(strName[nFrom]) & 0xC0) == 0x80) ++nFrom;
  return "..." + strName.substr(nFrom);
}

}  // namespace

std::string CProgressLines::Line(const CExtractJob& job, size_t nColumns) {
  LONGLONG nPercent = job.Percent() > 100 ? 100 : (job.Percent() < 0 ? 0 : job.Percent());
  char figures[64];
  std::snprintf(figures, sizeof figures, " %3lld%% %6.1fx %6s left  ", static_cast<long long>(nPercent), job.Speed(),
                TimeLeft(job.SecondsLeft()).c_str());
  std::string line = Bar(nPercent) + figures;
  // The last column stays free: some terminals wrap as soon as it is written.
  size_t nWidth = nColumns > 1 ? nColumns - 1 : 0;
  if (line.size() >= nWidth) return line.substr(0, nWidth);
  return line + NameTail(job.File(), nWidth - line.size());
}

void CProgressLines::Draw(const std::vector<CExtractJob*>& running) {
  if (!m_bShow) return;
  Clear();
  size_t nColumns = Columns();
  for (const CExtractJob* job : running) std::fprintf(m_pTerminal, "%s\n", Line(*job, nColumns).c_str());
  m_nLinesDrawn = static_cast<int>(running.size());
  std::fflush(m_pTerminal);
}

void CProgressLines::Clear() {
  if (!m_bShow || m_nLinesDrawn == 0) return;
  // Up to the first line drawn, then erase to the end of the screen.
  std::fprintf(m_pTerminal, "\033[%dA\r\033[J", m_nLinesDrawn);
  m_nLinesDrawn = 0;
  std::fflush(m_pTerminal);
}

size_t CProgressLines::Columns() const {
  struct winsize size {};
  if (ioctl(fileno(m_pTerminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kDefaultColumns;
}
