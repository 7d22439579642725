/*
 * Turns the stage into a flat list of draw items instead of pixels. Each render clears the list
 * and walks the tree depth first, so later siblings land later in it.
 */
#include "engine/render/renderer.hpp"

namespace eng {

void NullRenderer::render(Group& stage, double) {
  list_.clear();
  walk(stage, 1.0f);
}

void NullRenderer::walk(const DisplayObject& o, float parentAlpha) {
  // Skipping a group here drops its whole subtree; otherwise alphas multiply, so 0.5 inside 0.5 is
  // listed as 0.25.
  if (!o.isVisible || o.alpha <= 0) return;
  float a = parentAlpha * o.alpha;
  if (o.isGroup()) {
    // Nothing runs while we walk, so the children stay as they are.
    for (const auto& c : static_cast<const Group&>(o).children())
      if (c) walk(*c, a);
    return;
  }
  std::string_view path;
  if (o.kind() == Kind::Image) path = static_cast<const Image&>(o).path;
  list_.push_back(DrawItem{&o, o.kind(), o.contentBounds(), a, path, o.effect, o.blendMode});
}

std::shared_ptr<Image> NullRenderer::captureScreen(Display& display) {
  auto img = std::make_shared<Image>();
  img->width = img->naturalWidth = display.metrics.contentWidth;
  img->height = img->naturalHeight = display.metrics.contentHeight;
  return img;
}

}  // namespace eng
