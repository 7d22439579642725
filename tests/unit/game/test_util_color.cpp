/*
 * Checks the helpers that recolour, tween, darken, distort and pause whole display trees. Most
 * tests build a fresh ColorTree, run one helper on its root, then read single leaves to see which
 * were reached and which a flag in vars kept out. Tween tests count live tweens instead of running
 * frames, so nothing finishes in between. The last test needs no colours: it records the order in
 * which pause and play reach sprites in nested groups.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/util_color.hpp"
#include "support/test_game.hpp"

namespace {

using eng::Color;

// Members initialise in declaration order and each uses the ones above it, so t must stay first.
// Two leaves sit under root and three under inner, so a helper that stops at the first level fails
// on b.
struct ColorTree {
  vgtest::TestEngine t;
  eng::Display& d = t.engine.display;
  std::shared_ptr<eng::Group> root = d.newGroup(&d.stage());
  std::shared_ptr<eng::Group> inner = d.newGroup(root.get());
  std::shared_ptr<eng::RectShape> a = d.newRect(root.get(), 0, 0, 10, 10);
  std::shared_ptr<eng::RectShape> b = d.newRect(inner.get(), 0, 0, 10, 10);
  std::shared_ptr<eng::RectShape> keep = d.newRect(inner.get(), 0, 0, 10, 10);
  std::shared_ptr<eng::RectShape> debug = d.newRect(root.get(), 0, 0, 10, 10);
  std::shared_ptr<eng::Line> line = d.newLine(inner.get(), 0, 0, 5, 5);
  ColorTree() {
    keep->vars["noColor"] = true;
    debug->vars["isDebugRect"] = 1;
    // The alpha of 0.5 matters: painting without an alpha yields 1, so a skipped leaf still
    // differs from a painted one in all four channels.
    for (auto* o : {a.get(), b.get(), keep.get(), debug.get()})
      o->fill = eng::Paint::solid({0.1f, 0.2f, 0.3f, 0.5f});
  }
};

TEST(UtilColor, SetFillColorColoursEveryLeafOfNestedGroups) {
  ColorTree t;
  // Kept in a variable, since the call also changes its argument: three entries go in and four
  // come out.
  eng::Json c = {1, 0.5, 0.25};
  vg::setFillColor(t.root.get(), c);
  EXPECT_EQ(t.a->fill.color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(t.b->fill.color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(t.keep->fill.color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));   // noColor
  EXPECT_EQ(t.debug->fill.color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));  // isDebugRect
  EXPECT_EQ(c.size(), 4u);  // the missing alpha is written into the given colour
  EXPECT_EQ(c[3], 1);

  vg::setFillColor(t.root.get(), eng::Json{0, 0, 0, 0.5});
  EXPECT_EQ(t.a->fill.color, (Color{0, 0, 0, 0.5f}));
  vg::setFillColor(t.root.get(), eng::Json("red"));  // not a colour: nothing happens
  // An array of two numbers is too short for a colour and is ignored like the string.
  vg::setFillColor(t.root.get(), eng::Json{1, 2});
  EXPECT_EQ(t.a->fill.color, (Color{0, 0, 0, 0.5f}));
}

TEST(UtilColor, ResetCancelsEveryTweenOfTheFillOnly) {
  ColorTree t;
  auto& tr = t.t.engine.transitions;
  eng::TweenParams colour;
  colour.time = 1000;
  colour.set("fill.a", 0);
  vg::colorTransition(tr, t.root.get(), colour);
  EXPECT_EQ(tr.liveFor(t.a.get()), 1u);
  EXPECT_EQ(tr.liveFor(t.keep.get()), 0u);  // noColor leaves get no colour tween
  eng::TweenParams move;
  move.time = 1000;
  move.set("x", 50);
  // b now carries a colour tween and a move, so the reset must choose by property, not by object.
  tr.to(t.b, move);
  // A fill tween that colorTransition did not start is a tween of the fill all the same.
  eng::TweenParams red;
  red.time = 1000;
  red.set("fill.r", 1);
  tr.to(t.b, red);
  // The tween sits on the group itself, which a reset visiting leaves alone would miss.
  tr.to(t.inner, red);

  vg::resetColorTransition(tr, t.root.get());
  EXPECT_EQ(tr.liveFor(t.a.get()), 0u);
  EXPECT_EQ(tr.liveFor(t.inner.get()), 0u);  // groups too
  EXPECT_EQ(tr.liveFor(t.b.get()), 1u);      // the move survives
}

TEST(UtilColor, OriginalColourDarkeningDistortionAndEffects) {
  ColorTree t;
  vg::saveOriginalCOlor(t.root.get());
  // White overwrites the saved colour, so the next check passes only if the restore really brings
  // back 0.1, 0.2, 0.3 and 0.5.
  vg::setFillColor(t.root.get(), eng::Json{1, 1, 1});
  vg::setOriginalColor(t.root.get());
  EXPECT_EQ(t.a->fill.color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));

  t.inner->vars["noDark"] = true;
  vg::endark(t.root.get());
  EXPECT_EQ(t.a->effect, "filter.exposure");
  EXPECT_EQ(t.a->effectParams["exposure"], -1);
  EXPECT_EQ(t.b->effect, "");  // under a noDark group
  // Had the call worked on the leaf, exposure would now read -2.
  vg::endark(t.a.get(), -2);   // a leaf given as the group is left alone
  EXPECT_EQ(t.a->effectParams["exposure"], -1);

  vg::distorci(
      t.root.get(),
      eng::Json::array({{{"k", "x1"}, {"v", 3}}, {{"k", "y4"}, {"v", -2}}, {{"k", "zz"}, {"v", 1}}}));
  EXPECT_EQ(t.b->corners.x1, 3);
  EXPECT_EQ(t.b->corners.y4, -2);

  vg::removeChildrenEffects(t.root.get());
  EXPECT_EQ(t.a->effect, "");
  EXPECT_TRUE(t.a->effectParams.empty());
  // Removing an effect also drops the fill of the object that had it.
  EXPECT_EQ(t.a->fill.type, eng::Paint::Type::None);
  EXPECT_EQ(t.b->fill.type, eng::Paint::Type::Solid);  // had no effect
}

TEST(UtilColor, PauseAllSpritesStopsAtSmartSprites) {
  vgtest::TestEngine t;
  auto& d = t.engine.display;
  auto room = d.newGroup(&d.stage());
  std::vector<std::string> calls;
  auto smart = [&](eng::Group* parent, std::string name) {
    auto g = d.newGroup(parent);
    g->vars["isSmartSprite"] = true;
    // name is captured by copy because the parameter ends with this call, while calls outlives the
    // sprites' use of it.
    g->methods["pause"] = [&calls, name](eng::MethodCall&) -> eng::Json {
      calls.push_back(name + " pause");
      return nullptr;
    };
    g->methods["play"] = [&calls, name](eng::MethodCall&) -> eng::Json {
      calls.push_back(name + " play");
      return nullptr;
    };
    return g;
  };
  auto outer = smart(room.get(), "outer");
  smart(outer.get(), "layer");  // a smart sprite's own layer is not walked into
  auto sub = d.newGroup(room.get());
  smart(sub.get(), "nested");
  vg::pauseAllSprites(room.get(), true);
  vg::pauseAllSprites(room.get(), false);
  // nested comes before outer although outer was inserted first, and layer never appears.
  EXPECT_EQ(calls, (std::vector<std::string>{"nested pause", "outer pause", "nested play", "outer play"}));
}

}  // namespace
