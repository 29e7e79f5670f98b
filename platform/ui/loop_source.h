#pragma once
// Sources of events that the program's one loop serves beside its window system: a library's
// connection that wants its descriptors watched and its timeouts kept (the accessibility bridge's
// D-Bus, for one). No second thread and no polling: the backend waits on its own connection and
// on the sources' descriptors at once, with the earliest timeout, and lets the ready sources
// dispatch.

#include <poll.h>

#include <vector>

namespace kiv {

class LoopSource {
 public:
  virtual ~LoopSource() = default;
  // Before a wait: appends the descriptors to watch and lowers `timeout_ms` to the longest wait
  // the source allows (0: it is ready now; -1 leaves it as it was).
  virtual void Prepare(std::vector<pollfd>& fds, int& timeout_ms) = 0;
  // After the wait, with the `revents` of the same descriptors that Prepare appended.
  virtual bool Check(const pollfd* fds, std::size_t count) = 0;
  // Runs what is ready; called only after Check answered true.
  virtual void Dispatch() = 0;
};

using LoopSources = std::vector<LoopSource*>;

// The descriptors of one wait and where each source's begin, kept by the one that waits (a
// backend) so that a wait allocates nothing once they have grown. A nested loop, run by a
// source's dispatch, waits with the same lists: by then the wait that dispatches no longer reads
// them.
struct PollLists {
  std::vector<pollfd> fds;
  std::vector<std::size_t> firsts;
};

// The wait that every backend on a file-descriptor connection shares (its Backend::Wait, once
// its own queue is empty: SDL's after SDL_PollEvent, Xlib's after XPending answers 0, which
// also flushes the requests): blocks until `connection`
// (-1: none) is readable, a source's descriptor is ready or a source's timeout passes, then lets
// the ready sources dispatch. Returns true when the connection is readable, false when only
// sources woke it (their work may have queued something for the loop). An interrupted wait
// returns false, having dispatched nothing.
bool WaitForInput(int connection, const LoopSources& sources, PollLists& lists);

}  // namespace kiv
