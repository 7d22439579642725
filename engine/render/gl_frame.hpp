// A frame as the OpenGL renderer records it before drawing: the vertices of every batch in one
// stream and the commands that draw them. All batches go up in one buffer, and a frame equal to the
// one the window already shows is neither drawn nor presented again.
#pragma once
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

}  // namespace eng::gl_detail
