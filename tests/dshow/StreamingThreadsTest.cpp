// An extraction's streaming threads run under the batch policy, a preview's under the normal one,
// also when the preview's threads are the same pooled threads an extraction used before.
#include <gtest/gtest.h>
#include <gst/gst.h>
#include <sched.h>

#include <chrono>
#include <mutex>
#include <set>

#include "platform/dshow/EventQueue.h"
#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/PipelineController.h"

namespace {

using dshow::StreamingThreads;

// The scheduling policies the pipeline's streaming threads ran their buffers under.
class PolicyRecorder {
 public:
  void Record() {
    std::lock_guard lock(m_mutex);
    m_policies.insert(sched_getscheduler(0));
  }
  std::set<int> Policies() {
    std::lock_guard lock(m_mutex);
    return m_policies;
  }

 private:
  std::mutex m_mutex;
  std::set<int> m_policies;
};

// A source and a queue: two streaming threads, each of which hands buffers to a recording sink.
GstElement* TwoThreadPipeline(PolicyRecorder* recorder) {
  GstElement* pipeline = gst_parse_launch(
      "audiotestsrc num-buffers=20 ! identity name=before ! queue ! fakesink name=sink signal-handoffs=true", nullptr);
  auto record = +[](GstElement*, GstBuffer*, GstPad*, gpointer data) { static_cast<PolicyRecorder*>(data)->Record(); };
  auto recordIdentity = +[](GstElement*, GstBuffer*, gpointer data) { static_cast<PolicyRecorder*>(data)->Record(); };
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  g_signal_connect(sink, "handoff", G_CALLBACK(record), recorder);
  gst_object_unref(sink);
  GstElement* before = gst_bin_get_by_name(GST_BIN(pipeline), "before");
  g_signal_connect(before, "handoff", G_CALLBACK(recordIdentity), recorder);
  gst_object_unref(before);
  return pipeline;
}

std::set<int> PoliciesOfARun(StreamingThreads threads) {
  dshow::EventQueue events;
  dshow::PipelineController controller(events);
  PolicyRecorder recorder;
  controller.Adopt(TwoThreadPipeline(&recorder), threads);
  controller.ReportEvents(true);
  EXPECT_TRUE(controller.SetState(GST_STATE_PLAYING));
  LONG code = 0;
  EXPECT_EQ(events.WaitForCompletion(20000, &code), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
  controller.Shutdown();
  return recorder.Policies();
}

TEST(StreamingThreads, AnExtractionsRunUnderTheBatchPolicyAndGiveItBackAfterwards) {
  ASSERT_TRUE(dshow::EnsureGStreamer());
  EXPECT_EQ(PoliciesOfARun(StreamingThreads::kBatch), std::set<int>{SCHED_BATCH});
  // Streaming threads are pooled: the next pipeline may run on the very same threads.
  EXPECT_EQ(PoliciesOfARun(StreamingThreads::kInteractive), std::set<int>{SCHED_OTHER});
  EXPECT_EQ(PoliciesOfARun(StreamingThreads::kBatch), std::set<int>{SCHED_BATCH});
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER) << "the thread that ran the pipelines keeps its policy";
}

}  // namespace
