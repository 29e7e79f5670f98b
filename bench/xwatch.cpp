// xwatch: measures a program's start-up on an X server from the outside, the same way for every
// program, and drives it for the hover measurement.
//
//   xwatch launch SETTLE_MS PROGRAM [ARGS...]
//     Takes the monotonic time, starts PROGRAM, and waits for its first frame. First a top-level
//     window of 762 x 595 that is mapped and shows two probe pixels of the scene, the text
//     panel's fill (255,255,224) at (400,300) and a tool button's face (192,192,192) at (20,30),
//     polled every 0.2 ms with XGetImage: no frame is complete before that. But a frame may be
//     torn there (the probes drawn, the rest not yet), so from then on it reads the whole window
//     at every poll, for SETTLE_MS, and keeps each picture's hash with its time; the last picture
//     is the settled frame, and the first frame is the earliest picture equal to it as a whole.
//     Then it asks the window to close (WM_DELETE_WINDOW), waits for the program's end and prints
//     "first_frame_ms=... probe_ms=... peak_rss_kib=..." (probe_ms: when the two probes first
//     showed; the peak resident set size of the program, from wait4). A settled frame that does
//     not show the scene is an error.
//   xwatch wait [PID [SCALE]]
//     Waits for such a window (of a program started by someone else) and prints its id; gives up
//     at once when process PID (if given) has ended. Polls every 20 ms, since the X server may
//     be running under callgrind, where each poll is costly. With SCALE (a program at a device
//     scale), the window's size and the two probes are SCALE times as large.
//   xwatch close WINDOW_ID
//     Asks the window to close.
//   xwatch props WINDOW_ID
//     Prints the names of the window's properties, sorted, on one line: what the toolkit behind
//     a window sets differs, so two runs of a program can be told apart by their windows.
//   xwatch floor WINDOW_ID HOT
//     Reads the whole window of the floor program (peers/floor.cpp) and compares every pixel with
//     its scene with button HOT highlighted (-1: none), waiting up to two seconds for a move to
//     be drawn; prints how many pixels differ and fails unless none do. This shows that the
//     floor program draws what it is measured for.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "peers/floor_scene.h"

namespace {

constexpr int kWidth = 762;
constexpr int kHeight = 595;
int scale = 1;  // device pixels per logical pixel of the watched program

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

unsigned long PixelAt(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0UL;
  const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return p;
}

// A hash of the whole window's pixels, the unused top byte of each 32-bit pixel left out (the
// server's byte order is the machine's here), or 0 when the window cannot be read.
std::uint64_t FrameHash(Display* d, Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
  XImage* image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) return 0;
  const std::uint64_t mask = image->bits_per_pixel == 32 ? 0x00FFFFFF00FFFFFFull : ~0ull;
  const std::size_t n = std::size_t(image->width) * std::size_t(image->bits_per_pixel / 8);
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (std::uint64_t(a.width) << 32 | unsigned(a.height));
  for (int y = 0; y < image->height; ++y) {
    const char* row = image->data + std::size_t(y) * std::size_t(image->bytes_per_line);
    for (std::size_t i = 0; i < n; i += 8) {
      std::uint64_t v = 0;
      std::memcpy(&v, row + i, std::min<std::size_t>(8, n - i));
      h = (h ^ (v & mask)) * 0x100000001B3ull;
      h ^= h >> 29;
    }
  }
  XDestroyImage(image);
  return h == 0 ? 1 : h;
}

bool ShowsScene(Display* d, Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  if (a.width != kWidth * scale || a.height != kHeight * scale) return false;
  return PixelAt(d, w, 400 * scale, 300 * scale) == 0xFFFFE0 &&
         PixelAt(d, w, 20 * scale, 30 * scale) == 0xC0C0C0;
}

// Whether process `pid` (not necessarily a child of ours) has ended: gone, or a zombie.
bool ProcessEnded(pid_t pid) {
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return true;
  char state = '?';
  // The state follows the command name in parentheses, which may itself contain spaces.
  const int got = std::fscanf(f, "%*d (%*[^)]) %c", &state);
  std::fclose(f);
  return got == 1 && state == 'Z';
}

// The first top-level window that shows the scene, or 0 after the timeout, or 0 once our child
// `child` (if > 0) or the process `watched` (if > 0) has ended.
Window WaitForScene(Display* d, double timeout_ms, pid_t child, pid_t watched = 0,
                    useconds_t poll_us = 200) {
  const double start = NowMs();
  while (NowMs() - start < timeout_ms) {
    Window root_ret = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n)) {
      Window found = 0;
      for (unsigned int i = n; i-- > 0 && !found;)
        if (ShowsScene(d, children[i])) found = children[i];
      if (children) XFree(children);
      if (found) return found;
    }
    if (child > 0 && waitpid(child, nullptr, WNOHANG) == child) return 0;
    if (watched > 0 && ProcessEnded(watched)) return 0;
    usleep(poll_us);
  }
  return 0;
}

