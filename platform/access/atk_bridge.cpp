#include <atk-bridge.h>
#include <atk/atk.h>
#include <dbus/dbus.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/access/access_bridge.h"
#include "platform/access/atk_objects.h"
#include "platform/access/glib_source.h"
#include "platform/ui/application.h"
#include "platform/ui/key_snooper.h"
#include "platform/ui/loop_source.h"

namespace kiv {

namespace {

// How long after the adaptor's start the windows already shown are announced (StartAdaptor).
constexpr guint kAnnounceDelayMs = 500;

// ---- Is an accessibility bus there? -----------------------------------------------------------
// Asked before the adaptor starts, so that a program without a bus (a plain X server, a CI
// machine) starts nothing and writes nothing to its error stream. Without a session bus address
// nothing is asked at all: libdbus would otherwise try to launch one.
//
// A bus may accept a connection and then never answer (a stopped daemon, a hostile socket), so
// every exchange has its own bound and the whole question is asked on a thread of its own (see
// BusProbe): the user-interface thread never waits on it.

constexpr int kBusAnswerMs = 3000;

// A connection to `address` on which the bus has answered its first call (Hello) in time; null
// otherwise. The call is made here rather than through dbus_bus_register, which waits without a
// bound.
DBusConnection* OpenAnswering(const char* address) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address, &error);
  bool answered = false;
  if (bus) {
    DBusMessage* hello = dbus_message_new_method_call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
    DBusMessage* reply =
        hello ? dbus_connection_send_with_reply_and_block(bus, hello, kBusAnswerMs, &error)
              : nullptr;
    answered = reply != nullptr;
    if (reply) dbus_message_unref(reply);
    if (hello) dbus_message_unref(hello);
  }
  dbus_error_free(&error);
  if (bus && !answered) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return nullptr;
  }
  return bus;
}

void Close(DBusConnection* bus) {
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
}

std::string AskAccessibilityBus(const char* session) {
  DBusConnection* bus = OpenAnswering(session);
  if (!bus) return {};
  DBusError error;
  dbus_error_init(&error);
  std::string address;
  DBusMessage* call =
      dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  DBusMessage* reply =
      call ? dbus_connection_send_with_reply_and_block(bus, call, kBusAnswerMs, &error) : nullptr;
  const char* text = nullptr;
  if (reply && dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID))
    address = text;
  if (reply) dbus_message_unref(reply);
  if (call) dbus_message_unref(call);
  Close(bus);
  dbus_error_free(&error);
  return address;
}

bool Answers(const std::string& address) {
  DBusConnection* bus = OpenAnswering(address.c_str());
  if (!bus) return false;
  Close(bus);
  return true;
}

// Reads the environment before the thread starts: the thread touches nothing of the program's.
struct BusQuestion {
  std::string direct;   // AT_SPI_BUS_ADDRESS
  std::string session;  // DBUS_SESSION_BUS_ADDRESS
};

BusQuestion QuestionFromEnvironment() {
  const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return {direct ? direct : "", session ? session : ""};
}

bool AccessibilityBusReachable(const BusQuestion& question) {
  if (!question.direct.empty()) return Answers(question.direct);
  if (question.session.empty()) return false;
  const std::string address = AskAccessibilityBus(question.session.c_str());
  return !address.empty() && Answers(address);
}

}  // namespace

// The question on its own thread, and its answer handed to the loop: the thread writes one byte
// to a pipe that the loop watches as a source. The thread shares only this object with the
// program; it is never joined, so a bus that holds the thread forever holds nothing else, and the
// program may end while it waits.
class BusProbe : public LoopSource {
 public:
  BusProbe() {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  }
  ~BusProbe() override {
    for (const int fd : pipe_)
      if (fd >= 0) close(fd);
  }
  BusProbe(const BusProbe&) = delete;
  BusProbe& operator=(const BusProbe&) = delete;

