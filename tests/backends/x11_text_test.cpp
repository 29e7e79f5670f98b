// The X11 backend's Latin-1 titles for old window managers.

#include "platform/backends/x11/x11_text.h"

#include <gtest/gtest.h>

using namespace kiv;

namespace {

TEST(X11Text, Latin1WhenEveryCharacterFits) {
  const struct {
    std::string_view utf8;
    bool fits;
    std::string_view latin1;
  } cases[] = {
      {"arraybutton examples", true, "arraybutton examples"},
      {"Farbmischer \xC3\xA4\xC3\xBF", true, "Farbmischer \xE4\xFF"},  // a-umlaut, y-umlaut
      {"\xC2\xA0", true, "\xA0"},                                      // the last two-byte row
      {"Pen \xE2\x82\xAC", false, ""},                                 // the euro sign
      {"\xC4\x80", false, ""},                                         // U+0100, just beyond
      {"\xF0\x9F\x98\x80", false, ""},                                 // four bytes
      {"bad \xE9 byte", true, "bad \xE9 byte"},  // Latin-1 already: each byte is itself
      {"cut \xC3", true, "cut \xC3"},            // a sequence cut short at the end
  };
  for (const auto& c : cases) {
    std::string latin1;
    EXPECT_EQ(ToLatin1(c.utf8, latin1), c.fits) << c.utf8;
    if (c.fits) {
      EXPECT_EQ(latin1, c.latin1) << c.utf8;
    }
  }
}

}  // namespace
