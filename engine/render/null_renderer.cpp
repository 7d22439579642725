#include "engine/render/renderer.hpp"

namespace eng {

void NullRenderer::render(Group& stage, double) {
  list_.clear();
  walk(stage, 1.0f);
}

void NullRenderer::walk(const DisplayObject& o, float parentAlpha) {
  if (!o.isVisible || o.alpha <= 0) return;
  float a = parentAlpha * o.alpha;
  if (o.isGroup()) {
    // Copy: a finalizer run elsewhere must not invalidate the walk.
    auto kids = static_cast<const Group&>(o).children();
    for (const auto& c : kids)
      if (c) walk(*c, a);
    return;
  }
  DrawItem item{&o, o.kind(), o.contentBounds(), a, {}, o.effect, o.blendMode};
  if (o.kind() == Kind::Image) item.path = static_cast<const Image&>(o).path;
  list_.push_back(std::move(item));
}

std::shared_ptr<Image> NullRenderer::captureScreen(Display& display) {
  auto img = std::make_shared<Image>();
  img->width = img->naturalWidth = display.metrics.contentWidth;
  img->height = img->naturalHeight = display.metrics.contentHeight;
  return img;
}

}  // namespace eng