  // Starts the question; false when no thread could be started.
  static bool Start(const std::shared_ptr<BusProbe>& probe) {
    if (probe->pipe_[1] < 0) return false;
    try {
      std::thread([probe, question = QuestionFromEnvironment()] {
        probe->reachable_ = AccessibilityBusReachable(question);
        const char done = 1;
        while (write(probe->pipe_[1], &done, 1) < 0 && errno == EINTR) {
        }
      }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  // Where the answer goes, on the loop's thread.
  std::function<void(bool reachable)> answered;

  void Prepare(std::vector<pollfd>& fds, int&) override { fds.push_back({pipe_[0], POLLIN, 0}); }
  bool Check(const pollfd* fds, std::size_t count) override {
    return count == 1 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  }
  void Dispatch() override {
    char done = 0;
    if (read(pipe_[0], &done, 1) != 1 || !answered) return;
    answered(reachable_);
  }

 private:
  int pipe_[2] = {-1, -1};
  std::atomic<bool> reachable_ = false;
};

namespace {

// ---- AtkUtil: the root and the global event listeners -----------------------------------------
// ATK asks its util class for the root object and for listeners to every object's signals; a
// toolkit fills in both. The adaptor listens through "Toolkit:Type:signal" names, which become
// emission hooks on that signal of that type.

AtkObjectCache* util_cache = nullptr;

struct Listener {
  guint signal;
  gulong hook;
};
std::map<guint, Listener> listeners;
guint next_listener = 1;

AtkObject* GetRoot() { return util_cache ? util_cache->Get({}) : nullptr; }
const gchar* GetToolkitName() { return "kivarraybtn"; }
const gchar* GetToolkitVersion() { return KIV_VERSION; }

guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* event_type) {
  gchar** parts = g_strsplit(event_type, ":", 3);
  guint id = 0;
  // The old two-part names ("window:create") are refused, so the adaptor asks by type instead.
  if (g_strv_length(parts) == 3) {
    const GType type = g_type_from_name(parts[1]);
    guint signal = 0;
    GQuark detail = 0;
    if (type && g_signal_parse_name(parts[2], type, &signal, &detail, FALSE)) {
      const gulong hook = g_signal_add_emission_hook(signal, detail, listener, nullptr, nullptr);
      id = next_listener++;
      listeners[id] = {signal, hook};
    }
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  const auto it = listeners.find(id);
  if (it == listeners.end()) return;
  g_signal_remove_emission_hook(it->second.signal, it->second.hook);
  listeners.erase(it);
}

// Key listeners: the adaptor registers one that hands each key to the registry, where an
// assistive technology may take it (a screen reader's commands).
struct KeyListener {
  AtkKeySnoopFunc listener;
  gpointer data;
};
std::map<guint, KeyListener> key_listeners;
guint next_key_listener = 1;

guint AddKeyEventListener(AtkKeySnoopFunc listener, gpointer data) {
  const guint id = next_key_listener++;
  key_listeners[id] = {listener, data};
  return id;
}

void RemoveKeyEventListener(guint id) { key_listeners.erase(id); }

// The X keysym of a virtual key, for a backend that names none of its own.
std::uint32_t KeysymOfVirtualKey(std::uint16_t key) {
  switch (key) {
    case Key::Tab: return 0xFF09;
    case Key::Return: return 0xFF0D;
    case Key::Escape: return 0xFF1B;
    case Key::Space: return 0x20;
    case Key::End: return 0xFF57;
    case Key::Home: return 0xFF50;
    case Key::Left: return 0xFF51;
    case Key::Up: return 0xFF52;
    case Key::Right: return 0xFF53;
    case Key::Down: return 0xFF54;
    case Key::F4: return 0xFFC1;
    default: return 0;
  }
}

// The X modifier mask of a shift state.
guint ModifierMaskOf(TShiftState shift) {
  guint mask = 0;
  if (shift & ssShift) mask |= 1 << 0;
  if (shift & ssCtrl) mask |= 1 << 2;
  if (shift & ssAlt) mask |= 1 << 3;
  if (shift & ssLeft) mask |= 1 << 8;
  if (shift & ssMiddle) mask |= 1 << 9;
  if (shift & ssRight) mask |= 1 << 10;
  return mask;
}

// Hands a key to every listener; true when one of them took it. A listener may remove itself or
// others while it runs, so each is looked up again before it is called.
bool KeyTaken(const InputEvent& e) {
  if (key_listeners.empty()) return false;
  const std::uint32_t keysym = e.keysym ? e.keysym : KeysymOfVirtualKey(e.key);
  char text[sizeof e.text] = {};
  std::memcpy(text, e.text, sizeof text - 1);
  if (!text[0] && keysym >= 0x20 && keysym < 0x7F) text[0] = char(keysym);
  AtkKeyEventStruct event{};
  event.type = e.kind == InputEvent::KeyDown ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = ModifierMaskOf(e.shift);
  event.keyval = keysym;
  event.length = gint(std::strlen(text));
  event.string = text;
  event.keycode = e.keycode;
  event.timestamp = e.time;
  std::vector<guint> ids;
  for (const auto& [id, listener] : key_listeners) ids.push_back(id);
  for (const guint id : ids) {
    const auto it = key_listeners.find(id);
    if (it == key_listeners.end()) continue;
    const KeyListener listener = it->second;
    if (listener.listener(&event, listener.data)) return true;
  }
  return false;
}

void InstallUtil() {
  // The interface types must exist before the adaptor names them.
  g_type_class_unref(g_type_class_ref(ATK_TYPE_OBJECT));
  g_type_default_interface_unref(g_type_default_interface_ref(ATK_TYPE_WINDOW));
  g_type_default_interface_unref(g_type_default_interface_ref(ATK_TYPE_COMPONENT));
  auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = GetRoot;
  util->get_toolkit_name = GetToolkitName;
  util->get_toolkit_version = GetToolkitVersion;
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->add_key_event_listener = AddKeyEventListener;
  util->remove_key_event_listener = RemoveKeyEventListener;
}

}  // namespace

// ---- The bridge -------------------------------------------------------------------------------

struct AccessBridge::Impl : AccessibleListener, KeySnooper {
  explicit Impl(TApplication& application) : app(application), tree(app), cache(tree) {}

  TApplication& app;
  AccessibleTree tree;
  AtkObjectCache cache;
  GLibSource source;

  static AccessibleRef RefOf(TControl& control, std::int32_t cell = -1) {
    return {dynamic_cast<TForm*>(control.Parent()), &control, cell};
  }

  // Announces what changed of an object since it last announced: states, name, description.
  // A cell that nobody has seen yet is made, and its pressed look announced.
  void Announce(AtkObject* object, TAccStates changed_anyway = 0) {
    AccessNode& node = NodeOf(object);
    const AccessibleInfo info = tree.Describe(node.ref);
    const TAccStates changed = (info.states ^ node.states) | changed_anyway;
    node.states = info.states;
    for (std::size_t i = 0; i < kStatePairCount; ++i) {
      const StatePair& p = kStatePairs[i];
      if (changed & p.ours)
        atk_object_notify_state_change(object, p.atk, (info.states & p.ours) != 0);
    }
    if (info.name != node.name) {
      node.name = info.name;
      g_object_notify(G_OBJECT(object), "accessible-name");
    }
    if (info.description != node.description) {
      node.description = info.description;
      g_object_notify(G_OBJECT(object), "accessible-description");
    }
  }

  bool Snoop(const InputEvent& key) override { return KeyTaken(key); }

  void CellChanged(TControl& control, std::int32_t cell) override {
    const AccessibleRef ref = RefOf(control, cell);
    if (!ref.form) return;
    const bool seen = cache.Find(ref) != nullptr;
    AtkObject* object = cache.Get(ref);
    if (!object) return;
    Announce(object,
             seen ? 0 : TAccStates(asPressed | asChecked | asSelected) & NodeOf(object).states);
  }

  void CellsChanged(TControl& control) override {
    const AccessibleRef ref = RefOf(control);
    AtkObject* parent = ref.form ? cache.Find(ref) : nullptr;
    if (!parent) return;
    AccessNode& node = NodeOf(parent);
    const std::int32_t count = tree.ChildCount(ref);
    for (std::int32_t i = node.children - 1; i >= count; --i) {
      AtkObject* child = cache.Find(RefOf(control, i));
      g_signal_emit_by_name(parent, "children-changed::remove", i, child);
      cache.Drop(RefOf(control, i));
    }
    for (std::int32_t i = 0; i < std::min(count, node.children); ++i)
      if (AtkObject* child = cache.Find(RefOf(control, i))) Announce(child);
    for (std::int32_t i = node.children; i < count; ++i)
      g_signal_emit_by_name(parent, "children-changed::add", i, cache.Get(RefOf(control, i)));
    node.children = count;
    Announce(parent);
  }

  void TextChanged(TControl& control) override {
    const AccessibleRef ref = RefOf(control);
    if (AtkObject* object = ref.form ? cache.Find(ref) : nullptr) Announce(object);
  }

  void WindowShown(TForm& form, bool shown) override {
    AtkObject* object = cache.Get({&form});
    if (!object) return;
    g_object_notify(G_OBJECT(object), "accessible-role");  // a frame, or a dialog while modal
    // Showing and visible are told at every showing and hiding, also to a client that never
    // read them: a client that keeps states learns them from these events alone.
    Announce(object, asShowing | asVisible);
    g_signal_emit_by_name(object, shown ? "create" : "destroy");
  }

  void WindowActivated(TForm& form, bool active) override {
    AtkObject* object = cache.Get({&form});
    if (!object) return;
    Announce(object);
    g_signal_emit_by_name(object, active ? "activate" : "deactivate");
  }

  void FocusMoved(TForm& form) override {
    for (const auto& control : form.Controls())
      if (control->AccessibleCellCount() == 0)
        if (AtkObject* object = cache.Get({&form, control.get()})) Announce(object);
  }

  // The GLib source of the announcement of the windows at the start, while it waits.
  guint announce = 0;

  // The windows that are there when the bridge starts, as if they had just been shown.
  void AnnounceWindows() {
    for (const auto& form : app.Forms()) {
      if (!form->Visible()) continue;
      AtkObject* object = cache.Get({form.get()});
      if (!object) continue;
      g_signal_emit_by_name(object, "create");
      if (form->Active()) g_signal_emit_by_name(object, "activate");
      FocusMoved(*form);
    }
  }
};

AccessBridge::AccessBridge(TApplication& app) : app_(app) {
  const BusQuestion question = QuestionFromEnvironment();
  if (question.direct.empty() && question.session.empty()) return;
  probe_ = std::make_shared<BusProbe>();
  // The answer is taken at the loop's next turn, not from inside the loop's pass over its
  // sources, which taking it changes.
  probe_->answered = [this, alive = std::weak_ptr<int>(alive_)](bool reachable) {
    app_.Queue([this, alive, reachable] {
      if (alive.expired()) return;
      app_.RemoveLoopSource(probe_.get());
      if (reachable) StartAdaptor();
    });
  };
  if (!BusProbe::Start(probe_)) {
    probe_.reset();
    return;
  }
  app.AddLoopSource(probe_.get());
}

void AccessBridge::StartAdaptor() {
  impl_ = std::make_unique<Impl>(app_);
  util_cache = &impl_->cache;
  InstallUtil();
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    util_cache = nullptr;
    impl_.reset();
    return;
  }
  app_.SetAccessibility(impl_.get());
  app_.SetKeySnooper(impl_.get());
  app_.AddLoopSource(&impl_->source);
  // The adaptor learns which events the assistive technologies listen to from the registry's
  // answer, which comes through the loop: until then it drops every event. The windows already
  // shown are announced once that answer has had time to come, or a screen reader that ran
  // before the program would never hear of them.
  impl_->announce = g_timeout_add(
      kAnnounceDelayMs,
      [](gpointer data) -> gboolean {
        auto* impl = static_cast<Impl*>(data);
        impl->announce = 0;
        impl->AnnounceWindows();
        return G_SOURCE_REMOVE;
      },
      impl_.get());
}

AccessBridge::~AccessBridge() {
  if (probe_) {
    app_.RemoveLoopSource(probe_.get());
    probe_->answered = nullptr;
  }
  if (!impl_) return;
  if (impl_->announce) g_source_remove(impl_->announce);
  if (app_.Accessibility() == impl_.get()) app_.SetAccessibility(nullptr);
  if (app_.GetKeySnooper() == impl_.get()) app_.SetKeySnooper(nullptr);
  app_.RemoveLoopSource(&impl_->source);
  atk_bridge_adaptor_cleanup();
  util_cache = nullptr;
}

}  // namespace kiv
