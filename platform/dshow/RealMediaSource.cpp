/*
 * A GStreamer byte source, reached through its own URI scheme, that serves a RealMedia file
 * through a RealMediaLayout so the demuxer finds an index the file lacks. SetUri parses the URI
 * and takes the file's shared RealMediaIndex. Start opens the file, picks the seek points through
 * TableFor and builds the layout. Fill serves byte ranges through that layout, and Stop closes the
 * file. UriForFile turns a path into such a URI, registering the element on first use, and
 * IndexState tells whether a started source lacks an index that has since been built.
 */
#include "platform/dshow/RealMediaSource.h"

#include <fcntl.h>
#include <gst/base/gstbasesrc.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/PathText.h"
#include "platform/dshow/RealMediaIndex.h"
#include "platform/dshow/RealMediaLayout.h"

namespace dshow {

namespace {

constexpr char kScheme[] = "velmorarm";
// Recognised only as the very end of the URI; ParseUri strips it before checking the scheme.
constexpr char kProbeQuery[] = "?index=probe";
constexpr char kFactoryName[] = "velmorarmsrc";

// One per element, made in InstanceInit and deleted in Finalize. The mutex guards every field
// because SetUri, Start, Stop, Fill and IndexState may come from different threads. uri,
// probeForIndex and index are set by SetUri; layout and fd exist only between Start and Stop.
struct SourceState {
  std::mutex mutex;
  std::string uri;
  bool probeForIndex = false;
  std::shared_ptr<RealMediaIndex> index;
  std::unique_ptr<RealMediaLayout> layout;
  int fd = -1;
};

// The GstBaseSrc must stay the first member: StateOf and Finalize cast object pointers straight to
// this struct.
struct VelmoraRealMediaSource {
  GstBaseSrc parent;
  SourceState* state;
};

struct VelmoraRealMediaSourceClass {
  GstBaseSrcClass parent;
};

GType SourceType();

SourceState& StateOf(gpointer object) {
  return *reinterpret_cast<VelmoraRealMediaSource*>(object)->state;
}

// velmorarm:///path?index=probe -> /path and the probe flag.
bool ParseUri(const std::string& uri, std::string* path, bool* probe) {
  std::string rest = uri;
  *probe = rest.size() > sizeof kProbeQuery - 1 && rest.compare(rest.size() - (sizeof kProbeQuery - 1), std::string::npos, kProbeQuery) == 0;
  if (*probe) rest.resize(rest.size() - (sizeof kProbeQuery - 1));
  if (rest.rfind(std::string(kScheme) + ":", 0) != 0) return false;
  std::string fileUri = "file" + rest.substr(sizeof kScheme - 1);
  gchar* filename = g_filename_from_uri(fileUri.c_str(), nullptr, nullptr);
  if (!filename) return false;
  *path = filename;
  g_free(filename);
  return true;
}

// The seek points a source starting now serves: the full index once it is built (a preview's source
// starts its scan and takes it later, by a restart); before that, for an extraction, the sound's
// points that probes find at once, or where they find none the full index after all (its scan still
// beats demuxing everything before a late range).
std::shared_ptr<const RealMediaIndexTable> TableFor(RealMediaIndex& index, bool probe) {
  // A preview's source starts the scan itself; StartScan does nothing when the scan has already
  // begun or is not needed.
  if (!probe) index.StartScan();
  std::shared_ptr<const RealMediaIndexTable> table = index.Table();
  // A built table, a preview, or a file with its own index ends the search here: the layout
  // ignores the table when the file keeps its own index.
  if (table || !probe || index.OwnIndex()) return table;
  table = index.SparseTable();
  if (table) return table;
  // Blocks this Start until the scan ends; if the scan failed, Table() is null and the layout
  // serves the file without an index.
  index.WaitForScan();
  return index.Table();
}

gboolean Start(GstBaseSrc* base) {
  SourceState& state = StateOf(base);
  std::shared_ptr<RealMediaIndex> index;
  bool probe;
  {
    std::lock_guard lock(state.mutex);
    index = state.index;
    probe = state.probeForIndex;
  }
  if (!index) {
    GST_ELEMENT_ERROR(base, RESOURCE, NOT_FOUND, (nullptr), ("no RealMedia file set"));
    return FALSE;
  }
  // Each start opens its own descriptor; the layout reads it with pread, so no shared file
  // position is involved.
  int fd = open(index->Path().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    GST_ELEMENT_ERROR(base, RESOURCE, OPEN_READ, (nullptr), ("cannot open %s", index->Path().c_str()));
    return FALSE;
  }
  auto layout = std::make_unique<RealMediaLayout>(index->Header(), index->Tail(), TableFor(*index, probe),
                                                  index->OwnIndex());
  // Stop takes this count back under the same HasIndex test, so each increment is paired with one
  // decrement.
  if (!layout->HasIndex()) index->AddReaderWithoutIndex(1);
  std::lock_guard lock(state.mutex);
  state.fd = fd;
  state.layout = std::move(layout);
  return TRUE;
}

gboolean Stop(GstBaseSrc* base) {
  SourceState& state = StateOf(base);
  std::lock_guard lock(state.mutex);
  if (state.fd >= 0) close(state.fd);
  state.fd = -1;
  if (state.layout && !state.layout->HasIndex()) state.index->AddReaderWithoutIndex(-1);
  state.layout.reset();
  return TRUE;
}

gboolean GetSize(GstBaseSrc* base, guint64* size) {
  SourceState& state = StateOf(base);
  std::lock_guard lock(state.mutex);
  if (!state.layout) return FALSE;
  *size = state.layout->Size();
  return TRUE;
}

gboolean IsSeekable(GstBaseSrc*) { return TRUE; }

GstFlowReturn Fill(GstBaseSrc* base, guint64 offset, guint length, GstBuffer* buffer) {
  SourceState& state = StateOf(base);
  const RealMediaLayout* layout;
  int fd;
  {
    std::lock_guard lock(state.mutex);
    layout = state.layout.get();
    fd = state.fd;
  }
  if (!layout) return GST_FLOW_FLUSHING;
  if (offset >= layout->Size()) return GST_FLOW_EOS;
  // Clips the request to the served size, for example Size 1000, offset 990 and length 4096 give
  // 10 bytes; an offset at or past the end was already answered with EOS.
  length = static_cast<guint>(std::min<guint64>(length, layout->Size() - offset));
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) return GST_FLOW_ERROR;
  // The buffer may hold less than asked, so the length is clipped again to its mapped size.
  length = static_cast<guint>(std::min<gsize>(length, map.size));
  bool read = layout->Read(fd, offset, map.data, length);
  gst_buffer_unmap(buffer, &map);
  if (!read) {
    GST_ELEMENT_ERROR(base, RESOURCE, READ, (nullptr), ("read failed at %" G_GUINT64_FORMAT, offset));
    return GST_FLOW_ERROR;
  }
  // Shrinks the buffer to the bytes actually filled.
  gst_buffer_resize(buffer, 0, length);
  GST_BUFFER_OFFSET(buffer) = offset;
  GST_BUFFER_OFFSET_END(buffer) = offset + length;
  return GST_FLOW_OK;
}

// ---- URI handler ----

GstURIType UriType(GType) { return GST_URI_SRC; }

const gchar* const* UriProtocols(GType) {
  static const gchar* const protocols[] = {kScheme, nullptr};
  return protocols;
}

gchar* GetUri(GstURIHandler* handler) {
  SourceState& state = StateOf(handler);
  std::lock_guard lock(state.mutex);
  return state.uri.empty() ? nullptr : g_strdup(state.uri.c_str());
}

gboolean SetUri(GstURIHandler* handler, const gchar* uri, GError** error) {
  // The file can change only at READY or below, since Start builds its layout from the index
  // chosen here.
  if (GST_STATE(GST_ELEMENT(handler)) > GST_STATE_READY) {
    g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_STATE, "the source is running");
    return FALSE;
  }
  std::string path;
  bool probe = false;
  if (!uri || !ParseUri(uri, &path, &probe)) {
    g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_URI, "not a RealMedia source URI");
    return FALSE;
  }
  // Null for a file that is not RealMedia, which is reported as a bad reference rather than a bad
  // URI.
  std::shared_ptr<RealMediaIndex> index = RealMediaIndex::ForFile(path);
  if (!index) {
    g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_REFERENCE, "not a RealMedia file this source serves");
    return FALSE;
  }
  SourceState& state = StateOf(handler);
  std::lock_guard lock(state.mutex);
  state.uri = uri;
  state.probeForIndex = probe;
  state.index = std::move(index);
  return TRUE;
}

