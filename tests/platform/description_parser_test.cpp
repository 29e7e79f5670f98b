// The text of window descriptions: the tree it gives, and the line and reason of every refusal.
#include "platform/ui/description_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace kiv;

// Lines count from 1 at the 'object' line, the child object is kept apart from the five
// properties, and the closing keyword is accepted as END as well as end.
TEST(DescriptionParser, ReadsNestedObjectsWithLinesAndValues) {
  const ObjectNode root = ParseDescription(
      "object Form1: TForm1\n"
      "  Caption = 'it''s'#33\n"
      "  Font.Height = -13\n"
      "  Color = $FF00000F\n"
      "  BorderIcons = [biSystemMenu, biMinimize]\n"
      "  Font.Style = []\n"
      "  object mainbtn: TKivArrayBtn\n"
      "    Left = +8\n"
      "    onBtnChange = mainbtnBtnChange\n"
      "  END\n"
      "end\n");
  EXPECT_EQ(root.name, "Form1");
  EXPECT_EQ(root.class_name, "TForm1");
  ASSERT_EQ(root.properties.size(), 5u);
  const auto& p = root.properties;
  EXPECT_EQ(p[0].name, "Caption");
  // A doubled quote inside a string stands for one quote, and the #33 written right after the
  // closing quote joins the same string value.
  EXPECT_EQ(p[0].value.AsString(), "it's!");
  EXPECT_EQ(p[1].name, "Font.Height");
  EXPECT_EQ(p[1].value.AsInteger(-100, 100), -13);
  EXPECT_EQ(p[1].line, 3);
  // A hexadecimal value above INT32_MAX is kept whole in the integer field, not wrapped to a
  // negative number.
  EXPECT_EQ(p[2].value.integer, 0xFF00000F);
  EXPECT_EQ(p[3].value.set, (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
  // An empty [] still gives a value of kind Set, with no members.
  EXPECT_EQ(p[4].value.kind, PropertyValue::Set);
  EXPECT_TRUE(p[4].value.set.empty());
  ASSERT_EQ(root.children.size(), 1u);
  const ObjectNode& btn = root.children[0];
  // An object's line is that of its 'object' keyword.
  EXPECT_EQ(btn.line, 7);
  // A leading plus sign is accepted and dropped.
  EXPECT_EQ(btn.properties[0].value.integer, 8);
  EXPECT_EQ(btn.properties[1].value.AsIdentifier(), "mainbtnBtnChange");
  // A value keeps its own line too, here the ninth.
  EXPECT_EQ(btn.properties[1].value.line, 9);
}

TEST(DescriptionParser, CharacterCodesBecomeUtf8) {
  // Under UTF-8, code 233 needs two bytes and 8364, being at least 2048, needs three; the literal
  // x between them stays one byte.
  const ObjectNode root = ParseDescription("object F: T\n C = #233'x'#8364\nend");
  EXPECT_EQ(root.properties[0].value.text, "\xC3\xA9x\xE2\x82\xAC");
}

TEST(DescriptionParser, TypedReadsNameTheLine) {
  const ObjectNode root = ParseDescription("object F: T\n A = 5\n B = Yes\n C = 'x'\nend");
  const auto& p = root.properties;
  struct Case {
    std::function<void()> read;
    int line;
    std::string reason;
  } cases[] = {
      {[&] { p[0].value.AsInteger(0, 4); }, 2, "integer 5 out of range 0 to 4"},
      {[&] { p[0].value.AsBoolean(); }, 2, "expected True or False, found an integer"},
      {[&] { p[1].value.AsBoolean(); }, 3, "expected True or False, found 'Yes'"},
      {[&] { p[1].value.AsString(); }, 3, "expected a string, found an identifier"},
      {[&] { p[2].value.AsIdentifier(); }, 4, "expected an identifier, found a string"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      // ADD_FAILURE rather than FAIL, so that a read that throws nothing still lets the remaining
      // cases run.
      ADD_FAILURE() << "no error for " << c.reason;
    } catch (const LoadError& e) {
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Reason(), c.reason);
    }
  }
}

struct BadText {
  std::string text;
  int line;
  std::string reason;
};

// Names a failing case by its quoted input text.
void PrintTo(const BadText& b, std::ostream* os) { *os << testing::PrintToString(b.text); }

class DescriptionParserError : public testing::TestWithParam<BadText> {};

TEST_P(DescriptionParserError, GivesLineAndReason) {
  try {
    ParseDescription(GetParam().text);
    FAIL() << "parsed";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.Line(), GetParam().line);
    EXPECT_EQ(e.Reason(), GetParam().reason);
    // what() joins the line and the reason as "line N: reason".
    EXPECT_EQ(std::string(e.what()),
              "line " + std::to_string(GetParam().line) + ": " + GetParam().reason);
  }
}

