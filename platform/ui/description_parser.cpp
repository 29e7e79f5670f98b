/*
 * Turns the text of a window description into a tree of ObjectNode and PropertyNode, or throws
 * LoadError naming the line where reading stopped. ParseDescription checks the total length, then
 * one Parser walks the text once with a cursor and a line counter. Document expects a single
 * object. Object reads its header, then loops over nested objects and properties until 'end'.
 * Property reads a dotted name and '=', and Value chooses the kind of value from its first
 * character. The keywords 'object' and 'end' match in any case. The As methods of PropertyValue
 * read stored values later and report errors at the value's own line.
 */
#include "platform/ui/description_parser.h"

#include <cctype>
#include <limits>

namespace kiv {

LoadError::LoadError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason),
      line_(line),
      reason_(reason) {}

namespace {

// The phrase that follows "found" in errors. The final return covers a kind value outside the four
// cases.
const char* KindName(PropertyValue::Kind kind) {
  switch (kind) {
    case PropertyValue::Integer: return "an integer";
    case PropertyValue::Identifier: return "an identifier";
    case PropertyValue::String: return "a string";
    case PropertyValue::Set: return "a set";
  }
  return "a value";
}

// Never returns. It uses the value's line, so the error points at where the value was written, not
// where it is read.
[[noreturn]] void WrongKind(const PropertyValue& v, const char* wanted) {
  throw LoadError(v.line, std::string("expected ") + wanted + ", found " + KindName(v.kind));
}

}  // namespace

// too_large is tested first because integer then holds a clamped value. The message repeats the
// integer's text as it was written, not the clamped number.
std::int64_t PropertyValue::AsInteger(std::int64_t min, std::int64_t max) const {
  if (kind != Integer) WrongKind(*this, "an integer");
  if (too_large || integer < min || integer > max)
    throw LoadError(line, "integer " + (too_large ? text : std::to_string(integer)) +
                              " out of range " + std::to_string(min) + " to " +
                              std::to_string(max));
  return integer;
}

// Only the exact spellings True and False are accepted. Any other identifier is quoted in the
// error, and other kinds go through WrongKind, which does not return.
bool PropertyValue::AsBoolean() const {
  if (kind == Identifier && text == "True") return true;
  if (kind == Identifier && text == "False") return false;
  if (kind == Identifier) throw LoadError(line, "expected True or False, found '" + text + "'");
  WrongKind(*this, "True or False");
}

const std::string& PropertyValue::AsIdentifier() const {
  if (kind != Identifier) WrongKind(*this, "an identifier");
  return text;
}

