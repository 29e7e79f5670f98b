/*
 * A minimal D-Bus client over a Unix socket, with no D-Bus library. Open tries each address entry
 * until one connects, then does the EXTERNAL handshake and sends Hello. Call serialises a
 * little-endian method call whose body holds only strings, using Writer. Next and TakeMessage cut
 * whole messages off the front of the buffered input `in_` and parse their header fields with
 * Reader. ReadBooleans and FirstString then decode the body. Every blocking step goes through
 * Wait, so no call waits longer than the timeout it is given.
 */
#include "platform/access/dbus_wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace kiv {

namespace dbus_wire {

namespace {

// Larger messages are not what a status object sends: the connection is dropped.
constexpr std::uint32_t kMaxPart = 1 << 20;

// Builds little-endian wire data. Numbers are padded to their natural alignment, counted from the
// start of `bytes`, so each part must be built in its own Writer when its alignment is counted
// from its own start.
class Writer {
 public:
  std::string bytes;
  // Pads with zero bytes up to the next multiple of n; if the size already is a multiple, nothing
  // is added.
  void Align(std::size_t n) {
    while (bytes.size() % n) bytes.push_back('\0');
  }
  void U8(std::uint8_t v) { bytes.push_back(char(v)); }
  void U32(std::uint32_t v) {
    Align(4);
    for (int i = 0; i < 4; ++i) bytes.push_back(char(v >> (8 * i)));
  }
  // A D-Bus string: a 4-aligned 32-bit length, the bytes, and a NUL that the length does not
  // count. For example, "abc" becomes 03 00 00 00 'a' 'b' 'c' 00.
  void Str(const std::string& s) {
    U32(std::uint32_t(s.size()));
    bytes += s;
    bytes.push_back('\0');
  }
  // A signature: a one-byte length, so no alignment, then the text and a NUL. Signatures longer
  // than 255 bytes would not fit the length byte.
  void Sig(const std::string& s) {
    U8(std::uint8_t(s.size()));
    bytes += s;
    bytes.push_back('\0');
  }
};

// Reads a part of a message; any read past its end marks it bad and reads zeros.
class Reader {
 public:
  Reader(const std::string& bytes, bool big) : bytes_(bytes), big_(big) {}
  bool bad = false;
  std::size_t pos = 0;
  bool AtEnd() const { return pos >= bytes_.size(); }
  // Rounds pos up to a multiple of n, which may move it past the end; the next read then fails.
  // For example, pos 13 with n 8 gives 16.
  void Align(std::size_t n) { pos = (pos + n - 1) / n * n; }
  std::uint8_t U8() {
    if (pos >= bytes_.size()) return Bad();
    return std::uint8_t(bytes_[pos++]);
  }
  std::uint32_t U32() {
    Align(4);
    if (pos + 4 > bytes_.size()) return Bad();
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t b = std::uint8_t(bytes_[pos + std::size_t(i)]);
      // Byte order comes from the message's first byte: for 'B' the first byte is the most
      // significant, otherwise the least.
      v |= big_ ? b << (8 * (3 - i)) : b << (8 * i);
    }
    pos += 4;
    return v;
  }
  std::string Str() { return Text(U32()); }
  std::string Sig() { return Text(U8()); }

 private:
  // Moves pos to the end as well as setting `bad`, so that loops testing AtEnd or `bad` stop after
  // the first failed read.
  std::uint8_t Bad() {
    bad = true;
    pos = bytes_.size();
    return 0;
  }
  std::string Text(std::uint32_t length) {
    // The `length > size` test comes first so that `pos + length + 1` cannot wrap for a huge
    // length. The extra byte is the terminating NUL, which is skipped without being checked.
    if (bad || length > bytes_.size() || pos + length + 1 > bytes_.size()) {
      Bad();
      return {};
    }
    std::string s = bytes_.substr(pos, length);
    pos += length + 1;
    return s;
  }
  const std::string& bytes_;
  bool big_;
};

// Retries poll when a signal interrupts it. Returns true only when one of the requested events is
// reported, and false on timeout, on error, or when only other flags (such as POLLHUP alone) come
// back.
bool Wait(int fd, short events, int timeout_ms) {
  pollfd p{fd, events, 0};
  int r;
  while ((r = poll(&p, 1, timeout_ms)) < 0 && errno == EINTR) {
  }
  return r > 0 && (p.revents & events) != 0;
}

// Decodes %XX escapes in address values. std::stoi throws on non-hex digits; ConnectUnix catches
// that and gives up on the entry.
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(char(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// A connected non-blocking socket to one "unix:..." entry, or -1.
int ConnectUnix(const std::string& entry, int timeout_ms) {
  if (entry.rfind("unix:", 0) != 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::size_t length = 0;
  // Skips "unix:". The rest is a comma-separated list of key=value pairs. When several path or
  // abstract pairs appear, the last valid one wins, because each overwrites the address.
  std::size_t start = 5;
  while (start < entry.size()) {
    const std::size_t comma = std::min(entry.find(',', start), entry.size());
    const std::string pair = entry.substr(start, comma - start);
    start = comma + 1;
    const std::size_t eq = pair.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = pair.substr(0, eq);
    std::string value;
    try {
      value = Unescape(pair.substr(eq + 1));
    } catch (const std::exception&) {
      return -1;
    }
    const bool abstract = key == "abstract";
    // The +1 keeps room for the leading NUL of an abstract name, or for a path's terminator. Pairs
    // that do not fit, and other keys, are ignored rather than rejected.
    if ((key != "path" && !abstract) || value.size() + 1 > sizeof addr.sun_path) continue;
    // For an abstract name, sun_path[0] stays zero from the value-initialisation, and that zero is
    // counted in `length`.
    std::memcpy(addr.sun_path + (abstract ? 1 : 0), value.data(), value.size());
    length = value.size() + (abstract ? 1 : 0);
  }
  if (length == 0) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + length);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), size) == 0) return fd;
  int error = 0;
  socklen_t error_size = sizeof error;
  // A non-blocking connect usually reports EINPROGRESS. The connection only counts once the socket
  // becomes writable within the timeout and SO_ERROR shows no failure.
  if ((errno == EINPROGRESS || errno == EAGAIN) && Wait(fd, POLLOUT, timeout_ms) &&
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &error_size) == 0 && error == 0)
    return fd;
  close(fd);
  return -1;
}

}  // namespace

