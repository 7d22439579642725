#include "engine/render/gl_frame.hpp"

#include <cstring>

namespace eng::gl_detail {

namespace {

bool sameCmd(const DrawCmd& a, const DrawCmd& b) {
  return a.kind == b.kind && a.blend == b.blend && a.clearStencil == b.clearStencil &&
         a.stencilDepth == b.stencilDepth && a.program == b.program && a.tex0 == b.tex0 && a.tex1 == b.tex1 &&
         std::memcmp(&a.time, &b.time, sizeof a.time) == 0 && a.first == b.first && a.count == b.count;
}

}  // namespace

bool sameFrame(const FrameRecord& a, const FrameRecord& b) {
  if (a.verts.size() != b.verts.size() || a.cmds.size() != b.cmds.size()) return false;
  for (std::size_t i = 0; i < a.cmds.size(); ++i)
    if (!sameCmd(a.cmds[i], b.cmds[i])) return false;
  return a.verts.empty() || std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(Vtx)) == 0;
}

}  // namespace eng::gl_detail
