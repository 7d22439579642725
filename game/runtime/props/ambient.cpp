/*
 * Builds the ambient props of a room: light rays, fog, insects, stars, a tree, a lantern, hearts
 * and similar decoration. registerAmbientProps() hands the factory a table of names and builders;
 * each builder receives a position, a layer and the placement's row, creates its display objects
 * there and returns the root one. Optional settings come from the row, with defaults where it has
 * none. Movement comes from tweens and from frame steps put on the room's frame list. Gnats and
 * fireflies keep themselves going, as the end of one move starts the next, and those callbacks
 * hold weak references so that they do not keep a removed object alive.
 */
#include "game/runtime/props/ambient.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/runtime/context.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/props/prop_kit.hpp"

namespace vg {

namespace ambient_detail {

using props::flag;
using props::rnd;

constexpr const char* kRay = "lib/img/oggetti/raggio.png";
constexpr const char* kFog = "lib/img/oggetti/fog1.png";
constexpr const char* kFirefly = "lib/img/oggetti/pixelTondo4.png";
constexpr const char* kStar = "lib/img/oggetti/pixelEclissi.png";
constexpr const char* kTreeFolder = "lib/img/oggetti/albero/";
constexpr const char* kLanternFolder = "lib/img/scenes/tarnholm/nave/";

// Children are placed relative to this group, so a builder can lay out its parts around (0, 0) and
// the whole prop moves as one.
std::shared_ptr<eng::Group> propGroup(Runtime& g, eng::Group& layer, float x, float y) {
  auto grp = g.engine.display.newGroup(&layer);
  grp->x = x;
  grp->y = y;
  return grp;
}

// Replaces the whole colour, alpha included: leaving out a sets the fill opaque again, whatever a
// fade had left.
void tint(eng::DisplayObject& o, float r, float gr, float b, float a = 1) { o.fill.color = {r, gr, b, a}; }

eng::ObjPtr pavimento(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  auto floor = g.imgLoader.createNewImage(props::rowText(row, "fileName"), x, y, &layer);
  floor->xScale = 1.5f;
  // Moves two corners of the image with the camera while the others stay, which slants the floor.
  // Offsets are scaled by the parent: at scale 1 and camera x 200, corner 2 gets 100 and corner 3
  // gets 200, always 100 scaled units apart.
  props::addFrameStep(props::roomFrameList(row), floor, [&g](eng::DisplayObject& o) {
    if (flag(o, "isPaused")) return;
    auto [cx, cy] = g.camera.getCurrentPos();
    const float s = o.parent() ? o.parent()->xScale : 1;
    o.corners.x2 = cx / 2;
    o.corners.y2 = cy + 50 * s;
    o.corners.x3 = cx / 2 + 100 * s;
    o.corners.y3 = cy + 50 * s;
  });
  return floor;
}

// Fans five rays from -30 to 30 degrees in steps of 15, spaced raysDist apart to the left. Even
// rays pulse with a time of 200 and odd ones with 1000, so they do not flicker together.
eng::ObjPtr raggiLuce(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  auto grp = propGroup(g, layer, x, y);
  const float d = float(props::rowNumber(row, "raysDist").value_or(15));
  for (int i = 1; i <= 5; ++i) {
    auto ray = g.imgLoader.createNewImage(kRay, -i * d, 0, grp.get(), true);
    // The settings' blend-mode switch reaches only the group the factory finishes.
    if (!row.blendMode.empty()) ray->blendMode = blendModeByName(row.blendMode);
    ray->anchorX = 0.5f;
    ray->anchorY = 0.2f;
    ray->rotation = -45.0f + 15.0f * i;
    AnimOptions o;
    o.time = i % 2 == 0 ? 200 : 1000;
    g.animations.paleInOut(ray, 3, o);
  }
  // A raw pointer is enough, since the methods are stored on the group itself; a shared one would
  // make the group own itself and never be freed.
  eng::Group* raw = grp.get();
  auto distorci = [raw](float camX) {
    if (flag(*raw, "stopped")) return;
    for (const auto& ray : raw->children()) ray->corners.x2 = ray->corners.x3 = camX / 4;
  };
  grp->methods["distorci"] = [distorci](eng::MethodCall& c) -> Json {
    if (!c.args.empty() && c.args[0].is_number()) distorci(c.args[0].get<float>());
    return nullptr;
  };
  // Cancels the pulsing and sets the flag that distorci tests, so the frame step still runs but
  // leaves the corners where they are.
  grp->methods["stop"] = [&g, raw](eng::MethodCall&) -> Json {
    for (const auto& ray : raw->children()) g.engine.transitions.cancel(ray.get());
    raw->vars["stopped"] = true;
    return nullptr;
  };
  // Calls the method by name, so a replacement put into methods is the one that runs each frame.
  props::addFrameStep(props::roomFrameList(row), grp, [&g](eng::DisplayObject& o) {
    o.call("distorci", Json::array({g.camera.getCurrentPos().first}));
  });
  return grp;
}

// Each step places a pair of clouds, one on either side, so cloudsCount gives twice as many. The
// count may be fractional: a parallax width of 640 gives 12.8, hence 12 pairs reaching 600 each
// way. The value used is written back to the row. Size, opacity and mirroring are drawn per cloud
// to hide the repeated image.
eng::ObjPtr nebbia(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  auto grp = propGroup(g, layer, x, y);
  const double n = props::rowNumber(row, "cloudsCount").value_or(props::roomParallaxW(row) / 50);
  row.extra["cloudsCount"] = n;
  const auto alpha = props::rowNumber(row, "cloudsAlpha");
  const auto cloudsY = props::rowNumber(row, "cloudsY");
  for (int i = 1; i <= n; ++i) {
    for (float cx : {50.0f * i, -50.0f * i}) {
      auto cloud = g.imgLoader.createNewImage(kFog, cx, cloudsY ? float(*cloudsY) : 10.0f * rnd(g, 1, 5),
                                              grp.get(), true);
      cloud->xScale = cloud->yScale = rnd(g, 3, 5) / 10.0f;
      cloud->alpha = alpha ? float(*alpha) : rnd(g, 1, 3) / 30.0f;
      if (rnd(g, 1, 2) == 1) cloud->yScale = -cloud->yScale;
      if (rnd(g, 1, 2) == 1) cloud->xScale = -cloud->xScale;
      g.animations.swirl(cloud, rnd(g, 1, 10) / 100.0f);
    }
  }
  return grp;
}

// One hop of a gnat: drift a little one way, fall back to the middle past the swarm's area.
void gnatHop(Runtime& g, const eng::ObjPtr& gnat, float area) {
  const float gx = gnat->x, gy = gnat->y;
  float tx = gx + rnd(g, 5, 10), ty = gy + rnd(g, 5, 10);
  // With area 20, a gnat at 14 that draws a step of 8 would reach 22, so its target becomes 0
  // instead.
  if (tx < -area || tx > area) tx = 0;
  if (ty < -area || ty > area) ty = 0;
  const float k = 1.0f / rnd(g, 1, 3);
  const float r = 3.0f * rnd(g, 1, 10) * props::pn(g);
  // About 100 ms per unit of distance, so the long way back to the middle is flown at the same
  // pace as a short hop.
  const double timeX = rnd(g, 1, 3) + 100.0 * std::abs(gx - tx);
  const double timeY = rnd(g, 1, 3) + 100.0 * std::abs(gy - ty);
  const float v = 20.0f / rnd(g, 20, 40);
  tint(*gnat, v, 0.9f * v, 0.95f * v);
  // Clears what the previous hop left running, above all the swing on the other axis, before new
  // tweens take over the same properties.
  g.engine.transitions.cancel(gnat.get());
  const bool leadMovesX = rnd(g, 1, 2) == 1;
  auto lead = leadMovesX ? props::tween({{"xScale", k}, {"yScale", k}, {"rotation", r}, {"x", tx}}, timeX)
                         : props::tween({{"xScale", k}, {"yScale", k}, {"rotation", r}, {"y", ty}}, timeY);
  // Only the lead tween starts the next hop, so each gnat has a single chain; the second tween
  // just moves the other axis.
  lead.onComplete = [&g, weak = eng::ObjWeak(gnat), area] {
    if (auto o = weak.lock(); o && !o->isRemoved()) gnatHop(g, o, area);
  };
  props::start(g, gnat, std::move(lead));
  props::start(g, gnat, leadMovesX ? props::swing({{"y", ty}}, timeY) : props::swing({{"x", tx}}, timeX));
}

eng::ObjPtr moschini(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  auto grp = propGroup(g, layer, x + 10, y + 10);
  grp->anchorY = 0.5f;
  const int count = int(props::rowNumber(row, "count").value_or(10));
  const float area = float(props::rowNumber(row, "area").value_or(20));
  for (int i = 0; i < count; ++i) gnatHop(g, g.imgLoader.createNewRect(0, 0, 1, 1, grp.get()), area);
  // The swarm turns one degree per frame. 361 is set to 1, the same angle, so the wrap cannot be
  // seen.
  props::addFrameStep(props::roomFrameList(row), grp, [](eng::DisplayObject& o) {
    o.rotation += 1;
    if (o.rotation > 360) o.rotation = 1;
  });
  return grp;
}

// One leg of a firefly's flight, repeated from the move's end. Past the edge the step's sign is
// forced back towards the middle. The limits are divided by the group's scale, so at scale 0.5 the
// 250 becomes 500 in local units and covers the same width outside; a scale of 0 counts as 1. A
// fly without a parent ends its chain.
void fireflyStep(Runtime& g, const eng::ObjPtr& fly) {
  const auto* grp = fly->parent();
  if (!grp) return;
  float dx = float(rnd(g, -50, 50)), dy = float(rnd(g, -20, 20));
  const float p = grp->xScale != 0 ? grp->xScale : 1;
  if (fly->x < -250 / p) dx = std::abs(dx);
  if (fly->x > 250 / p) dx = -std::abs(dx);
  if (fly->y < -50 / p) dy = std::abs(dy);
  if (fly->y > 50 / p) dy = -std::abs(dy);
  // The tween below takes the fill's alpha to 0, so each leg has to light the fly again first.
  fly->fill.color.a = 1;
  props::start(g, fly, props::tween({{"fill.a", 0}}, 20, 1000.0 * rnd(g, 1, 4)));
  auto move =
      props::tween({{"x", fly->x + dx}, {"y", fly->y + dy}}, 200.0 * rnd(g, 25, 50), 50.0 * rnd(g, 1, 10));
  move.onComplete = [&g, weak = eng::ObjWeak(fly)] {
    if (auto o = weak.lock(); o && !o->isRemoved()) fireflyStep(g, o);
  };
  props::start(g, fly, std::move(move));
}

eng::ObjPtr lucciole(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  auto grp = propGroup(g, layer, x, y + 30);
  const int h = int(props::rowNumber(row, "howMany").value_or(20));
  for (int i = 1; i <= h; ++i) {
    auto fly =
        g.imgLoader.createNewImage(kFirefly, 10.0f * i * props::pn(g), float(rnd(g, -40, 40)), grp.get());
    fly->xScale = fly->yScale = 0.01f;
    tint(*fly, 0.75f, 1, 0.68f);
    props::start(g, fly, props::swing({{"xScale", 0.1f}, {"yScale", 0.1f}}, 500));
    // Starts are 100 ms apart, so 20 flies set off over two seconds instead of blinking in step.
    props::after(
        g, 100.0 * i,
        [&g, weak = eng::ObjWeak(fly)] {
          if (auto o = weak.lock(); o && !o->isRemoved()) fireflyStep(g, o);
        },
        fly);
  }
  return grp;
}

// Spreads 80 stars from x -195 to 200, odd ones above the group's origin and even ones below. The
// scale is drawn from 0.02 to 0.04, so the twinkle's 0.01 reduction still leaves it above zero.
eng::ObjPtr stelle(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto grp = propGroup(g, layer, x, y + 30);
  for (int i = 1; i <= 80; ++i) {
    const float sy = float(i % 2 == 1 ? -rnd(g, 1, 50) : rnd(g, 1, 50));
    auto star = g.imgLoader.createNewImage(kStar, -200.0f + 5.0f * i, sy, grp.get());
    const float s = 0.05f - rnd(g, 1, 3) / 100.0f;
    star->xScale = star->yScale = s;
    star->alpha = 1;
    // The draw reaches 3.25; a channel above 1 is no brighter, so the blue is held at 1.
    tint(*star, 1, 1, std::min(1.0f, 0.75f + rnd(g, 0, 25) / 10.0f));
    props::start(g, star,
                 props::swing({{"xScale", s - 0.01f}, {"yScale", s - 0.01f}, {"alpha", 0.5f}},
                              1000.0 * rnd(g, 8, 14)));
  }
  return grp;
}

eng::ObjPtr albero(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  auto grp = propGroup(g, layer, x, y);
  std::shared_ptr<eng::Image> part[4];
  const char* names[] = {"A", "B", "C", "D"};
  for (int k = 0; k < 4; ++k)
    part[k] =
        g.imgLoader.createNewImage(std::string(kTreeFolder) + names[k] + row.seq + ".png", 0, 0, grp.get());
  // The row's own intensity field defaults to 1 for every row, which no tree means.
  float w = 0.008f;
  // An intensity in the row's extra settings wins, even when it is 1; otherwise the field counts
  // unless it is 1. The result is stored in both places so that they agree, and 0 or less leaves
  // parts B, C and D still.
  if (auto e = props::rowNumber(row, "intensity"))
    w = float(*e);
  else if (row.intensity != 1)
    w = row.intensity;
  row.intensity = w;
  row.extra["intensity"] = w;
  if (w > 0) {
    AnimOptions trunk;
    trunk.speed = 5000;
    g.animations.swirl(part[1], w, trunk);
    g.animations.swirl(part[2], w + 0.00001f);
    g.animations.swirl(part[3], w + 0.00002f);
  }
  // One blade per full 30 units of part A's width, none below that. A width of 150 gives n = 5 and
  // d = 15, so the blades run from -22.5 to 37.5. Each goes behind the tree, swings from its top
  // edge, and takes 2500 ms longer than the one before.
  const int n = int(part[0]->width / 30);
  const float d = 3.0f * n;
  for (int i = 1; i <= n; ++i) {
    auto blade =
        g.imgLoader.createNewImage(std::string(kTreeFolder) + "E.png", -d * n / 2 + d * i, -30, grp.get());
    blade->rotation = -1;
    blade->anchorY = 0;
    grp->toBack(blade.get());
    blade->yScale = i % 2 == 1 ? 0.75f : 0.375f;
    props::start(g, blade, props::swing({{"rotation", 1}}, 2500.0 * i));
  }
  return grp;
}

// The base light stays steady and only the second image, drawn over it, pulses.
eng::ObjPtr lanternona(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto grp = propGroup(g, layer, x, y);
  g.imgLoader.createNewImage(std::string(kLanternFolder) + "lanternonaLuce.png", 0, 0, grp.get());
  auto glow =
      g.imgLoader.createNewImage(std::string(kLanternFolder) + "lanternonaLuce2.png", 0, 0, grp.get());
  AnimOptions o;
  o.time = 1000;
  g.animations.paleInOut(glow, 5, o);
  return grp;
}

eng::ObjPtr cuoricini(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto grp = propGroup(g, layer, x, y);
  for (int i = 1; i <= 3; ++i) {
    auto heart = g.imgLoader.newSmartSprite("cuore.png", "go", grp.get(), 20.0f * i, 10.0f * i);
    // Later hearts start lower, climb higher and take longer: the first goes from 10 to -60 in 800
    // ms, the third from 30 to -80 in 2400 ms. The climb then repeats.
    auto rise = props::tween({{"y", -50.0f - 10.0f * i}, {"alpha", 0.5f}}, 800.0 * i);
    rise.iterations = -1;
    props::start(g, heart, std::move(rise));
  }
  return grp;
}

eng::ObjPtr burn(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto patch = g.imgLoader.createNewRect(x, y, 500, 240, &layer);
  // The rectangle's own fill is fully transparent; it serves as the area handed to the burn
  // animation.
  patch->fill = eng::Paint::solid({0, 0, 0, 0});
  g.animations.burn(patch, 5);
  return patch;
}

}  // namespace ambient_detail

// The key is the name a builder is registered under, so a new prop needs an entry here. Several
// builders keep a reference to g in their callbacks, so the runtime must outlive the props.
void registerAmbientProps(ObjectFactory& f, Runtime& g) {
  using namespace ambient_detail;
  props::addProps(f, g,
                  {{"pavimento", pavimento},
                   {"raggiLuce", raggiLuce},
                   {"nebbia", nebbia},
                   {"moschini", moschini},
                   {"lucciole", lucciole},
                   {"stelle", stelle},
                   {"albero", albero},
                   {"lanternona", lanternona},
                   {"cuoricini", cuoricini},
                   {"burn", burn}});
}

}  // namespace vg
