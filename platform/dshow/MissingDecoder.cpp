/*
 * Turns a GStreamer missing-plugin message for a decoder into a MissingDecoder. It checks the
 * message type and takes the first structure of the caps named. From that structure it records
 * whether the stream is sound and looks up a package in a fixed table by media type and MPEG
 * version. GStreamer's description is kept so that Phrase can join it with the package.
 */
#include "platform/dshow/MissingDecoder.h"

#include <gst/pbutils/pbutils.h>

#include <cstring>

namespace dshow {

namespace {

// A row of the package table; the first matching row wins, so the order of rows matters.
struct PackageOf {
  const char* caps;  // media type name
  int mpegVersion;   // for audio/mpeg: 1 is MP1-3, 2 and 4 AAC; 0 for any
  const char* package;
};

// Debian 12's packages for the formats a video's sound track comes in.
constexpr PackageOf kPackages[] = {
    {"audio/mpeg", 1, "gstreamer1.0-plugins-good"},
    {"audio/mpeg", 0, "gstreamer1.0-libav"},
    {"audio/x-vorbis", 0, "gstreamer1.0-plugins-base"},
    {"audio/x-opus", 0, "gstreamer1.0-plugins-base"},
    {"audio/x-flac", 0, "gstreamer1.0-plugins-good"},
    {"audio/x-alaw", 0, "gstreamer1.0-plugins-good"},
    {"audio/x-mulaw", 0, "gstreamer1.0-plugins-good"},
    {"audio/AMR", 0, "gstreamer1.0-plugins-ugly"},
    {"audio/AMR-WB", 0, "gstreamer1.0-libav"},
    {"audio/x-wma", 0, "gstreamer1.0-libav"},
    {"audio/x-ac3", 0, "gstreamer1.0-libav"},
    {"audio/x-eac3", 0, "gstreamer1.0-libav"},
    {"audio/x-dts", 0, "gstreamer1.0-libav"},
    {"audio/x-pn-realaudio", 0, "gstreamer1.0-libav"},
    {"audio/x-alac", 0, "gstreamer1.0-libav"},
    {"audio/x-adpcm", 0, "gstreamer1.0-libav"},
    {"video/", 0, "gstreamer1.0-libav"},
};

std::string PackageFor(const GstStructure* caps) {
  const char* name = gst_structure_get_name(caps);
  int version = 0;
  // When the caps have no mpegversion, version stays 0, which matches only rows that accept any
  // version.
  gst_structure_get_int(caps, "mpegversion", &version);
  for (const PackageOf& entry : kPackages) {
    // A type name ending in '/' matches every name that begins with it, so "video/" covers every
    // picture format.
    bool prefix = entry.caps[std::strlen(entry.caps) - 1] == '/';
    bool sameType = prefix ? g_str_has_prefix(name, entry.caps) : std::strcmp(name, entry.caps) == 0;
    // For example, audio/mpeg with mpegversion 1 stops at the first row; with 4 it skips that row
    // and matches the second.
    if (sameType && (entry.mpegVersion == 0 || entry.mpegVersion == version)) return entry.package;
  }
  // An empty result means no package is known, and Phrase then gives the description alone.
  return "";
}

}  // namespace

bool MissingDecoder::FromMessage(GstMessage* message, MissingDecoder* out) {
  if (!gst_is_missing_plugin_message(message)) return false;
  const GstStructure* details = gst_message_get_structure(message);
  const gchar* type = gst_structure_get_string(details, "type");
  if (!type || std::strcmp(type, "decoder") != 0) return false;
  GstCaps* caps = nullptr;
  // gst_structure_get hands back its own reference to the caps, which is released on each path
  // below.
  gst_structure_get(details, "detail", GST_TYPE_CAPS, &caps, nullptr);
  if (!caps || gst_caps_is_empty(caps)) {
    if (caps) gst_caps_unref(caps);
    return false;
  }
  const GstStructure* first = gst_caps_get_structure(caps, 0);
  out->sound = g_str_has_prefix(gst_structure_get_name(first), "audio/");
  out->package = PackageFor(first);
  gst_caps_unref(caps);
  gchar* description = gst_missing_plugin_message_get_description(message);
  // Without a GStreamer description a generic phrase is used; the text is copied into the string
  // before g_free.
  out->description = description ? description : "a decoder";
  g_free(description);
  return true;
}

std::string MissingDecoder::Phrase() const {
  if (package.empty()) return description;
  return description + " (the package " + package + " brings it)";
}

}  // namespace dshow
