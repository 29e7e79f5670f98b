// replay: runs the demonstration on the headless backend with input from a script, then prints
// the state that the demonstration recorded.
//
//   replay [--rgb-images] [--scale N] SCRIPT      (or '-' for standard input)
//
// --rgb-images draws the windows in images of the X servers' pixel order (0x00RRGGBB) instead
// of TColor's: the screenshots must come out the same.
// --scale N (1, 2 or 3) gives the screen N device pixels per logical pixel, as a screen of N times
// 96 dots per inch: the screenshots are N times as large, the script's coordinates stay logical.
//
// The script is read twice as a stream, never whole: once to check every line, once to run.
// Standard input can be read only once, so the checking pass keeps a copy of it in an unnamed
// temporary file that the running pass reads; nothing runs before the last line has arrived.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"
#include "demo/startup.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"
#include "tools/replay/script.h"

using namespace kiv;

namespace {

TForm* Window(std::string_view name) {
  if (name == "Form1") return Form1;
  if (name == "penwidthform") return penwidthform;
  if (name == "colorform") return colorform;
  return nullptr;
}

// A file of its own, already unlinked: it disappears when closed, however the program ends.
std::fstream UnnamedTemporaryFile() {
  std::string path = (std::filesystem::temp_directory_path() / "replay-XXXXXX").string();
  const int fd = mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("cannot create a temporary file for standard input");
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
  close(fd);
  unlink(path.c_str());
  if (!file) throw std::runtime_error("cannot open a temporary file for standard input");
  return file;
}

}  // namespace

namespace {

struct Options {
  bool rgb_images = false;
  std::int32_t scale = 1;
  std::string path;
};

constexpr const char* kUsage =
    "usage: replay [--rgb-images] [--scale 1|2|3] SCRIPT   (or - for standard input)\n";

// The options before the script; false (with a message on standard error) when they are wrong.
bool ParseOptions(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i < argc - 1; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rgb-images") {
      options.rgb_images = true;
    } else if (arg == "--scale") {
      const std::string_view value = argv[++i];
      if (value != "1" && value != "2" && value != "3") {
        std::fprintf(stderr, "replay: --scale takes 1, 2 or 3, not '%.*s'\n", int(value.size()),
                     value.data());
        return false;
      }
      options.scale = value[0] - '0';
    } else {
      break;
    }
  }
  if (i != argc - 1 || std::string_view(argv[argc - 1]) == "--scale") {
    std::fputs(kUsage, stderr);
    return false;
  }
  options.path = argv[i];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  // Reading standard input a character at a time is cheap only when it is not kept in step
  // with C's stdio.
  std::ios::sync_with_stdio(false);
  const std::string& path = options.path;
  try {
    std::ifstream file;
    std::fstream copy;
    if (path != "-") {
      file.open(path, std::ios::binary);
      if (!file) throw std::runtime_error("cannot read " + path);
    }
    HeadlessBackend backend;
    if (options.rgb_images) backend.SetImageOrder(PixelOrder::Rgb);
    backend.SetScale(options.scale);
    TApplication app;
    app.SetBackend(&backend);
    CreateDemoWindows(app);

    std::istream* script = &file;
    if (path == "-") {
      copy = UnnamedTemporaryFile();
      CheckScript(std::cin, Window, &copy);
      copy.flush();
      if (!copy) throw std::runtime_error("cannot keep a copy of standard input");
      copy.seekg(0);
      script = &copy;
    } else {
      CheckScript(file, Window);
      if (file.bad()) throw std::runtime_error("cannot read " + path);
      file.clear();
      file.seekg(0);
    }
    RunScript(*script, backend, Window);
    app.Run();

    std::printf("SelectedTool=%u\nSelectedProp=%u\nPenWidth=%u\nPenColor=0x%08X\n",
                unsigned(SelectedTool), unsigned(SelectedProp), unsigned(PenWidth), PenColor);
    return 0;
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "replay: %s: %s\n", path.c_str(), e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "replay: %s\n", e.what());
    return 1;
  }
}
