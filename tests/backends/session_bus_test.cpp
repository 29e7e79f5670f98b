// The SDL backend's question to the session bus before SDL starts: a bus that takes the
// connection and says nothing is silent; one that answers, one that is not there and an address
// that is not a Unix socket are not.

#include "platform/backends/sdl/session_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using namespace kiv;

namespace {

// A listening Unix socket at `name` (a leading '@' makes it abstract), which answers each
// connection with `answer` unless that is empty.
class Bus {
 public:
  Bus(const std::string& name, std::string answer) : answer_(std::move(answer)) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::memcpy(where.sun_path, name.data(), name.size());
    if (name[0] == '@') where.sun_path[0] = '\0';
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&where), length), 0) << name;
    EXPECT_EQ(listen(fd_, 8), 0);
    if (!answer_.empty())
      server_ = std::thread([this] {
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char line[256];
        if (read(client, line, sizeof line) > 0)
          (void)!write(client, answer_.data(), answer_.size());
        close(client);
      });
  }
  ~Bus() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    if (server_.joinable()) server_.join();
  }

 private:
  int fd_ = -1;
  std::string answer_;
  std::thread server_;
};

TEST(SessionBus, SilentOnlyWhenItTakesTheConnectionAndSaysNothing) {
  char folder[] = "/tmp/session-bus-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string f = folder;
  const std::string abstract = "@kiv-session-bus-test-" + std::to_string(getpid());
  const Bus silent(f + "/silent", "");
  const Bus answering(f + "/answering", "OK 0123456789abcdef\r\n");
  const Bus abstract_silent(abstract, "");
  const struct {
    std::string address;
    bool silent;
  } cases[] = {
      {"unix:path=" + f + "/silent", true},
      {"unix:path=" + f + "/silent,guid=0123", true},
      {"unix:path=" + f + "%2fsilent", true},  // escaped as D-Bus addresses may be
      {"unix:abstract=" + abstract.substr(1), true},
      {"unix:path=" + f + "/answering", false},
      {"unix:path=" + f + "/nothing-there", false},  // libdbus fails at once too
      {"tcp:host=localhost,port=1", false},          // not asked
      {"unix:path=" + f + "/nothing-there;unix:path=" + f + "/silent", false},  // the first counts
      {"disabled:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SessionBusSilent(c.address, 300), c.silent) << c.address;
  std::system(("rm -rf '" + f + "'").c_str());
}

}  // namespace
