// The D-Bus messages that the accessibility setting's watch reads: what a bus sends is taken
// apart exactly, and whatever is not D-Bus (a hostile or broken bus) ends the connection or is
// read no further, without reading past what came.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/access/dbus_wire.h"

using namespace kiv;

namespace {

// Little-endian bytes, aligned from the start of what is written.
struct Bytes {
  std::string s;
  Bytes& Align(std::size_t n) {
    while (s.size() % n) s.push_back('\0');
    return *this;
  }
  Bytes& U8(std::uint8_t v) {
    s.push_back(char(v));
    return *this;
  }
  Bytes& U32(std::uint32_t v) {
    Align(4);
    for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
    return *this;
  }
  Bytes& Str(const std::string& v) {
    U32(std::uint32_t(v.size()));
    s += v;
    s.push_back('\0');
    return *this;
  }
  Bytes& Sig(const std::string& v) {
    U8(std::uint8_t(v.size()));
    s += v;
    s.push_back('\0');
    return *this;
  }
};

// An a{sv} of booleans, with one entry of another type at `odd` (or none).
std::string Dict(const std::map<std::string, bool>& values, const std::string& odd = "") {
  Bytes entries;
  for (const auto& [name, on] : values) {
    entries.Align(8).Str(name).Sig("b").U32(on ? 1 : 0);
    if (name == odd) entries.Align(8).Str("Other").Sig("s").Str("text");
  }
  return entries.s;
}

// A signal from the status object with `body` after its interface name.
std::string Signal(const std::string& dict, std::uint32_t dict_length) {
  Bytes body;
  body.Str("org.a11y.Status").U32(dict_length).Align(8);
  body.s += dict;
  body.U32(0);  // no invalidated properties
  Bytes fields;
  fields.Align(8).U8(1).Sig("o").Str("/org/a11y/bus");
  fields.Align(8).U8(2).Sig("s").Str("org.freedesktop.DBus.Properties");
  fields.Align(8).U8(3).Sig("s").Str("PropertiesChanged");
  fields.Align(8).U8(8).Sig("g").Sig("sa{sv}as");
  Bytes m;
  m.U8('l').U8(4).U8(0).U8(1).U32(std::uint32_t(body.s.size())).U32(7);
  m.U32(std::uint32_t(fields.s.size()));
  m.s += fields.s;
  m.Align(8);
  m.s += body.s;
  return m.s;
}

TEST(DbusWire, ASignalIsTakenApartWhenWholeAndNotBefore) {
  const std::string dict = Dict({{"IsEnabled", true}, {"ScreenReaderEnabled", false}});
  const std::string whole = Signal(dict, std::uint32_t(dict.size()));
  std::string in = whole.substr(0, whole.size() - 1);
  bool alive = true;
  EXPECT_FALSE(dbus_wire::TakeMessage(in, alive));
  EXPECT_TRUE(alive);
  in = whole + whole.substr(0, 5);  // the next message has begun
  const auto m = dbus_wire::TakeMessage(in, alive);
  ASSERT_TRUE(m);
  EXPECT_TRUE(alive);
  EXPECT_EQ(in, whole.substr(0, 5));
  EXPECT_EQ(m->type, 4);
  EXPECT_EQ(m->member, "PropertiesChanged");
  EXPECT_EQ(m->signature, "sa{sv}as");
  EXPECT_EQ(dbus_wire::FirstString(*m), "org.a11y.Status");
  EXPECT_EQ(dbus_wire::ReadBooleans(*m, true),
            (std::map<std::string, bool>{{"IsEnabled", true}, {"ScreenReaderEnabled", false}}));
}

// Bodies that say more than they hold, or hold what is not a boolean: read up to there.
TEST(DbusWire, ADictionaryIsReadOnlyAsFarAsItIsBooleansWithinTheBody) {
  const struct {
    const char* name;
    std::string dict;
    std::uint32_t length;
    std::map<std::string, bool> read;
  } cases[] = {
      {"an entry of another type", Dict({{"A", true}, {"B", true}}, "A"), 0, {{"A", true}}},
      {"a length past the body", Dict({{"IsEnabled", true}}), 1u << 30, {{"IsEnabled", true}}},
      {"an empty dictionary", "", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string in = Signal(c.dict, c.length ? c.length : std::uint32_t(c.dict.size()));
    bool alive = true;
    const auto m = dbus_wire::TakeMessage(in, alive);
    ASSERT_TRUE(m);
    EXPECT_EQ(dbus_wire::ReadBooleans(*m, true), c.read);
  }
}

// What is not D-Bus ends the connection at once, without waiting for bytes that never come.
TEST(DbusWire, BytesThatAreNotDbusEndTheConnection) {
  const std::string good = Signal(Dict({{"IsEnabled", true}}), 0);
  std::string wrong_order = good;
  wrong_order[0] = 'x';
  std::string huge_body = good;
  huge_body[4] = huge_body[5] = huge_body[6] = huge_body[7] = '\x7f';
  std::string bad_field = good;
  bad_field[16 + 1] = 2;  // the path's signature becomes two bytes long: "o\0" then garbage
  for (std::string in : {wrong_order, huge_body, bad_field}) {
    bool alive = true;
    EXPECT_FALSE(dbus_wire::TakeMessage(in, alive));
    EXPECT_FALSE(alive);
  }
}

}  // namespace