// Walks the a{sv} array: its 32-bit byte length, then 8-byte alignment for the first dict entry,
// then entries up to `end`. Each entry must be a string key followed by a variant of signature
// "b". The first other type stops the reading, and the values gathered so far are kept.
std::map<std::string, bool> ReadBooleans(const Message& message, bool after_string) {
  std::map<std::string, bool> values;
  Reader r(message.body, message.big_endian);
  // In PropertiesChanged the interface name comes before the dictionary, so it is read and thrown
  // away.
  if (after_string) r.Str();
  const std::uint32_t length = r.U32();
  r.Align(8);
  const std::size_t end = r.pos + length;
  while (!r.bad && r.pos < end) {
    r.Align(8);
    const std::string name = r.Str();
    if (r.Sig() != "b") break;
    const std::uint32_t value = r.U32();
    if (r.bad) break;
    values[name] = value != 0;
  }
  return values;
}

std::optional<std::string> FirstString(const Message& message) {
  // Checks the signature before reading, so a body that starts with another type gives nothing
  // rather than a misread.
  if (message.signature.empty() || message.signature[0] != 's') return std::nullopt;
  Reader r(message.body, message.big_endian);
  std::string s = r.Str();
  if (r.bad) return std::nullopt;
  return s;
}

Connection::~Connection() {
  if (fd_ >= 0) close(fd_);
}

bool Connection::Open(const std::string& address, int timeout_ms) {
  std::size_t start = 0;
  // The address may list several entries separated by ';'. They are tried in order until one
  // connects. The `<=` lets an empty final segment be tried, and it fails harmlessly.
  while (fd_ < 0 && start <= address.size()) {
    const std::size_t end = std::min(address.find(';', start), address.size());
    fd_ = ConnectUnix(address.substr(start, end - start), timeout_ms);
    start = end + 1;
  }
  if (fd_ < 0) return false;
  std::string uid;
  // EXTERNAL authentication sends the uid's decimal digits, each as two hex characters. For
  // example, uid 1000 gives "31303030".
  for (const char c : std::to_string(getuid())) {
    static constexpr char kHex[] = "0123456789abcdef";
    uid += kHex[std::uint8_t(c) >> 4];
    uid += kHex[std::uint8_t(c) & 15];
  }
  // The protocol requires one NUL byte before the first AUTH line.
  if (!SendAll(std::string(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n", timeout_ms)) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string line;
  while (line.find("\r\n") == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    // Reading stops once the reply line is complete. The 512-byte cap and the overall deadline
    // bound how long a server that never sends "\r\n" can hold Open.
    if (left <= 0 || line.size() > 512 || !Wait(fd_, POLLIN, int(left))) return false;
    char buffer[256];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR))) return false;
    if (n > 0) line.append(buffer, std::size_t(n));
  }
  if (line.rfind("OK ", 0) != 0) return false;
  // Any bytes received after the OK line are kept as the start of the message stream.
  in_ = line.substr(line.find("\r\n") + 2);
  // Only the sending of Hello is checked; its reply is read later through Next, like any other
  // message.
  return SendAll("BEGIN\r\n", timeout_ms) &&
         Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {},
              timeout_ms) != 0;
}

