// The Dear ImGui peer of the ImGui hover comparison (bench/imgui_hover): ImGui's own floor for the
// work a crossing move over examples/imgui_tools' tool row needs. The same GLFW window (500 x 260,
// OpenGL 3.3, ImGui's GLFW and OpenGL 3 backends, the light style, one window filling it) and
// the same row of five captioned 56 x 44 cells 60 pixels apart inside a border of 6 below a
// "Tool" label, drawn with ImGui::Button instead of our control; the same frame policy as the
// example: sleep until events come, draw one frame per wake-up, and more only while a mouse
// button is held or the mouse cursor ImGui asked for is not shown yet.
//
//   imgui_bare [--layout]   (--layout prints "tools X Y", where the row lies in the window)
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstring>

#include "backends/imgui_impl_glfw.h"
#include "backends/imgui_impl_opengl3.h"
#include "imgui.h"

namespace {

constexpr const char* kCaptions[] = {"Line", "Rect", "Ellipse", "Triangle", "Filled"};

// One frame's widgets; returns where the row lies (its border's top-left corner).
ImVec2 Frame() {
  const ImGuiViewport* v = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(v->Pos);
  ImGui::SetNextWindowSize(v->Size);
  ImGui::Begin("tools", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::TextUnformatted("Tool");
  const ImVec2 at = ImGui::GetCursorScreenPos();
  for (int k = 0; k < 5; ++k) {
    ImGui::SetCursorScreenPos(ImVec2(at.x + 6 + 60 * k, at.y + 6));
    ImGui::Button(kCaptions[k], ImVec2(56, 44));
  }
  ImGui::SetCursorScreenPos(at);
  ImGui::Dummy(ImVec2(6 + 5 * 56 + 4 * 4 + 6, 6 + 44 + 6));
  ImGui::End();
  return at;
}

}  // namespace

int main(int argc, char** argv) {
  const bool layout = argc == 2 && std::strcmp(argv[1], "--layout") == 0;
  if (argc > 1 && !layout) {
    std::fprintf(stderr, "usage: imgui_bare [--layout]\n");
    return 2;
  }
  if (!glfwInit()) {
    std::fprintf(stderr, "imgui_bare: no display (GLFW could not start)\n");
    return 1;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(500, 260, "imgui bare", nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "imgui_bare: no OpenGL 3.3 window\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsLight();
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 330");

  bool more = true;  // a second frame at the start, as ImGui lays a new window out over two
  bool layout_printed = !layout;
  while (!glfwWindowShouldClose(window)) {
    if (more || ImGui::IsAnyMouseDown())
      glfwPollEvents();
    else
      glfwWaitEvents();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();  // shows the cursor the last frame asked for
    const ImGuiMouseCursor shown = ImGui::GetMouseCursor();
    ImGui::NewFrame();
    const ImVec2 at = Frame();
    if (!layout_printed) {
      std::printf("tools %d %d\n", int(at.x), int(at.y));
      std::fflush(stdout);
      layout_printed = true;
    }
    ImGui::Render();
    more = ImGui::GetMouseCursor() != shown;
    int fb_w = 0, fb_h = 0;
    glfwGetFramebufferSize(window, &fb_w, &fb_h);
    glViewport(0, 0, fb_w, fb_h);
    glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