void AskToClose(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  // A round trip, not just a flush: a server under callgrind may not have read the request yet
  // when this client leaves, and then drops it.
  XSync(d, False);
}

int Launch(Display* d, int settle_ms, char** argv) {
  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  const Window w = WaitForScene(d, 20000, child);
  const double probe = NowMs() - start;
  double first_frame = probe;
  bool settled_shows_scene = false;
  if (w) {
    std::vector<std::pair<double, std::uint64_t>> seen;
    seen.reserve(4096);
    const double until = NowMs() + settle_ms;
    do {
      const std::uint64_t h = FrameHash(d, w);
      seen.emplace_back(NowMs() - start, h);
      usleep(200);
    } while (NowMs() < until);
    const std::uint64_t settled = seen.back().second;
    settled_shows_scene = settled != 0 && ShowsScene(d, w) && FrameHash(d, w) == settled;
    for (const auto& [ms, h] : seen)
      if (h == settled) {
        first_frame = ms;
        break;
      }
    AskToClose(d, w);
  } else {
    kill(child, SIGKILL);
  }
  // A program that ignores the request is stopped after two seconds.
  int status = 0;
  rusage usage{};
  for (int i = 0; i < 2000; ++i) {
    if (wait4(child, &status, WNOHANG, &usage) == child) break;
    if (i == 1999) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
    }
    usleep(1000);
  }
  if (!w) {
    std::fprintf(stderr, "xwatch: %s showed no scene\n", argv[0]);
    return 1;
  }
  if (!settled_shows_scene) {
    std::fprintf(stderr, "xwatch: %s did not settle on a frame of the scene\n", argv[0]);
    return 1;
  }
  std::printf("first_frame_ms=%.2f probe_ms=%.2f peak_rss_kib=%ld\n", first_frame, probe,
              usage.ru_maxrss);
  return 0;
}

// The pixels of the window that differ from the floor scene with button `hot` highlighted, or -1
// when the window cannot be read or has another size.
long FloorMismatches(Display* d, Window w, int hot) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a) || a.width != floor_scene::kWidth ||
      a.height != floor_scene::kHeight)
    return -1;
  XImage* image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) return -1;
  long wrong = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != floor_scene::ColourAt(x, y, hot)) ++wrong;
  XDestroyImage(image);
  return wrong;
}

int CheckFloor(Display* d, Window w, int hot) {
  long wrong = -1;
  for (int i = 0; i < 100 && wrong != 0; ++i) {
    if (i > 0) usleep(20000);
    wrong = FloorMismatches(d, w, hot);
  }
  if (wrong < 0) {
    std::fprintf(stderr, "xwatch: window %lu is not the floor scene's window\n", w);
    return 1;
  }
  std::printf("floor scene, button %d highlighted: %ld of %d pixels differ\n", hot, wrong,
              floor_scene::kWidth * floor_scene::kHeight);
  return wrong == 0 ? 0 : 1;
}

void PrintProperties(Display* d, Window w) {
  int n = 0;
  Atom* atoms = XListProperties(d, w, &n);
  std::set<std::string> names;
  for (int i = 0; i < n; ++i) {
    char* name = XGetAtomName(d, atoms[i]);
    if (name) names.insert(name);
    if (name) XFree(name);
  }
  if (atoms) XFree(atoms);
  const char* separator = "";
  for (const std::string& name : names) {
    std::printf("%s%s", separator, name.c_str());
    separator = " ";
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xwatch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  if (argc >= 4 && std::strcmp(argv[1], "launch") == 0)
    return Launch(d, std::atoi(argv[2]), argv + 3);
  if (argc >= 2 && argc <= 4 && std::strcmp(argv[1], "wait") == 0) {
    const pid_t watched = argc >= 3 ? pid_t(std::atoi(argv[2])) : 0;
    if (argc == 4) scale = std::atoi(argv[3]);
    if (scale < 1) {
      std::fprintf(stderr, "xwatch: the scale must be a whole number from 1\n");
      return 2;
    }
    const Window w = WaitForScene(d, 120000, 0, watched, 20000);
    if (!w) {
      std::fprintf(stderr, "xwatch: no window showed the scene\n");
      return 1;
    }
    std::printf("%lu\n", w);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
    AskToClose(d, Window(std::strtoul(argv[2], nullptr, 10)));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "props") == 0) {
    PrintProperties(d, Window(std::strtoul(argv[2], nullptr, 10)));
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "floor") == 0)
    return CheckFloor(d, Window(std::strtoul(argv[2], nullptr, 10)), std::atoi(argv[3]));
  std::fprintf(
      stderr,
      "usage: xwatch launch SETTLE_MS PROGRAM [ARGS...] | wait [PID [SCALE]] | close WINDOW"
      " | props WINDOW | floor WINDOW HOT\n");
  return 2;
}
