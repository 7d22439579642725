// The episode outro opened headless at scene index 104: the episode marked completed, and the
// credits with the play time.
#include <gtest/gtest.h>

#include "engine/display/emitter.hpp"
#include "game/episodes/ep1/frame_rooms.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/ui_kit.hpp"
#include "support/room_run.hpp"

namespace {

TEST(OutroCredits, EndWithThePlayTimeWithoutLeadingZeros) {
  const auto story = [](int id) { return "#" + std::to_string(id); };
  for (const auto& [tempo, end] :
       {std::pair{125.0, "\n0:2:5"}, std::pair{0.0, "\n0:0:0"}, std::pair{3725.0, "\n1:2:5"}}) {
    const std::string s = vg::ep1::outroCreditsText(story, tempo);
    EXPECT_TRUE(s.ends_with(end)) << s;
  }
  const std::string s = vg::ep1::outroCreditsText(story, 0);
  EXPECT_TRUE(s.starts_with("#590\n\n#591\n#592\n\n#593\n"));
  EXPECT_NE(s.find("#612\nCode, art and stand-ins"), std::string::npos);
  EXPECT_NE(s.find("#622\n\n\n\n0:0:0"), std::string::npos);
}

TEST(Outro, MarksTheEpisodeCompletedAndHidesTheCredits) {
  vgtest::RoomRun r(vgtest::Save(104, 103).flag("tempo", 125).onNewGame());
  EXPECT_EQ(r.game->util.currentSceneName, "1_tarnholm.outro");
  EXPECT_EQ(r.game->gameProgress.settings["completedEpisodes"]["ep1"], 1);
  ASSERT_TRUE(r.obj("crediti"));
  EXPECT_FLOAT_EQ(r.room().getGrp(11)->alpha, 0);
}

}  // namespace

namespace {

using vgtest::RoomRun;

// The trophy of episode 1 on the study's shelf shows in colour once the episode is completed.
bool trophyLit(RoomRun& t) {
  auto trophy = t.obj("ep1");
  return trophy && trophy->fill.color.r == 1 && trophy->fill.color.g == 1 && trophy->fill.color.b == 1;
}

// The console's SUPERHACK puts the save at the outro; continuing plays it (never the recap), the
// credits roll and the main menu comes back with the episode completed.
TEST(OutroScenario, ReachedThroughTheConsoleEndsWithTheEpisodeCompleted) {
  RoomRun t(vgtest::menuOnly());
  t.toMainMenu();
  EXPECT_FALSE(trophyLit(t));
  t.tapCat();
  ASSERT_EQ(t.state()["popup"]["title"], "Cheats menu");
  ASSERT_EQ(t.command("SUPERHACK=104=ep1"), "DONE!\nSUPERHACK=104=ep1");
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["currentSceneIdx"], 104);
  vg::runAction(*t.game->popUp.buttons->buttons.back(), vg::Json::object());  // close
  t.runFor(1200);
  ASSERT_TRUE(t.state()["popup"].is_null());

  t.continueSave();
  ASSERT_EQ(t.state()["room"], "1_tarnholm.outro");
  EXPECT_FALSE(trophyLit(t));  // the shelf was lit before the mark was set
  t.skipLines(11162, 11170);
  EXPECT_EQ(vgtest::decodeFile(t.data.path / vg::kSettingsFile)["completedEpisodes"]["ep1"], 1);
  // The credits rise for 75 s after the last line, then the main menu.
  t.runFor(70000);
  EXPECT_EQ(t.state()["room"], "1_tarnholm.outro");
  t.run("wait-until menu.room menu.menu 15000");
  auto s = t.state();
  EXPECT_EQ(s["menu"]["room"], "menu.menu");
  EXPECT_EQ(s["music"], "menu");
  EXPECT_TRUE(trophyLit(t));
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["currentSceneIdx"], 104);
}

// The effects of the outro's room by name, in the layer of `near`.
std::vector<std::shared_ptr<eng::Emitter>> effectsNamed(RoomRun& t, const char* near,
                                                        const std::string& name) {
  std::vector<std::shared_ptr<eng::Emitter>> out;
  auto o = t.obj(near);
  if (!o || !o->parent()) return out;
  for (const auto& c : o->parent()->children())
    if (auto e = std::dynamic_pointer_cast<eng::Emitter>(c); e && e->vars.value("effectName", "") == name)
      out.push_back(e);
  return out;
}

// The colour of an object, or of the first picture inside it (a figure's sheet).
eng::Color colourOf(const eng::DisplayObject& o) {
  if (!o.isGroup()) return o.fill.color;
  for (const auto& c : static_cast<const eng::Group&>(o).children())
    if (!c->isGroup()) return c->fill.color;
  return o.fill.color;
}

// The storm blows the candles out: their light goes, a flare, the study darkens in 200 ms, the candles
// drift off fading and stop; the narrator then turns ghost over 3 s with a spirit at him.
TEST(OutroScenario, TheStormBlowsTheCandlesOutAndTheNarratorTurnsGhost) {
  RoomRun t(vgtest::menuOnly());
  t.writeSave(vgtest::Save(vg::Json{{"currentSceneIdx", 104}, {"prevSceneIdx", 103}, {"tempo", 5}}));
  t.toMainMenu();
  t.continueSave();
  ASSERT_EQ(t.state()["room"], "1_tarnholm.outro");
  const float fioreAlpha = t.obj("fiore")->alpha;
  t.skipLines(11162, 11165);
  const auto flaresBefore = effectsNamed(t, "candela1", "fiammata2").size();
  const float x1 = t.obj("candela1")->x, x2 = t.obj("candela2")->x;
  ASSERT_TRUE(t.obj("luceCandela")->isVisible);
  for (int i = 0; i < 120 && t.obj("luceCandela")->isVisible; ++i) t.run("frames 1");  // 1 s on
  EXPECT_FALSE(t.obj("luceCandela")->isVisible);
  EXPECT_EQ(effectsNamed(t, "candela1", "fiammata2").size(), flaresBefore + 1);
  t.run("frames 4");
  EXPECT_FLOAT_EQ(t.obj("fiore")->alpha, fioreAlpha) << "the flower waits 100 ms";
  t.runFor(250);
  for (const char* id : {"zefa", "sedia", "scrivania", "gatto"})
    EXPECT_NEAR(colourOf(*t.obj(id)).r, 0.3f, 0.01f) << id;
  t.runFor(500);
  EXPECT_NEAR(t.obj("candela1")->x, x1 + 10, 0.01f);
  EXPECT_NEAR(t.obj("candela2")->x, x2 + 7, 0.01f);
  for (const char* id : {"candela1", "candela2"}) {
    auto e = std::dynamic_pointer_cast<eng::Emitter>(t.obj(id));
    ASSERT_TRUE(e) << id;
    EXPECT_FLOAT_EQ(e->alpha, 0) << id;
    EXPECT_EQ(e->state(), "stopped") << id;
  }
  t.skipLines(11166, 11169);
  EXPECT_EQ(effectsNamed(t, "zefa", "spirit2").size(), 1u);
  t.runFor(1500);
  const auto half = colourOf(*t.obj("zefa"));
  EXPECT_GT(half.b, 0.4f) << "on its way to the ghost's blue";
  EXPECT_LT(half.b, 0.9f) << "not there at once";
  t.runFor(1600);
  EXPECT_NEAR(colourOf(*t.obj("zefa")).b, 1, 0.01f);
  EXPECT_NEAR(colourOf(*t.obj("zefa")).a, 0.5f, 0.01f);
}

}  // namespace
