// A GLib main loop running on a thread of its own. D-Bus replies and signals are delivered there, so
// the UI thread never runs GLib's loop; work for the loop is handed over with invoke().
#pragma once

#include <functional>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace shell {

class GlibLoopThread {
 public:
  GlibLoopThread();
  ~GlibLoopThread();
  GlibLoopThread(const GlibLoopThread&) = delete;
  GlibLoopThread& operator=(const GlibLoopThread&) = delete;

  // The one loop of the process, started on first use.
  static GlibLoopThread& Shared();

  // The loop's context: sources attached to it and signals subscribed while it is the thread's
  // default context are dispatched on the loop's thread.
  GMainContext* context() const { return context_; }
  // Runs `work` on the loop's thread, never on the caller's (even before the loop runs).
  void invoke(std::function<void()> work);

 private:
  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
};

}  // namespace shell
