#include "platform/backends/sdl/session_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace kiv {

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The socket address of a "unix:path=..." or "unix:abstract=..." entry; false for anything else.
// Escaped bytes (%xx) are decoded as D-Bus addresses write them.
bool UnixAddress(std::string_view entry, sockaddr_un& to, socklen_t& length) {
  constexpr std::string_view prefix = "unix:";
  if (entry.substr(0, prefix.size()) != prefix) return false;
  entry.remove_prefix(prefix.size());
  while (!entry.empty()) {
    const std::size_t end = std::min(entry.find(','), entry.size());
    const std::string_view pair = entry.substr(0, end);
    entry.remove_prefix(std::min(end + 1, entry.size()));
    const bool path = pair.substr(0, 5) == "path=";
    const bool abstract = pair.substr(0, 9) == "abstract=";
    if (!path && !abstract) continue;
    std::string name(abstract ? 1 : 0, '\0');
    const std::string_view value = pair.substr(path ? 5 : 9);
    for (std::size_t i = 0; i < value.size(); ++i) {
      const int high = i + 2 < value.size() ? Hex(value[i + 1]) : -1;
      const int low = i + 2 < value.size() ? Hex(value[i + 2]) : -1;
      if (value[i] == '%' && high >= 0 && low >= 0) {
        name += char(high * 16 + low);
        i += 2;
      } else {
        name += value[i];
      }
    }
    if (name.size() >= sizeof to.sun_path) return false;
    to = {};
    to.sun_family = AF_UNIX;
    std::memcpy(to.sun_path, name.data(), name.size());
    length = socklen_t(offsetof(sockaddr_un, sun_path) + name.size() + (path ? 1 : 0));
    return true;
  }
  return false;
}

// Waits for `events` on `fd` until `deadline`; false when the time runs out first.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, int(left.count()));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // the next call reports the error
  }
}

}  // namespace

bool SessionBusSilent(std::string_view address, int bound_ms) {
  sockaddr_un where;
  socklen_t length = 0;
  if (!UnixAddress(address.substr(0, std::min(address.find(';'), address.size())), where, length))
    return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  // The first line of the authentication, which every bus answers at once: OK, or REJECTED with
  // the mechanisms it takes. The leading zero byte is the protocol's own.
  std::string hello("\0AUTH EXTERNAL ", 15);
  for (const char c : std::to_string(geteuid())) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", unsigned(static_cast<unsigned char>(c)));
    hello += hex;
  }
  hello += "\r\n";
  bool silent = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0 || errno == EAGAIN ||
      errno == EINPROGRESS) {
    // A full queue of connections (EAGAIN) is silent too: libdbus's connect would wait on it.
    silent = !(WaitFor(fd, POLLOUT, deadline) &&
               send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) == ssize_t(hello.size()) &&
               WaitFor(fd, POLLIN, deadline));
  }
  close(fd);
  return silent;
}

}  // namespace kiv
