#include "platform/dshow/RawSoundDescriptions.h"

#include <initializer_list>
#include <optional>

#include "platform/dshow/RealMediaHeader.h"

namespace dshow {

namespace {

constexpr uint32_t Fourcc(const char (&name)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 | static_cast<uint8_t>(name[3]);
}

// Fields of a sound sample description, counted from the start of its entry in 'stsd'.
constexpr size_t kVersion = 16;         // version and revision, 0x00020000 for version 2
constexpr size_t kCompressionId = 28;   // 0xfffe (-2) in every version-2 description
constexpr size_t kChannels = 48;        // version 2's own count
constexpr size_t kBitsPerChannel = 56;
constexpr size_t kVersion2Size = 72;

// An atom within its parent's bytes: its type, where it begins, and where its contents begin and end.
struct Atom {
  uint32_t type;
  size_t start;
  size_t contents;
  size_t end;

  size_t Size() const { return end - contents; }
};

// The atom at data[at], if its size fits in data[at, end).
std::optional<Atom> AtomAt(const uint8_t* data, size_t at, size_t end) {
  if (end - at < 8) return std::nullopt;
  uint64_t size = ReadBe32(data + at);
  size_t header = 8;
  if (size == 1) {
    if (end - at < 16) return std::nullopt;
    size = static_cast<uint64_t>(ReadBe32(data + at + 8)) << 32 | ReadBe32(data + at + 12);
    header = 16;
  } else if (size == 0) {
    size = end - at;  // to the end of the parent
  }
  if (size < header || size > end - at) return std::nullopt;
  return Atom{ReadBe32(data + at + 4), at, at + header, at + static_cast<size_t>(size)};
}

// The atoms in data[begin, end), up to the first whose size does not fit.
std::vector<Atom> Children(const uint8_t* data, size_t begin, size_t end) {
  std::vector<Atom> atoms;
  for (std::optional<Atom> atom = AtomAt(data, begin, end); atom; atom = AtomAt(data, atom->end, end)) {
    atoms.push_back(*atom);
  }
  return atoms;
}

// The first child of the type, as qtdemux takes it.
std::optional<Atom> Child(const uint8_t* data, const std::optional<Atom>& parent, uint32_t type) {
  if (!parent) return std::nullopt;
  for (const Atom& atom : Children(data, parent->contents, parent->end)) {
    if (atom.type == type) return atom;
  }
  return std::nullopt;
}

bool IsSound(const uint8_t* data, const std::optional<Atom>& mdia) {
  std::optional<Atom> hdlr = Child(data, mdia, Fourcc("hdlr"));
  // Version and flags, a predefined zero, then the handler's type.
  return hdlr && hdlr->Size() >= 12 && ReadBe32(data + hdlr->contents + 8) == Fourcc("soun");
}

// Whether every sample is one tick long (a single time entry of one tick) and `sampleSize` bytes,
// with no sync samples or composition offsets: the table qtdemux merges into one sample per chunk.
bool IsMergeable(const uint8_t* data, const std::optional<Atom>& stbl, uint32_t* sampleSize) {
  for (uint32_t type : {Fourcc("stss"), Fourcc("stps"), Fourcc("ctts")}) {
    if (Child(data, stbl, type)) return false;
  }
  std::optional<Atom> stts = Child(data, stbl, Fourcc("stts"));
  std::optional<Atom> stsz = Child(data, stbl, Fourcc("stsz"));
  if (!stts || stts->Size() < 16 || !stsz || stsz->Size() < 8) return false;
  const uint8_t* times = data + stts->contents;
  *sampleSize = ReadBe32(data + stsz->contents + 4);
  return ReadBe32(times + 4) == 1 && ReadBe32(times + 12) == 1 && *sampleSize != 0;
}

// The entry's compression ID, when it is the only description, a version-2 'lpcm' one marked as
// sampled, whose frames (as qtdemux sizes them from it) are `sampleSize` bytes.
std::optional<size_t> LpcmCompressionId(const uint8_t* data, const std::optional<Atom>& stsd, uint32_t sampleSize) {
  if (!stsd || stsd->Size() < 8 || ReadBe32(data + stsd->contents + 4) != 1) return std::nullopt;
  std::optional<Atom> description = AtomAt(data, stsd->contents + 8, stsd->end);
  if (!description || description->type != Fourcc("lpcm")) return std::nullopt;
  const size_t entry = description->start;
  if (description->end - entry < kVersion2Size) return std::nullopt;
  const uint8_t* fields = data + entry;
  const uint32_t channels = ReadBe32(fields + kChannels);
  const uint32_t bits = ReadBe32(fields + kBitsPerChannel);
  if (ReadBe32(fields + kVersion) != 0x00020000 || ReadBe16(fields + kCompressionId) != 0xfffe) return std::nullopt;
  if (channels == 0 || uint64_t{bits / 8} * channels != sampleSize) return std::nullopt;
  return entry + kCompressionId;
}

std::optional<size_t> CompressionIdToClear(const uint8_t* data, const Atom& trak) {
  std::optional<Atom> mdia = Child(data, trak, Fourcc("mdia"));
  if (!IsSound(data, mdia)) return std::nullopt;
  std::optional<Atom> stbl = Child(data, Child(data, mdia, Fourcc("minf")), Fourcc("stbl"));
  uint32_t sampleSize = 0;
  if (!IsMergeable(data, stbl, &sampleSize)) return std::nullopt;
  return LpcmCompressionId(data, Child(data, stbl, Fourcc("stsd")), sampleSize);
}

}  // namespace

std::vector<size_t> RawSoundDescriptions::CompressionIdsToClear(const uint8_t* moov, size_t size) {
  std::vector<size_t> fields;
  std::optional<Atom> whole = AtomAt(moov, 0, size);
  if (!whole || whole->type != Fourcc("moov") || whole->end != size) return fields;
  for (const Atom& trak : Children(moov, whole->contents, whole->end)) {
    if (trak.type != Fourcc("trak")) continue;
    if (std::optional<size_t> field = CompressionIdToClear(moov, trak)) fields.push_back(*field);
  }
  return fields;
}

void RawSoundDescriptions::Attach(GstElement* demuxer) {
  GstPad* sink = gst_element_get_static_pad(demuxer, "sink");
  if (!sink) return;
  auto type = static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_PULL | GST_PAD_PROBE_TYPE_BUFFER);
  gst_pad_add_probe(sink, type, &RawSoundDescriptions::OnPulled, nullptr, nullptr);
  gst_object_unref(sink);
}

GstPadProbeReturn RawSoundDescriptions::OnPulled(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  GstMapInfo map;
  if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
  // qtdemux pulls the movie header whole, in one piece: any other piece is left alone.
  std::vector<size_t> fields = CompressionIdsToClear(map.data, map.size);
  gst_buffer_unmap(buffer, &map);
  if (fields.empty()) return GST_PAD_PROBE_OK;
  buffer = gst_buffer_make_writable(buffer);
  const uint8_t unsampled[2] = {0, 0};
  for (size_t field : fields) gst_buffer_fill(buffer, field, unsampled, sizeof unsampled);
  GST_PAD_PROBE_INFO_DATA(info) = buffer;
  return GST_PAD_PROBE_OK;
}

}  // namespace dshow
