#pragma once
// Text for the classic properties that old window managers read (WM_NAME): Latin-1.

#include <string>
#include <string_view>

namespace kiv {

// `utf8` in Latin-1, into `latin1`. False when it holds a character beyond Latin-1; a byte that
// is not valid UTF-8 stands for itself.
bool ToLatin1(std::string_view utf8, std::string& latin1);

}  // namespace kiv
