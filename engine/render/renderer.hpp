// The drawing seam: the OpenGL renderer and the null renderer behind one interface.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/display.hpp"

namespace eng {

class Resources;

// What the null renderer "drew" in one frame, in drawing order.
struct DrawItem {
  const DisplayObject* obj;
  Kind kind;
  Rect2 bounds;           // content coordinates
  float alpha;            // accumulated down the parents
  std::string_view path;  // image path (images), "" otherwise; valid while the object lives
  std::string_view effect;
  BlendMode blend;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(Group& stage, double timeMs) = 0;
  // Writes the last rendered frame as a PNG of the window's content area.
  virtual bool screenshot(const std::string& pngPath) = 0;
  // A picture of the screen as it is now, as an image object (not inserted anywhere).
  virtual std::shared_ptr<Image> captureScreen(Display& display) = 0;
  // Renders an object alone and writes it as a PNG.
  virtual bool saveAsPng(DisplayObject& obj, const std::string& pngPath) = 0;
  // Forget cached textures (all when path is empty).
  virtual void dropTextures(const std::string& path = {}) = 0;
  // Loads and makes ready everything drawing `root` and its descendants needs (images, sheets,
  // labels, effect programs), so that their first frame costs no more than any other; then trims
  // the cache to its budget, the images the tree uses kept first.
  virtual void preload(const DisplayObject&) {}
  // Evicts the cached images drawn least lately until the cache fits its budget.
  virtual void trimTextures() {}
  virtual void setTextureBudget(std::size_t) {}
  // Texture memory held by the cache, in bytes.
  virtual std::size_t textureBytes() const { return 0; }
  virtual int drawCalls() const { return 0; }
};

class NullRenderer : public Renderer {
 public:
  void render(Group& stage, double timeMs) override;
  bool screenshot(const std::string&) override { return false; }
  std::shared_ptr<Image> captureScreen(Display& display) override;
  bool saveAsPng(DisplayObject&, const std::string&) override { return false; }
  void dropTextures(const std::string&) override {}
  void trimTextures() override { ++trims; }
  const std::vector<DrawItem>& drawList() const { return list_; }

  int trims = 0;  // trimTextures calls, for tests

 private:
  void walk(const DisplayObject& o, float alpha);
  std::vector<DrawItem> list_;
};

}  // namespace eng