void InitUriHandler(gpointer iface, gpointer) {
  auto* handler = static_cast<GstURIHandlerInterface*>(iface);
  handler->get_type = &UriType;
  handler->get_protocols = &UriProtocols;
  handler->get_uri = &GetUri;
  handler->set_uri = &SetUri;
}

// ---- Type ----

GstStaticPadTemplate g_srcTemplate = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
GstBaseSrcClass* g_parentClass = nullptr;

void Finalize(GObject* object) {
  delete reinterpret_cast<VelmoraRealMediaSource*>(object)->state;
  G_OBJECT_CLASS(g_parentClass)->finalize(object);
}

void ClassInit(gpointer klass, gpointer) {
  g_parentClass = static_cast<GstBaseSrcClass*>(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = &Finalize;
  auto* element = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_static_pad_template(element, &g_srcTemplate);
  gst_element_class_set_static_metadata(element, "RealMedia source with index", "Source/File",
                                        "Reads a RealMedia file and adds the index it lacks", "Velmora");
  auto* base = GST_BASE_SRC_CLASS(klass);
  base->start = &Start;
  base->stop = &Stop;
  base->get_size = &GetSize;
  base->is_seekable = &IsSeekable;
  base->fill = &Fill;
}

void InstanceInit(GTypeInstance* instance, gpointer) {
  auto* self = reinterpret_cast<VelmoraRealMediaSource*>(instance);
  self->state = new SourceState;
  gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_BYTES);
}

