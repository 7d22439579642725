// The inn after dinner played headless: the dinner from black, its choice, the night flag and the
// goal, the left table's tip (not while a line shows) that opens the way to the dark corner.
#include <gtest/gtest.h>

#include "game/foundation/smart_sprite.hpp"
#include "support/room_run.hpp"

namespace {

constexpr int kOutside = 22, kAfterDinner = 37, kCorner = 38;
constexpr const char* kCornerId = "1_tarnholm.citta.locandaAngolo";

vgtest::Save dinnerSave() { return vgtest::Save(kAfterDinner, kOutside).goal({{"id", 8500}}); }

// Puts Redoz at the hidden bottle on the left table, where the scene step finds it.
void atTheLeftTable(vgtest::RoomRun& r) {
  auto ch = r.room().currentCharacter;
  ch->x = static_cast<float>(vg::getAbsoluteX(*r.obj("bottigliaBad2")) - vg::getAbsoluteX(*ch->parent()));
}

TEST(LocandaDopo, TheDinnerTurnsTheDayIntoNightWhicheverAnswer) {
  struct Case {
    int label;
    long long from, to;
  };
  for (const Case& c : {Case{10418, 10419, 10421}, Case{10422, 10423, 10426}}) {
    SCOPED_TRACE(c.label);
    vgtest::RoomRun r(dinnerSave(), vgtest::RunOptions().stub(kCornerId));
    auto s = r.run({"frames 2"});
    EXPECT_EQ(r.flag("cenato"), 1);
    EXPECT_TRUE(s["cinematic"].get<bool>());
    EXPECT_GT(r.game->animations.fader()->alpha, 0.9f);  // out of black
    r.skipLine(10415);
    r.skipLine(10416);
    // Redoz cannot walk while the dinner plays.
    const float x = r.playerX();
    r.run({"key down a", "wait 1000", "key up a"});
    EXPECT_FLOAT_EQ(r.playerX(), x);
    r.skipLine(10417);
    r.choose(c.label);
    EXPECT_EQ(r.sayAll(c.to - c.from + 1), vgtest::lineRange(c.from, c.to));
    EXPECT_FLOAT_EQ(r.game->animations.fader()->alpha, 0);  // clear by 6 s, lines still playing
    EXPECT_EQ(r.sayAll(), vgtest::lineRange(10427, 10430));
    r.untilInput();
    EXPECT_EQ(r.progress()["goals"][0]["done"], 1);
    EXPECT_EQ(r.exitTo("limitR"), std::nullopt);  // shut until the tip
    EXPECT_EQ(r.exitTo("limitL"), std::nullopt);
    auto& sailor = *r.room().characters.at("Marinaio")->as<vg::SmartSprite>();
    EXPECT_EQ(sailor.currSeq(), "sleep");
    vg::character(r.room().characters.at("Marinaio"))->stay();
    EXPECT_EQ(sailor.currSeq(), "sleep");  // he sleeps on whatever makes him stay
  }
}

// Standing at the table while the last dinner line shows, the tip comes once the line is closed:
// the frame that closes it must not use the trigger up, or the corner never opens.
TEST(LocandaDopo, TheLeftTableWaitsForTheLinesThenOpensTheCorner) {
  vgtest::RoomRun r(dinnerSave(), vgtest::RunOptions().stub(kCornerId));
  r.skipLines(10415, 10417);
  r.choose(10418);
  r.skipLines(10419, 10421);
  r.skipLines(10427, 10429);
  r.run({"wait-until line.id 10430 5000"});
  atTheLeftTable(r);
  r.run({"wait 1000", "frames 2"});
  EXPECT_EQ(r.state()["line"]["id"], 10430);  // nothing cuts into the dinner
  r.run({"press space 50"});
  EXPECT_EQ(r.sayAll(), vgtest::lineRange(10431, 10441));
  r.untilInput();
  EXPECT_EQ(r.exitTo("limitL"), std::nullopt);
  EXPECT_EQ(r.exitTo("limitR"), kCorner);
  // Once a visit: back at the table, nothing more.
  atTheLeftTable(r);
  r.run({"wait 1000"});
  EXPECT_TRUE(r.state()["line"].is_null());
  r.leaveBy("limitR", kCorner);
  const auto save = r.saved();
  EXPECT_EQ(save["cenato"], 1);
  EXPECT_EQ(save["goals"][0]["done"], 1);
}

}  // namespace
