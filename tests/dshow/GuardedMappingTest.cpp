#include <gtest/gtest.h>

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/dshow/GuardedMapping.h"

namespace {

using dshow::GuardedMapping;

const uint64_t kPage = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));

uint8_t PatternAt(uint64_t offset) { return static_cast<uint8_t>(offset * 7 % 251); }

// A file of `size` bytes of a pattern that differs from page to page, with no name.
class PatternFile {
 public:
  explicit PatternFile(uint64_t size) {
    char path[] = "/tmp/velmora-mapping-XXXXXX";
    m_fd = mkstemp(path);
    unlink(path);  // it lives as long as it is open, even in a test process that dies on purpose
    std::vector<uint8_t> bytes(size);
    for (uint64_t i = 0; i < size; ++i) bytes[i] = PatternAt(i);
    EXPECT_EQ(pwrite(m_fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(size));
  }
  ~PatternFile() { close(m_fd); }
  PatternFile(const PatternFile&) = delete;
  PatternFile& operator=(const PatternFile&) = delete;
  int Fd() const { return m_fd; }
  void CutTo(uint64_t size) const { ASSERT_EQ(ftruncate(m_fd, static_cast<off_t>(size)), 0); }

 private:
  int m_fd;
};

// Whether a guarded read of the byte at `offset` succeeds and finds the pattern there.
bool ReadsPatternAt(const GuardedMapping& mapping, uint64_t offset) {
  uint8_t got = 0;
  bool read = mapping.Read([&] { got = *mapping.At(offset); });
  return read && got == PatternAt(offset);
}

TEST(GuardedMapping, ReadsTheFileFromAnyOffset) {
  PatternFile file(4 * kPage);
  struct Case {
    uint64_t offset;
    uint64_t length;
  };
  for (Case c : {Case{0, 4 * kPage}, Case{100, 50}, Case{kPage - 1, 2}, Case{kPage + 7, 2 * kPage}, Case{3 * kPage, kPage}}) {
    GuardedMapping mapping(file.Fd(), c.offset, c.length);
    ASSERT_TRUE(mapping.Mapped()) << c.offset;
    EXPECT_EQ(mapping.Begin(), c.offset);
    EXPECT_EQ(mapping.End(), c.offset + c.length);
    std::vector<uint8_t> seen;
    ASSERT_TRUE(mapping.Read([&] { seen.assign(mapping.At(c.offset), mapping.At(c.offset) + c.length); }));
    for (uint64_t i = 0; i < c.length; ++i) ASSERT_EQ(seen[i], PatternAt(c.offset + i)) << c.offset << "+" << i;
  }
}

TEST(GuardedMapping, NothingToMapIsNoMapping) {
  PatternFile file(kPage);
  GuardedMapping empty(file.Fd(), 10, 0);
  EXPECT_FALSE(empty.Mapped());
  EXPECT_FALSE(empty.Read([] {}));
  GuardedMapping closed(-1, 0, kPage);
  EXPECT_FALSE(closed.Mapped());
}

TEST(GuardedMapping, AFileCutShortFailsTheReadsPastItsEndAndNoOthers) {
  PatternFile file(4 * kPage);
  GuardedMapping mapping(file.Fd(), 10, 4 * kPage - 10);
  ASSERT_TRUE(mapping.Mapped());
  // Every page mapped in and read before the cut.
  for (uint64_t offset = 10; offset < 4 * kPage; offset += kPage) EXPECT_TRUE(ReadsPatternAt(mapping, offset));
  file.CutTo(kPage + 10);
  EXPECT_TRUE(ReadsPatternAt(mapping, 10));
  EXPECT_TRUE(ReadsPatternAt(mapping, kPage + 9));
  EXPECT_FALSE(ReadsPatternAt(mapping, 2 * kPage));
  EXPECT_FALSE(ReadsPatternAt(mapping, 4 * kPage - 1));
  // Prefetching past the end, outside a read, does not fault.
  mapping.Prefetch(10, 4 * kPage);
  // A failed read leaves nothing behind: the next ones work as before.
  EXPECT_TRUE(ReadsPatternAt(mapping, kPage));
  EXPECT_FALSE(ReadsPatternAt(mapping, 3 * kPage));
  // The read stops at the fault: nothing after it runs.
  bool after = false;
  EXPECT_FALSE(mapping.Read([&] {
    volatile uint8_t byte = *mapping.At(3 * kPage);
    (void)byte;
    after = true;
  }));
  EXPECT_FALSE(after);
}

TEST(GuardedMapping, AMappingLongerThanTheFileFailsTheReadsPastItsEnd) {
  PatternFile file(kPage + 10);
  GuardedMapping mapping(file.Fd(), 0, 3 * kPage);
  ASSERT_TRUE(mapping.Mapped());
  EXPECT_TRUE(ReadsPatternAt(mapping, kPage + 9));
  EXPECT_FALSE(ReadsPatternAt(mapping, 2 * kPage));
}

TEST(GuardedMapping, ReadsOnOtherThreadsAreGuardedByTheirOwn) {
  PatternFile file(4 * kPage);
  GuardedMapping mapping(file.Fd(), 0, 4 * kPage);
  ASSERT_TRUE(mapping.Mapped());
  file.CutTo(2 * kPage);
  bool results[2] = {true, false};
  std::thread cut([&] { results[0] = ReadsPatternAt(mapping, 3 * kPage); });
  std::thread whole([&] { results[1] = ReadsPatternAt(mapping, kPage); });
  cut.join();
  whole.join();
  EXPECT_FALSE(results[0]);
  EXPECT_TRUE(results[1]);
}

// ---- Faults that are not in a guarded read ----

sigjmp_buf g_testResume;
volatile sig_atomic_t g_testHandlerCalls = 0;

void TestHandler(int, siginfo_t*, void*) {
  g_testHandlerCalls = g_testHandlerCalls + 1;
  siglongjmp(g_testResume, 1);
}

// Touches a page of a mapping of its own past the end of `fd`'s file, outside any guarded read;
// true when that came back through the test's handler.
bool FaultOutsideGuard(int fd) {
  void* outside = mmap(nullptr, 4 * kPage, PROT_READ, MAP_PRIVATE, fd, 0);
  if (outside == MAP_FAILED) return false;
  bool caught = sigsetjmp(g_testResume, 1) != 0;
  if (!caught) {
    volatile uint8_t byte = static_cast<const uint8_t*>(outside)[3 * kPage];
    (void)byte;
  }
  munmap(outside, 4 * kPage);
  return caught;
}

// Each case in a process of its own, so that the handler that was there before the mappings' own is
// the one the case sets (the death test style that starts the test program again).
class GuardedMappingFaults : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(GuardedMappingFaults, GoToTheHandlerThatWasThereBefore) {
  EXPECT_EXIT(
      {
        struct sigaction test = {};
        test.sa_sigaction = TestHandler;
        test.sa_flags = SA_SIGINFO;
        sigaction(SIGBUS, &test, nullptr);
        PatternFile file(4 * kPage);
        GuardedMapping mapping(file.Fd(), 0, 4 * kPage);
        file.CutTo(kPage);
        bool plain = FaultOutsideGuard(file.Fd());
        bool duringRead = false;
        bool read = mapping.Read([&] { duringRead = FaultOutsideGuard(file.Fd()); });
        std::fprintf(stderr, "plain=%d during_read=%d read=%d calls=%d\n", plain, duringRead, read,
                     static_cast<int>(g_testHandlerCalls));
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "plain=1 during_read=1 read=1 calls=2");
}

TEST_F(GuardedMappingFaults, StillEndTheProgramWhereNothingElseHandlesThem) {
  // The fault itself and a SIGBUS sent to the program: without a handler of the program's own (or
  // with the sanitizers' one) either ends it, as it would without the mappings.
  for (bool sent : {false, true}) {
    EXPECT_EXIT(
        {
          PatternFile file(4 * kPage);
          GuardedMapping mapping(file.Fd(), 0, 4 * kPage);
          file.CutTo(kPage);
          if (sent) {
            raise(SIGBUS);
          } else {
            void* outside = mmap(nullptr, 4 * kPage, PROT_READ, MAP_PRIVATE, file.Fd(), 0);
            volatile uint8_t byte = static_cast<const uint8_t*>(outside)[3 * kPage];
            (void)byte;
          }
          std::fprintf(stderr, "survived\n");
          std::_Exit(0);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "")
        << (sent ? "sent" : "fault");
  }
}

}  // namespace
