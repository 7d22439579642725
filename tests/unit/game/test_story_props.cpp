// The story props on fixtures of their own: the mirror's show and hide, the town-map board's
// lines and lead-on, the pyramid's turning slices, the die's throw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/props/mirror.hpp"
#include "game/runtime/props/puzzle_pieces.hpp"
#include "game/runtime/props/town_map_board.hpp"
#include "support/input.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

using vg::Room;
using namespace vg::rows;

// open() registers its own declaration under this name and then goes there.
constexpr const char* kPropsRoom = "1_tarnholm.citta.viaWanted";

// Opens a room that holds just the rows a test gives it. Fill rows before open(), since the room's
// declaration copies them when it runs.
struct StoryProps : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> errors;
  std::vector<vg::ObjDef> rows;

  // The harbour game (startEp1AtHarbour) is set up by the caller or here.
  void open() {
    // Starts the game only if the caller has not, so progress set beforehand by openBoard is not
    // lost to a second start.
    if (!t.game.navigator.scenes) vgtest::startEp1AtHarbour(t, errors);
    vgtest::loadEp1Tables(t);
    t.game.rooms.add(vg::RoomRegistry::modulePath(kPropsRoom), [this](vg::RoomDecl& d, Room&) {
      d.cameraSettings = vgtest::stillCamera();
      d.objs = rows;
    });
    // The pending room must be set before the scene change, which is what opens it.
    t.game.baseScene.pendingRoom = kPropsRoom;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
  }
  std::shared_ptr<Room> room() const { return t.game.baseSceneHelper.room(); }
  void runMs(double ms) { t.engine.runFor(ms); }
};

TEST_F(StoryProps, TheMirrorShowsAtOnceAndIgnoresUseWhileItHides) {
  // The row puts the mirror at y 100; hidden, it waits 50 lower at 150 and rises to 100 as it
  // shows.
  rows = {prop("specchio").at(200, 100).grp(1).id("specchio")};
  open();
  auto mirror = room()->obj("specchio");
  auto* s = vg::specchio(mirror);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(mirror->isVisible);
  EXPECT_FLOAT_EQ(mirror->y, 150);
  float yAtShowing = 0;
  // Keeps the height at the moment of the call, which tells a call at the start (150) from one at
  // the end (100).
  s->onShowing = [&] { yAtShowing = mirror->y; };
  s->use();
  EXPECT_FLOAT_EQ(yAtShowing, 150);  // called as the show starts
  runMs(300);
  EXPECT_FLOAT_EQ(mirror->y, 100);
  EXPECT_FLOAT_EQ(mirror->alpha, 1);
  s->use();  // hide
  runMs(100);
  s->use();  // still visible and hiding: ignored
  EXPECT_TRUE(s->hiding);
  runMs(200);
  EXPECT_FALSE(mirror->isVisible);
  // Once hidden, the mirror takes a use again and is visible without any time passing.
  s->use();
  EXPECT_TRUE(mirror->isVisible);
}

struct TownMapBoard : StoryProps {
  // Progress goes in before the room opens, because the board decides then whether it can be used.
  void openBoard(const eng::Json& progress) {
    vgtest::startEp1AtHarbour(t, errors);
    for (auto it = progress.begin(); it != progress.end(); ++it)
      t.game.gameProgress.progress[it.key()] = it.value();
    rows = {prop("mappaCitta").at(200, 100).grp(1).id("mappa")};
    open();
  }
  // Calls the action directly, without a touch. It needs onView, which the board lacks before
  // dinner.
  void act() { vg::objExt(room()->obj("mappa"))->onView->action(); }
};

TEST_F(TownMapBoard, BeforeDinnerItStaysInertForTheWholeVisit) {
  openBoard(eng::Json::object());
  // Set after the room is open, so it comes too late for this visit.
  t.game.gameProgress.progress["cenato"] = true;
  auto board = room()->obj("mappa");
  EXPECT_FALSE(board->isVisible);
  EXPECT_FALSE(vg::objExt(board)->onView);
}

TEST_F(TownMapBoard, FirstUseSaysItsLinesByTheWrongItemCount) {
  // The change comes at ten: nine wrong uses or no count give 8107 and 8109, while ten give 8108,
  // no closing line and the extra "10".
  struct Case {
    const char* what;
    eng::Json wrongItemsCount;
    vg::MappaLines lines;
  } cases[] = {
      {"an old save without the count", nullptr, {8101, 8107, 8109, nullptr}},
      {"nine wrong uses", 9, {8101, 8107, 8109, nullptr}},
      {"ten wrong uses", 10, {8101, 8108, std::nullopt, eng::Json::array({"10"})}},
  };
  for (const auto& c : cases) {
    auto& gp = t.game.gameProgress;
    // Clears the count of the case before, so that the null case really runs without one.
    gp.progress.erase("wrongItemsCount");
    if (!c.wrongItemsCount.is_null()) gp.progress["wrongItemsCount"] = c.wrongItemsCount;
    EXPECT_EQ(vg::mappaCittaLines(gp), c.lines) << c.what;
  }
  openBoard({{"cenato", true}});
  act();
  EXPECT_EQ(t.game.gameProgress.progress["mappaUsed"], 1);
}

