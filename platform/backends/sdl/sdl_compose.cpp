#include "platform/backends/sdl/sdl_compose.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kiv {

namespace {

constexpr const char* LocaleFolder = "/usr/share/X11/locale/";

// A file that reading cannot block on (a pipe or a device could, without end) and that nobody
// but its owner, the user or root, can have prepared.
bool SafeToRead(const std::string& path) {
  struct stat s {};
  if (stat(path.c_str(), &s) != 0) return false;
  return S_ISREG(s.st_mode) && (s.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
         (s.st_uid == getuid() || s.st_uid == 0);
}

// compose.dir: lines of "FOLDER/Compose: LOCALE" (the colon optional), comments after '#'.
std::optional<std::string> SystemTable(const std::string& locale) {
  std::ifstream dir(std::string(LocaleFolder) + "compose.dir");
  std::string line;
  while (std::getline(dir, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, name;
    if (!(fields >> file >> name)) continue;
    if (!file.empty() && file.back() == ':') file.pop_back();
    if (name == locale) return std::string(LocaleFolder) + file;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ComposeTableOverride(const char* locale) {
  const char* chosen = std::getenv("XCOMPOSEFILE");
  if (chosen && *chosen) {
    if (SafeToRead(chosen)) return std::nullopt;
  } else {
    const char* home = std::getenv("HOME");
    const std::string own = std::string(home ? home : "") + "/.XCompose";
    struct stat s {};
    if (!home || !*home || lstat(own.c_str(), &s) != 0 || SafeToRead(own)) return std::nullopt;
  }
  if (locale && *locale)
    if (std::optional<std::string> table = SystemTable(locale); table && SafeToRead(*table))
      return table;
  return std::string(LocaleFolder) + "en_US.UTF-8/Compose";
}

}  // namespace kiv
