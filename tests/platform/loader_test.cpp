// Loading window descriptions onto forms: the order of writes, following the parent, checking
// before changing anything, and binding of handlers and fields.
#include "platform/ui/loader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/bitbtn.h"
#include "platform/ui/paintbox.h"

using namespace kiv;

namespace {

// Records what happens to it, but only on the form under test: the loader rehearses every
// write on a window of its own first.
std::vector<std::string> g_log;
// Set by SetUp and cleared by TearDown, so while it is null no control logs anything, and only
// controls owned by this form reach g_log.
const TForm* g_form = nullptr;

// Prints the colour as upper-case hexadecimal without leading zeros, so clRed appears as "FF" in
// the expected logs.
std::string Hex(TColor c) {
  std::ostringstream s;
  s << std::hex << std::uppercase << c;
  return s.str();
}

// Logs the colour and font hooks and each write of its own properties, so a test can read the
// order in which the loader applied them. OnPing lets handler binding be checked.
class TLogControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Each line starts with the control's name, e.g. "a Alpha 5 at 40x30". Controls on the loader's
  // rehearsal window have another owner and stay silent.
  void Log(const std::string& line) const {
    if (Owner() == g_form) g_log.push_back(Name() + " " + line);
  }
  // Filled only by the OnPing property setter registered below, through FindHandler.
  TNotifyEvent OnPing;

 protected:
  // Fires both when placing makes the control take its parent's colour and when Color is written,
  // which is why b logs two colour lines.
  void ColorChanged() override { Log("color " + Hex(Color())); }
  void FontChanged() override {
    Log("font " + Font().Name() + " " + std::to_string(Font().Height()));
  }
};

// A plain static_cast: the caller must pass a control that really is a TLogControl, as the setters
// of this class and the binder for "a" do.
TLogControl& Logged(TControl& c) { return static_cast<TLogControl&>(c); }

// Runs in every SetUp. The class adds Alpha and OnPing; the other properties written to
// TLogControl in the descriptions, such as Width, Color and Font, are handled by the loader
// itself.
void RegisterLogControl() {
  ControlClass cls;
  cls.create = [](TComponent* owner) { return std::make_unique<TLogControl>(owner); };
  cls.properties = {
      // Refuses 13 the way a control's own setter refuses a value.
      {"Alpha",
       [](TControl& c, TForm&, const PropertyValue& v) {
         // The range check comes before the 13 check, so an Alpha beyond 100 is refused as out of
         // range, as the OwnProperty case expects.
         const auto n = v.AsInteger(0, 100);
         // The loader reports this message behind the property's name: "Alpha: 13 is unlucky".
         if (n == 13) throw std::invalid_argument("13 is unlucky");
         // The size in the log shows that writes are applied in stored order. a writes 40 and 30
         // before Alpha and logs "at 40x30"; b writes no size and logs "at 0x0".
         Logged(c).Log("Alpha " + std::to_string(n) + " at " + std::to_string(c.Width()) + "x" +
                       std::to_string(c.Height()));
       }},
      {"OnPing",
       [](TControl& c, TForm& form, const PropertyValue& v) {
         // The value names an entry of form.Handlers(): "Pong" has no entry, and "Change" has
         // another signature, and the refusal cases expect both to be refused.
         Logged(c).OnPing = FindHandler<TNotifyEvent>(form, v);
         Logged(c).Log("OnPing");
       }},
  };
  // Descriptions refer to the class by this name, after "object <name>:".
  RegisterControlClass("TLogControl", std::move(cls));
}

class Loader : public testing::Test {
 protected:
  // Registers the class and clears the log before any load. Ping records its sender; Change takes
  // an extra int and exists only to be refused as an event of the wrong type.
  void SetUp() override {
    RegisterLogControl();
    g_log.clear();
    g_form = &form;
    form.Handlers()["Ping"] = TNotifyEvent([this](TObject* sender) { pinged = sender; });
    form.Handlers()["Change"] = std::function<void(TObject*, int)>([](TObject*, int) {});
  }
  // Keeps a later test's forms from logging into g_log.
  void TearDown() override { g_form = nullptr; }

  // Ends every line with a newline, so an empty log compares equal to "".
  std::string Log() const {
    std::string s;
    for (const auto& line : g_log) s += line + "\n";
    return s;
  }

