#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/dshow/RealMediaScanner.h"
#include "tests/dshow/MediaFixtures.h"

namespace {

using dshow::RealMediaHeader;
using dshow::RealMediaIndexTable;
using dshow::RealMediaScanner;

const uint64_t kPage = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));

// A private copy of a fixture, opened for reading and writing; removed with the object.
class FixtureCopy {
 public:
  explicit FixtureCopy(const std::string& fixture) {
    char dir[] = "/tmp/velmora-rmscan-XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
    m_path = m_dir + "/" + fixture;
    EXPECT_EQ(std::system(("cp '" + fixtures::Path(fixture) + "' '" + m_path + "'").c_str()), 0);
    m_fd = open(m_path.c_str(), O_RDWR);
    struct stat info;
    EXPECT_EQ(fstat(m_fd, &info), 0);
    m_size = static_cast<uint64_t>(info.st_size);
  }
  ~FixtureCopy() {
    close(m_fd);
    std::system(("rm -rf '" + m_dir + "'").c_str());
  }
  FixtureCopy(const FixtureCopy&) = delete;
  FixtureCopy& operator=(const FixtureCopy&) = delete;
  int Fd() const { return m_fd; }
  uint64_t Size() const { return m_size; }

 private:
  std::string m_dir;
  std::string m_path;
  int m_fd = -1;
  uint64_t m_size = 0;
};

// What a scan found, in one string, so that two scans compare in one expectation with a readable
// difference.
std::string Describe(bool whole, const RealMediaIndexTable& table) {
  std::string text = "whole=" + std::to_string(whole) + " end=" + std::to_string(table.dataEnd) +
                     " packets=" + std::to_string(table.packets);
  for (const auto& [stream, points] : table.streams) {
    text += "\nstream " + std::to_string(stream) + ":";
    for (const auto& point : points) {
      text += " " + std::to_string(point.timeMs) + "@" + std::to_string(point.offset) + "#" + std::to_string(point.packet);
    }
  }
  return text;
}

struct Scanned {
  bool whole;
  std::string found;
};

// Reads the header and finds the end of the data, as the index does when the file opens, then lets
// `change` change the file before both kinds of scan read it.
template <typename Change>
std::pair<Scanned, Scanned> ScanBothWays(const FixtureCopy& file, Change change) {
  RealMediaHeader header;
  EXPECT_TRUE(RealMediaHeader::Read(file.Fd(), file.Size(), &header));
  dshow::RealMediaTail tail;
  EXPECT_TRUE(RealMediaScanner(file.Fd(), header).ScanTail(&tail));
  change(header, tail.dataEnd);
  std::atomic<bool> stop{false};
  RealMediaIndexTable mapped;
  RealMediaIndexTable read;
  bool mappedWhole = RealMediaScanner(file.Fd(), header).ScanAll(tail.dataEnd, stop, &mapped);
  bool readWhole = RealMediaScanner(file.Fd(), header).ScanAllByReads(tail.dataEnd, stop, &read);
  return {{mappedWhole, Describe(mappedWhole, mapped)}, {readWhole, Describe(readWhole, read)}};
}

TEST(RealMediaScanner, TheMappedFileGivesTheIndexThatReadingItGives) {
  struct Case {
    const char* file;
    bool damaged;  // a packet header in the middle made unreadable
  };
  for (Case c : {Case{"long60.rm", false}, Case{"long60.rmvb", false}, Case{"long60-cut.rm", false},
                 Case{"long60-cut.rmvb", false}, Case{"long60.rmvb", true}, Case{"long60-cut.rm", true}}) {
    FixtureCopy file(c.file);
    auto [mapped, read] = ScanBothWays(file, [&](const RealMediaHeader& header, uint64_t dataEnd) {
      if (!c.damaged) return;
      // The first packet past the middle gets a version no packet has.
      uint64_t at = header.firstPacket;
      while (at < (header.firstPacket + dataEnd) / 2) {
        uint8_t head[4];
        ASSERT_EQ(pread(file.Fd(), head, sizeof head, static_cast<off_t>(at)), 4);
        at += dshow::ReadBe16(head + 2);
      }
      const uint8_t version[2] = {0x7f, 0x7f};
      ASSERT_EQ(pwrite(file.Fd(), version, sizeof version, static_cast<off_t>(at)), 2);
    });
    EXPECT_EQ(mapped.found, read.found) << c.file << (c.damaged ? " damaged" : "");
    EXPECT_EQ(mapped.whole, !c.damaged) << c.file;
    // Both found the packets up to the damage, not nothing at all.
    EXPECT_NE(mapped.found.find("stream 1:"), std::string::npos) << c.file;
  }
}

TEST(RealMediaScanner, AFileCutShortUnderTheScanFailsIt) {
  // Cut after the end of the data was found, at a page boundary (the mapped scan faults on the next
  // page) and inside a page (it finds zeros past the end of the file first).
  for (uint64_t cutInPage : {uint64_t{0}, uint64_t{123}}) {
    FixtureCopy file("long60.rmvb");
    auto [mapped, read] = ScanBothWays(file, [&](const RealMediaHeader&, uint64_t dataEnd) {
      ASSERT_EQ(ftruncate(file.Fd(), static_cast<off_t>(dataEnd / 2 / kPage * kPage + cutInPage)), 0);
    });
    EXPECT_FALSE(mapped.whole) << cutInPage;
    EXPECT_FALSE(read.whole) << cutInPage;
    EXPECT_EQ(mapped.found, read.found) << cutInPage;
  }
}

}  // namespace
