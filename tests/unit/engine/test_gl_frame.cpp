// Where two recorded frames differ: the boxes of the canvas a frame must be drawn again in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/render/gl_frame.hpp"

namespace {

using eng::gl_detail::CanvasMap;
using eng::gl_detail::DrawCmd;
using eng::gl_detail::FrameRecord;
using eng::gl_detail::PixelBox;
using eng::gl_detail::Vtx;

// A canvas of 400 x 200 pixels over 200 x 100 content units.
const CanvasMap kMap{2, 2, 400, 200};

// Appends a batch of axis-aligned quads (x, y, size in content units) on texture `tex`.
void batch(FrameRecord& f, unsigned tex, const std::vector<std::array<float, 3>>& quads, float time = 0) {
  DrawCmd c;
  c.program = 1;
  c.tex0 = tex;
  c.time = time;
  // Read before any quad is pushed: the batch begins where earlier batches end, and the count
  // below is the difference. The second batch of shownFrame begins at vertex 6 and counts 18.
  c.first = std::uint32_t(f.verts.size());
  for (auto [x, y, s] : quads) {
    // Two triangles sharing a diagonal: (x, y), (x, y+s), (x+s, y+s), then (x, y), (x+s, y+s),
    // (x+s, y). A quad is therefore six vertices, which the tests count on when they index into
    // verts.
    const float xs[6] = {x, x, x + s, x, x + s, x + s}, ys[6] = {y, y + s, y + s, y, y + s, y};
    for (int i = 0; i < 6; ++i) {
      Vtx v{};
      v.x = xs[i];
      v.y = ys[i];
      f.verts.push_back(v);
    }
  }
  c.count = std::uint32_t(f.verts.size()) - c.first;
  f.cmds.push_back(c);
}

// Whether the pixel (x, y) of the canvas, rows from the bottom, lies in one of the boxes.
bool covered(const std::vector<PixelBox>& boxes, int x, int y) {
  for (const auto& b : boxes)
    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
  return false;
}

// The pixel at the middle of content point (cx, cy).
bool coveredAt(const std::vector<PixelBox>& boxes, float cx, float cy) {
  // Content y grows downward while box rows count from the bottom, so y is flipped: content (15,
  // 15) is pixel (30, 200 - 30 = 170).
  return covered(boxes, int(cx * kMap.sx), int(float(kMap.h) - cy * kMap.sy));
}

// Vertices 0-5 are the background, 6-23 the small pictures and 24-29 the effect; their commands
// are 0, 1 and 2. The changes made in the tests rely on this layout.
FrameRecord shownFrame() {
  FrameRecord f;
  batch(f, 7, {{0, 0, 200}});                               // a background
  batch(f, 8, {{10, 10, 10}, {50, 10, 10}, {90, 10, 10}});  // three small pictures
  batch(f, 9, {{150, 60, 20}});                             // an effect's quad
  return f;
}

TEST(ChangedBoxes, CoverWhatChangedAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(FrameRecord&)> change;
    // What changedBoxes must return. When it is false the boxes are not looked at, so such cases
    // list no points.
    bool partial;
    std::vector<std::array<float, 2>> inside, outside;  // content points
  };
  const std::vector<Case> cases = {
      {"the same frame", [](FrameRecord&) {}, true, {}, {{15, 15}, {100, 50}}},
      {"one picture moved",
       [](FrameRecord& f) {
         // Vertices 12-17 move from x 50-60 to 70-80. Both the place left and the place reached
         // must be drawn again, hence the inside points (55, 15) and (75, 15).
         for (int i = 6; i < 12; ++i) f.verts[std::size_t(i + 6)].x += 20;  // the second small quad
       },
       true,
       {{55, 15}, {75, 15}},
       {{15, 15}, {95, 15}, {160, 70}, {100, 80}}},
      {"an effect's time",
       [](FrameRecord& f) { f.cmds[2].time = 1.5f; },
       true,
       {{160, 70}},
       {{15, 15}, {100, 80}}},
      {"a picture came in the middle of a batch",
       [](FrameRecord& f) {
         FrameRecord g;
         batch(g, 7, {{0, 0, 200}});
         // The new quad goes in third, so the old third becomes fourth and the effect's batch
         // begins at vertex 30 instead of 24. A shifted index alone must not count as a change:
         // (95, 15) and (160, 70) stay outside.
         batch(g, 8, {{10, 10, 10}, {50, 10, 10}, {70, 40, 10}, {90, 10, 10}});
         batch(g, 9, {{150, 60, 20}});
         f = g;
       },
       true,
       {{75, 45}},
       {{15, 15}, {95, 15}, {160, 70}}},
      {"another texture", [](FrameRecord& f) { f.cmds[1].tex0 = 3; }, false, {}, {}},
      {"another batch",
       [](FrameRecord& f) {
         batch(f, 8, {{0, 0, 5}});
       },
       false,
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRecord shown = shownFrame(), now = shownFrame();
    c.change(now);
    std::vector<PixelBox> boxes;
    ASSERT_EQ(eng::gl_detail::changedBoxes(shown, now, kMap, boxes), c.partial);
    if (!c.partial) continue;
    for (auto [x, y] : c.inside) EXPECT_TRUE(coveredAt(boxes, x, y)) << x << "," << y;
    for (auto [x, y] : c.outside) EXPECT_FALSE(coveredAt(boxes, x, y)) << x << "," << y;
  }
}

TEST(ChangedBoxes, AVertexNotFiniteTakesTheWholeCanvas) {
  FrameRecord shown = shownFrame(), now = shownFrame();
  // Vertex 6 is a corner of the first small picture. NaN gives no bounds to trust, so both extreme
  // pixels must be covered; (399, 199) is the last one, as x1 and y1 are exclusive.
  now.verts[6].x = std::numeric_limits<float>::quiet_NaN();
  std::vector<PixelBox> boxes;
  ASSERT_TRUE(eng::gl_detail::changedBoxes(shown, now, kMap, boxes));
  EXPECT_TRUE(covered(boxes, 0, 0));
  EXPECT_TRUE(covered(boxes, 399, 199));
}

TEST(JoinBoxes, CoverEveryBoxInAFewRectangles) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> px(0, 399), py(0, 199), size(1, 40);
  for (std::size_t n : {1u, 2u, 10u, 200u}) {
    SCOPED_TRACE(n);
    std::vector<PixelBox> boxes;
    for (std::size_t i = 0; i < n; ++i) {
      int x = px(rng), y = py(rng);
      // Cut at the canvas edge. As the size is at least 1, no box comes out empty: x = 399 gives
      // x1 = 400.
      boxes.push_back({x, y, std::min(400, x + size(rng)), std::min(200, y + size(rng))});
    }
    auto rects = eng::gl_detail::joinBoxes(boxes, kMap, 20, 6);
    ASSERT_FALSE(rects.empty());
    EXPECT_LE(rects.size(), 6u);
    for (const auto& r : rects) {
      EXPECT_GE(r.x0, 0);
      EXPECT_GE(r.y0, 0);
      EXPECT_LE(r.x1, 400);
      EXPECT_LE(r.y1, 200);
    }
    // Joining may add pixels but not lose one, so each pixel of each input box is looked up.
    for (const auto& b : boxes)
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) ASSERT_TRUE(covered(rects, x, y)) << x << "," << y;
  }
  // Two small changes far apart are drawn as two small rectangles, not the canvas between them.
  auto two = eng::gl_detail::joinBoxes({{5, 5, 10, 10}, {390, 190, 395, 195}}, kMap, 20, 6);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].area() + two[1].area(), 2 * 20 * 20);
  EXPECT_TRUE(eng::gl_detail::joinBoxes({}, kMap, 20, 6).empty());
}

