// The easing curves the game uses.
#pragma once
#include <string_view>

namespace eng {

enum class Easing {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  ContinuousLoop,  // to the target at half time and back to the start
};

// Eased value for progress t in [0, 1] from 0 to 1 (ContinuousLoop returns to 0 at t = 1).
float ease(Easing e, float t);
// By name ("linear", "inOutQuad", "outBack", "continuousLoop", ...); Linear when unknown.
Easing easingByName(std::string_view name);

}  // namespace eng
