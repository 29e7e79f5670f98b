// replay: runs the demonstration on the headless backend with input from a script, then prints
// the state that the demonstration recorded.
//
//   replay SCRIPT      (or '-' for standard input)

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"
#include "demo/startup.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"
#include "tools/replay/script.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ostringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: replay SCRIPT   (or - for standard input)\n");
    return 2;
  }
  try {
    const std::string script = ReadAll(argv[1]);
    HeadlessBackend backend;
    TApplication app;
    app.SetBackend(&backend);

    CreateDemoWindows(app);

    QueueScript(script, backend, [](std::string_view name) -> TForm* {
      if (name == "Form1") return Form1;
      if (name == "penwidthform") return penwidthform;
      if (name == "colorform") return colorform;
      return nullptr;
    });
    app.Run();

    std::printf("SelectedTool=%u\nSelectedProp=%u\nPenWidth=%u\nPenColor=0x%08X\n",
                unsigned(SelectedTool), unsigned(SelectedProp), unsigned(PenWidth), PenColor);
    return 0;
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "replay: %s: %s\n", argv[1], e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "replay: %s\n", e.what());
    return 1;
  }
}