// Which batches draw first, write depth and draw with the depth test: flags by command, as "0"/"1".
TEST(HiddenUnder, OpaquePicturesHideWhatTheyCoverWhenThatPays) {
  using eng::gl_detail::BlendState;
  // Only Opaque gets opaque blending and only Effect a second texture; the clip steps become
  // stencil commands. Plain is what remains: premultiplied blending with one texture.
  enum class Step { Opaque, Plain, Effect, ClipIn, ClipOut };
  struct Quad {
    Step step;
    float x = 0, y = 0, size = 0;
  };
  struct Case {
    const char* what;
    std::vector<Quad> steps;
    const char *first, *occluder, *tested;  // empty: nothing hidden, drawn as recorded
  };
  // The canvas is 200 x 100 units, so a picture of size 100 covers half of it. In the first case
  // that picture, command 2, is the occluder and draws first along with the background, and the
  // effect, command 1, is tested against it. In the last case a size of 25 hides 625 of 20000
  // units, too little to pay.
  const std::vector<Case> cases = {
      {"a picture over half of an effect, above a first picture",
       {{Step::Opaque, 0, 0, 200}, {Step::Effect, 0, 0, 200}, {Step::Opaque, 0, 0, 100}},
       "101",
       "001",
       "010"},
      {"an earlier small picture it covers draws with the test too",
       {{Step::Effect, 0, 0, 200}, {Step::Opaque, 0, 0, 10}, {Step::Opaque, 0, 0, 100}},
       "001",
       "001",
       "110"},
      {"the picture under the effect", {{Step::Opaque, 0, 0, 100}, {Step::Effect, 0, 0, 200}}, "", "", ""},
      {"the picture inside a clip",
       {{Step::Effect, 0, 0, 200},
        {Step::ClipIn, 0, 0, 150},
        {Step::Opaque, 0, 0, 100},
        {Step::ClipOut, 0, 0, 150}},
       "",
       "",
       ""},
      {"apart", {{Step::Effect, 0, 0, 50}, {Step::Opaque, 120, 0, 80}}, "", "", ""},
      {"hiding a little of a plain picture costs more than it saves",
       {{Step::Plain, 0, 0, 200}, {Step::Opaque, 0, 0, 25}},
       "",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRecord f;
    int level = 0;
    for (const Quad& q : c.steps) {
      // One batch per step, so character i of the expected strings belongs to step i.
      batch(f, 3, {{q.x, q.y, q.size}});
      DrawCmd& d = f.cmds.back();
      d.blend = q.step == Step::Opaque ? BlendState::Opaque : BlendState::Premultiplied;
      d.tex1 = q.step == Step::Effect ? 4 : 0;
      // The level drops before it is recorded on the way out and rises after it is recorded on the
      // way in, so both ends of a clip carry the same depth, 0 here.
      if (q.step == Step::ClipIn || q.step == Step::ClipOut) {
        d.kind = q.step == Step::ClipIn ? DrawCmd::Kind::StencilUp : DrawCmd::Kind::StencilDown;
        if (q.step == Step::ClipOut) --level;
        d.stencilDepth = level;
        if (q.step == Step::ClipIn) ++level;
      }
    }
    const auto h = eng::gl_detail::hiddenUnder(f, kMap);
    auto flags = [](const std::vector<char>& v) {
      std::string s;
      for (char x : v) s += x ? '1' : '0';
      return s;
    };
    EXPECT_EQ(h.any(), *c.first != 0);
    EXPECT_EQ(flags(h.first), c.first);
    EXPECT_EQ(flags(h.occluder), c.occluder);
    EXPECT_EQ(flags(h.tested), c.tested);
  }
}

}  // namespace