  TForm form{nullptr};
  // Written by the Ping handler, so a test can tell which control invoked it.
  TObject* pinged = nullptr;
};

TEST_F(Loader, AppliesStoredOrderAndFollowsTheParentWhereNotWritten) {
  // The arguments are the form, the class name the header must carry, the description, and the
  // field binders keyed by control name.
  LoadForm(form, "TForm1",
           "object Form1: TForm1\n"
           "  Color = clBtnFace\n"
           "  Font.Name = 'Arial'\n"
           "  Font.Height = -13\n"
           "  object a: TLogControl\n"
           "    Width = 40\n"
           "    Height = 30\n"
           "    Alpha = 5\n"
           "    Font.Height = -20\n"
           "    OnPing = Ping\n"
           "  end\n"
           "  object b: TLogControl\n"
           "    Color = clRed\n"
           "    Alpha = 6\n"
           "  end\n"
           "end\n",
           {});
  // Placing takes the window's colour and font; writes follow in stored order, each at the size
  // written before it; a written font or colour no longer follows at the end.
  EXPECT_EQ(Log(),
            "a color FF00000F\n"
            "a font Arial -13\n"
            "a Alpha 5 at 40x30\n"
            "a font Arial -20\n"
            "a OnPing\n"
            "b color FF00000F\n"
            "b font Arial -13\n"
            "b color FF\n"
            "b Alpha 6 at 0x0\n");
  // The form takes the name from the header "object Form1: TForm1".
  EXPECT_EQ(form.Name(), "Form1");
  ASSERT_EQ(form.Controls().size(), 2u);
  const TControl& a = *form.Controls()[0];
  const TControl& b = *form.Controls()[1];
  EXPECT_EQ(a.Name(), "a");
  EXPECT_EQ(a.Color(), clBtnFace);
  // a wrote only Font.Height, so it still follows the form's colour.
  EXPECT_TRUE(a.ParentColor());
  EXPECT_FALSE(a.ParentFont());
  EXPECT_EQ(b.Color(), clRed);
  EXPECT_FALSE(b.ParentColor());
  // b wrote Color but no font, so its font stays equal to the form's.
  EXPECT_TRUE(b.ParentFont());
  EXPECT_EQ(b.Font(), form.Font());
  // The loading flag is cleared on the form and on its controls once the load ends.
  EXPECT_EQ(a.ComponentState() & csLoading, 0);
  EXPECT_EQ(form.ComponentState() & csLoading, 0);
}

TEST_F(Loader, FollowingStartsAgainWhenParentColorIsWritten) {
  LoadForm(form, "TForm1",
           "object Form1: TForm1\n"
           "  object a: TLogControl\n"
           "    Color = clRed\n"
           "    ParentColor = True\n"
           "    ParentFont = False\n"
           "  end\n"
           "end\n",
           {});
  const TControl& a = *form.Controls()[0];
  // ParentColor = True is written after Color = clRed, so a takes the form's colour again.
  EXPECT_EQ(a.Color(), form.Color());
  EXPECT_TRUE(a.ParentColor());
  EXPECT_FALSE(a.ParentFont());
}

TEST_F(Loader, BindsHandlersAndFields) {
  TLogControl* a = nullptr;
  TPaintBox* box = nullptr;
  // Each binder is called with the control of that name, which is how the test gets its typed
  // pointers.
  LoadForm(form, "TForm1",
           "object Form1: TForm1\n"
           "  object a: TLogControl\n"
           "    OnPing = Ping\n"
           "  end\n"
           "  object PaintBox1: TPaintBox\n"
           "    OnPaint = Ping\n"
           "  end\n"
           "end\n",
           {{"a", [&](TControl& c) { a = &Logged(c); }},
            {"PaintBox1", [&](TControl& c) { box = dynamic_cast<TPaintBox*>(&c); }}});
  // The binder got the very control that the form holds under that name.
  ASSERT_EQ(a, form.FindControl("a"));
  ASSERT_EQ(box, form.FindControl("PaintBox1"));
  ASSERT_TRUE(a->OnPing);
  // Calling the bound handler reaches the form's Ping, which records a as the sender.
  a->OnPing(a);
  EXPECT_EQ(pinged, a);
  // A standard class binds its event to the same Ping handler by name.
  ASSERT_TRUE(box->OnPaint);
  box->OnPaint(box);
  EXPECT_EQ(pinged, box);
}

