// The camera most outskirts rooms declare: no tremble, a parallax width, the characters' layer and
// the layers' speeds.
#pragma once
#include <utility>
#include <vector>

#include "game/runtime/room_decl.hpp"

namespace vg::ep1 {

inline CameraSettings steadyCamera(float parallaxW, int charactersGrp, std::vector<float> layersSpeed) {
  CameraSettings cs;
  cs.parallaxW = parallaxW;
  cs.charactersGrp = charactersGrp;
  cs.noTremolio = true;
  cs.layersSpeed = std::move(layersSpeed);
  return cs;
}

}  // namespace vg::ep1
