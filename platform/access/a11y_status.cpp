#include "platform/access/a11y_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/access/dbus_wire.h"
#include "platform/ui/application.h"
#include "platform/ui/loop_source.h"

namespace kiv {

namespace {

constexpr int kBusAnswerMs = 3000;
// How often the watching thread looks whether it is still wanted.
constexpr int kWatchTurnMs = 250;

struct Settings {
  bool enabled = false;
  bool screen_reader = false;
};

void Apply(const std::map<std::string, bool>& values, Settings& settings) {
  if (const auto it = values.find("IsEnabled"); it != values.end()) settings.enabled = it->second;
  if (const auto it = values.find("ScreenReaderEnabled"); it != values.end())
    settings.screen_reader = it->second;
}

}  // namespace

// The watch on its own thread, and its answers handed to the loop: the thread keeps the latest
// settings and writes one byte to a pipe that the loop watches as a source. It shares only this
// object with the program and is never joined; it ends at its next turn once it is let go.
class StatusWatch : public LoopSource {
 public:
  StatusWatch() {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  }
  ~StatusWatch() override {
    for (const int fd : pipe_)
      if (fd >= 0) close(fd);
  }
  StatusWatch(const StatusWatch&) = delete;
  StatusWatch& operator=(const StatusWatch&) = delete;

  static bool Start(const std::shared_ptr<StatusWatch>& watch, std::string session) {
    if (watch->pipe_[1] < 0) return false;
    try {
      std::thread([watch, session = std::move(session)] { watch->Run(session); }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  void Stop() { stopped_ = true; }
  Settings Latest() {
    const std::lock_guard lock(mutex_);
    return latest_;
  }

  std::function<void()> heard;  // on the loop's thread

  void Prepare(std::vector<pollfd>& fds, int&) override { fds.push_back({pipe_[0], POLLIN, 0}); }
  bool Check(const pollfd* fds, std::size_t count) override {
    return count == 1 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  }
  void Dispatch() override {
    char bytes[64];
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    if (heard) heard();
  }

 private:
  void Post(const Settings& settings) {
    {
      const std::lock_guard lock(mutex_);
      latest_ = settings;
    }
    const char changed = 1;
    while (write(pipe_[1], &changed, 1) < 0 && errno == EINTR) {
    }
  }

  void Run(const std::string& session) {
    dbus_wire::Connection bus;
    if (!bus.Open(session, kBusAnswerMs)) return;
    // The status object may come later (its launcher started after the program): its owner's
    // arrival is heard, and the settings read again then.
    const auto get_all = [&bus] {
      return bus.Call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll",
                      {"org.a11y.Status"}, kBusAnswerMs);
    };
    const auto add_match = [&bus](const char* rule) {
      return bus.Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "AddMatch", {rule}, kBusAnswerMs) != 0;
    };
    if (!add_match("type='signal',interface='org.freedesktop.DBus.Properties',"
                   "member='PropertiesChanged',path='/org/a11y/bus',arg0='org.a11y.Status'") ||
        !add_match("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                   "member='NameOwnerChanged',arg0='org.a11y.Bus'"))
      return;
    std::uint32_t asked = get_all();
    Settings settings;
    bool alive = true;
    while (asked && alive && !stopped_) {
      const auto message = bus.Next(kWatchTurnMs, alive);
      if (!message) continue;
      const Settings before = settings;
      if (message->type == 2 && message->reply_serial == asked && message->signature == "a{sv}") {
        Apply(dbus_wire::ReadBooleans(*message, false), settings);
      } else if (message->type == 4 && message->member == "PropertiesChanged" &&
                 message->interface == "org.freedesktop.DBus.Properties" &&
                 message->signature == "sa{sv}as" &&
                 dbus_wire::FirstString(*message) == "org.a11y.Status") {
        Apply(dbus_wire::ReadBooleans(*message, true), settings);
      } else if (message->type == 4 && message->member == "NameOwnerChanged") {
        asked = get_all();
      }
      if (before.enabled != settings.enabled || before.screen_reader != settings.screen_reader)
        Post(settings);
    }
  }

  int pipe_[2] = {-1, -1};
  std::atomic<bool> stopped_ = false;
  std::mutex mutex_;
  Settings latest_;
};

AccessibilityStatus::AccessibilityStatus(TApplication& app, Changed changed)
    : app_(app), changed_(std::move(changed)) {
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!session || !*session) return;
  watch_ = std::make_shared<StatusWatch>();
  // Taken at the loop's next turn, not inside its pass over the sources: the handler may load
  // a module that adds its own.
  watch_->heard = [this, alive = std::weak_ptr<int>(alive_)] {
    app_.Queue([this, alive] {
      if (alive.expired()) return;
      const Settings now = watch_->Latest();
      if (now.enabled == enabled_ && now.screen_reader == screen_reader_) return;
      enabled_ = now.enabled;
      screen_reader_ = now.screen_reader;
      if (changed_) changed_(enabled_, screen_reader_);
    });
  };
  if (!StatusWatch::Start(watch_, session)) {
    watch_.reset();
    return;
  }
  app.AddLoopSource(watch_.get());
}

AccessibilityStatus::~AccessibilityStatus() {
  if (!watch_) return;
  app_.RemoveLoopSource(watch_.get());
  watch_->heard = nullptr;
  watch_->Stop();
}

}  // namespace kiv
