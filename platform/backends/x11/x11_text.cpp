/*
 * Converts UTF-8 text to Latin-1 by decoding each multi-byte sequence; bytes that begin no
 * complete sequence are copied unchanged.
 */
#include "platform/backends/x11/x11_text.h"

namespace kiv {

bool ToLatin1(std::string_view utf8, std::string& latin1) {
  latin1.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the count of continuation bytes: for C3 A9, extra is 1 and c is 0x03,
    // then 0x03 << 6 | 0x29 = 0xE9.
    const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = b & (0x7F >> extra);
    bool valid = i + extra < utf8.size();
    for (std::size_t k = 1; valid && k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(utf8[i + k]);
      valid = (t & 0xC0) == 0x80;
      c = c << 6 | (t & 0x3F);
    }
    if (!valid || extra == 0) {
      latin1.push_back(char(b));
      ++i;
      continue;
    }
    // Any decoded character above 0xFF stops the conversion.
    if (c > 0xFF) return false;
    latin1.push_back(char(c));
    i += extra + 1;
  }
  return true;
}

}  // namespace kiv
