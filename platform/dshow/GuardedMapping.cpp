#include "platform/dshow/GuardedMapping.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace dshow {

namespace {

constexpr uint64_t kCacheLine = 64;

// The mapping a thread is reading inside GuardedMapping::Read, and where a fault in it returns to.
struct GuardedRange {
  const uint8_t* begin;
  const uint8_t* end;
  sigjmp_buf resume;
};

thread_local GuardedRange* t_guarded = nullptr;
struct sigaction g_previous;

// SIGBUS as it was before ours: faults that are not in a guarded range go where they went before.
void PassOn(int signal, siginfo_t* info, void* context) {
  if (g_previous.sa_flags & SA_SIGINFO) {
    g_previous.sa_sigaction(signal, info, context);
  } else if (g_previous.sa_handler == SIG_DFL) {
    // A fault happens again when the handler returns, now with the default action; a SIGBUS that was
    // sent is sent again.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    if (info->si_code <= 0) raise(signal);
  } else if (g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
  }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  GuardedRange* guarded = t_guarded;
  const auto* address = static_cast<const uint8_t*>(info->si_addr);
  if (guarded && info->si_code > 0 && address >= guarded->begin && address < guarded->end) {
    siglongjmp(guarded->resume, 1);
  }
  PassOn(signal, info, context);
}

// Once per process, when the first mapping is made, so that a program that never maps a file keeps
// its SIGBUS as it was.
void InstallHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction ours = {};
    ours.sa_sigaction = OnBusError;
    ours.sa_flags = SA_SIGINFO;
    sigemptyset(&ours.sa_mask);
    // The previous handler is known before ours can run.
    sigaction(SIGBUS, nullptr, &g_previous);
    sigaction(SIGBUS, &ours, nullptr);
  });
}

}  // namespace

GuardedMapping::GuardedMapping(int fd, uint64_t offset, uint64_t length) : m_begin(offset), m_end(offset + length) {
  if (length == 0) return;
  const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  const uint64_t mappedFrom = offset / page * page;
  m_mappingLength = static_cast<size_t>(m_end - mappedFrom);
  void* mapping = mmap(nullptr, m_mappingLength, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(mappedFrom));
  if (mapping == MAP_FAILED) return;
  InstallHandler();
  // Read once from start to end: where the file is not in memory yet, the kernel reads further ahead.
  madvise(mapping, m_mappingLength, MADV_SEQUENTIAL);
  m_mapping = mapping;
  m_bytes = static_cast<const uint8_t*>(mapping) + (offset - mappedFrom);
}

GuardedMapping::~GuardedMapping() {
  if (m_mapping) munmap(m_mapping, m_mappingLength);
}

void GuardedMapping::Prefetch(uint64_t from, uint64_t to) const {
  if (!m_mapping) return;
  to = std::min(to, m_end);
  for (uint64_t line = std::max(from, m_begin); line < to; line += kCacheLine) __builtin_prefetch(At(line));
}

bool GuardedMapping::Read(const std::function<void()>& read) const {
  if (!m_mapping) return false;
  GuardedRange guarded;
  guarded.begin = static_cast<const uint8_t*>(m_mapping);
  guarded.end = guarded.begin + m_mappingLength;
  GuardedRange* const outer = t_guarded;
  if (sigsetjmp(guarded.resume, 1) != 0) {
    t_guarded = outer;
    return false;
  }
  t_guarded = &guarded;
  read();
  t_guarded = outer;
  return true;
}

}  // namespace dshow
