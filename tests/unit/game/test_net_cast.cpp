// Episode 1's net cast: the catch runs only the preparation the room set on its object.
#include <gtest/gtest.h>

#include "game/episodes/ep1/net_cast.hpp"
#include "support/adventure_game.hpp"

namespace {

using vg::ep1::NetCatch;

struct NetCastTest : ::testing::Test, vgtest::AdventureGame {
  int shellCalls = 0, fishCalls = 0;
  eng::ObjPtr addObj(const std::string& id) {
    auto o = t.engine.display.newRect(room()->mainFrame.get(), 0, 0, 10, 10);
    room()->oi[id] = o;
    return o;
  }
  void prepareShell(const eng::ObjPtr& o) {
    o->methods["preparaConchiglia"] = [this](eng::MethodCall&) -> vg::Json {
      ++shellCalls;
      return nullptr;
    };
  }
  void prepareFish(const eng::ObjPtr& o) {
    o->methods["preparaPesce"] = [this](eng::MethodCall&) -> vg::Json {
      ++fishCalls;
      return nullptr;
    };
  }
};

TEST_F(NetCastTest, ObjectsWithoutTheirPreparationCatchNothing) {
  open();
  EXPECT_EQ(vg::ep1::netCatch(*room()), NetCatch::nothing);
  auto shell = addObj("conchigliaGialla");
  auto fish = addObj("pesciAppesi1");
  fish->vars["preso"] = true;
  EXPECT_EQ(vg::ep1::netCatch(*room()), NetCatch::nothing);  // neither was prepared by the room
  prepareFish(fish);
  EXPECT_EQ(vg::ep1::netCatch(*room()), NetCatch::fish);
  fish->vars["preso"] = false;
  EXPECT_EQ(vg::ep1::netCatch(*room()), NetCatch::nothing);
  prepareShell(shell);
  EXPECT_EQ(vg::ep1::netCatch(*room()), NetCatch::shell);
}

TEST_F(NetCastTest, TheCastThroughTheEpisodeTableRunsThePreparationOnceAfterTheSwing) {
  open();
  // An unprepared shell is skipped (no call into a missing operation); the fish is caught.
  addObj("conchigliaGialla");
  auto fish = addObj("pesciAppesi1");
  fish->vars["preso"] = true;
  prepareFish(fish);
  const std::size_t before = room()->frontGroup->children().size();
  t.game.navigator.scenes->specialItems(*room(), "retino");
  EXPECT_EQ(room()->frontGroup->children().size(), before + 1);  // the close-up
  runMs(3000);
  EXPECT_EQ(fishCalls, 1);
  EXPECT_EQ(shellCalls, 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
