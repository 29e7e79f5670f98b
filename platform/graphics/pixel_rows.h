#pragma once
// The one loop of the rasteriser's fast paths over a row of pixels, N pixels a step. Private to
// the graphics library: it is not installed.

#include <cstddef>
#include <cstdint>

namespace kiv {

// Eight pixels, stored at once where the machine has 32-byte stores and as two 16-byte ones
// elsewhere: the compiler picks the widest store of each clone of a KIV_WIDE_STORES function.
using EightPixels = std::uint32_t __attribute__((vector_size(32)));

// The machines that have AVX2 get a clone with 32-byte loads and stores, chosen once when the
// library loads. Only with g++: clang refuses to make a function declared in a header
// multiversioned, and the sanitizers' builds keep one plain version.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define KIV_WIDE_STORES __attribute__((target_clones("avx2", "default")))
#else
#define KIV_WIDE_STORES
#endif

// Calls step(i) for the N-pixel steps that cover a row of w >= N pixels: whole steps from the
// start, then the last N pixels of the row, which may overlap pixels already stepped over. A
// step must therefore give the same result when it runs twice over a pixel (a store of one value,
// a copy, a comparison), and never touches a pixel past the row. Four steps a turn while they fit,
// which keeps the loop's own work small beside the stores of a row a few hundred pixels long.
// Rows of up to sixteen steps (the faces and captions of cells) take their steps one after the
// other without a loop, entered by their number.
template <std::size_t N, class Step>
[[gnu::always_inline]] inline void ForRowSteps(std::size_t w, Step&& step) {
  if (w <= 16 * N) {
    switch ((w - 1) / N) {  // whole steps before the last N pixels: 0..15
      case 15: step(14 * N); [[fallthrough]];
      case 14: step(13 * N); [[fallthrough]];
      case 13: step(12 * N); [[fallthrough]];
      case 12: step(11 * N); [[fallthrough]];
      case 11: step(10 * N); [[fallthrough]];
      case 10: step(9 * N); [[fallthrough]];
      case 9: step(8 * N); [[fallthrough]];
      case 8: step(7 * N); [[fallthrough]];
      case 7: step(6 * N); [[fallthrough]];
      case 6: step(5 * N); [[fallthrough]];
      case 5: step(4 * N); [[fallthrough]];
      case 4: step(3 * N); [[fallthrough]];
      case 3: step(2 * N); [[fallthrough]];
      case 2: step(N); [[fallthrough]];
      default: step(0);
    }
    step(w - N);
    return;
  }
  std::size_t i = 0;
  for (; i + 4 * N < w; i += 4 * N) step(i), step(i + N), step(i + 2 * N), step(i + 3 * N);
  for (; i + N < w; i += N) step(i);
  step(w - N);
}

}  // namespace kiv
