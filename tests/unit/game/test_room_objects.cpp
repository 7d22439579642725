// The object factory: layers, the look of a row, the object operations and persistent hotspots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/obj_ext.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

using vg::Room;
using namespace vg::rows;

// Builds rooms from object rows and checks the display objects and saved progress that result.
// Each test puts its rows in fill and then calls open(), which runs fill while the room is being
// built; settings or progress that the build depends on must be written before that. Built objects
// are found by id, or by position on their layer when they have none, and objExt gives access to
// their hotspot record. Hotspot and scene state is saved in progress under keys such as 16#fonte,
// so it survives close() and a second open().
constexpr const char* kRoom = "1_tarnholm.citta.porto";  // scene index 16

struct RoomObjects : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> errors;
  std::function<void(vg::RoomDecl&)> fill;

  void SetUp() override {
    vgtest::startEp1AtHarbour(t, errors);
    // Registered once, but fill is looked up at every opening, so a test can swap the rows between
    // two visits. With no fill set, the room opens without rows.
    t.game.rooms.add(vg::RoomRegistry::modulePath(kRoom), [this](vg::RoomDecl& r, Room&) {
      r.cameraSettings = vgtest::stillCamera();
      if (fill) fill(r);
    });
  }
  void open() {
    t.game.baseScene.pendingRoom = kRoom;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
  }
  void close() { t.engine.scenes.removeScene(vg::kGameSceneName); }
  std::shared_ptr<Room> room() const { return t.game.baseSceneHelper.room(); }
};

TEST_F(RoomObjects, LayersStackInTheOrderOfFirstUse) {
  fill = [](vg::RoomDecl& r) {
    // Groups are used in the order 3, 1, 2, 3, which makes three layers in that order. The group
    // number is only a label and does not decide the depth; the last row joins the existing layer
    // 3.
    r.objs = {img("lib/img/a.png").grp(3).id("back"), img("lib/img/b.png").grp(1).id("middle"),
              img("lib/img/c.png").grp(2).id("front"), img("lib/img/d.png").grp(3).id("back2")};
  };
  open();
  const auto& layers = t.game.baseSceneHelper.layers();
  ASSERT_GE(layers.size(), 3u);
  EXPECT_EQ(layers[0]->idx, 3);
  EXPECT_EQ(layers[1]->idx, 1);
  EXPECT_EQ(layers[2]->idx, 2);
  auto& frame = *room()->mainFrame;
  // A lower index in the main frame means further back.
  EXPECT_LT(frame.indexOf(layers[0].get()), frame.indexOf(layers[1].get()));
  EXPECT_LT(frame.indexOf(layers[1].get()), frame.indexOf(layers[2].get()));
  EXPECT_EQ(room()->obj("back2")->parent(), layers[0].get());
}

TEST_F(RoomObjects, RowLookIsAppliedInItsOrder) {
  struct Case {
    const char* what;
    vg::ObjDef row;
    float xScale, yScale, alpha;
    bool visible;
  };
  // The order matters: case i is compared with child i of the single layer, and the check after
  // the loop takes child 3 as the invisible item.
  std::vector<Case> cases = {
      {"scale wins over xScale", img("lib/img/a.png").grp(1).xScale(3).scale(2), 2, 2, 1, true},
      {"yScale alone", img("lib/img/a.png").grp(1).yScale(0.5f), 1, 0.5f, 1, true},
      {"alpha 0 starts invisible", img("lib/img/a.png").grp(1).alpha(0), 1, 1, 0, true},
      {"invisible item hidden outside debug", invisibleItem(40).grp(1), 1, 1, 1, false},
  };
  fill = [&](vg::RoomDecl& r) {
    for (auto& c : cases) r.objs.push_back(c.row);
  };
  open();
  auto& layer = *t.game.baseSceneHelper.layers()[0];
  ASSERT_GE(layer.numChildren(), cases.size());  // the edge exits follow on this layer
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& o = *layer.child(i);
    EXPECT_FLOAT_EQ(o.xScale, cases[i].xScale) << cases[i].what;
    EXPECT_FLOAT_EQ(o.yScale, cases[i].yScale) << cases[i].what;
    EXPECT_FLOAT_EQ(o.alpha, cases[i].alpha) << cases[i].what;
    EXPECT_EQ(o.isVisible, cases[i].visible) << cases[i].what;
  }
  // The invisible item's default height is written back into its row.
  auto* ext = vg::objExt(layer.child(3));
  ASSERT_TRUE(ext && ext->objDef);
  EXPECT_EQ(ext->objDef->h, 5.f);
}

TEST_F(RoomObjects, RectFillBlendModeAndColour) {
  fill = [](vg::RoomDecl& r) {
    r.objs = {rect(10, 10).grp(1).fill("gradient").id("g"),
              rect(10, 10).grp(1).fill("solid").color(1, 0, 0).id("p"),
              img("lib/img/a.png").grp(1).blendMode("add").id("b")};
  };
  // Has to precede open(), since the blend mode is settled when the object is built.
  t.game.gameProgress.settings["blendMode"] = "OFF";
  open();
  EXPECT_EQ(room()->obj("g")->fill.type, eng::Paint::Type::Gradient);
  EXPECT_EQ(room()->obj("p")->fill.type, eng::Paint::Type::Solid);
  // The row gives three components and the paint gets a fourth, alpha 1.
  EXPECT_EQ(room()->obj("p")->fill.color, (eng::Color{1, 0, 0, 1}));
  EXPECT_EQ(room()->obj("b")->blendMode, eng::BlendMode::Normal);     // blend modes off in the settings
  EXPECT_EQ(vg::objExt(room()->obj("p"))->objDef->color.size(), 4u);  // alpha written back
}

