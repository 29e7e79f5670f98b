// imgui_tools: a Dear ImGui program (GLFW and OpenGL 3) with two array-button controls among
// ordinary ImGui widgets: a tool row of captioned pictograms (four shapes in one group and a
// "Filled" toggle) and a colour palette (the left button chooses the fill, the right button the
// outline). Beside them ImGui draws a live preview of the shape: the hovered tool and colour
// show at once, the pressed ones stay.
//
//   imgui_tools [--scale N] [--layout]
//     --scale N   draws at N device pixels per logical pixel (1 to 3), as a high-density screen
//                 whose framebuffer is N times the window's size would
//     --layout    prints where the controls and the preview lie once they are drawn (device
//                 pixels of the window), for tests that drive the program from outside
#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/imgui_impl_glfw.h"
#include "backends/imgui_impl_opengl3.h"
#include "imgui.h"
#include "integrations/imgui/array_btn.h"
#include "integrations/imgui/gl3_texture.h"

namespace kiv {}
using namespace kiv;

namespace {

constexpr int kWidth = 500;  // logical pixels
constexpr int kHeight = 260;

enum Tool : Byte { kLine, kRect, kEllipse, kTriangle, kFilled };
constexpr const char* kToolNames[] = {"Line", "Rect", "Ellipse", "Triangle", "Filled"};

constexpr Byte kColourCount = 16;
constexpr TColor kColours[kColourCount] = {
    RGB(0xFF, 0x00, 0x00), RGB(0xFF, 0x80, 0x00), RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0xFF, 0x00),
    RGB(0x00, 0xFF, 0xFF), RGB(0x00, 0x00, 0xFF), RGB(0x80, 0x00, 0xFF), RGB(0xFF, 0x00, 0xFF),
    RGB(0x00, 0x00, 0x00), RGB(0x40, 0x40, 0x40), RGB(0x80, 0x80, 0x80), RGB(0xFF, 0xFF, 0xFF),
    RGB(0x80, 0x00, 0x00), RGB(0x00, 0x80, 0x00), RGB(0x00, 0x00, 0x80), RGB(0x80, 0x80, 0x00)};
constexpr Byte kBlack = 8;

ImU32 ToImGui(TColor c) { return IM_COL32(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, 0xFF); }

struct Options {
  int scale = 0;  // 0: the platform's own framebuffer scale
  bool layout = false;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--layout") == 0) {
      o.layout = true;
    } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      const std::string v = argv[++i];
      if (v != "1" && v != "2" && v != "3")
        throw std::invalid_argument("--scale takes 1, 2 or 3, not '" + v.substr(0, 40) + "'");
      o.scale = v[0] - '0';
    } else {
      throw std::invalid_argument(std::string("unknown argument '") + argv[i] +
                                  "'; usage: imgui_tools [--scale N] [--layout]");
    }
  }
  return o;
}

// The tools and colours chosen, and what ImGui's widgets set.
class Tools {
 public:
  Tools()
      : tools_(std::make_unique<imgui::Gl3Texture>()),
        palette_(std::make_unique<imgui::Gl3Texture>()) {
    TKivArrayBtn& t = tools_.Control();
    t.SetBtnWidth(56);
    t.SetBtnHeight(44);
    t.SetBtnSpacing(4);
    t.SetBorder(6);
    t.SetRows(1);
    t.SetColumns(5);
    t.SetBtnMode(kFilled, bmToggle);
    t.SetBtnGroup(kFilled, 1);
    t.SetTabStop(true);  // the arrows, Space and Return once a click has given it the focus
    t.onBtnPaint = [this](TObject*, Byte n, TBtnStatus) { PaintTool(n); };
    t.onBtnChange = [this](TObject*, Byte n, TBtnStatus status, TMouseButton) {
      if (n == kFilled) {
        filled_ = status == stDown;
      } else if (status == stDown) {
        tool_ = Tool(n);
      }
    };
    t.PressBtn(kRect);
    t.PressBtn(kFilled);

    TKivArrayBtn& p = palette_.Control();
    p.SetBtnWidth(24);
    p.SetBtnHeight(24);
    p.SetBtnSpacing(3);
    p.SetBorder(6);
    p.SetRows(2);
    p.SetColumns(8);
    p.onBtnPaint = [this](TObject*, Byte n, TBtnStatus) { PaintColour(n); };
    p.onBtnChange = [this](TObject*, Byte n, TBtnStatus status, TMouseButton button) {
      if (status != stDown) return;
      if (button == mbLeft) {
        fill_ = n;
        return;
      }
      // Another button chooses the outline; the fill's cell stays the one shown down.
      outline_ = n;
      palette_.Control().PressBtn(fill_);
    };
    p.PressBtn(fill_);
  }

  void SetOnNeedsFrame(const std::function<void()>& f) {
    tools_.SetOnNeedsFrame(f);
    palette_.SetOnNeedsFrame(f);
  }

