// A GLib main loop of the shell layer's own, on its own thread: D-Bus replies and signals are
// handled there, so the user-interface thread never waits on the desktop's services. What they
// mean for a window reaches it as a posted message.
#pragma once

#include <functional>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace shell {

class GLibLoopThread {
 public:
  // The process's loop, started on first use and stopped at exit.
  static GLibLoopThread& Instance();

  GLibLoopThread();
  ~GLibLoopThread();
  GLibLoopThread(const GLibLoopThread&) = delete;
  GLibLoopThread& operator=(const GLibLoopThread&) = delete;

  // Runs `work` on the loop's thread, in the order given; returns at once.
  void Post(std::function<void()> work);
  // Runs `work` on the loop's thread and waits until it has run.
  void Run(const std::function<void()>& work);
  // The context sources and asynchronous calls of the loop's thread attach to.
  GMainContext* context() const { return context_; }

 private:
  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
};

}  // namespace shell
