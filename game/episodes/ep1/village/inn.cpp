// What the rooms in and around the inn share.
#include "game/episodes/ep1/village/inn.hpp"

#include "game/foundation/util_color.hpp"

namespace vg::ep1 {

void tintGrey(const eng::ObjPtr& obj, float v) {
  if (obj) setFillColor(obj.get(), Json::array({v, v, v}));
}

}  // namespace vg::ep1