TEST_F(TownMapBoard, ALaterUseLeadsOnThroughTheRightEdgeAtOnce) {
  // With mappaUsed already 1 the lines are skipped, and the action sets the target scene on the
  // right-hand exit and marks it done.
  openBoard({{"cenato", true}, {"mappaUsed", 1}});
  act();
  const auto& exit = *vg::objExt(room()->obj("limitR"))->onView;
  EXPECT_EQ(exit.changeSceneToIdx, t.game.navigator.getIdx("citta.mappaCitta"));
  EXPECT_TRUE(exit.done);
}

struct Pyramid : StoryProps {
  std::shared_ptr<eng::Group> totem;
  // Points into the totem, which the shared pointer beside it keeps alive.
  vg::Piramide* p = nullptr;
  void openPyramid() {
    rows = {prop("piramide").at(200, 100).grp(1).id("totem")};
    open();
    totem = std::static_pointer_cast<eng::Group>(room()->obj("totem"));
    p = vg::piramide(totem);
  }
  // Slices are numbered from 1 here, while the vector starts at 0.
  vg::PiramideFetta& slice(int k) { return *vg::fetta(p->fetteGrps[static_cast<std::size_t>(k - 1)]); }
};

TEST_F(Pyramid, StartsOnFacesACBWithoutASound) {
  openPyramid();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->fetteGrps.size(), 3u);
  // The current face also counts from 1, so 1, 3, 2 reads A, C, B, and face 1 is facce[0].
  EXPECT_EQ(slice(1).currentFaccia, 1);
  EXPECT_EQ(slice(2).currentFaccia, 3);
  EXPECT_EQ(slice(3).currentFaccia, 2);
  EXPECT_FALSE(p->soundOn);
  EXPECT_FALSE(t.game.soundMng.effect("rotola")->isPlayed);
  EXPECT_EQ(slice(1).facce[0]->vars["facciaId"], "A");
  EXPECT_EQ(slice(1).facce[0]->y, -48);
}

TEST_F(Pyramid, ATapTurnsASliceOnceAndASecondTapAtOnceIsIgnored) {
  openPyramid();
  runMs(600);
  const auto& face = *slice(1).facce[0];
  // The point is taken once, before the first tap folds the face away, so both taps land on the
  // same spot.
  const float x = face.absX(), y = face.absY();
  for (int i = 0; i < 2; ++i) {
    vgtest::sendTouch(t.engine, eng::TouchPhase::Began, x, y);
    vgtest::sendTouch(t.engine, eng::TouchPhase::Ended, x, y);
  }
  // One turn leads from face 1 to 2; had the second tap counted, it would be 3.
  EXPECT_EQ(slice(1).currentFaccia, 2);
}

TEST_F(Pyramid, AQuickSecondTurnRestartsTheCornersOfTheFaceItTurns) {
  openPyramid();
  runMs(600);
  auto& s = slice(1);
  s.muovi();  // A folds away, B unfolds
  runMs(250);
  s.muovi();  // B folds away while its unfolding still runs
  // One live transition means that the folding took the place of the unfolding. With both running,
  // they would pull the same corners two ways.
  EXPECT_EQ(t.engine.transitions.liveFor(s.facce[1].get()), 1u);
  runMs(600);
  const auto folded = vg::piramideFolded(1);
  // B ends fully folded and the third face fully open, with its corner offset back at 0.
  EXPECT_FLOAT_EQ(s.facce[1]->corners.x2, folded[1]);
  EXPECT_FLOAT_EQ(s.facce[2]->corners.x2, 0);
  EXPECT_EQ(s.currentFaccia, 3);
}

TEST_F(StoryProps, TheDieFliesAndRestsOnTheThrownFace) {
  rows = {prop("dado").at(100, 100).grp(1).id("dado")};
  open();
  auto die = std::static_pointer_cast<vg::SmartSprite>(room()->obj("dado"));
  auto* d = vg::dado(die);
  ASSERT_NE(d, nullptr);
  d->speed = 10;
  // The sequence f1 is the tumbling and r1 the rest on the same face, so the check after the
  // flight must see the name change.
  d->lancia(1, 1);  // face 1's tumbling is already the current sequence
  EXPECT_EQ(die->currSeq(), "f1");
  runMs(600);
  // The die starts at x 100, so the throw carries it 370 to the right.
  EXPECT_FLOAT_EQ(die->x, 470);
  EXPECT_EQ(die->currSeq(), "r1");
}

}  // namespace
