// The wait that backends share: their connection and the loop's other sources at once. Pipes
// stand in for both; what is written before the wait decides what it finds, so nothing is timed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/loop_source.h"

using namespace kiv;

namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void Write() { EXPECT_EQ(write(fds[1], "x", 1), 1); }
  int ReadEnd() const { return fds[0]; }
};

// A source over one descriptor, or none with a timeout; it logs what the wait asked of it.
struct FakeSource : LoopSource {
  int fd = -1;
  int timeout = -1;
  std::string* log = nullptr;
  std::string name;
  void Prepare(std::vector<pollfd>& fds, int& timeout_ms) override {
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    if (timeout >= 0 && (timeout_ms < 0 || timeout < timeout_ms)) timeout_ms = timeout;
  }
  bool Check(const pollfd* fds, std::size_t count) override {
    const bool ready = timeout == 0 || (count == 1 && (fds[0].revents & POLLIN));
    *log += name + (ready ? " ready; " : " idle; ");
    return ready;
  }
  void Dispatch() override {
    *log += name + " dispatched; ";
    if (then) then();
  }
  std::function<void()> then;  // runs inside Dispatch, after the log line
};

}  // namespace

TEST(WaitForInput, ReportsTheConnectionAndDispatchesOnlyTheReadySources) {
  PollLists lists;
  const struct {
    const char* what;
    bool connection;
    bool first;
    bool second;
    bool returns;
    const char* log;
  } cases[] = {
      {"connection alone", true, false, false, true, "a idle; b idle; "},
      {"first source", false, true, false, false, "a ready; b idle; a dispatched; "},
      {"both sources", false, true, true, false, "a ready; b ready; a dispatched; b dispatched; "},
      {"all", true, false, true, true, "a idle; b ready; b dispatched; "},
  };
  for (const auto& c : cases) {
    Pipe connection, first, second;
    std::string log;
    FakeSource a, b;
    a.fd = first.ReadEnd();
    b.fd = second.ReadEnd();
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    if (c.connection) connection.Write();
    if (c.first) first.Write();
    if (c.second) second.Write();
    EXPECT_EQ(WaitForInput(connection.ReadEnd(), {&a, &b}, lists), c.returns) << c.what;
    EXPECT_EQ(log, c.log) << c.what;
  }
}

// A source that is ready now (timeout 0) ends the wait though no descriptor is ready.
TEST(WaitForInput, ASourceReadyNowEndsTheWait) {
  PollLists lists;
  Pipe connection;
  std::string log;
  FakeSource now;
  now.timeout = 0;
  now.log = &log;
  now.name = "now";
  EXPECT_FALSE(WaitForInput(connection.ReadEnd(), {&now}, lists));
  EXPECT_EQ(log, "now ready; now dispatched; ");
}

// Without a connection (-1) the sources are waited on alone.
TEST(WaitForInput, WithoutAConnectionOnlyTheSourcesCount) {
  PollLists lists;
  Pipe source;
  std::string log;
  FakeSource s;
  s.fd = source.ReadEnd();
  s.log = &log;
  s.name = "s";
  source.Write();
  EXPECT_FALSE(WaitForInput(-1, {&s}, lists));
  EXPECT_EQ(log, "s ready; s dispatched; ");
}

// The application's list is live: a dispatch may add or remove sources. Of a, b and c (b idle),
// a's dispatch changes the list; the ready sources still listed are dispatched, each once, and
// no other.
TEST(WaitForInput, ADispatchThatChangesTheListDispatchesTheReadyOnesStillListed) {
  PollLists lists;
  const struct {
    const char* what;
    void (*change)(LoopSources& list, FakeSource& a, FakeSource& c, FakeSource& d);
    const char* log;
  } cases[] = {
      {"a removes itself",
       [](LoopSources& l, FakeSource& a, FakeSource&, FakeSource&) { std::erase(l, &a); },
       "a ready; b idle; c ready; a dispatched; c dispatched; "},
      {"a adds d first",
       [](LoopSources& l, FakeSource&, FakeSource&, FakeSource& d) { l.insert(l.begin(), &d); },
       "a ready; b idle; c ready; a dispatched; c dispatched; "},
      {"a removes c",
       [](LoopSources& l, FakeSource&, FakeSource& c, FakeSource&) { std::erase(l, &c); },
       "a ready; b idle; c ready; a dispatched; "},
  };
  for (const auto& k : cases) {
    Pipe connection, pa, pb, pc;
    std::string log;
    FakeSource a, b, c, d;
    LoopSources list{&a, &b, &c};
    for (auto [s, p, name] :
         {std::tuple{&a, &pa, "a"}, {&b, &pb, "b"}, {&c, &pc, "c"}, {&d, &pa, "d"}}) {
      s->fd = p->ReadEnd();
      s->log = &log;
      s->name = name;
    }
    pa.Write();
    pc.Write();
    a.then = [&] { k.change(list, a, c, d); };
    EXPECT_FALSE(WaitForInput(connection.ReadEnd(), list, lists)) << k.what;
    EXPECT_EQ(log, k.log) << k.what;
  }
}

// A dispatch may run a nested loop, which waits with the same lists: the outer wait has read
// them before it dispatches, so c is still dispatched, once, after a's nested wait.
TEST(WaitForInput, ANestedWaitWithTheSameListsLeavesTheOuterOneWhole) {
  PollLists lists;
  Pipe connection, pa, pc, pn;
  std::string log;
  FakeSource a, c, n;
  for (auto [s, p, name] : {std::tuple{&a, &pa, "a"}, {&c, &pc, "c"}, {&n, &pn, "n"}}) {
    s->fd = p->ReadEnd();
    s->log = &log;
    s->name = name;
  }
  pa.Write();
  pc.Write();
  pn.Write();
  a.then = [&] {
    connection.Write();
    EXPECT_TRUE(WaitForInput(connection.ReadEnd(), {&n}, lists));
  };
  EXPECT_FALSE(WaitForInput(-1, {&a, &c}, lists));
  EXPECT_EQ(log, "a ready; c ready; a dispatched; n ready; n dispatched; c dispatched; ");
}