  // One frame's widgets, in a window that fills the program's.
  void Frame(bool print_layout) {
    const ImGuiViewport* v = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(v->Pos);
    ImGui::SetNextWindowSize(v->Size);
    ImGui::Begin("tools", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::BeginGroup();
    ImGui::TextUnformatted("Tool");
    imgui::ArrayBtn("tool row", tools_);
    const ImVec2 tools_at = ImGui::GetItemRectMin();
    ImGui::TextUnformatted("Colour: left button fill, right button outline");
    imgui::ArrayBtn("palette", palette_);
    const ImVec2 palette_at = ImGui::GetItemRectMin();
    ImGui::SetNextItemWidth(160);
    ImGui::SliderInt("Stroke", &stroke_, 1, 8);
    if (ImGui::Button("Reset")) Reset();
    const ImVec2 reset_at = ImGui::GetItemRectMin();
    ImGui::SameLine();
    ImGui::Text("%s, fill %u, outline %u", kToolNames[tool_], unsigned(fill_), unsigned(outline_));
    ImGui::EndGroup();

    ImGui::SameLine();
    ImGui::BeginGroup();
    ImGui::TextUnformatted("Preview");
    const ImVec2 size(160, 160);
    ImGui::InvisibleButton("preview", size);
    const ImVec2 preview_at = ImGui::GetItemRectMin();
    DrawPreview(preview_at, size);
    ImGui::EndGroup();
    ImGui::End();

    if (print_layout) {
      const float s = ImGui::GetIO().DisplayFramebufferScale.x;
      const struct {
        const char* name;
        ImVec2 at;
      } items[] = {{"tools", tools_at},
                   {"palette", palette_at},
                   {"reset", reset_at},
                   {"preview", preview_at}};
      for (const auto& item : items)
        std::printf("%s %d %d\n", item.name, int(item.at.x * s), int(item.at.y * s));
      std::fflush(stdout);
    }
  }

 private:
  // A pictogram above the caption, inside the bevel that the control has just drawn.
  void PaintTool(Byte n) {
    TKivArrayBtn& t = tools_.Control();
    TCanvas& c = t.Canvas();
    const TRect r = t.GetBtnRect(n);
    const std::int32_t l = r.Left + 18, top = r.Top + 6, rr = r.Right - 18, b = r.Top + 24;
    c.SetPenWidth(1);
    c.SetPenColor(clBlack);
    c.SetBrushStyle(bsClear);
    switch (n) {
      case kLine:
        c.MoveTo(l, b - 1);
        c.LineTo(rr, top - 1);
        break;
      case kRect: c.Rectangle(l, top, rr, b); break;
      case kEllipse: c.Ellipse(l, top, rr, b); break;
      case kTriangle:
        c.MoveTo((l + rr) / 2, top);
        c.LineTo(rr - 1, b - 1);
        c.LineTo(l, b - 1);
        c.LineTo((l + rr) / 2, top);
        break;
      case kFilled:
        c.SetBrushStyle(bsSolid);
        c.SetBrushColor(clBlack);
        c.FillRect({l, top, rr, b});
        break;
      default: return;
    }
    c.SetBrushStyle(bsClear);
    c.SetFontColor(clBlack);
    const char* caption = kToolNames[n];
    c.TextOut((r.Left + r.Right - c.TextWidth(caption)) / 2, r.Top + 27, caption);
  }

  void PaintColour(Byte n) {
    if (n >= kColourCount) return;
    TKivArrayBtn& p = palette_.Control();
    TCanvas& c = p.Canvas();
    const TRect r = p.GetBtnRect(n);
    c.SetBrushStyle(bsSolid);
    c.SetBrushColor(kColours[n]);
    c.FillRect({r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4});
  }

  // The hovered tool and colour show at once; otherwise the pressed ones.
  void DrawPreview(ImVec2 at, ImVec2 size) {
    const Byte hot_tool = tools_.Control().HotBtn();
    const Byte hot_colour = palette_.Control().HotBtn();
    const Tool tool = hot_tool < kFilled ? Tool(hot_tool) : tool_;
    const Byte fill = hot_colour < kColourCount ? hot_colour : fill_;

    ImDrawList* d = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + size.x, at.y + size.y);
    d->AddRectFilled(at, end, IM_COL32_WHITE);
    d->AddRect(at, end, IM_COL32_BLACK);
    const ImU32 fill_colour = ToImGui(kColours[fill]);
    const ImU32 outline = ToImGui(kColours[outline_]);
    const float w = float(stroke_);
    const ImVec2 a(at.x + 30, at.y + 30), b(end.x - 30, end.y - 30);
    const ImVec2 mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    switch (tool) {
      case kLine: d->AddLine(ImVec2(a.x, b.y), ImVec2(b.x, a.y), outline, w); break;
      case kRect:
        if (filled_) d->AddRectFilled(a, b, fill_colour);
        d->AddRect(a, b, outline, 0, 0, w);
        break;
      case kEllipse:
        if (filled_) d->AddCircleFilled(mid, (b.x - a.x) / 2, fill_colour, 48);
        d->AddCircle(mid, (b.x - a.x) / 2, outline, 48, w);
        break;
      default:
        if (filled_) d->AddTriangleFilled(ImVec2(mid.x, a.y), b, ImVec2(a.x, b.y), fill_colour);
        d->AddTriangle(ImVec2(mid.x, a.y), b, ImVec2(a.x, b.y), outline, w);
        break;
    }
  }

