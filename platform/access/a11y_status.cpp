#include "platform/access/a11y_status.h"

#include <dbus/dbus.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/ui/application.h"

namespace {

constexpr int kBusAnswerMs = 3000;
// How often the watching thread looks whether it is still wanted.
constexpr int kWatchTurnMs = 250;

constexpr char kBusName[] = "org.a11y.Bus";
constexpr char kBusPath[] = "/org/a11y/bus";
constexpr char kStatus[] = "org.a11y.Status";

struct Settings {
  bool enabled = false;
  bool screen_reader = false;
};

// A call with a bounded wait; the reply, or null.
DBusMessage* Call(DBusConnection* bus, DBusMessage* call) {
  if (!call) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kBusAnswerMs, &error);
  dbus_error_free(&error);
  dbus_message_unref(call);
  return reply;
}

// A private connection on which the bus answered Hello in time (dbus_bus_register would wait
// without a bound); null otherwise.
DBusConnection* Connect(const std::string& address) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
  dbus_error_free(&error);
  if (!bus) return nullptr;
  DBusMessage* reply =
      Call(bus, dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                             "org.freedesktop.DBus", "Hello"));
  if (!reply) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return nullptr;
  }
  dbus_message_unref(reply);
  return bus;
}

bool AddMatch(DBusConnection* bus, const char* rule) {
  DBusMessage* call = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "AddMatch");
  if (call && !dbus_message_append_args(call, DBUS_TYPE_STRING, &rule, DBUS_TYPE_INVALID)) {
    dbus_message_unref(call);
    return false;
  }
  DBusMessage* reply = Call(bus, call);
  if (reply) dbus_message_unref(reply);
  return reply != nullptr;
}

// Reads the settings named in an a{sv} at `dict`; the others stay as they are.
void ReadSettings(DBusMessageIter* dict, Settings& settings) {
  if (dbus_message_iter_get_arg_type(dict) != DBUS_TYPE_ARRAY) return;
  DBusMessageIter entries;
  dbus_message_iter_recurse(dict, &entries);
  for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&entries)) {
    DBusMessageIter entry, value;
    dbus_message_iter_recurse(&entries, &entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    const char* name = nullptr;
    dbus_message_iter_get_basic(&entry, &name);
    dbus_message_iter_next(&entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
    dbus_message_iter_recurse(&entry, &value);
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) continue;
    dbus_bool_t on = FALSE;
    dbus_message_iter_get_basic(&value, &on);
    if (std::strcmp(name, "IsEnabled") == 0) settings.enabled = on;
    if (std::strcmp(name, "ScreenReaderEnabled") == 0) settings.screen_reader = on;
  }
}

// Both settings as the bus says them now; false when it says nothing in time.
bool GetAll(DBusConnection* bus, Settings& settings) {
  DBusMessage* call =
      dbus_message_new_method_call(kBusName, kBusPath, "org.freedesktop.DBus.Properties", "GetAll");
  const char* interface = kStatus;
  if (call && !dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID)) {
    dbus_message_unref(call);
    return false;
  }
  DBusMessage* reply = Call(bus, call);
  if (!reply) return false;
  DBusMessageIter args;
  if (dbus_message_iter_init(reply, &args)) ReadSettings(&args, settings);
  dbus_message_unref(reply);
  return true;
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
    DBusConnection* bus = Connect(session);
    if (!bus) return;
    Settings settings;
    // The status object may come later (its launcher started after the program): its owner's
    // arrival is heard, and the settings read again then.
    const bool watching =
        AddMatch(bus,
                 "type='signal',interface='org.freedesktop.DBus.Properties',"
                 "member='PropertiesChanged',path='/org/a11y/bus',arg0='org.a11y.Status'") &&
        AddMatch(bus,
                 "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                 "member='NameOwnerChanged',arg0='org.a11y.Bus'");
    if (GetAll(bus, settings)) Post(settings);
    while (watching && !stopped_ && dbus_connection_read_write(bus, kWatchTurnMs)) {
      while (DBusMessage* message = dbus_connection_pop_message(bus)) {
        const Settings before = settings;
        if (dbus_message_is_signal(message, "org.freedesktop.DBus.Properties",
                                   "PropertiesChanged")) {
          DBusMessageIter args;
          if (dbus_message_iter_init(message, &args) && dbus_message_iter_next(&args))
            ReadSettings(&args, settings);
        } else if (dbus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged")) {
          GetAll(bus, settings);
        }
        dbus_message_unref(message);
        if (before.enabled != settings.enabled || before.screen_reader != settings.screen_reader)
          Post(settings);
      }
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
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
