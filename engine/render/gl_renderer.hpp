// The OpenGL 3.3 core renderer: batched textured triangles from one streaming vertex buffer, stencil
// clipping and masks, render-to-texture for captures and PNG saves, fill effects as GLSL programs.
//
// The frame is drawn straight into the window's letterboxed content area, or into an off-screen
// canvas of it that is then copied into the window: while frames are read back (screenshots,
// captures, pixel reads: the first read draws the last frame again there), and whenever drawing
// only what changed since the canvas's frame, plus the copy, costs less than drawing all of it.
//
// Small images share atlas pages, so one sampler serves every batch. A batch breaks on a change of
// texture (page), of blend state (normal and additive share one), of effect program (small plain
// objects join an effect's batch; a large one does not, since the software rasteriser would run the
// effect for its every pixel), on a clip, and around a large opaque picture, which draws without
// blending (a plain colour also without a texture read). Objects wholly outside the view are
// skipped. The painter's order is kept throughout.
//
// A frame is recorded before it is drawn (gl_frame.hpp): one vertex upload for all its batches, and
// a frame equal to the one the window shows is kept (not drawn; the engine then skips the present).
// A frame that differs from the canvas's only in vertices and times (things moved, came, went or
// animate) can be drawn again only in the few rectangles those reach, each cleared and drawn with
// every triangle that reaches it, in order: the pixels are those of a whole drawing. Anything else
// (other batches, textures, window, effects) draws all of it.
//
// What a large opaque picture drawn outside any clip covers never shows: when leaving it out saves
// more than it costs, such pictures draw first, those covering earlier batches writing depth, and the
// batches before them follow in order with the depth test, so only the fragments they hide are lost.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image_decode.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

class Resources;
class TtfFonts;

// Where the content area sits in a window of w x h pixels.
struct Letterbox {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, y from the top
  float scale = 1;                          // pixels per content unit
};
Letterbox computeLetterbox(int windowW, int windowH, float contentW, float contentH);

class GlRenderer : public Renderer {
 public:
  // Needs a current OpenGL 3.3 core context for its whole life. `drawableSize` gives the window's
  // size in pixels (HiDPI included).
  GlRenderer(std::function<std::pair<int, int>()> drawableSize, float contentW, float contentH);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Images, sheets, masks and particle textures are read from here; fonts for text labels.
  void setResources(const Resources* res) { res_ = res; }
  void setFonts(std::shared_ptr<TtfFonts> fonts) { fonts_ = std::move(fonts); }
  void setBackground(Color c) { background_ = c; }
  // An image made by the program itself, drawn wherever `path` is named (never dropped).
  void provideImage(const std::string& path, const DecodedImage& img);

  void render(Group& stage, double timeMs) override;
  bool screenshot(const std::string& pngPath) override;
  std::shared_ptr<Image> captureScreen(Display& display) override;
  bool saveAsPng(DisplayObject& obj, const std::string& pngPath) override;
  void dropTextures(const std::string& path = {}) override;
  void preload(const DisplayObject& root) override;
  void trimTextures() override;
  void setTextureBudget(std::size_t bytes) override;
  int drawCalls() const override { return drawCalls_; }
  bool frameKept() const override;
  void invalidate() override;
  // Texture memory of cached images and atlas pages (labels and provided images aside).
  std::size_t textureBytes() const override;

  Letterbox letterbox() const;
  // The last frame's content area, rows top to bottom, RGBA.
  std::vector<std::uint8_t> readContent(int& width, int& height) const;
  // Content-area pixel at content coordinates (cx, cy) of the last frame.
  std::array<std::uint8_t, 4> contentPixel(float cx, float cy) const;
  // Compiles an effect's program now; false with the compiler's log when it fails.
  bool compileEffect(const std::string& name, std::string* log = nullptr);
  std::size_t cachedTextures() const;
  std::size_t cachedLabels() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::function<std::pair<int, int>()> drawableSize_;
  float contentW_, contentH_;
  const Resources* res_ = nullptr;
  std::shared_ptr<TtfFonts> fonts_;
  Color background_{0, 0, 0, 1};
  int drawCalls_ = 0;
};

}  // namespace eng
