#pragma once
// GLib's default main context as a source of the program's loop: its descriptors and timeouts
// join the backend's wait, and what is ready dispatches from there, on the loop's own thread.

#include <glib.h>

#include <vector>

#include "platform/ui/loop_source.h"

namespace kiv {

class GLibSource : public LoopSource {
 public:
  GLibSource();
  ~GLibSource() override;
  GLibSource(const GLibSource&) = delete;
  GLibSource& operator=(const GLibSource&) = delete;

  void Prepare(std::vector<pollfd>& fds, int& timeout_ms) override;
  bool Check(const pollfd* fds, std::size_t count) override;
  void Dispatch() override;

 private:
  GMainContext* context_;
  gint priority_ = 0;
  std::vector<GPollFD> polled_;
};

}  // namespace kiv
