#include "platform/dshow/Mp3Tags.h"

#include <gst/tag/gsttagmux.h>

#include "platform/win/winuser.h"

namespace dshow {

namespace {

// The source's tags that describe the recording; stream facts such as its codec or bit rate would be
// wrong for the MP3.
constexpr const char* kCarriedTags[] = {GST_TAG_TITLE,     GST_TAG_ARTIST, GST_TAG_ALBUM,
                                        GST_TAG_DATE_TIME, GST_TAG_DATE,   GST_TAG_COMMENT};

void CopyTag(const GstTagList* from, GstTagList* to, const char* tag) {
  GValue value = G_VALUE_INIT;
  if (!gst_tag_list_copy_value(&value, from, tag)) return;
  gst_tag_list_add_value(to, GST_TAG_MERGE_REPLACE, tag, &value);
  g_value_unset(&value);
}

// id3v2mux writes the year from a date only: a source that has a date-time alone gets its date.
void AddDateFromDateTime(GstTagList* tags) {
  GstDateTime* when = nullptr;
  GDate* date = nullptr;
  if (gst_tag_list_get_date(tags, GST_TAG_DATE, &date)) {
    g_date_free(date);
    return;
  }
  if (!gst_tag_list_get_date_time(tags, GST_TAG_DATE_TIME, &when)) return;
  if (gst_date_time_has_year(when)) {
    date = g_date_new_dmy(gst_date_time_has_day(when) ? static_cast<GDateDay>(gst_date_time_get_day(when)) : 1,
                          gst_date_time_has_month(when) ? static_cast<GDateMonth>(gst_date_time_get_month(when))
                                                        : G_DATE_JANUARY,
                          static_cast<GDateYear>(gst_date_time_get_year(when)));
    gst_tag_list_add(tags, GST_TAG_MERGE_REPLACE, GST_TAG_DATE, date, nullptr);
    g_date_free(date);
  }
  gst_date_time_unref(when);
}

// id3v2mux names a plain comment's frame "c0"; as an extended comment with an empty key it becomes
// the frame with no description, which players show as the comment.
void CommentWithoutDescription(GstTagList* tags) {
  gchar* comment = nullptr;
  if (!gst_tag_list_get_string(tags, GST_TAG_COMMENT, &comment)) return;
  gst_tag_list_remove_tag(tags, GST_TAG_COMMENT);
  std::string extended = std::string("=") + comment;
  g_free(comment);
  gst_tag_list_add(tags, GST_TAG_MERGE_REPLACE, GST_TAG_EXTENDED_COMMENT, extended.c_str(), nullptr);
}

}  // namespace

std::string EncoderSoftwareName() {
  char path[MAX_PATH] = {};
  ::GetModuleFileName(nullptr, path, sizeof path);
  std::string name(path);
  name = name.substr(name.rfind('/') + 1);
  if (name.empty()) name = "unknown";
  return name + " " + PRODUCT_VERSION;
}

GstTagList* ChooseMp3Tags(const GstTagList* source, const GstTagList* defaults, const std::string& software) {
  GstTagList* tags = gst_tag_list_new_empty();
  for (const GstTagList* from : {defaults, source}) {
    if (!from) continue;
    for (const char* tag : kCarriedTags) CopyTag(from, tags, tag);
  }
  AddDateFromDateTime(tags);
  CommentWithoutDescription(tags);
  gst_tag_list_add(tags, GST_TAG_MERGE_REPLACE, GST_TAG_ENCODER, software.c_str(), nullptr);
  return tags;
}

// A tag muxer in the pipeline would render its tag once, into the first buffer; the graph prerolls
// on that buffer and the range's flushing seek throws it away, and the file would have no tag. So the
// encoder puts the tag in front itself at every start, made by id3v2mux's own renderer.
GstBuffer* RenderId3v2Tag(const GstTagList* tags) {
  GstElement* element = gst_element_factory_make("id3v2mux", nullptr);
  if (!element) return nullptr;
  gst_object_ref_sink(element);
  GstBuffer* rendered = nullptr;
  if (GST_IS_TAG_MUX(element)) {
    GstTagMuxClass* klass = GST_TAG_MUX_CLASS(G_OBJECT_GET_CLASS(element));
    if (klass->render_start_tag) rendered = klass->render_start_tag(GST_TAG_MUX(element), tags);
  }
  gst_object_unref(element);
  return rendered;
}

}  // namespace dshow
