// Room props on screen: a test room dressed with fog, fireflies, rain, lightning and the sea, drawn by
// the OpenGL renderer; each prop, shown alone, changes the picture the way it says.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/engine.hpp"
#include "engine/platform/sdl_platform.hpp"
#include "engine/render/gl_renderer.hpp"
#include "game/game.hpp"
#include "support/gl_window.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

constexpr const char* kPropsRoom = "1_tarnholm.citta.porto";  // the test room takes this room's place

void fillPropsRoom(vg::RoomDecl& r, vg::Room& room) {
  using namespace vg::rows;
  r.cameraSettings = vgtest::stillCamera(1000);
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  r.objs = {
      prop("sea")
          .at(cx, cy + 75)
          .grp(1)
          .h(50)
          .id("sea")
          .extra("fileName", "lib/img/oggetti/onde2.png")
          .extra("variation", 0.02),
      prop("nebbia").at(cx - 100, cy - 70).grp(1).id("fog").extra("cloudsCount", 1).extra("cloudsAlpha", 0.6),
      prop("lucciole").at(cx + 120, cy - 40).grp(1).id("fireflies").scale(3).extra("howMany", 8),
      prop("cariddiPioggia").at(cx / 2, cy / 2).grp(1).id("rain"),
      prop("fulmini").at(cx, cy).grp(1).id("lightning"),
  };
}

struct PropsWindow : ::testing::Test {
  vgtest::TempDir data;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<vg::Game> game;
  eng::GlRenderer* gl = nullptr;
  std::vector<std::string> errors;

  void SetUp() override {
    std::unique_ptr<eng::SdlPlatform> platform;
    try {
      platform = vgtest::openWindow(800, 400, true);
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no window: " << e.what();
    }
    auto w = vgtest::windowEngine(std::move(platform), vgtest::headlessConfig(data.path));
    engine = std::move(w.engine);
    gl = w.gl;
    game = std::make_unique<vg::Game>(*engine, vg::GameOptions{});
    engine->errors.setHandler([this](const eng::ErrorInfo& e) {
      errors.push_back(e.message);
      return true;
    });
    game->navigator.setup("ep1");
    game->gameProgress.prepareFile("ep1");
    game->gameProgress.newGame();
    game->gameProgress.progress["currentSceneIdx"] = 16;
    game->rooms.add(vg::RoomRegistry::modulePath(kPropsRoom), fillPropsRoom);
    game->baseScene.pendingRoom = kPropsRoom;
    engine->scenes.gotoScene(vg::kGameSceneName);
    ASSERT_TRUE(game->baseSceneHelper.room());
  }
  void TearDown() override {
    if (engine) engine->scenes.removeScene(vg::kGameSceneName);
    game.reset();
    engine.reset();
  }

  // Shows the props named, hides the others.
  void only(std::set<std::string> ids) {
    for (auto& [id, o] : game->baseSceneHelper.room()->oi) o->isVisible = ids.empty() || ids.count(id) > 0;
  }
  // Runs to ms on the clock and draws that frame.
  void at(double ms) {
    while (engine->clock.now() < ms) engine->frame();
  }
  // Summed brightness over a grid of content points in the box.
  long brightness(float x0, float y0, float x1, float y1) const {
    long sum = 0;
    for (float y = y0; y <= y1; y += 2)
      for (float x = x0; x <= x1; x += 2) {
        auto p = gl->contentPixel(x, y);
        sum += p[0] + p[1] + p[2];
      }
    return sum;
  }
  // How many grid points differ between two pictures of the box.
  using Grab = std::vector<std::array<std::uint8_t, 4>>;
  Grab grab(float x0, float y0, float x1, float y1) const {
    Grab g;
    for (float y = y0; y <= y1; y += 2)
      for (float x = x0; x <= x1; x += 2) g.push_back(gl->contentPixel(x, y));
    return g;
  }
  static int changed(const Grab& a, const Grab& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      n += std::abs(a[i][0] - b[i][0]) + std::abs(a[i][1] - b[i][1]) + std::abs(a[i][2] - b[i][2]) > 6;
    return n;
  }
};

TEST_F(PropsWindow, EachPropChangesThePictureAsItSays) {
  // The first flash comes at once and is over within 1.2 s; the next is 3 to 5 s later.
  only({"lightning"});
  at(100);
  const long flash = brightness(10, 10, 390, 190);
  at(1600);
  const long dark = brightness(10, 10, 390, 190);
  EXPECT_GT(flash, dark + 50000) << "flash " << flash << ", after " << dark;

  // The sea ripples under its moving waves.
  only({"sea"});
  at(1700);
  const auto sea1 = grab(20, 180, 380, 198);
  at(2300);
  EXPECT_GT(changed(sea1, grab(20, 180, 380, 198)), 20);

  // The fog shows over the dark room.
  only({"fog"});
  at(2400);
  EXPECT_GT(brightness(60, 20, 140, 80), brightness(250, 20, 330, 80) + 1000);

  // Fireflies wander and blink; the rain is sucked into its centre.
  for (const char* id : {"fireflies", "rain"}) {
    only({id});
    at(engine->clock.now() + 20);
    const auto before = grab(0, 0, 398, 198);
    at(engine->clock.now() + 700);
    EXPECT_GT(changed(before, grab(0, 0, 398, 198)), 3) << id;
  }

  only({});
  at(engine->clock.now() + 20);
  gl->screenshot("props_room.png");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
