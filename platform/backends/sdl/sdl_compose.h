#pragma once
// The compose table that Xlib's input method reads when SDL opens it as it starts.

#include <optional>
#include <string>

namespace kiv {

// The table to name in XCOMPOSEFILE while SDL starts, or none when the one Xlib would pick itself
// (XCOMPOSEFILE, else ~/.XCompose, else the locale's own) is safe to read: a regular file that
// only its owner (the user or root) may write. Otherwise the system's table for the locale
// `locale` (LC_CTYPE's name) as the locale folder's compose.dir lists it, else the generic UTF-8
// one.
std::optional<std::string> ComposeTableOverride(const char* locale);

}  // namespace kiv
