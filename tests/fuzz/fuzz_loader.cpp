// Window descriptions from the fuzzer: loading either succeeds or throws LoadError, and a
// successful load leaves every control owned by and placed on the form, with a unique name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/ui/loader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void LoadOnce(std::string_view text) {
  TForm form(nullptr);
  form.Handlers()["Click"] = TNotifyEvent([](TObject*) {});
  form.Handlers()["Other"] = std::function<void(int)>([](int) {});
  try {
    LoadForm(form, "TForm1", text, {});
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LoadOnce(text);
  // The same text as the body of a well-formed form reaches the checks of values sooner.
  LoadOnce("object Form1: TForm1\n" + std::string(text) + "\nend\n");
  return 0;
}
