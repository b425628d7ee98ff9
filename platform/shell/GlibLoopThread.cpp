#include "platform/shell/GlibLoopThread.h"

#include <glib.h>

namespace shell {

namespace {

gboolean RunOnce(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void DeleteWork(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

GlibLoopThread::GlibLoopThread() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
  thread_ = std::thread([this] {
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    g_main_context_pop_thread_default(context_);
  });
}

// The quit goes through the loop itself: g_main_loop_quit before g_main_loop_run started is lost.
GlibLoopThread::~GlibLoopThread() {
  invoke([this] { g_main_loop_quit(loop_); });
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

GlibLoopThread& GlibLoopThread::Shared() {
  static GlibLoopThread loop;
  return loop;
}

// An idle source rather than g_main_context_invoke, which runs the work at once on the calling
// thread when that thread can acquire the context.
void GlibLoopThread::invoke(std::function<void()> work) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, RunOnce, new std::function<void()>(std::move(work)), DeleteWork);
  g_source_attach(source, context_);
  g_source_unref(source);
}

}  // namespace shell
