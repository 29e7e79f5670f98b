// Random streams of pointer events, repaints and writes, with the control's invariants checked
// after every step. Each sequence is seeded by its number, so a failure names the seed that
// repeats it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/event_stream.h"

using namespace kiv;

TEST(EventStream, InvariantsHoldOverRandomStreams) {
  constexpr std::uint32_t kSequences = 1000;
  constexpr std::size_t kBytes = 600;  // about 250 steps
  std::vector<std::uint8_t> bytes(kBytes);
  event_stream::Window window;
  for (std::uint32_t seed = 1; seed <= kSequences; ++seed) {
    std::mt19937 rng(seed);
    for (auto& b : bytes) b = std::uint8_t(rng());
    event_stream::Runner runner(window);
    const std::string broken = runner.Run({bytes.data(), bytes.size()});
    if (!broken.empty()) {
      ADD_FAILURE() << "seed " << seed << ": " << broken;
      return;
    }
  }
}
