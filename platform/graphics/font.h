#pragma once
// TFont: the attributes of a font. Rendering lives in text.h.

#include <cstdint>
#include <string>

#include "platform/graphics/types.h"

namespace kiv {

enum TFontStyle : Byte { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = Byte;  // a set of TFontStyle bits; 0 is the empty set

constexpr Byte DEFAULT_CHARSET = 1;
constexpr Byte ANSI_CHARSET = 0;

class TFont {
 public:
  // A new font is the platform's default control font.
  TFont() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Negative: the character (em) height in pixels. Positive: the cell height (ascent + descent).
  std::int32_t Height() const { return height_; }
  void SetHeight(std::int32_t height) { height_ = height; }

  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style) { style_ = style; }

  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }

  Byte Charset() const { return charset_; }
  void SetCharset(Byte charset) { charset_ = charset; }

  // Copies every attribute; the two fonts are not linked afterwards.
  void Assign(const TFont& other) { *this = other; }

  friend bool operator==(const TFont&, const TFont&) = default;

 private:
  std::string name_ = "MS Sans Serif";
  std::int32_t height_ = -11;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
  Byte charset_ = DEFAULT_CHARSET;
};

}  // namespace kiv
