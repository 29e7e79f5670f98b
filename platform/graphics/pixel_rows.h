#pragma once
// The one loop of the rasteriser's fast paths over a row of pixels, N pixels a step. Private to
// the graphics library: it is not installed.

#include <cstddef>

namespace kiv {

// Calls step(i) for the N-pixel steps that cover a row of w >= N pixels: whole steps from the
// start, then the last N pixels of the row, which may overlap pixels already stepped over. A
// step must therefore give the same result when it runs twice over a pixel (a store of one value,
// a copy, a comparison), and never touches a pixel past the row. Four steps a turn while they fit,
// which keeps the loop's own work small beside the stores of a row a few hundred pixels long.
template <std::size_t N, class Step> inline void ForRowSteps(std::size_t w, Step&& step) {
  std::size_t i = 0;
  for (; i + 4 * N < w; i += 4 * N) step(i), step(i + N), step(i + 2 * N), step(i + 3 * N);
  for (; i + N < w; i += N) step(i);
  step(w - N);
}

}  // namespace kiv
