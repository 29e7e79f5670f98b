/*
 * Runs GLib's default main context one poll step at a time, inside another loop. Prepare asks GLib
 * which descriptors to watch and for its timeout, and appends them to the loop's poll set. Check
 * hands the poll results back, and Dispatch runs whatever became ready. The three must be called
 * in that order, once per iteration.
 */
#include "platform/access/glib_source.h"

#include <algorithm>

namespace kiv {

// The loop's thread owns the context for the program's whole life, as a GLib main loop would.
GLibSource::GLibSource() : context_(g_main_context_default()) { g_main_context_acquire(context_); }

GLibSource::~GLibSource() { g_main_context_release(context_); }

void GLibSource::Prepare(std::vector<pollfd>& fds, int& timeout_ms) {
  // Sets `priority_`, which query and check use to leave out sources of lower priority than one
  // already ready.
  g_main_context_prepare(context_, &priority_);
  gint timeout = -1;
  polled_.resize(std::max<std::size_t>(polled_.size(), 8));
  // If GLib needs more descriptors than `polled_` holds, it reports the count it needs. The array
  // is grown and the query repeated until everything fits.
  for (;;) {
    const gint n =
        g_main_context_query(context_, priority_, &timeout, polled_.data(), gint(polled_.size()));
    if (std::size_t(n) <= polled_.size()) {
      polled_.resize(std::size_t(n));
      break;
    }
    polled_.resize(std::size_t(n));
  }
  for (const GPollFD& p : polled_) fds.push_back({p.fd, short(p.events), 0});
  // A negative timeout means "no limit". The smaller of the two limits wins. For example, loop 100
  // and GLib 20 give 20.
  if (timeout >= 0 && (timeout_ms < 0 || timeout < timeout_ms)) timeout_ms = timeout;
}

// Results are copied back by index, so `fds` must start at this source's entries, in the order
// Prepare appended them.
bool GLibSource::Check(const pollfd* fds, std::size_t count) {
  for (std::size_t i = 0; i < count && i < polled_.size(); ++i)
    polled_[i].revents = gushort(fds[i].revents);
  return g_main_context_check(context_, priority_, polled_.data(), gint(polled_.size()));
}

void GLibSource::Dispatch() { g_main_context_dispatch(context_); }

}  // namespace kiv