std::uint32_t Connection::Call(const char* destination, const char* path, const char* interface,
                               const char* member, const std::vector<std::string>& strings,
                               int timeout_ms) {
  Writer body;
  for (const std::string& s : strings) body.Str(s);
  // The body is only strings, so its signature is one 's' per string. An empty list sends no
  // signature field.
  const std::string signature(strings.size(), 's');
  const std::uint32_t serial = ++serial_;
  Writer m;
  // The fixed header: 'l' for little-endian, the message type, flags 0 and protocol version 1.
  // Then the body length and the serial.
  m.U8('l');
  m.U8(1);  // a method call
  m.U8(0);
  m.U8(1);
  m.U32(std::uint32_t(body.bytes.size()));
  m.U32(serial);
  Writer fields;
  // Each header field is a struct, so it starts 8-aligned: a code byte, then a variant (its
  // signature, then its value). Codes 1, 2, 3, 6 and 8 are the path, interface, member,
  // destination and signature fields.
  const auto field = [&fields](std::uint8_t code, const char* type, const std::string& value) {
    fields.Align(8);
    fields.U8(code);
    fields.Sig(type);
    if (*type == 'g')
      fields.Sig(value);
    else
      fields.Str(value);
  };
  // The casts turn the C strings into std::string for the value.
  field(1, "o", path);
  field(2, "s", interface);
  field(3, "s", member);
  field(6, "s", destination);
  if (!signature.empty()) field(8, "g", signature);
  m.U32(std::uint32_t(fields.bytes.size()));
  m.Align(8);  // 16 bytes so far: the fields' own alignment holds within the message
  m.bytes += fields.bytes;
  m.Align(8);
  m.bytes += body.bytes;
  return SendAll(m.bytes, timeout_ms) ? serial : 0;
}

// MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. Each EAGAIN waits up
// to the full timeout again, so the total time is not bounded by a single timeout_ms.
bool Connection::SendAll(const std::string& bytes, int timeout_ms) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += std::size_t(n);
    } else if (n < 0 && errno == EINTR) {
    } else if (n < 0 && errno == EAGAIN) {
      if (!Wait(fd_, POLLOUT, timeout_ms)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// A message already buffered is returned without touching the socket. Otherwise at most one read
// is made, which may still leave the message incomplete. EAGAIN or EINTR count as no data, not as
// an end.
std::optional<Message> Connection::Next(int timeout_ms, bool& alive) {
  alive = true;
  if (auto taken = TakeMessage(in_, alive)) return taken;
  if (!alive || !Wait(fd_, POLLIN, timeout_ms)) return std::nullopt;
  char buffer[4096];
  const ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    alive = false;
    return std::nullopt;
  }
  if (n > 0) in_.append(buffer, std::size_t(n));
  return TakeMessage(in_, alive);
}

std::optional<Message> TakeMessage(std::string& in, bool& alive) {
  // 16 bytes covers the fixed header up to and including the header-fields array length, which is
  // needed before the message's full size can be known.
  if (in.size() < 16) return std::nullopt;
  Message m;
  m.big_endian = in[0] == 'B';
  if (!m.big_endian && in[0] != 'l') {
    alive = false;
    return std::nullopt;
  }
  Reader fixed(in, m.big_endian);
  fixed.U8();
  m.type = fixed.U8();
  fixed.U8();
  fixed.U8();
  const std::uint32_t body_length = fixed.U32();
  fixed.U32();
  const std::uint32_t fields_length = fixed.U32();
  // kMaxPart (1 MiB) bounds each length, so the message's buffered size cannot grow without limit.
  if (body_length > kMaxPart || fields_length > kMaxPart) {
    alive = false;
    return std::nullopt;
  }
  // The body starts at the next multiple of 8 after the header fields. For example, fields_length
  // 61 gives (16 + 61 + 7) / 8 * 8 = 80.
  const std::size_t header = (16 + std::size_t(fields_length) + 7) / 8 * 8;
  if (in.size() < header + body_length) return std::nullopt;
  // `fields` ends exactly at the fields array, so AtEnd stops the loop there, before any padding.
  const std::string fields = in.substr(0, 16 + fields_length);
  m.body = in.substr(header, body_length);
  in.erase(0, header + body_length);
  Reader r(fields, m.big_endian);
  r.pos = 16;
  while (!r.bad && !r.AtEnd()) {
    r.Align(8);
    const std::uint8_t code = r.U8();
    const std::string type = r.Sig();
    if (type == "s" || type == "o") {
      const std::string value = r.Str();
      if (code == 1) m.path = value;
      if (code == 2) m.interface = value;
      if (code == 3) m.member = value;
    } else if (type == "g") {
      const std::string value = r.Sig();
      if (code == 8) m.signature = value;
    } else if (type == "u") {
      const std::uint32_t value = r.U32();
      if (code == 5) m.reply_serial = value;
    } else {
      // An unknown field type cannot be skipped without knowing its size, so it marks the message
      // bad, and that ends the connection.
      r.bad = true;
    }
  }
  if (r.bad) {
    alive = false;
    return std::nullopt;
  }
  return m;
}

}  // namespace dbus_wire

}  // namespace kiv
