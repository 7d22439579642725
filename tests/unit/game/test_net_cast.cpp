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

namespace {

// What each catch leaves: the close-up gone, Redoz shown again, the line said (0: none) and, once
// it is skipped, control back.
TEST(NetCastEnd, EveryCatchRemovesTheCloseUpAndEndsTheCinematic) {
  struct Case {
    const char* prepared;  // the object the room prepared, or none
    long long line;
    double castMs;  // the swing, and for the fish the bone's drop
  };
  const Case cases[] = {
      {"conchigliaGialla", 0, 3100}, {"pesciAppesi1", 10140, 4700}, {nullptr, 103413, 3100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prepared ? c.prepared : "nothing");
    vgtest::AdventureGame a;
    a.open();
    auto& room = *a.room();
    if (c.prepared) {
      auto o = a.t.engine.display.newRect(room.mainFrame.get(), 0, 0, 10, 10);
      o->vars["preso"] = true;
      o->methods[std::string(c.prepared) == "pesciAppesi1" ? "preparaPesce" : "preparaConchiglia"] =
          [](eng::MethodCall&) -> vg::Json { return nullptr; };
      room.oi[c.prepared] = o;
    }
    a.runMs(1500);
    const std::size_t before = room.frontGroup->children().size();
    vg::ep1::netCast(room);
    EXPECT_FALSE(room.currentCharacter->isVisible);
    a.runMs(c.castMs);
    EXPECT_TRUE(room.currentCharacter->isVisible);
    EXPECT_EQ(room.frontGroup->children().size(), before);
    auto line = a.t.game.lineDriver.shownLine();
    EXPECT_EQ(line ? line->id : 0, c.line);
    for (int i = 0; i < 3 && a.t.game.lineDriver.shownLine(); ++i) {
      a.runMs(1000);
      a.key(eng::KeyPhase::Down, "space");
      a.runMs(50);
      a.key(eng::KeyPhase::Up, "space");
      a.frames(2);
    }
    EXPECT_FALSE(a.t.game.lineDriver.shownLine());
    EXPECT_FALSE(a.t.game.cinematic.isInCinematic());
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
  }
}

}  // namespace