TEST_F(Loader, AppliesTheFormsPropertiesAndTheStandardClasses) {
  // The class name must match the header, here "Tpenwidthform".
  LoadForm(form, "Tpenwidthform",
           "object penwidthform: Tpenwidthform\n"
           "  Left = 1079\n"
           "  Top = 2\n"
           "  BorderIcons = [biSystemMenu]\n"
           "  BorderStyle = bsSingle\n"
           "  Caption = 'penwidth'\n"
           "  ClientHeight = 238\n"
           "  ClientWidth = 189\n"
           "  Color = clBtnFace\n"
           "  Font.Charset = ANSI_CHARSET\n"
           "  Font.Color = clWindowText\n"
           "  Font.Height = -15\n"
           "  Font.Name = 'Arial'\n"
           "  Font.Style = [fsBold]\n"
           "  OldCreateOrder = False\n"
           "  Position = poScreenCenter\n"
           "  Scaled = False\n"
           "  PixelsPerInch = 96\n"
           "  TextHeight = 18\n"
           "  object BitBtn1: TBitBtn\n"
           "    Left = 88\n"
           "    Top = 8\n"
           "    Width = 75\n"
           "    Height = 25\n"
           "    Caption = 'OK'\n"
           "    Font.Charset = ANSI_CHARSET\n"
           "    Font.Color = clGreen\n"
           "    Font.Height = -15\n"
           "    Font.Name = 'Arial'\n"
           "    Font.Style = [fsBold]\n"
           "    ModalResult = 1\n"
           "    ParentFont = False\n"
           "    TabOrder = 0\n"
           "    Kind = bkCustom\n"
           "    Cursor = crHandPoint\n"
           "  end\n"
           "end\n",
           {});
  EXPECT_EQ(form.Left(), 1079);
  EXPECT_EQ(form.Top(), 2);
  EXPECT_EQ(form.Caption(), "penwidth");
  EXPECT_EQ(form.ClientWidth(), 189);
  EXPECT_EQ(form.ClientHeight(), 238);
  EXPECT_EQ(form.Font().Name(), "Arial");
  EXPECT_EQ(form.Font().Height(), -15);
  EXPECT_EQ(form.Font().Style(), fsBold);
  EXPECT_EQ(form.Font().Charset(), ANSI_CHARSET);
  EXPECT_EQ(form.Position(), poScreenCenter);
  // The description writes no Visible, so the form stays hidden after the load.
  EXPECT_FALSE(form.Visible());
  auto& ok = dynamic_cast<TBitBtn&>(*form.FindControl("BitBtn1"));
  // Right is Left plus Width, 88 + 75 = 163; Bottom is Top plus Height, 8 + 25 = 33.
  EXPECT_EQ(ok.BoundsRect(), (TRect{88, 8, 163, 33}));
  EXPECT_EQ(ok.Caption(), "OK");
  EXPECT_EQ(ok.Font().Color(), clGreen);
  EXPECT_EQ(ok.Font().Style(), fsBold);
  // The integer 1 in the description reads back as mrOk.
  EXPECT_EQ(ok.ModalResult(), mrOk);
  EXPECT_FALSE(ok.ParentFont());
  EXPECT_EQ(ok.TabOrder(), 0);
  EXPECT_EQ(ok.Cursor(), crHandPoint);
}

TEST_F(Loader, VisibleShowsTheFormAfterItsControls) {
  LoadForm(form, "TForm1", "object Form1: TForm1\n Visible = True\nend\n", {});
  EXPECT_TRUE(form.Visible());
}

// what names the test instance; body is appended to a fixed form description; line and reason are
// what the LoadError must report.
struct Refusal {
  const char* what;
  std::string body;  // between the form's header and its end
  int line;
  std::string reason;
};

// Makes a failing instance print its case name instead of its bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class LoaderRefusal : public Loader, public testing::WithParamInterface<Refusal> {};