  void Reset() {
    tools_.Control().PressBtn(kRect);
    tools_.Control().ReleaseBtn(kFilled);
    palette_.Control().PressBtn(0);
    tool_ = kRect;
    filled_ = false;
    fill_ = 0;
    outline_ = kBlack;
    stroke_ = 2;
  }

  imgui::ArrayBtnState tools_;
  imgui::ArrayBtnState palette_;
  Tool tool_ = kRect;
  bool filled_ = true;
  Byte fill_ = 0;
  Byte outline_ = kBlack;
  int stroke_ = 2;
};

// ImGui 1.86's GLFW backend writes a key's press and release straight into io.KeysDown, so a key
// pressed and let go within one batch of events is never seen down. Presses are kept here and
// such a key is held down for one frame.
class KeyLatch {
 public:
  explicit KeyLatch(GLFWwindow* window) {
    glfwSetWindowUserPointer(window, this);
    // Installed before ImGui's backend, which calls it from its own callback.
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
      auto* self = static_cast<KeyLatch*>(glfwGetWindowUserPointer(w));
      if (action == GLFW_PRESS && key >= 0) self->pressed_.push_back(key);
    });
  }
  // Before ImGui::NewFrame.
  void Hold(ImGuiIO& io) {
    for (int key : pressed_) {
      if (key >= int(IM_ARRAYSIZE(io.KeysDown)) || io.KeysDown[key]) continue;
      io.KeysDown[key] = true;
      held_.push_back(key);
    }
    pressed_.clear();
  }
  // After the frame, before the next events.
  void Release(ImGuiIO& io) {
    for (int key : held_) io.KeysDown[key] = false;
    held_.clear();
  }

 private:
  std::vector<int> pressed_;
  std::vector<int> held_;
};

// GLFW's errors, said once each, in our words.
void GlfwError(int code, const char* what) {
  std::fprintf(stderr, "imgui_tools: GLFW error 0x%x: %s\n", code, what);
}

int Run(const Options& o) {
  glfwSetErrorCallback(GlfwError);
  if (!glfwInit()) {
    std::fprintf(stderr, "imgui_tools: no display (GLFW could not start)\n");
    return 1;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
  const int forced = o.scale;
  const int factor = forced ? forced : 1;
  GLFWwindow* window =
      glfwCreateWindow(kWidth * factor, kHeight * factor, "imgui tools", nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "imgui_tools: no OpenGL 3.3 window\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is read from or written to the working directory
  if (forced) {
    // The font rasterised at the device's size and drawn at the logical one, as on a screen
    // whose framebuffer is larger than its windows.
    ImFontConfig font;
    font.SizePixels = 13.0f * float(forced);
    io.Fonts->AddFontDefault(&font);
    io.FontGlobalScale = 1.0f / float(forced);
  }
  ImGui::StyleColorsLight();
  KeyLatch keys(window);
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 330");
  glfwFocusWindow(window);

  {
    Tools tools;
    tools.SetOnNeedsFrame([] { glfwPostEmptyEvent(); });
    // One frame per wake-up, and another at once only when this one asks for it: while a
    // button is held (a click whose press and release came in one batch shows as held for one
    // frame, and its release must come in the next), when ImGui wants a mouse cursor that its
    // backend shows only at the start of a frame, and at the start, as ImGui lays a new window
    // out over two frames. A key let go needs no frame of its own: the next one sees it up. The
    // control asks for a frame itself when it changes between frames.
    bool more = true;
    bool layout_printed = !o.layout;
    while (!glfwWindowShouldClose(window)) {
      if (more || ImGui::IsAnyMouseDown())
        glfwPollEvents();
      else
        glfwWaitEvents();
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplGlfw_NewFrame();  // shows the cursor the last frame asked for
      const ImGuiMouseCursor shown = ImGui::GetMouseCursor();
      if (forced) {
        int fb_w = 0, fb_h = 0;
        glfwGetFramebufferSize(window, &fb_w, &fb_h);
        io.DisplaySize = ImVec2(float(fb_w) / forced, float(fb_h) / forced);
        io.DisplayFramebufferScale = ImVec2(float(forced), float(forced));
        if (ImGui::IsMousePosValid())
          io.MousePos = ImVec2(io.MousePos.x / forced, io.MousePos.y / forced);
      }
      keys.Hold(io);
      ImGui::NewFrame();
      tools.Frame(!layout_printed);
      layout_printed = true;
      ImGui::Render();
      keys.Release(io);
      more = ImGui::GetMouseCursor() != shown;
      int fb_w = 0, fb_h = 0;
      glfwGetFramebufferSize(window, &fb_w, &fb_h);
      glViewport(0, 0, fb_w, fb_h);
      glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      glfwSwapBuffers(window);
    }
  }  // the textures go while the context is current

  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(ParseOptions(argc, argv));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "imgui_tools: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "imgui_tools: %s\n", e.what());
    return 1;
  }
}
