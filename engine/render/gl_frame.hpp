// A frame as the OpenGL renderer records it before drawing: the vertices of every batch in one
// stream and the commands that draw them. All batches go up in one buffer, and a frame equal to the
// one the window already shows is neither drawn nor presented again; a frame that differs from it
// only in some vertices and times is drawn again only where those can reach.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::gl_detail {

struct Vtx {
  float x, y, u, v;
  float rx, ry, rw, rh;
  std::uint8_t c[4];
  float tex;
  float p[6];
  float ow, oh;
  float img[4];  // the image's place in its texture: x, y, width, height in texels
};
static_assert(sizeof(Vtx) == 88);

// How a batch blends: normal and additive share one state.
enum class BlendState : std::uint8_t { Premultiplied, Multiply, Screen, Opaque };

struct DrawCmd {
  // A batch of triangles, or a shape written into the stencil (one level up or down).
  enum class Kind : std::uint8_t { Batch, StencilUp, StencilDown };
  Kind kind = Kind::Batch;
  BlendState blend = BlendState::Premultiplied;
  bool clearStencil = false;         // stencil shapes: the pass's first clears the stencil before
  int stencilDepth = 0;              // stencil shapes: the level they start from
  unsigned program = 0;              // batches: the GL program
  const void* programRef = nullptr;  // the renderer's own record of it (not compared)
  unsigned tex0 = 0, tex1 = 0;
  float time = 0;  // the time uniform, for programs that read it
  std::uint32_t first = 0, count = 0;
};

struct FrameRecord {
  std::vector<Vtx> verts;
  std::vector<DrawCmd> cmds;
  void clear() {
    verts.clear();
    cmds.clear();
  }
};

// The same vertices and commands, bit for bit.
bool sameFrame(const FrameRecord& a, const FrameRecord& b);

// A rectangle of canvas pixels, x0 <= x < x1, y0 <= y < y1, rows from the bottom (as GL counts).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool meets(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
};

// Content units to the pixels of a canvas of w x h: sx, sy pixels a unit, content y running down.
struct CanvasMap {
  float sx = 1, sy = 1;
  int w = 0, h = 0;
  // The pixels `n` vertices can touch, a pixel wider all round; all of the canvas when one is not finite.
  PixelBox box(const Vtx* v, std::size_t n) const;
};

// Where `now` can draw other pixels than `shown` did in the same canvas: the boxes of the triangles
// that differ (both frames'), of whole batches whose time differs, and of the middle of a batch
// whose length differs. False when the frames differ in more than that (other batches, textures,
// stencil steps): then all of the canvas is drawn again.
bool changedBoxes(const FrameRecord& shown, const FrameRecord& now, const CanvasMap& map,
                  std::vector<PixelBox>& out);

// The pixels the frame's triangles cover inside the canvas (overdraw counted), in canvases.
double drawnCanvases(const FrameRecord& f, const CanvasMap& map);

// Fragments under a later opaque batch drawn outside any clip never show. Such batches can draw
// first (`first`), in order; those that cover an earlier batch write depth (`occluder`), and the
// earlier batches they reach draw afterwards with the depth test (`tested`). All empty when no
// batch covers an earlier one.
struct Hidden {
  std::vector<char> first, occluder, tested;  // by command
  bool any() const { return !first.empty(); }
};
Hidden hiddenUnder(const FrameRecord& f, const CanvasMap& map);

// The boxes snapped out to a grid of `tile` pixels and joined into at most `most` rectangles.
std::vector<PixelBox> joinBoxes(const std::vector<PixelBox>& boxes, const CanvasMap& map, int tile,
                                std::size_t most);

}  // namespace eng::gl_detail
