// Throughput threads that hand data to each other through queues wake one another for every packet.
// Under the normal policy each wake-up preempts the thread that caused it, so two such threads
// sharing a core take turns packet by packet, tens of thousands of times a second, and the switching
// slows the thread on the other core too. The batch policy lets a woken thread wait for the next
// tick instead, so work is handed over a queue-full at a time.
#pragma once

namespace dshow {

// Puts the calling thread under the batch policy (no privileges needed); false if the system refused.
bool ScheduleThisThreadAsBatch();
// Back to the normal policy: streaming threads are pooled, and the next pipeline to get this one may
// be a preview.
bool ScheduleThisThreadAsUsual();

}  // namespace dshow
