#include "platform/ui/loop_source.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>

bool WaitForInput(int connection, const LoopSources& sources) {
  // One list for every wait: the program waits on one thread, and the memory is kept.
  static thread_local std::vector<pollfd> fds;
  static thread_local std::vector<std::size_t> firsts;
  fds.clear();
  firsts.clear();
  if (connection >= 0) fds.push_back({connection, POLLIN, 0});
  int timeout = -1;
  for (LoopSource* s : sources) {
    firsts.push_back(fds.size());
    s->Prepare(fds, timeout);
  }
  firsts.push_back(fds.size());
  const int ready = poll(fds.data(), nfds_t(fds.size()), timeout);
  if (ready < 0) return false;  // a signal: the caller waits again
  const bool input = connection >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  // Every source is checked before any dispatches: a dispatch may run a nested loop, which waits
  // here again and reuses the lists.
  std::uint64_t due = 0;
  for (std::size_t i = 0; i < sources.size() && i < 64; ++i)
    if (sources[i]->Check(fds.data() + firsts[i], firsts[i + 1] - firsts[i])) due |= 1ull << i;
  for (std::size_t i = 0; i < sources.size() && i < 64; ++i)
    if (due & (1ull << i)) sources[i]->Dispatch();
  return input;
}