GType SourceType() {
  // Registered once; the static local's initialisation runs on only one thread.
  static GType type = [] {
    GTypeInfo info = {};
    info.class_size = sizeof(VelmoraRealMediaSourceClass);
    info.class_init = &ClassInit;
    info.instance_size = sizeof(VelmoraRealMediaSource);
    info.instance_init = &InstanceInit;
    GType registered = g_type_register_static(GST_TYPE_BASE_SRC, "VelmoraRealMediaSource", &info, GTypeFlags{});
    GInterfaceInfo handler = {&InitUriHandler, nullptr, nullptr};
    g_type_add_interface_static(registered, GST_TYPE_URI_HANDLER, &handler);
    return registered;
  }();
  return type;
}

// The factory is registered once at primary rank, and a failure, including GStreamer not starting,
// is cached as well.
bool Register() {
  static const bool registered =
      EnsureGStreamer() && gst_element_register(nullptr, kFactoryName, GST_RANK_PRIMARY, SourceType());
  return registered;
}

}  // namespace

std::string RealMediaSource::UriForFile(const std::string& path, Use use) {
  std::string fileUri = FileUriFromPath(path);
  // Falls back to the plain file URI when the path gives no file URI, the element cannot register
  // or the file is not RealMedia, so the caller always gets a URI.
  if (fileUri.rfind("file:", 0) != 0 || !Register()) return fileUri;
  std::shared_ptr<RealMediaIndex> index = RealMediaIndex::ForFile(path);
  if (!index) return fileUri;
  // A preview will seek anywhere: the full index is begun before its pipeline is even built.
  if (use == Use::Preview) index->StartScan();
  std::string uri = kScheme + fileUri.substr(4);
  if (use == Use::Extraction) uri += kProbeQuery;
  return uri;
}

bool RealMediaSource::IsSource(GstElement* element) {
  return element && G_TYPE_CHECK_INSTANCE_TYPE(element, SourceType());
}

// Arrived means this source started without an index and the scan's table now exists, so a restart
// would serve it. Pending means not started or still scanning, and None means an index is already
// served or none will come.
RealMediaSource::LateIndex RealMediaSource::IndexState(GstElement* element) {
  if (!IsSource(element)) return LateIndex::None;
  SourceState& state = StateOf(element);
  std::lock_guard lock(state.mutex);
  // Not started yet: whether it will have the index is open.
  if (!state.layout || !state.index) return LateIndex::Pending;
  if (state.layout->HasIndex()) return LateIndex::None;
  if (state.index->Table()) return LateIndex::Arrived;
  return state.index->Scanning() ? LateIndex::Pending : LateIndex::None;
}

}  // namespace dshow
