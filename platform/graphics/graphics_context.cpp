#include "platform/graphics/graphics_context.h"

#include "platform/graphics/font_cache.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/text.h"

namespace kiv {

GraphicsContext::GraphicsContext() : runs_(text::MakeRunCache()), rows_(raster::MakeRowCache()) {}

// The runs and rows point into the fonts' faces; they go first.
GraphicsContext::~GraphicsContext() {
  runs_.reset();
  rows_.reset();
  fonts_.reset();
}

text::FontCache& GraphicsContext::Fonts() {
  if (!fonts_) fonts_ = std::make_unique<text::FontCache>();
  return *fonts_;
}

}  // namespace kiv