TEST_F(RoomObjects, RowFaultsAreRoomDataErrors) {
  for (std::string bad : {"noSuchProp", "method"}) {
    // The list is shared by both cases, so it is emptied to let each one expect exactly one error.
    errors.clear();
    fill = [bad](vg::RoomDecl& r) {
      if (bad == "method")
        r.objs = {img("lib/img/a.png").grp(1).method("noSuchOperation")};
      else
        r.objs = {prop(bad).grp(1)};
    };
    // A faulty row does not throw out of the opening; it is reported in errors with the name of
    // the offending property or operation.
    open();
    ASSERT_EQ(errors.size(), 1u) << bad;
    EXPECT_NE(errors[0].find(bad == "method" ? "noSuchOperation" : bad), std::string::npos);
    close();
    EXPECT_FALSE(t.game.baseSceneHelper.room());
  }
}

TEST_F(RoomObjects, DoneForeverPersistsAcrossVisits) {
  fill = [](vg::RoomDecl& r) {
    vg::OnView v;
    v.descr = 10;
    r.objs = {img("lib/img/fonte.png").grp(1).id("fonte").onView(v), img("lib/img/x.png").grp(1).onView(v)};
  };
  open();
  // The pointer belongs to an object of this visit and has to be fetched again after the room is
  // reopened.
  auto* e = vg::objExt(room()->obj("fonte"));
  EXPECT_FALSE(e->onView->done);
  e->setDoneForever();
  EXPECT_TRUE(e->onView->done);
  EXPECT_EQ(t.game.gameProgress.progress["sceneVars"]["16#fonte"], 1);
  close();
  open();
  e = vg::objExt(room()->obj("fonte"));
  // Reopening does not apply the saved flag by itself: the record starts fresh from the row, and
  // loadSetDone() is what reads 16#fonte back.
  EXPECT_FALSE(e->onView->done);
  e->loadSetDone();
  EXPECT_TRUE(e->onView->done);
  // Without an id there is no key: both operations do nothing.
  auto* anon = vg::objExt(t.game.baseSceneHelper.layers()[0]->child(1));
  // A copy, not a reference, so that it can reveal a change made by the two calls.
  const auto before = t.game.gameProgress.progress["sceneVars"];
  anon->setDoneForever();
  anon->loadSetDone();
  EXPECT_FALSE(anon->onView->done);
  EXPECT_EQ(t.game.gameProgress.progress["sceneVars"], before);
  EXPECT_FALSE(t.game.gameProgress.progress["sceneVars"].contains("16#"));
}

TEST_F(RoomObjects, CreaHotspotFollowsTheSavedStatus) {
  int st0 = 0, st1 = 0;
  fill = [](vg::RoomDecl& r) {
    r.objs = {img("lib/img/a.png").grp(1).id("porta"), img("lib/img/b.png").grp(1).id("baule")};
  };
  // Status 1 means already solved, as if saved on an earlier visit.
  t.game.gameProgress.progress["interactiveObjects"]["16#porta"] = 1;
  open();
  auto porta = room()->obj("porta");
  // Handlers are named after the status: creaHotspot calls st followed by the saved number, so 1
  // runs st1 once and leaves st0 alone.
  porta->methods["st0"] = [&](eng::MethodCall&) {
    ++st0;
    return eng::Json();
  };
  porta->methods["st1"] = [&](eng::MethodCall&) {
    ++st1;
    return eng::Json();
  };
  vg::OnView def;
  def.descr = 42;
  room()->creaHotspot(porta, def);
  auto* e = vg::objExt(porta);
  EXPECT_TRUE(e->onView->done);
  EXPECT_FALSE(e->onView->descr);  // the record passed is ignored
  EXPECT_EQ(st1, 1);
  EXPECT_EQ(st0, 0);
  // A hotspot met for the first time is recorded as pending, and solving it is saved.
  auto baule = room()->obj("baule");
  room()->creaHotspot(baule, def);
  // A reference into progress, so the check after setDone() sees the updated value. setDone()
  // saves here, whereas setDoneForever() writes to sceneVars.
  auto& io = t.game.gameProgress.progress["interactiveObjects"];
  EXPECT_EQ(io["16#baule"], 0);
  EXPECT_EQ(vg::objExt(baule)->onView->descr, 42);
  vg::objExt(baule)->setDone();
  EXPECT_EQ(io["16#baule"], 1);
  EXPECT_TRUE(vg::objExt(baule)->onView->done);
}

TEST_F(RoomObjects, SceneVariablesAreKeyedByTheOpenRoom) {
  open();
  auto& h = t.game.baseSceneHelper;
  // A variable that was not set equals neither null nor 0, so callers cannot use either value to
  // test for absence.
  EXPECT_FALSE(h.checkSceneVar("never", nullptr));
  EXPECT_FALSE(h.checkSceneVar("never", 0));
  h.setSceneVar("st", 3);
  EXPECT_EQ(room()->getSceneStatus(), 3);
  EXPECT_TRUE(h.checkSceneVar("st", 3));
  // A hand-edited status out of the int range reads as no status, never a wrapped cast.
  for (double bad : {1e300, -1e300, 3e9}) {
    h.setSceneVar("st", bad);
    EXPECT_EQ(room()->getSceneStatus(), 0) << bad;
  }
  // Only the current index moves; the status written while 16 was current stays under its old key.
  t.game.gameProgress.progress["currentSceneIdx"] = 21;
  EXPECT_EQ(room()->getSceneStatus(), 0);
  EXPECT_TRUE(t.game.gameProgress.progress["sceneVars"].contains("16#st"));
}

}  // namespace
