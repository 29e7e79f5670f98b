#pragma once
// Just enough of the D-Bus wire protocol to follow a few properties of the session bus without
// libdbus (which brings libsystemd and its compression and crypto libraries into every process
// that links it): a connection to a Unix socket with EXTERNAL authentication, method calls, and
// the parts of the messages that come back. Every wait is bounded by the caller's time.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

namespace dbus_wire {

// A message as read: the header fields that matter here and the body's bytes.
struct Message {
  std::uint8_t type = 0;  // 1 call, 2 return, 3 error, 4 signal
  std::uint32_t reply_serial = 0;
  std::string path, interface, member, signature;
  bool big_endian = false;
  std::string body;
};

// The booleans of an a{sv} at the start of `body` (PropertiesChanged: after the interface name
// when `after_string`); entries of other types end the reading there.
std::map<std::string, bool> ReadBooleans(const Message& message, bool after_string);
// The first string of a body, if it starts with one.
std::optional<std::string> FirstString(const Message& message);
// Takes the first whole message from the front of `in`; nothing while it is incomplete, and
// nothing with `alive` false when the bytes are not D-Bus (which ends the connection).
std::optional<Message> TakeMessage(std::string& in, bool& alive);

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects to the first reachable Unix address of `address` (unix:path= or unix:abstract=) and
  // authenticates, within `timeout_ms`. False when it cannot.
  bool Open(const std::string& address, int timeout_ms);
  // Sends a method call with a body of strings (signature "s" repeated); its serial, or 0 when it
  // could not be sent within the time.
  std::uint32_t Call(const char* destination, const char* path, const char* interface,
                     const char* member, const std::vector<std::string>& strings, int timeout_ms);
  // The next message, waiting at most `timeout_ms` for it to come; nothing when none came. False
  // in `alive` when the connection ended or the bus sent what is not D-Bus.
  std::optional<Message> Next(int timeout_ms, bool& alive);

 private:
  bool SendAll(const std::string& bytes, int timeout_ms);

  int fd_ = -1;
  std::uint32_t serial_ = 0;
  std::string in_;
};

}  // namespace dbus_wire

}  // namespace kiv
