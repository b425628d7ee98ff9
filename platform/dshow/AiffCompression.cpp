#include "platform/dshow/AiffCompression.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace dshow {

namespace {

// Files put their common chunk first or after a few short ones; a header this long holds it.
constexpr std::streamsize kHeaderBytes = 64 * 1024;
// Where the compression's four characters lie in the common chunk's data: after the channels (2),
// frames (4), sample size (2) and the 80-bit sample rate (10).
constexpr size_t kCompressionOffset = 18;

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Uncompressed sound in its big- and little-endian and floating-point forms, which the reader takes.
bool ReaderTakes(const std::string& type) {
  for (const char* taken : {"NONE", "sowt", "fl32", "FL32", "fl64", "FL64"}) {
    if (type == taken) return true;
  }
  return false;
}

std::string CommonName(const std::string& type) {
  struct Known {
    const char* type;
    const char* name;
  };
  static const Known known[] = {{"alaw", "A-law"}, {"ALAW", "A-law"}, {"ulaw", "\xC2\xB5-law"},
                                {"ULAW", "\xC2\xB5-law"}, {"ima4", "IMA ADPCM"}, {"MAC3", "MACE 3:1"},
                                {"MAC6", "MACE 6:1"}, {"GSM ", "GSM"}, {"QDM2", "QDesign"}};
  for (const Known& entry : known) {
    if (type == entry.type) return entry.name;
  }
  return {};
}

// The compression's name as the file spells it (a Pascal string after the four characters).
std::string NameInFile(const std::string& chunk) {
  size_t at = kCompressionOffset + 4;
  if (chunk.size() <= at) return {};
  size_t length = static_cast<unsigned char>(chunk[at]);
  if (chunk.size() < at + 1 + length) return {};
  std::string name = chunk.substr(at + 1, length);
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return {};
  }
  return name;
}

// The common chunk's data, or empty when the header has none.
std::string CommonChunk(const std::string& header) {
  size_t at = 12;
  while (at + 8 <= header.size()) {
    uint32_t size = BigEndian32(header, at + 4);
    if (header.compare(at, 4, "COMM") == 0) {
      return header.substr(at + 8, std::min<size_t>(size, header.size() - (at + 8)));
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  return {};
}

}  // namespace

std::string AiffCompression::UnreadableFormat(const std::string& path) {
  // A pipe's bytes are read once, by the extraction: looking at them first would take them away.
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::string header(static_cast<size_t>(kHeaderBytes), '\0');
  file.read(header.data(), kHeaderBytes);
  header.resize(static_cast<size_t>(file.gcount()));
  return UnreadableFormatOf(header);
}

std::string AiffCompression::UnreadableFormatOf(const std::string& header) {
  if (header.size() < 12 || header.compare(0, 4, "FORM") != 0 || header.compare(8, 4, "AIFC") != 0) return {};
  std::string chunk = CommonChunk(header);
  if (chunk.size() < kCompressionOffset + 4) return {};
  std::string type = chunk.substr(kCompressionOffset, 4);
  // Four characters that are not all printable are a damaged header, not a format.
  for (char c : type) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return {};
  }
  if (ReaderTakes(type)) return {};
  std::string name = CommonName(type);
  if (name.empty()) name = NameInFile(chunk);
  while (type.back() == ' ') type.pop_back();
  return "a reader for " + (name.empty() ? std::string("compressed") : name) + " sound (" + type + ") in AIFF-C files";
}

}  // namespace dshow
