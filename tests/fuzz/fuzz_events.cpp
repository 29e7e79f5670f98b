// libFuzzer over event streams for the array-button control: any byte string is a valid stream,
// and a broken invariant stops the run with its description.
#include <cstdio>
#include <cstdlib>

#include "tests/support/event_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  event_stream::Runner runner;
  const std::string broken = runner.Run({data, size});
  if (!broken.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
