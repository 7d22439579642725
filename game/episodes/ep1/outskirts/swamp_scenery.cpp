/*
 * Builds the declaration of a swamp bank room from a centre point and a SwampBank. swampBankDecl
 * sets the character, ground line, camera and entrance, then takes its rows from swampBankRows,
 * which adds the cave, bushes and boat the bank asks for at their place in the stacking order. The
 * lianas and the boat come from helpers that share one endless rocking tween. Nothing is kept
 * between calls, and the bank's rows carry no ids.
 */
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"

#include <string>

#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

using namespace vg::rows;

// Here ms is the whole rocking, there and back, unlike backAndForth on the beach, which takes the
// time of one way. With delta the same tween fits a row at any position.
eng::TweenParams swampBob(double ms, float dy, float turn) {
  eng::TweenParams p;
  p.time = ms;
  p.iterations = -1;
  p.delta = true;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("y", dy).set("rotation", turn);
  return p;
}

Row swampLiana(float x, float y, int layer, double ms, bool otherWay) {
  // The liana starts at one end of its swing and the delta carries it to the other: from -1 by +2
  // to +1, or with otherWay from 1 by -2 to -1. Two lianas with equal times and opposite flags
  // therefore mirror each other.
  const float from = otherWay ? 1.0f : -1.0f;
  return std::move(img(kSpiaggia + "liana.png")
                       .at(x, y)
                       .grp(layer)
                       .anchorY(0)
                       .rotation(from)
                       .transition(swampBob(ms, 0, -2 * from)));
}

// Starts at -1 degree and turns by 2, so the boat rocks evenly about the level.
Row swampBoat(float x, float y, int layer) {
  return std::move(img("lib/img/scenes/tarnholm/nave/scialuppa.png")
                       .at(x, y)
                       .grp(layer)
                       .color(0.5f, 0.5f, 0.5f)
                       .rotation(-1)
                       .transition(swampBob(3000, 1, 2)));
}

// Within a layer, later rows stack over earlier ones, so the order of the push_back calls matters
// as much as the layer numbers.
std::vector<ObjDef> swampBankRows(float cx, float cy, const SwampBank& bank) {
  const std::string dir = kSpiaggia;
  std::vector<ObjDef> r = {
      img(dir + "cielo.png").at(cx, cy).grp(1),
      prop("stelle").at(cx, cy - 60).grp(1),
      img(dir + "luna.png").at(cx + 120, cy - 70).grp(1),
      img(dir + "foresta1.png").at(cx, cy - 10).grp(2).color(0.5f, 0.5f, 0.5f),
      img(dir + "foresta2.png").at(cx, cy).grp(3).color(0.5f, 0.5f, 0.5f),
      img(dir + "nebbiaGrande.png").at(cx, cy).grp(3).alpha(0.95f),
  };
  // Added before the grass and mist of layer 4, so they cover the foot of the cave.
  if (bank.cave) r.push_back(img(dir + "grotta.png").at(cx, cy - 45).grp(4));
  r.push_back(img(dir + "erba.png")
                  .at(cx, cy + 80)
                  .grp(4)
                  .animation("swirl")
                  .intensity(0.0005f)
                  .extra("speed", 2000));
  r.push_back(prop("nebbia").at(cx, cy + 40).grp(4));
  // Offsets count from the centre, so the default -200 puts one bush at cx - 200. An empty list
  // gives no bushes.
  for (float bx : bank.bushes)
    r.push_back(img(dir + "cespuglio.png").at(cx + bx, cy + 60).grp(5).alpha(0.95f).color(0.9f, 0.9f, 0.5f));
  r.push_back(img(dir + "nebbiaGrande.png").at(cx, cy + 20).grp(5).alpha(0.95f));
  r.push_back(swampLiana(cx - 250, cy - 100, 5, 4000));
  // Black at half strength on layer 6, right behind the characters' layer 7: it darkens the
  // scenery at the back but not Redoz.
  r.push_back(img(dir + "nebbiaNera.png").at(cx, cy).grp(6).alpha(0.5f).color(0, 0, 0));
  r.push_back(prop("nebbia").at(cx, cy + 60).grp(6));
  r.push_back(prop("lucciole").at(cx, cy).grp(6));
  r.push_back(img(dir + "erba.png").at(cx + 100, cy + 90).grp(7).color(0.5f, 0.5f, 0.5f));
  r.push_back(img(dir + "massi.png").at(cx + 300, cy + 60).grp(7).color(0.9f, 0.9f, 0.6f));
  r.push_back(img(dir + "ombraFoglie.png")
                  .at(cx, cy + 90)
                  .grp(8)
                  .animation("swirl")
                  .intensity(0.004f)
                  .extra("speed", 5000));
  r.push_back(swampLiana(cx - 60, cy - 100, 8, 4000, true));
  r.push_back(swampLiana(cx + 140, cy - 100, 8, 3000));
  r.push_back(img(dir + "pontile.png").at(cx - 230, cy + 85).grp(8));
  // The boat lies 30 px left of the jetty's centre and 10 px lower, so shift the two together.
  if (bank.boat) r.push_back(swampBoat(cx - 260, cy + 95, 8));
  r.push_back(prop("sea").at(cx, cy + 100).grp(9).extra("fileName", dir + "palude0.png"));
  r.push_back(prop("lucciole").at(cx, cy).grp(9).scale(2).extra("howMany", 10));
  r.push_back(swampLiana(cx + 260, cy - 100, 9, 4000, true));
  // Layers 12, 11 and 10 are made in that order: the nearer the layer, the later it stacks.
  r.push_back(prop("lucciole").at(cx, cy).grp(12).scale(4).extra("howMany", 6));
  r.push_back(img(dir + "palma.png")
                  .at(cx + 330, cy)
                  .grp(11)
                  .xScale(-1)
                  .animation("swirl")
                  .intensity(0.0005f)
                  .extra("speed", 2000));
  r.push_back(prop("nebbia").at(cx, cy + 80).grp(11).scale(2));
  r.push_back(rect(800, 100).at(cx, cy + 120).grp(10).fill("gradient").color(0.6f, 0.7f, 0, 0.5f));
  r.push_back(img(dir + "palma.png")
                  .at(cx - 320, cy)
                  .grp(10)
                  .animation("swirl")
                  .intensity(0.004f)
                  .extra("speed", 5000));
  r.push_back(prop("raggiLuce").at(cx, cy - 100).grp(13).color(0.8f, 0.9f, 0.5f).alpha(0.2f).scale(-2));
  return r;
}

// Fills d directly and needs no Room. It replaces d.objs, so a room's own rows go in afterwards.
// The seventh camera speed is 1, matching the characters' layer 7.
void swampBankDecl(RoomDecl& d, float cx, float cy, const SwampBank& bank) {
  d.squad = std::vector<std::string>{kRedoz};
  d.squadY = cy + 70;
  d.cameraSettings =
      steadyCamera(700, 7, {0, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1, 1.05f, 1, 1.15f, 1.2f, 1.25f, 2, 3, 0});
  d.entrance = Entrance::WalkIn;
  d.objs = swampBankRows(cx, cy, bank);
}

}  // namespace vg::ep1
