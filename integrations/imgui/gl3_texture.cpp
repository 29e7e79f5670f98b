#include "integrations/imgui/gl3_texture.h"

#include <GL/gl.h>

#include <cstdint>

namespace kiv {
namespace imgui {

namespace {

// Binds a texture and the unpacking of rows `row_length` pixels apart for as long as it lives,
// then gives back what ImGui's renderer or the program had set.
class Bound {
 public:
  Bound(GLuint name, GLint row_length) {
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row_length_);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment_);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skip_pixels_);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skip_rows_);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  }
  ~Bound() {
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skip_rows_);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skip_pixels_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length_);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture_));
  }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

 private:
  GLint texture_ = 0;
  GLint row_length_ = 0;
  GLint alignment_ = 4;
  GLint skip_pixels_ = 0;
  GLint skip_rows_ = 0;
};

}  // namespace

Gl3Texture::~Gl3Texture() {
  if (name_ != 0) glDeleteTextures(1, &name_);
}

void Gl3Texture::Allocate(std::int32_t width, std::int32_t height) {
  if (name_ == 0) glGenTextures(1, &name_);
  Bound bound(name_, 0);
  // Texels land on whole device pixels, so sampling never mixes neighbours.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
}

void Gl3Texture::Update(const Bitmap& pixels, const TRect& area) {
  if (name_ == 0 || area.IsEmpty()) return;
  Bound bound(name_, GLint(pixels.Stride()));
  // In memory a pixel is the bytes B, G, R, 0 (0x00RRGGBB) or R, G, B, 0 (0x00BBGGRR).
  const GLenum format = pixels.Order() == PixelOrder::Rgb ? GL_BGRA : GL_RGBA;
  glTexSubImage2D(GL_TEXTURE_2D, 0, area.Left, area.Top, area.Width(), area.Height(), format,
                  GL_UNSIGNED_BYTE, pixels.Row(area.Top) + area.Left);
}

ImTextureID Gl3Texture::Id() const {
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name_));
}

}  // namespace imgui
}  // namespace kiv