// Every refusal comes before any change: the form keeps its name, properties and (no) controls,
// no control saw a write and no field was bound.
TEST_P(LoaderRefusal, NamesLineAndReasonAndLeavesTheFormUntouched) {
  // Gives the form a name and caption before the load, so the test can tell that the refused load
  // changed neither.
  form.SetName("Untouched");
  form.SetCaption("before");
  bool bound = false;
  // Caption, Color and control a come before the faulty body, so a refusal must also undo writes
  // that had already passed their checks.
  const std::string text =
      "object Form1: TForm1\n"
      "  Caption = 'after'\n"
      "  Color = clRed\n"
      "  object a: TLogControl\n"
      "    Alpha = 1\n"
      "  end\n" +
      GetParam().body + "end\n";
  try {
    // The binder for "a" must never run, because the load is refused before any field is bound.
    LoadForm(form, "TForm1", text, {{"a", [&](TControl&) { bound = true; }}});
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.Line(), GetParam().line);
    EXPECT_EQ(e.Reason(), GetParam().reason);
  }
  EXPECT_EQ(form.Name(), "Untouched");
  EXPECT_EQ(form.Caption(), "before");
  // clBtnFace is the form's colour before the load: the description's clRed must not be left on
  // it.
  EXPECT_EQ(form.Color(), clBtnFace);
  EXPECT_TRUE(form.Controls().empty());
  // The rehearsal window has another owner, so an empty log means no control of this form saw a
  // write.
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(bound);
}

// The test names come from each case's what, through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderRefusal,
    testing::Values(
        Refusal{"UnknownFormProperty", "  Colour = clRed\n", 7,
                "the form has no property 'Colour'"},
        Refusal{"BadFormValue", "  BorderStyle = bsFlat\n", 7, "'bsFlat' is not a border style"},
        Refusal{"BadIcon", "  BorderIcons = [biSystemMenu, biClose]\n", 7,
                "'biClose' is not a border icon"},
        Refusal{"HugeClientArea", "  ClientWidth = 100000\n", 7,
                "integer 100000 out of range 0 to 4096"},
        Refusal{"UnknownClass", "  object b: TFancy\n  end\n", 7,
                "unknown class 'TFancy' of object b"},
        Refusal{"DuplicateName", "  object a: TLogControl\n  end\n", 7, "duplicate name 'a'"},
        Refusal{"NameOfTheForm", "  object Form1: TLogControl\n  end\n", 7,
                "duplicate name 'Form1'"},
        Refusal{"NestedControl",
                "  object b: TLogControl\n    object c: TLogControl\n    end\n  end\n", 8,
                "TLogControl b cannot hold other controls"},
        Refusal{"UnknownProperty", "  object b: TLogControl\n    Beta = 1\n  end\n", 8,
                "TLogControl has no property 'Beta'"},
        Refusal{"WrongKind", "  object b: TLogControl\n    Left = '8'\n  end\n", 8,
                "Left: expected an integer, found a string"},
        Refusal{"OutOfRange", "  object b: TLogControl\n    Width = -1\n  end\n", 8,
                "Width: integer -1 out of range 0 to 32767"},
        Refusal{"RefusedBySetter", "  object b: TLogControl\n    Alpha = 13\n  end\n", 8,
                "Alpha: 13 is unlucky"},
        Refusal{"BadColour", "  object b: TLogControl\n    Color = clPink\n  end\n", 8,
                "Color: 'clPink' is not a colour"},
        Refusal{"NotAColour", "  object b: TLogControl\n    Font.Color = 305419896\n  end\n", 8,
                "Font.Color: integer 305419896 is not a colour"},
        Refusal{"BadFontStyle", "  object b: TLogControl\n    Font.Style = [fsHeavy]\n  end\n", 8,
                "Font.Style: 'fsHeavy' is not a font style"},
        Refusal{"EmptyFontName", "  object b: TLogControl\n    Font.Name = ''\n  end\n", 8,
                "Font.Name: a font needs a name"},
        Refusal{"UnknownHandler", "  object b: TLogControl\n    OnPing = Pong\n  end\n", 8,
                "OnPing: unknown handler 'Pong'"},
        Refusal{"HandlerOfWrongType", "  object b: TLogControl\n    OnPing = Change\n  end\n", 8,
                "OnPing: handler 'Change' does not fit this event"},
        Refusal{"BitBtnKind", "  object b: TBitBtn\n    Kind = bkFancy\n  end\n", 8,
                "Kind: 'bkFancy' is not a button kind"},
        Refusal{"LastControlFails", "  object b: TLogControl\n    Alpha = 2\n    Tag = x\n  end\n",
                9, "Tag: expected an integer, found an identifier"}),
    [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.what); });

