#include "platform/ui/loop_source.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace kiv {

bool WaitForInput(int connection, const LoopSources& sources, PollLists& lists) {
  std::vector<pollfd>& fds = lists.fds;
  std::vector<std::size_t>& firsts = lists.firsts;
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
  // here again and reuses the lists. The ready ones are held by address, not by place, since
  // `sources` is the live list, which a dispatch may add to or remove from; one removed by then
  // is not dispatched.
  std::array<LoopSource*, 64> due;
  std::size_t count = 0;
  for (std::size_t i = 0; i < sources.size() && i < due.size(); ++i)
    if (sources[i]->Check(fds.data() + firsts[i], firsts[i + 1] - firsts[i]))
      due[count++] = sources[i];
  for (std::size_t k = 0; k < count; ++k)
    if (std::find(sources.begin(), sources.end(), due[k]) != sources.end()) due[k]->Dispatch();
  return input;
}

}  // namespace kiv
