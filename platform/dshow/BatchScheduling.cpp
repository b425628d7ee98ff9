/*
 * Switches the calling thread between the batch and normal scheduling policies. Both need static
 * priority 0, and each reports whether pthread_setschedparam accepted the change.
 */
#include "platform/dshow/BatchScheduling.h"

#include <pthread.h>
#include <sched.h>

namespace dshow {

namespace {

bool SchedulePolicy(int policy) {
  sched_param param = {};
  param.sched_priority = 0;
  return pthread_setschedparam(pthread_self(), policy, &param) == 0;
}

}  // namespace

bool ScheduleThisThreadAsBatch() { return SchedulePolicy(SCHED_BATCH); }

bool ScheduleThisThreadAsUsual() { return SchedulePolicy(SCHED_OTHER); }

}  // namespace dshow