const std::string& PropertyValue::AsString() const {
  if (kind != String) WrongKind(*this, "a string");
  return text;
}

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only `a` is folded to lower case, so `b` must be given in lower case: "END" and "End" both match
// "end".
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// A character code in a string names a character of the basic multilingual plane; the string
// keeps it as UTF-8.
void AppendCode(std::string& out, unsigned code) {
  // One to three bytes, by the size of the code. For example, 0xE9 becomes 0xC3 0xA9. String
  // rejects codes above 0xFFFF, so three bytes always suffice.
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// Holds only a view of the text, so the text must outlive the parser. pos_ and line_ only ever
// move forward, and each Fail reports the current line_.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // The word is tested with PeekName without moving the cursor, because Object expects the cursor
  // on 'object'. Anything but blanks after the root's 'end' is an error.
  ObjectNode Document() {
    SkipSpace();
    if (AtEnd() || !IsNameStart(Peek()) || !SameWord(PeekName(), "object"))
      Fail("expected 'object' at the start of the description");
    ObjectNode root = Object(1);
    SkipSpace();
    if (!AtEnd()) Fail("unexpected text after the 'end' of object " + root.name);
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const { throw LoadError(line_, reason); }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Precondition: not AtEnd. Each caller checks that first.
  char Peek() const { return text_[pos_]; }

  // Counts each newline it passes into line_. Only spaces, tabs, carriage returns and newlines are
  // skipped.
  void SkipSpace() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++pos_;
    }
  }

  // The run of name characters at the cursor, without moving the cursor. It is empty when none
  // starts here.
  std::string_view PeekName() const {
    std::size_t end = pos_;
    while (end < text_.size() && IsNameChar(text_[end])) ++end;
    return text_.substr(pos_, end - pos_);
  }

  // Reads a name if one starts here; `what` names it in the error otherwise.
  std::string Name(const std::string& what) {
    SkipSpace();
    if (AtEnd() || !IsNameStart(Peek())) Fail("expected " + what);
    const std::string_view name = PeekName();
    // The length is checked before the name is copied or the cursor moves.
    if (name.size() > kMaxNameLength)
      Fail("name longer than " + std::to_string(kMaxNameLength) + " characters");
    pos_ += name.size();
    return std::string(name);
  }

  // Skips blanks and newlines first, so the character may stand on a later line.
  bool Accept(char c) {
    SkipSpace();
    if (AtEnd() || Peek() != c) return false;
    ++pos_;
    return true;
  }

  // Called with the cursor on the word 'object'.
  ObjectNode Object(int depth) {
    // Bounds the recursion, since Object calls itself for each nested object.
    if (depth > kMaxObjectDepth)
      Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    ObjectNode node;
    // The line of the 'object' word is taken before anything is consumed. It is also quoted when
    // 'end' is missing.
    node.line = line_;
    // Relies on the caller having matched the whole word with SameWord, so a word like "objects"
    // never gets here.
    pos_ += 6;  // "object"
    node.name = Name("an object name after 'object'");
    if (!Accept(':')) Fail("expected ':' after object name " + node.name);
    node.class_name = Name("a class name after '" + node.name + ":'");
    for (;;) {
      SkipSpace();
      if (AtEnd())
        Fail("'end' missing for object " + node.name + " opened on line " +
             std::to_string(node.line));
      if (!IsNameStart(Peek())) Fail(Unexpected("a property name, 'object' or 'end'"));
      const std::string_view word = PeekName();
      // Compares the whole word, so a property named "endx" is not taken as 'end'.
      if (SameWord(word, "end")) {
        pos_ += word.size();
        return node;
      }
      if (SameWord(word, "object")) {
        node.children.push_back(Object(depth + 1));
      } else {
        node.properties.push_back(Property());
      }
    }
  }

  PropertyNode Property() {
    PropertyNode p;
    p.line = line_;
    p.name = Name("a property name");
    // The '.' and the next name are tested without skipping blanks, so only "Font.Height" written
    // solid joins into one name.
    while (!AtEnd() && Peek() == '.') {
      ++pos_;
      if (AtEnd() || !IsNameStart(Peek())) Fail("expected a name after '" + p.name + ".'");
      p.name += '.' + Name("a name after '.'");
    }
    if (!Accept('=')) Fail("expected '=' after property name " + p.name);
    // The value starts on the line of its name, so a forgotten value is not taken from the
    // next line.
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r')) ++pos_;
    if (AtEnd() || Peek() == '\n') Fail("expected a value after '" + p.name + " ='");
    p.value = Value(p.name);
    return p;
  }

  // Printable ASCII is quoted as it is, and anything else is given by its byte value: a tab gives
  // "found the character with code 9".
  std::string Unexpected(const std::string& wanted) const {
    const unsigned char c = static_cast<unsigned char>(Peek());
    if (c >= 0x21 && c < 0x7F)
      return "expected " + wanted + ", found '" + std::string(1, char(c)) + "'";
    return "expected " + wanted + ", found the character with code " + std::to_string(c);
  }

  // The first character picks the kind. A quote or '#' starts a string, a digit, sign or '$'
  // starts an integer, a name start gives an identifier, and '[' starts a set. A set may be empty
  // ("[]"), and its commas and names may have blanks and newlines around them.
  PropertyValue Value(const std::string& property) {
    PropertyValue v;
    v.line = line_;
    const char c = Peek();
    if (c == '\'' || c == '#') {
      v.kind = PropertyValue::String;
      v.text = String();
    } else if (IsDigit(c) || c == '-' || c == '+' || c == '$') {
      v.kind = PropertyValue::Integer;
      Integer(v);
    } else if (IsNameStart(c)) {
      v.kind = PropertyValue::Identifier;
      v.text = Name("a value");
    } else if (c == '[') {
      ++pos_;
      v.kind = PropertyValue::Set;
      if (!Accept(']')) {
        do {
          // Tested before each push, so 64 elements pass and a 65th fails.
          if (v.set.size() == kMaxSetElements)
            Fail("set with more than " + std::to_string(kMaxSetElements) + " elements");
          v.set.push_back(Name("an identifier in the set"));
        } while (Accept(','));
        if (!Accept(']')) Fail(AtEnd() ? "set not closed by ']'" : Unexpected("',' or ']'"));
      }
    } else {
      Fail(Unexpected("a value for " + property));
    }
    return v;
  }

  // One or more quoted parts and #code parts, side by side: 'it''s'#13#10'ok'.
  std::string String() {
    // Parts join only when they touch. For 'it''s'#13#10'ok', the result is the four bytes of
    // it's, bytes 13 and 10, then ok: eight bytes in all.
    std::string out;
    while (!AtEnd() && (Peek() == '\'' || Peek() == '#')) {
      if (Peek() == '#') {
        ++pos_;
        if (AtEnd() || !IsDigit(Peek())) Fail("expected a character code after '#'");
        unsigned code = 0;
        while (!AtEnd() && IsDigit(Peek())) {
          code = code * 10 + unsigned(Peek() - '0');
          // Tested after each digit, so code cannot wrap on a long run of digits. #65536 fails at
          // its last digit.
          if (code > 0xFFFF) Fail("character code out of range 0 to 65535");
          ++pos_;
        }
        // Halves of a UTF-16 pair are not characters of their own.
        if (code >= 0xD800 && code <= 0xDFFF)
          Fail("character code " + std::to_string(code) + " is half of a pair");
        AppendCode(out, code);
      } else {
        ++pos_;
        for (;;) {
          // A quoted part must close on its own line.
          if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail("unterminated string");
          if (Peek() == '\'') {
            // A doubled quote inside a part stands for one quote.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              out += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          out += Peek();
          ++pos_;
          // Stops copying as soon as the limit is passed; the test after the part then fails. The
          // limit counts UTF-8 bytes, not characters.
          if (out.size() > kMaxStringLength) break;
        }
      }
      if (out.size() > kMaxStringLength)
        Fail("string longer than " + std::to_string(kMaxStringLength) + " characters");
    }
    return out;
  }

  // Decimal with an optional sign, or hexadecimal after '$'. An integer beyond 64 bits is kept
  // as too large rather than wrapped: every read refuses it, naming it as it was written.
  void Integer(PropertyValue& v) {
    // start is taken before the sign and '$', so v.text repeats the whole integer as written.
    const std::size_t start = pos_;
    bool negative = false;
    // A sign may come before '$': -$10 gives -16.
    if (Peek() == '-' || Peek() == '+') {
      negative = Peek() == '-';
      ++pos_;
    }
    const bool hex = !AtEnd() && Peek() == '$';
    if (hex) ++pos_;
    const unsigned base = hex ? 16 : 10;
    auto digit = [&](char ch) -> int {
      if (IsDigit(ch)) return ch - '0';
      if (hex && std::isxdigit(static_cast<unsigned char>(ch)))
        return std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
      return -1;
    };
    if (AtEnd() || digit(Peek()) < 0)
      Fail(hex ? "expected hexadecimal digits after '$'" : "expected digits after the sign");
    constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::uint64_t magnitude = 0;
    bool too_large = false;
    while (!AtEnd() && digit(Peek()) >= 0) {
      const auto d = std::uint64_t(digit(Peek()));
      // Checked before the step, which would wrap past 2^64 unnoticed.
      if (magnitude > (kMax - d) / base) too_large = true;
      if (!too_large) magnitude = magnitude * base + d;
      ++pos_;
      // The count includes the sign and '$'.
      if (pos_ - start > kMaxNameLength)
        Fail("integer longer than " + std::to_string(kMaxNameLength) + " characters");
    }
    // A name character right after the digits is refused, so "12px" fails rather than splitting
    // into an integer and a name.
    if (!AtEnd() && IsNameChar(Peek())) Fail(Unexpected("the end of the integer"));
    v.text = std::string(text_.substr(start, pos_ - start));
    v.too_large = too_large;
    const auto value =
        too_large ? std::numeric_limits<std::int64_t>::max() : std::int64_t(magnitude);
    // value is at most kMax, so negating it cannot overflow.
    v.integer = negative ? -value : value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

ObjectNode ParseDescription(std::string_view text) {
  if (text.size() > kMaxDescriptionLength)
    throw LoadError(
        1, "description longer than " + std::to_string(kMaxDescriptionLength) + " characters");
  return Parser(text).Document();
}

}  // namespace kiv
