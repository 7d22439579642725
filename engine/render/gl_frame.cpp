#include "engine/render/gl_frame.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::gl_detail {

namespace {

bool sameCmd(const DrawCmd& a, const DrawCmd& b) {
  return a.kind == b.kind && a.blend == b.blend && a.clearStencil == b.clearStencil &&
         a.stencilDepth == b.stencilDepth && a.program == b.program && a.tex0 == b.tex0 && a.tex1 == b.tex1 &&
         std::memcmp(&a.time, &b.time, sizeof a.time) == 0 && a.first == b.first && a.count == b.count;
}

// Equal but for their vertices and times.
bool sameSteps(const DrawCmd& a, const DrawCmd& b) {
  return a.kind == b.kind && a.blend == b.blend && a.clearStencil == b.clearStencil &&
         a.stencilDepth == b.stencilDepth && a.program == b.program && a.tex0 == b.tex0 && a.tex1 == b.tex1;
}

bool sameTriangle(const Vtx* a, const Vtx* b) { return std::memcmp(a, b, 3 * sizeof(Vtx)) == 0; }

PixelBox joined(const PixelBox& a, const PixelBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

PixelBox CanvasMap::box(const Vtx* v, std::size_t n) const {
  const PixelBox all{0, 0, w, h};
  if (n == 0) return {};
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (std::size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return all;
  auto clampTo = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
  PixelBox b{clampTo(std::floor(double(x0) * sx) - 1, w), clampTo(std::floor(h - double(y1) * sy) - 1, h),
             clampTo(std::ceil(double(x1) * sx) + 1, w), clampTo(std::ceil(h - double(y0) * sy) + 1, h)};
  return b.empty() ? PixelBox{} : b;
}

bool changedBoxes(const FrameRecord& shown, const FrameRecord& now, const CanvasMap& map,
                  std::vector<PixelBox>& out) {
  out.clear();
  if (shown.cmds.size() != now.cmds.size()) return false;
  auto add = [&](const Vtx* v, std::size_t n) {
    if (PixelBox b = map.box(v, n); !b.empty()) out.push_back(b);
  };
  for (std::size_t i = 0; i < now.cmds.size(); ++i) {
    const DrawCmd &a = shown.cmds[i], &b = now.cmds[i];
    if (!sameSteps(a, b) || a.count % 3 || b.count % 3) return false;
    const Vtx* va = shown.verts.data() + a.first;
    const Vtx* vb = now.verts.data() + b.first;
    if (std::memcmp(&a.time, &b.time, sizeof a.time) != 0) {
      add(va, a.count);
      add(vb, b.count);
      continue;
    }
    const std::size_t ta = a.count / 3, tb = b.count / 3;
    if (ta == tb) {
      for (std::size_t t = 0; t < ta; ++t)
        if (!sameTriangle(va + 3 * t, vb + 3 * t)) {
          add(va + 3 * t, 3);
          add(vb + 3 * t, 3);
        }
      continue;
    }
    // Something came or went inside the batch: what is equal at both ends stays.
    std::size_t head = 0, tail = 0;
    while (head < ta && head < tb && sameTriangle(va + 3 * head, vb + 3 * head)) ++head;
    while (tail < ta - head && tail < tb - head &&
           sameTriangle(va + 3 * (ta - 1 - tail), vb + 3 * (tb - 1 - tail)))
      ++tail;
    for (std::size_t t = head; t < ta - tail; ++t) add(va + 3 * t, 3);
    for (std::size_t t = head; t < tb - tail; ++t) add(vb + 3 * t, 3);
  }
  return true;
}

double drawnCanvases(const FrameRecord& f, const CanvasMap& map) {
  if (map.w <= 0 || map.h <= 0) return 0;
  double px = 0;
  for (std::size_t t = 0; t + 3 <= f.verts.size(); t += 3) {
    const Vtx *a = &f.verts[t], *b = a + 1, *c = a + 2;
    const double area = std::abs(double(b->x - a->x) * (c->y - a->y) - double(c->x - a->x) * (b->y - a->y)) /
                        2 * map.sx * map.sy;
    if (!std::isfinite(area)) return 1;
    // What lies outside the canvas is not drawn: take the share of the box inside.
    const float x0 = std::min({a->x, b->x, c->x}), x1 = std::max({a->x, b->x, c->x});
    const float y0 = std::min({a->y, b->y, c->y}), y1 = std::max({a->y, b->y, c->y});
    const double box = double(x1 - x0) * (y1 - y0) * map.sx * map.sy;
    const double in = double(map.box(a, 3).area());
    px += box > 0 ? area * std::min(1.0, in / box) : 0;
  }
  return px / (double(map.w) * map.h);
}

namespace {

// Cells of a coarse grid whose centres a triangle covers, for the estimate below.
template <class F>
void cellsOf(const Vtx* t, const CanvasMap& map, int cell, F&& f) {
  const PixelBox b = map.box(t, 3);
  if (b.empty()) return;
  const int cols = (map.w + cell - 1) / cell;
  float px[3], py[3];
  for (int k = 0; k < 3; ++k) px[k] = t[k].x * map.sx, py[k] = float(map.h) - t[k].y * map.sy;
  auto edge = [&](int k, float x, float y) {
    const int l = (k + 1) % 3;
    return (px[l] - px[k]) * (y - py[k]) - (py[l] - py[k]) * (x - px[k]);
  };
  for (int r = b.y0 / cell; r * cell < b.y1; ++r)
    for (int c = b.x0 / cell; c * cell < b.x1; ++c) {
      const float x = (float(c) + 0.5f) * float(cell), y = (float(r) + 0.5f) * float(cell);
      const float e0 = edge(0, x, y), e1 = edge(1, x, y), e2 = edge(2, x, y);
      if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) f(r * cols + c);
    }
}

}  // namespace

Hidden hiddenUnder(const FrameRecord& f, const CanvasMap& map) {
  Hidden h;
  const std::size_t n = f.cmds.size();
  if (map.w <= 0 || map.h <= 0) return h;
  // What a fragment costs the software rasteriser, in blended plain fragments (measured roughly on
  // llvmpipe): an effect's; an opaque one drawn with depth, which loses the opaque fast path; a
  // blended one's depth test.
  constexpr double kEffectCost = 3, kDepthWriteCost = 0.8, kTestCost = 0.2, kOpaqueTestCost = 0.8;
  constexpr int kCell = 16;
  std::vector<PixelBox> boxes(n);
  std::vector<char> opaque(n, 0);
  int level = 0;  // the stencil level a batch is drawn at
  for (std::size_t i = 0; i < n; ++i) {
    const DrawCmd& c = f.cmds[i];
    if (c.kind != DrawCmd::Kind::Batch) {
      level = c.stencilDepth + (c.kind == DrawCmd::Kind::StencilUp ? 1 : -1);
      continue;
    }
    boxes[i] = map.box(f.verts.data() + c.first, c.count);
    opaque[i] = c.blend == BlendState::Opaque && level == 0;
  }
  // Back to front: each cell's latest opaque batch, and what hiding earlier fragments under it saves.
  const int cols = (map.w + kCell - 1) / kCell, rows = (map.h + kCell - 1) / kCell;
  std::vector<int> owner(std::size_t(cols) * std::size_t(rows), -1);
  std::vector<double> saves(n, 0), cells(n, 0);
  for (std::size_t i = n; i-- > 0;) {
    const DrawCmd& c = f.cmds[i];
    if (c.kind != DrawCmd::Kind::Batch) continue;
    // Only an effect's batch has a second texture; an opaque one here sits in a clip.
    const double w = c.blend == BlendState::Opaque ? 0.5 : c.tex1 ? kEffectCost : 1;
    for (std::uint32_t t = c.first; t + 3 <= c.first + c.count; t += 3)
      cellsOf(&f.verts[t], map, kCell, [&](int k) {
        int& o = owner[std::size_t(k)];
        cells[i] += 1;
        if (opaque[i]) {
          if (o < 0) o = int(i);
        } else if (o >= 0) {
          saves[std::size_t(o)] += w;
        }
      });
  }
  // In order: a picture that covers no batch before it outside the first pass goes first at no
  // cost; one that does, when what it hides saves more than its depth and their depth tests cost.
  std::vector<char> first(n, 0), occluder(n, 0), tested(n, 0);
  bool any = false;
  std::vector<std::size_t> reach;
  for (std::size_t j = 0; j < n; ++j) {
    if (!opaque[j]) continue;
    reach.clear();
    double tests = 0;
    for (std::size_t i = 0; i < j; ++i)
      if (f.cmds[i].kind == DrawCmd::Kind::Batch && !first[i] && boxes[i].meets(boxes[j])) {
        reach.push_back(i);
        if (!tested[i])
          tests += cells[i] * (f.cmds[i].blend == BlendState::Opaque ? kOpaqueTestCost : kTestCost);
      }
    if (!reach.empty() && saves[j] <= cells[j] * kDepthWriteCost + tests) continue;
    first[j] = 1;
    occluder[j] = !reach.empty();
    for (std::size_t i : reach) tested[i] = 1;
    any = any || occluder[j];
  }
  if (any) {
    h.first = std::move(first);
    h.occluder = std::move(occluder);
    h.tested = std::move(tested);
  }
  return h;
}

std::vector<PixelBox> joinBoxes(const std::vector<PixelBox>& boxes, const CanvasMap& map, int tile,
                                std::size_t most) {
  std::vector<PixelBox> rects;
  if (boxes.empty() || map.w <= 0 || map.h <= 0 || tile <= 0) return rects;
  const int cols = (map.w + tile - 1) / tile, rows = (map.h + tile - 1) / tile;
  std::vector<char> cell(std::size_t(cols) * std::size_t(rows), 0);
  for (const PixelBox& b : boxes)
    for (int r = b.y0 / tile; r <= (b.y1 - 1) / tile && r < rows; ++r)
      for (int c = b.x0 / tile; c <= (b.x1 - 1) / tile && c < cols; ++c) cell[std::size_t(r * cols + c)] = 1;
  // Runs of marked cells a row, then a run grown down over the same run of the rows below.
  std::vector<PixelBox> open;
  for (int r = 0; r < rows; ++r) {
    std::vector<PixelBox> spans;
    for (int c = 0; c < cols;) {
      if (!cell[std::size_t(r * cols + c)]) {
        ++c;
        continue;
      }
      int e = c;
      while (e < cols && cell[std::size_t(r * cols + e)]) ++e;
      spans.push_back({c * tile, r * tile, std::min(e * tile, map.w), std::min((r + 1) * tile, map.h)});
      c = e;
    }
    std::vector<PixelBox> next;
    for (PixelBox& s : spans) {
      auto same = std::find_if(open.begin(), open.end(), [&](const PixelBox& o) {
        return o.x0 == s.x0 && o.x1 == s.x1 && o.y1 == s.y0;
      });
      if (same != open.end()) {
        s.y0 = same->y0;
        open.erase(same);
      }
      next.push_back(s);
    }
    rects.insert(rects.end(), open.begin(), open.end());
    open = std::move(next);
  }
  rects.insert(rects.end(), open.begin(), open.end());
  if (rects.size() > 48) {
    PixelBox all = rects[0];
    for (const PixelBox& b : rects) all = joined(all, b);
    return {all};
  }
  // Too many: join the two whose joining adds the least area, until few enough.
  while (rects.size() > std::max<std::size_t>(most, 1)) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        long long extra = joined(rects[i], rects[j]).area() - rects[i].area() - rects[j].area();
        if (best < 0 || extra < best) best = extra, bi = i, bj = j;
      }
    rects[bi] = joined(rects[bi], rects[bj]);
    rects.erase(rects.begin() + std::ptrdiff_t(bj));
  }
  // A join can cover another rectangle: drawing it twice would only cost.
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = 0; j < rects.size();)
      if (j != i && rects[j].x0 >= rects[i].x0 && rects[j].x1 <= rects[i].x1 && rects[j].y0 >= rects[i].y0 &&
          rects[j].y1 <= rects[i].y1) {
        rects.erase(rects.begin() + std::ptrdiff_t(j));
        if (j < i) --i;
      } else {
        ++j;
      }
  return rects;
}

bool sameFrame(const FrameRecord& a, const FrameRecord& b) {
  if (a.verts.size() != b.verts.size() || a.cmds.size() != b.cmds.size()) return false;
  for (std::size_t i = 0; i < a.cmds.size(); ++i)
    if (!sameCmd(a.cmds[i], b.cmds[i])) return false;
  return a.verts.empty() || std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(Vtx)) == 0;
}

}  // namespace eng::gl_detail
