#pragma once
// A handler that, while it runs, acts on its own event slot (replaces it, empties it) or on the
// control, and then reads its own captures, as a handler bound to a larger object does. Its
// captures are too large to be kept inside the slot, so a raise that lets the running handler be
// destroyed shows as a heap-use-after-free under AddressSanitizer, and as a wrong or missing
// line in the log when the freed memory has been reused.

#include <string>
#include <utility>

#include "tests/support/test_host.h"

inline const std::string kRunningHandler = "the handler that was running";

// Sets slot to a handler that does act(), then logs kRunningHandler from its own capture. The
// slot must outlive the handler's runs.
template <class Slot, class Act> void InstallSelfRewriting(Slot& slot, CallLog& log, Act act) {
  slot = [&log, act = std::move(act), tag = kRunningHandler](auto&&...) {
    act();
    log.Add(tag);
  };
}

// The usual acts of such a handler on its own slot.
template <class Slot> auto ReplaceWithLogger(Slot& slot, CallLog& log) {
  return [&slot, &log] { slot = [&log](auto&&...) { log.Add("new handler"); }; };
}
template <class Slot> auto Empty(Slot& slot) {
  return [&slot] { slot = nullptr; };
}
