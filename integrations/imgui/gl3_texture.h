#pragma once
// The texture of kiv::imgui::ArrayBtn for ImGui's OpenGL 3 renderer (imgui_impl_opengl3): a
// GL_RGB8 texture that takes the pixels as they are, 0x00RRGGBB as GL_BGRA, so the top byte
// needs no alpha and nothing is copied first. Every call needs the program's GL context current,
// the destructor too.

#include <cstdint>

#include "integrations/imgui/array_btn.h"

namespace kiv {
namespace imgui {

class Gl3Texture final : public Texture {
 public:
  Gl3Texture() = default;
  ~Gl3Texture() override;
  Gl3Texture(const Gl3Texture&) = delete;
  Gl3Texture& operator=(const Gl3Texture&) = delete;

  void Allocate(std::int32_t width, std::int32_t height) override;
  void Update(const Bitmap& pixels, const TRect& area) override;
  ImTextureID Id() const override;

 private:
  std::uint32_t name_ = 0;  // the GL texture name; 0 before the first allocation
};

}  // namespace imgui
}  // namespace kiv
