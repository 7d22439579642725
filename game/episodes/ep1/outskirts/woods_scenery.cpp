#include "game/episodes/ep1/outskirts/woods_scenery.hpp"

#include <string>
#include <utility>

namespace vg::ep1 {

namespace {

const std::string kSpiaggia = "lib/img/scenes/tarnholm/spiaggia/";

eng::TweenParams woodsSwing(double ms) {
  eng::TweenParams p;
  p.time = ms;
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("rotation", 1);
  return p;
}

}  // namespace

std::vector<ObjDef> woodsBackdropRows(float cx, float cy) {
  using namespace vg::rows;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(1).id("cielo"),
      prop("stelle").at(cx, cy - 50).grp(1).id("stelle"),
      img(kSpiaggia + "bosco2.png").at(cx, cy).grp(2),
      img(kSpiaggia + "bosco.png").at(cx, cy + 10).grp(3).color(0.5f, 0.5f, 0.5f),
      img("lib/img/scenes/tarnholm/citta/nebbione.png").at(cx, cy + 40).grp(3).alpha(0.95f),
  };
}

std::vector<ObjDef> woodsLianaRows(float cx, float cy, int grp) {
  using namespace vg::rows;
  std::vector<ObjDef> rows;
  const float xs[] = {cx - 300, cx - 120, cx + 90, cx + 280};
  for (int i = 0; i < 4; ++i)
    rows.push_back(img(kSpiaggia + "liana" + std::to_string(i % 2 + 1) + ".png")
                       .at(xs[i], cy - 100)
                       .grp(grp)
                       .anchorY(0)
                       .rotation(-1)
                       .transition(woodsSwing(i == 2 ? 3000 : 4000)));
  return rows;
}

CameraSettings woodsCamera(std::vector<float> layersSpeed) {
  CameraSettings cs;
  cs.parallaxW = 800;
  cs.charactersGrp = 6;
  cs.noTremolio = true;
  cs.layersSpeed = std::move(layersSpeed);
  return cs;
}

}  // namespace vg::ep1
