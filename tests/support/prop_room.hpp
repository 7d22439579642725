// A small room for prop tests: one layer, a camera looking at it, rows built through the object
// factory, and the room's per-frame list run every engine frame.
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace vgtest {

struct PropRoom {
  TestGame t;
  vg::Room room{t.game, "lib.src.scenes.test.props"};
  std::shared_ptr<vg::LayerGroup> layer = std::make_shared<vg::LayerGroup>();
  vg::LayerList layers{layer};
  std::deque<vg::ObjDef> rows;  // the rows stay where the props can write back into them

  explicit PropRoom(float parallaxW = 1000) {
    room.decl.cameraSettings = stillCamera(parallaxW);
    layer->idx = 1;
    t.engine.display.stage().insert(layer);
    // The camera reads the layer's place; its own step is left out, so tests move the layer.
    t.game.camera.init(layers, nullptr, room);
    room.onFrameT.pop_back();
    t.engine.events.enterFrame.add([this](double) {
      const std::size_t n = room.onFrameT.size();
      for (std::size_t i = 0; i < n; ++i) {
        auto fn = room.onFrameT[i];
        if (fn) fn();
      }
    });
  }
  ~PropRoom() { t.game.camera.destroy(); }

  eng::ObjPtr build(vg::ObjDef row) {
    rows.push_back(std::move(row));
    return t.game.objectFactory.build(room, rows.back());
  }
  vg::ObjDef& lastRow() { return rows.back(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) t.engine.frame();
  }
  void runFor(double ms) { t.engine.runFor(ms); }
  template <class T = eng::DisplayObject>
  static T& child(const eng::ObjPtr& grp, std::size_t i) {
    return static_cast<T&>(*static_cast<eng::Group&>(*grp).child(i));
  }
  static std::size_t count(const eng::ObjPtr& grp) { return static_cast<eng::Group&>(*grp).numChildren(); }
};

}  // namespace vgtest
