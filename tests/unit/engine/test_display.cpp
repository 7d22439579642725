/*
 * Drives a Display directly and reads back its geometry, drawing order, object lifetimes, text
 * sizes, hit tests and sprite frames. The fixture gives each test a fresh tree to build under the
 * stage. Time moves only when a test says so: sprites advance through display.update, while tweens
 * need clock.advance followed by Transitions::update. Several tests hold or drop shared pointers
 * on purpose, to show what the tree itself keeps alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/transitions.hpp"
#include "engine/core/random.hpp"
#include "engine/display/display.hpp"

namespace {

eng::TextOptions textOf(std::string s, float size = 10) {
  eng::TextOptions o;
  o.text = std::move(s);
  o.fontSize = size;
  return o;
}

// stage refers into display, so display has to be declared, and thus built, first.
struct DisplayTest : ::testing::Test {
  eng::Display display;
  eng::Group& stage = display.stage();
};

TEST_F(DisplayTest, AbsolutePositionIgnoresScalesBoundsDoNot) {
  auto g = display.newGroup(&stage);
  g->x = 100;
  g->y = 50;
  g->xScale = 2;
  auto inner = display.newGroup(g.get());
  inner->x = 10;
  inner->rotation = 90;
  auto r = display.newRect(inner.get(), 5, 0, 20, 10);
  // absX adds up the plain positions: 100 + 10 + 5 = 115. The bounds use the full transform: the
  // rectangle's centre (5, 0) turns to (0, 5), shifts to (10, 5), then scales and moves to (120,
  // 55). Half of 20 either way gives the minimum corner (110, 45).
  EXPECT_FLOAT_EQ(r->absX(), 115);
  EXPECT_FLOAT_EQ(r->absY(), 50);
  // Rotated 90 degrees inside a group scaled 2x horizontally: 20x10 becomes 20 wide, 20 tall.
  eng::Rect2 b = r->contentBounds();
  EXPECT_NEAR(b.width(), 20, 1e-4);
  EXPECT_NEAR(b.height(), 20, 1e-4);
  EXPECT_NEAR(b.xMin, 100 + 2 * 10 - 10, 1e-4);
  EXPECT_NEAR(b.yMin, 50 + 5 - 10, 1e-4);
  // Takes a point just inside the corner to local space and back, so the two conversions must be
  // exact inverses under rotation and uneven scale.
  float lx, ly;
  r->contentToLocal(b.xMin + 1, b.yMin + 1, lx, ly);
  float wx, wy;
  r->localToContent(lx, ly, wx, wy);
  EXPECT_NEAR(wx, b.xMin + 1, 1e-4);
  EXPECT_NEAR(wy, b.yMin + 1, 1e-4);
}

TEST_F(DisplayTest, InsertionOrderAndReparenting) {
  auto a = display.newRect(&stage, 0, 0, 1, 1);
  auto b = display.newRect(&stage, 0, 0, 1, 1);
  auto c = display.newRect(&stage, 0, 0, 1, 1);
  EXPECT_EQ(stage.indexOf(a.get()), 0);
  EXPECT_EQ(stage.indexOf(c.get()), 2);
  // Index 0 is the back. The order goes from a, b, c to c, b, a.
  stage.toFront(a.get());
  stage.toBack(c.get());
  EXPECT_EQ(stage.child(0), c);
  EXPECT_EQ(stage.child(2), a);
  auto g = display.newGroup(&stage);
  g->insert(b);  // moves from the stage
  EXPECT_EQ(b->parent(), g.get());
  EXPECT_EQ(stage.indexOf(b.get()), -1);
  g->insert(0, c);
  EXPECT_EQ(g->child(0), c);
  // The stage now holds a and g, so the index is 2, counted with g still in it. Inserting a child
  // into its own parent must cope with that.
  stage.insert(stage.numChildren(), g);
  g->insert(std::static_pointer_cast<eng::DisplayObject>(display.stagePtr()));  // a cycle is refused
  EXPECT_EQ(display.stagePtr()->parent(), nullptr);
}

TEST_F(DisplayTest, RemoveSelfFinalizesSubtreeOnceAndIsSafeTwice) {
  auto g = display.newGroup(&stage);
  auto child = display.newGroup(g.get());
  auto leaf = display.newRect(child.get(), 0, 0, 1, 1);
  int fg = 0, fc = 0, fl = 0;
  g->onFinalize = [&] { ++fg; };
  child->onFinalize = [&] { ++fc; };
  leaf->onFinalize = [&] { ++fl; };
  // Once leaf is reset, only the tree owns the rectangle, so the weak pointer shows when the tree
  // lets go of it.
  std::weak_ptr<eng::DisplayObject> weakLeaf = leaf;
  leaf.reset();
  child->removeSelf();
  child->removeSelf();
  // The child has left g by now, so removing g must not finalize the child or its leaf again.
  g->removeSelf();
  g->removeSelf();
  EXPECT_EQ(fg, 1);
  EXPECT_EQ(fc, 1);
  EXPECT_EQ(fl, 1);
  EXPECT_TRUE(child->isRemoved());
  EXPECT_EQ(child->parent(), nullptr);
  child.reset();
  EXPECT_TRUE(weakLeaf.expired());
  EXPECT_EQ(stage.numChildren(), 0u);

  // A child kept elsewhere outlives its parent without a dangling parent pointer.
  auto p = display.newGroup(nullptr);
  auto kept = display.newRect(p.get(), 0, 0, 1, 1);
  p.reset();
  EXPECT_EQ(kept->parent(), nullptr);
}

TEST_F(DisplayTest, TweenPropertyNames) {
  auto t = display.newText(&stage, textOf("hi"));
  struct Case {
    const char* name;
    float* field;
  };
  // The addresses are compared, not the values: a tween writes through the returned pointer, so it
  // must lead to the very field of the object. "size" and "fontSize" are two names for one field.
  const Case cases[] = {
      {"x", &t->x},
      {"y", &t->y},
      {"rotation", &t->rotation},
      {"xScale", &t->xScale},
      {"yScale", &t->yScale},
      {"alpha", &t->alpha},
      {"width", &t->width},
      {"height", &t->height},
      {"anchorX", &t->anchorX},
      {"anchorY", &t->anchorY},
      {"strokeWidth", &t->strokeWidth},
      {"fill.r", &t->fill.color.r},
      {"fill.a", &t->fill.color.a},
      {"stroke.g", &t->stroke.color.g},
      {"path.x1", &t->corners.x1},
      {"path.y4", &t->corners.y4},
      {"maskX", &t->maskX},
      {"maskScaleY", &t->maskScaleY},
      {"fontSize", &t->fontSize},
      {"size", &t->fontSize},
  };
  for (const auto& c : cases) EXPECT_EQ(t->tweenProperty(c.name), c.field) << c.name;
  EXPECT_EQ(t->tweenProperty("nope"), nullptr);
  EXPECT_EQ(t->tweenProperty("fill.q"), nullptr);
  // Effect parameters live in a map instead of fields. Asking for one must give the address of its
  // map entry, although this test has set no effect.
  float* p = t->tweenProperty("effect.intensity");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, &t->effectParams.at("intensity"));
  auto r = display.newRect(&stage, 0, 0, 1, 1);
  EXPECT_EQ(r->tweenProperty("fontSize"), nullptr);
}

TEST_F(DisplayTest, TextMeasuresAndWraps) {
  // 0.6 * size per character, 1.2 * size per line.
  auto t = display.newText(&stage, textOf("abcd efgh ij"));
  EXPECT_FLOAT_EQ(t->width, 72);
  EXPECT_EQ(t->lines(), 1);
  // A width of 55 holds nine characters of 6, which is 54: "abcd efgh" fits and "ij" wraps.
  // Setting the field is followed by an explicit remeasure, whereas setText measures by itself.
  t->wrapWidth = 55;
  t->remeasure();
  EXPECT_EQ(t->lines(), 2);
  EXPECT_FLOAT_EQ(t->height, 24);
  t->setText("a\nb\nc");
  EXPECT_EQ(t->lines(), 3);
  // A tweened size is re-measured.
  eng::Clock clock{true, 100};
  eng::ErrorBoundary errors;
  eng::Transitions tr{clock, errors};
  t->wrapWidth = 0;
  t->setText("abcde");
  eng::TweenParams p;
  p.set("size", 20);
  p.time = 10;
  tr.to(t, p);
  // This single step must finish the 10 ms tween: at size 20, five characters are 5 * 0.6 * 20 =
  // 60 wide.
  clock.advance();
  tr.update();
  EXPECT_FLOAT_EQ(t->width, 60);
}

TEST_F(DisplayTest, ObjectRemovedFromInsideItsOwnTransitionCallback) {
  eng::Clock clock{true, 100};
  eng::ErrorBoundary errors;
  eng::Transitions tr{clock, errors};
  auto g = display.newGroup(&stage);
  bool otherCompleted = false;
  {
    auto r = display.newRect(g.get(), 0, 0, 10, 10);
    eng::TweenParams fade;
    fade.set("alpha", 0);
    fade.time = 20;
    // The callback takes a raw pointer because a shared one would make the object's own tween keep
    // it alive. The enclosing block drops r for the same reason.
    eng::DisplayObject* raw = r.get();
    fade.onComplete = [raw] {
      raw->removeSelf();
      raw->removeSelf();
      raw->alpha = 0.5f;  // still alive until the callback returns
    };
    tr.to(r, fade);
    eng::TweenParams move;
    move.set("x", 100);
    move.time = 200;
    move.onComplete = [&] { otherCompleted = true; };
    tr.to(r, move);
  }
  for (int i = 0; i < 30; ++i) {
    clock.advance();
    tr.update();
  }
  EXPECT_EQ(g->numChildren(), 0u);
  EXPECT_FALSE(otherCompleted);  // its target is gone: dropped without callbacks
  EXPECT_EQ(tr.live(), 0u);
}

TEST_F(DisplayTest, HitChainTopmostFirstSkipsInvisibleAndClips) {
  auto handler = [](eng::TouchEvent&) { return false; };
  auto bottom = display.newRect(&stage, 50, 50, 100, 100);
  bottom->touchListener = handler;
  auto g = display.newGroup(&stage);
  g->touchListener = handler;
  auto inG = display.newRect(g.get(), 50, 50, 20, 20);
  inG->touchListener = handler;
  auto hidden = display.newRect(&stage, 50, 50, 100, 100);
  hidden->touchListener = handler;
  hidden->isVisible = false;
  // Fully transparent, but isHitTestable keeps it in the hit chain, unlike the rectangle made
  // invisible above.
  auto clear = display.newRect(&stage, 50, 50, 100, 100);
  clear->touchListener = handler;
  clear->alpha = 0;
  clear->isHitTestable = true;
  auto box = display.newContainer(&stage, 10, 10);
  box->x = 50;
  box->y = 50;
  // Its own area spans x 60 to 80, so the point (70, 50) below falls on it; only the container's
  // window, x 45 to 55, keeps it out.
  auto clipped = display.newRect(box.get(), 20, 0, 20, 20);  // outside the container's 10x10 window
  clipped->touchListener = handler;

  // Later siblings come first, and a group follows the child that was hit. At (70, 50) inG is
  // missed, so its group g drops out too.
  auto chain = display.hitChain(50, 50);
  EXPECT_EQ(chain, (std::vector<eng::ObjPtr>{clear, inG, g, bottom}));
  chain = display.hitChain(70, 50);  // outside inG and the container
  EXPECT_EQ(chain, (std::vector<eng::ObjPtr>{clear, bottom}));
  EXPECT_TRUE(display.hitChain(300, 300).empty());
}

TEST_F(DisplayTest, SpriteSequencesLoopBounceAndEnd) {
  auto sheet = std::make_shared<eng::ImageSheet>();
  // The differing widths reveal which image is shown. Sequences count sheet frames from 0 while
  // frame() counts from 1, so ending on frame 3 shows image 2, which is 12 wide.
  for (int i = 0; i < 4; ++i) sheet->frames.push_back({{0, 0, float(10 + i), 10}});
  // "walk" spreads 300 ms over three frames, 100 ms each, and runs twice. "swing" has no duration,
  // so it moves one frame per update, and its 0 loops means it goes on without end.
  std::vector<eng::SpriteSequence> seqs = {
      {"walk", {0, 1, 2}, 300, 2, false},
      {"swing", {0, 1, 2}, 0, 0, true},
  };
  auto s = display.newSprite(&stage, sheet, seqs);
  std::vector<eng::SpritePhase> phases;
  s->spriteListener = [&](const eng::SpriteEvent& e) { phases.push_back(e.phase); };
  s->play();
  eng::Random rnd;
  std::vector<int> shown;
  for (int i = 0; i < 8; ++i) {
    display.update(100, rnd);
    shown.push_back(s->frame());
  }
  // The first frame already shows when play() is called, so five updates reach the last frame of
  // the second run and the sixth ends it. The frame then stays at 3.
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 1, 2, 3, 3, 3, 3}));
  using P = eng::SpritePhase;
  EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Next, P::Next, P::Loop, P::Next, P::Next, P::Ended}));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->width, 12);

  s->setSequence("swing");
  s->play();
  shown.clear();
  for (int i = 0; i < 6; ++i) {
    display.update(16, rnd);  // one frame per engine frame
    shown.push_back(s->frame());
  }
  // Bouncing does not repeat the end frames: 3 is followed by 2, and 1 by 2.
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 2, 1, 2, 3}));
  EXPECT_EQ(display.liveSprites(), 1u);
  s->removeSelf();
  display.update(16, rnd);
  EXPECT_EQ(display.liveSprites(), 0u);
}

}  // namespace
