// Window descriptions from the fuzzer: loading either succeeds or throws LoadError, and a
// successful load leaves every control owned by and placed on the form, with a unique name, and
// the form paints whole. Every class that a description can name is registered, and the handlers
// that the demonstration's descriptions name exist with their types, so the seeds (those
// descriptions) load and the fuzzer starts from deep inside the loader and the controls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "control/kivArrayBtn.h"
#include "control/kivArrayBtnClass.h"
#include "platform/ui/description_parser.h"
#include "platform/ui/loader.h"

using namespace kiv;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void AddHandlers(TForm& form) {
  auto& h = form.Handlers();
  for (const char* name : {"Click", "redbtnLeave", "PaintBox1Paint"})
    h[name] = TNotifyEvent([](TObject*) {});
  for (const char* name :
       {"mainbtnBtnChange", "penwidthBtnBtnChange", "redbtnBtnChange", "propbtnBtnChange"})
    h[name] = TBtnChangeProc([](TObject*, Byte, TBtnStatus, TMouseButton) {});
  for (const char* name :
       {"mainbtnBtnPaint", "penwidthBtnBtnPaint", "redbtnBtnPaint", "propbtnBtnPaint"})
    h[name] = TBtnPaintProc([](TObject*, Byte, TBtnStatus) {});
  h["Other"] = std::function<void(int)>([](int) {});  // fits no event
}

// The class that the description declares for its form, so that every seed's form class fits.
std::string FormClass(std::string_view text) {
  try {
    return ParseDescription(text).class_name;
  } catch (const LoadError&) {
    return "TForm1";  // the load fails the same way and is checked below
  }
}

void LoadOnce(std::string_view text) {
  TForm form(nullptr);
  AddHandlers(form);
  try {
    LoadForm(form, FormClass(text), text, {});
  } catch (const LoadError& e) {
    Check(e.Line() >= 1 && !e.Reason().empty());
    Check(form.Controls().empty());
    return;
  }
  std::set<std::string> names;
  for (const auto& c : form.Controls()) {
    Check(c->Owner() == &form && c->Parent() == &form);
    Check(names.insert(c->Name()).second);
    Check((c->ComponentState() & csLoading) == 0);
    if (c->ParentColor()) Check(c->Color() == form.Color());
    if (c->ParentFont()) Check(c->Font() == form.Font());
  }
  // Whatever was loaded must draw: the controls' painting sees the loaded values.
  form.HandleInput({InputEvent::Exposed, form.Window(), 0, 0, mbLeft, 0, 0});
  form.RepaintDirty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterKivArrayBtn();  // TPaintBox and TBitBtn are there from the start
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LoadOnce(text);
  // The same text as the body of a well-formed form reaches the checks of values sooner.
  LoadOnce("object Form1: TForm1\n" + std::string(text) + "\nend\n");
  return 0;
}