// The loop runs kMaxObjectDepth + 1 times, so the last 'object' opens one level past the limit on
// line kMaxObjectDepth + 1, and that is refused before the missing 'end' lines are reached.
const std::string kDeep = [] {
  std::string s;
  for (int i = 0; i <= kMaxObjectDepth; ++i) s += "object a: T\n";
  return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionParserError,
    testing::Values(
        BadText{"", 1, "expected 'object' at the start of the description"},
        BadText{"\n\n  Caption = 'x'", 3, "expected 'object' at the start of the description"},
        BadText{"object : T\nend", 1, "expected an object name after 'object'"},
        BadText{"object F T\nend", 1, "expected ':' after object name F"},
        BadText{"object F:\n 5\nend", 2, "expected a class name after 'F:'"},
        BadText{"object F: T\n Caption 'x'\nend", 2, "expected '=' after property name Caption"},
        BadText{"object F: T\n Font. = 1\nend", 2, "expected a name after 'Font.'"},
        BadText{"object F: T\n Caption =\n Left = 1\nend", 2, "expected a value after 'Caption ='"},
        BadText{"object F: T\n Caption = 'abc\nend", 2, "unterminated string"},
        BadText{"object F: T\n Caption = 'abc", 2, "unterminated string"},
        BadText{"object F: T\n Caption = #\nend", 2, "expected a character code after '#'"},
        BadText{"object F: T\n Caption = #65536\nend", 2, "character code out of range 0 to 65535"},
        BadText{"object F: T\n Caption = #55357\nend", 2, "character code 55357 is half of a pair"},
        BadText{"object F: T\n Left = " + std::string(256, '7') + "\nend", 2,
                "integer longer than 255 characters"},
        BadText{"object F: T\n Left = -\nend", 2, "expected digits after the sign"},
        BadText{"object F: T\n Left = $\nend", 2, "expected hexadecimal digits after '$'"},
        BadText{"object F: T\n Left = 12px\nend", 2, "expected the end of the integer, found 'p'"},
        BadText{"object F: T\n Left = 1.5\nend", 2,
                "expected a property name, 'object' or 'end', found '.'"},
        BadText{"object F: T\n Left = (1)\nend", 2, "expected a value for Left, found '('"},
        BadText{"object F: T\n S = [a b]\nend", 2, "expected ',' or ']', found 'b'"},
        BadText{"object F: T\n S = [a,]\nend", 2, "expected an identifier in the set"},
        BadText{"object F: T\n S = [a", 2, "set not closed by ']'"},
        BadText{"object F: T\n A = 1\n\x01\nend", 3,
                "expected a property name, 'object' or 'end', found the character with code 1"},
        BadText{"object F: T\n  object b: TB\n   Left = 1\n\nend\n", 6,
                "'end' missing for object F opened on line 1"},
        BadText{"object F: T\nend\nend\n", 3, "unexpected text after the 'end' of object F"},
        BadText{kDeep, kMaxObjectDepth + 1, "objects nested deeper than 16 levels"},
        BadText{"object F: T\n C = '" + std::string(kMaxStringLength + 1, 'x') + "'\nend", 2,
                "string longer than 4096 characters"},
        BadText{"object F: T\n " + std::string(kMaxNameLength + 1, 'n') + " = 1\nend", 2,
                "name longer than 255 characters"}));

// The 12 characters of the first line and the 3 of end put the text over kMaxDescriptionLength
// even though the filler is only spaces.
TEST(DescriptionParser, RefusesOversizedText) {
  const std::string text = "object F: T\n" + std::string(kMaxDescriptionLength, ' ') + "end";
  EXPECT_THROW(ParseDescription(text), LoadError);
}

// The first a and kMaxSetElements more make one element past the limit; repeated names still
// count.
TEST(DescriptionParser, RefusesOversizedSet) {
  std::string set = "a";
  for (std::size_t i = 0; i < kMaxSetElements; ++i) set += ",a";
  try {
    ParseDescription("object F: T\n S = [" + set + "]\nend");
    FAIL() << "parsed";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.Reason(), "set with more than 64 elements");
  }
}
