// libFuzzer over event streams for the array-button control: any byte string is a valid stream,
// and a broken invariant stops the run with its description. At exit the number of event steps
// run is printed, so that a run's depth can be compared with its length.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/event_stream.h"

using namespace kiv;

namespace {

long total_steps = 0;
event_stream::Window
    window;  // one for every input: making a backing store costs more than a stream

void PrintSteps() { std::fprintf(stderr, "fuzz_events: %ld event steps\n", total_steps); }

}  // namespace

// A stream reaches the states worth fuzzing only after many steps, and libFuzzer by default
// lets inputs grow slowly from a few bytes, so a short run would spend itself on streams of a
// handful of steps. Unless the command line says otherwise, inputs may have any length at once.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::atexit(PrintSteps);
  static std::vector<char*> args(*argv, *argv + *argc);
  for (char* a : args)
    if (std::strncmp(a, "-len_control=", 13) == 0) return 0;
  static char len_control[] = "-len_control=0";
  args.push_back(len_control);
  *argc = int(args.size());
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  event_stream::Runner runner(window);
  const std::string broken = runner.Run({data, size});
  total_steps += runner.Steps();
  if (!broken.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
