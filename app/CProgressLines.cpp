#include "app/CProgressLines.h"

#include <string>

#include "app/CExtractJob.h"

namespace {

const int kBarWidth = 24;

std::string Bar(LONGLONG nPercent) {
  int filled = static_cast<int>((nPercent > 100 ? 100 : nPercent) * kBarWidth / 100);
  return "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kBarWidth - filled), '-') + "]";
}

std::string TimeLeft(double seconds) {
  if (seconds < 0) return "--:--";
  long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

void CProgressLines::Draw(const std::vector<CExtractJob*>& running) {
  if (!m_bShow) return;
  Clear();
  for (const CExtractJob* job : running) {
    std::fprintf(m_pTerminal, "%s %3lld%% %6.1fx %6s left  %s\n", Bar(job->Percent()).c_str(),
                 static_cast<long long>(job->Percent() > 100 ? 100 : job->Percent()), job->Speed(),
                 TimeLeft(job->SecondsLeft()).c_str(), job->File().c_str());
  }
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
