/*
 * Runs posted work on one GLib main context owned by a dedicated thread. Post wraps each job in a
 * heap-held std::function attached as a one-shot idle source, so jobs run on the loop thread in
 * the order they were attached. Run adds a blocking wait on top of Post. The destructor posts the
 * quit, joins the thread and then frees the loop and context.
 */
#include "platform/shell/GLibLoopThread.h"

#include <glib.h>

#include <condition_variable>
#include <mutex>

namespace shell {

namespace {

// Returning G_SOURCE_REMOVE makes each posted job run exactly once; the function object is freed
// by DeletePosted, not here.
gboolean RunPosted(gpointer data) {
  auto* work = static_cast<std::function<void()>*>(data);
  (*work)();
  return G_SOURCE_REMOVE;
}

// Used as the source's destroy notify, so the job is freed after it runs, or when the source is
// destroyed without running.
void DeletePosted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

GLibLoopThread& GLibLoopThread::Instance() {
  static GLibLoopThread loop;
  return loop;
}

GLibLoopThread::GLibLoopThread() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
  thread_ = std::thread([this] {
    // Asynchronous calls made on this thread deliver their results to this loop.
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    // Whatever was posted after the loop stopped still runs, so nothing posted is lost or leaked.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
  });
}

GLibLoopThread::~GLibLoopThread() {
  // The quit is posted rather than called directly, so it runs on the loop thread after everything
  // posted before it.
  Post([this] { g_main_loop_quit(loop_); });
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void GLibLoopThread::Post(std::function<void()> work) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, RunPosted, new std::function<void()>(std::move(work)), DeletePosted);
  g_source_attach(source, context_);
  g_source_unref(source);
}

void GLibLoopThread::Run(const std::function<void()>& work) {
  // On the loop thread itself the job runs directly, because waiting for the loop to run it would
  // block the loop forever.
  if (std::this_thread::get_id() == thread_.get_id()) {
    work();
    return;
  }
  std::mutex mutex;
  std::condition_variable ran;
  // The flag is checked by the wait's predicate, so a spurious wakeup or a notify that comes
  // before the wait cannot end the wait early or leave it hanging.
  bool done = false;
  Post([&] {
    work();
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    ran.notify_one();
  });
  std::unique_lock<std::mutex> lock(mutex);
  ran.wait(lock, [&] { return done; });
}

}  // namespace shell