// Integers beyond 64 bits, decimal or hexadecimal, signed or not, are refused like any other
// integer out of range, whatever property stores them: none wraps around into the range.
INSTANTIATE_TEST_SUITE_P(
    BeyondSixtyFourBits, LoaderRefusal,
    testing::Values(
        Refusal{"FormDecimal", "  ClientWidth = 18446744073709551619\n", 7,
                "integer 18446744073709551619 out of range 0 to 4096"},
        Refusal{"FormHex", "  PixelsPerInch = $10000000000000060\n", 7,
                "integer $10000000000000060 out of range 1 to 1200"},
        Refusal{"TagHex", "  object b: TLogControl\n    Tag = $1000000000000002A\n  end\n", 8,
                "Tag: integer $1000000000000002A out of range -2147483648 to 2147483647"},
        Refusal{"LeftDecimal", "  object b: TLogControl\n    Left = 18446744073709551624\n  end\n",
                8, "Left: integer 18446744073709551624 out of range -32768 to 32767"},
        Refusal{"WidthDecimal",
                "  object b: TLogControl\n    Width = 18446744073709551716\n  end\n", 8,
                "Width: integer 18446744073709551716 out of range 0 to 32767"},
        Refusal{"TopNegativeDecimal",
                "  object b: TLogControl\n    Top = -18446744073709551626\n  end\n", 8,
                "Top: integer -18446744073709551626 out of range -32768 to 32767"},
        Refusal{"TopNegativeHex", "  object b: TLogControl\n    Top = -$10000000000000010\n  end\n",
                8, "Top: integer -$10000000000000010 out of range -32768 to 32767"},
        Refusal{"HelpContextJustBeyond",
                "  object b: TLogControl\n    HelpContext = 9223372036854775808\n  end\n", 8,
                "HelpContext: integer 9223372036854775808 out of range -2147483648 to 2147483647"},
        Refusal{"ColorHex", "  object b: TLogControl\n    Color = +$100000000000000FF\n  end\n", 8,
                "Color: integer +$100000000000000FF out of range -2147483648 to 4294967295"},
        Refusal{"OwnProperty", "  object b: TLogControl\n    Alpha = 36893488147419103237\n  end\n",
                8, "Alpha: integer 36893488147419103237 out of range 0 to 100"},
        Refusal{"ModalResult",
                "  object b: TBitBtn\n    ModalResult = 18446744073709551617\n  end\n", 8,
                "ModalResult: integer 18446744073709551617 out of range -2147483648 to "
                "2147483647"}),
    [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.what); });

// The header's class is checked against the one asked for. A binder whose name no control carries
// is refused as well.
TEST_F(Loader, RefusesAnotherClassAndMissingFields) {
  const char* text = "object Form1: TForm1\nend\n";
  try {
    LoadForm(form, "TForm2", text, {});
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.Line(), 1);
    EXPECT_EQ(e.Reason(), "the description is of class 'TForm1', not 'TForm2'");
  }
  try {
    LoadForm(form, "TForm1", text, {{"mainbtn", [](TControl&) {}}});
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.Reason(), "no control for field 'mainbtn'");
  }
  // Neither refused load gave the form the name Form1, so it keeps its empty name.
  EXPECT_EQ(form.Name(), "");
}

// After the first load the form already holds a control named a, so loading the same text again is
// refused.
TEST_F(Loader, RefusesANameThatTheFormAlreadyHas) {
  const char* text = "object Form1: TForm1\n  object a: TLogControl\n  end\nend\n";
  LoadForm(form, "TForm1", text, {});
  EXPECT_THROW(LoadForm(form, "TForm1", text, {}), LoadError);
  // The refused second load added no control.
  EXPECT_EQ(form.Controls().size(), 1u);
}

// Needs no fixture and no RegisterLogControl: the standard classes are in the registry from the
// start, and an unknown name gives null.
TEST(ControlRegistry, KnowsTheStandardClassesFromTheStart) {
  EXPECT_NE(FindControlClass("TPaintBox"), nullptr);
  EXPECT_NE(FindControlClass("TBitBtn"), nullptr);
  EXPECT_EQ(FindControlClass("TNothing"), nullptr);
}

}  // namespace
