// Characters: the table's fallbacks, the eyes, turning and gestures, and the characters step of
// the room set-up.
#include <gtest/gtest.h>

#include <string>

#include "game/runtime/personaggi.hpp"
#include "support/test_game.hpp"

namespace {

using vg::Character;

struct PersonaggiTest : ::testing::Test {
  vgtest::TestGame t;
  std::shared_ptr<eng::Group> grp;
  std::shared_ptr<vg::SmartSprite> redoz;
  Character* c = nullptr;

  void SetUp() override {
    grp = t.engine.display.newGroup(&t.engine.display.stage());
    redoz = t.game.personaggi.createCharacter(vg::kRedoz, "chrRedoz.png", *grp, 200, 150);
    c = vg::character(redoz.get());
    ASSERT_TRUE(c);
  }
  // A point-sized target at (x, y).
  std::shared_ptr<eng::Group> at(float x, float y) {
    auto g = t.engine.display.newGroup(&t.engine.display.stage());
    g->x = x;
    g->y = y;
    return g;
  }
  // The character's own eye point.
  float eyeY() const { return 150 - redoz->height / 2; }
};

TEST_F(PersonaggiTest, TableFallbacksForIdsWithoutARow) {
  auto& p = t.game.personaggi;
  EXPECT_EQ(p.table().size(), 34u);
  EXPECT_EQ(p.getLabel(vg::kRedoz), 312);
  EXPECT_EQ(p.getLabel("Guardia3"), 0);  // placed in rooms, never speaks
  const eng::Color grey = p.getColor("CacciaTore");
  EXPECT_FLOAT_EQ(grey.r, 0.75f);
  EXPECT_FLOAT_EQ(grey.g, 0.75f);
  EXPECT_FLOAT_EQ(grey.b, 0.75f);
  // Channels above 1 are kept.
  EXPECT_FLOAT_EQ(p.getColor("Zefa").r, 8);
  EXPECT_FLOAT_EQ(p.getColor("Marinai").b, 24);
  EXPECT_TRUE(p.isGhost("FantasmaMarinaio"));
  EXPECT_FALSE(p.isGhost("nobody"));
  EXPECT_FALSE(vg::Personaggi::getSlices("chrOste.png"));
  EXPECT_EQ(vg::Personaggi::getSlices("chrOriel.png")->size(), 4u);
  EXPECT_FLOAT_EQ(vg::Personaggi::shadowSize("monsterRagno.png"), 100);
  EXPECT_FLOAT_EQ(vg::Personaggi::shadowSize("chrRedoz.png"), 15);
}

TEST_F(PersonaggiTest, PupilTargets) {
  struct Case {
    const char* name;
    float dx, dy;  // target point minus the eye point
    float facing;
    float x, y;  // the pupils' target
  } cases[] = {
      {"ahead", 50, 0, 1, 1.3f, 0},
      {"behind", -50, 0, 1, -1, 0},
      {"ahead facing left", -50, 0, -1, 1.3f, 0},
      {"behind facing left", 50, 0, -1, -1, 0},
      {"right above", 0, -20, 1, 0, -1.7f},
      {"far above", 0, -40, 1, 0, -1.9f},
      {"slightly above", 0, -5, 1, 0, 0},
      {"below", 0, 20, 1, 0, 1.2f},
      {"far below", 0, 80, 1, 0, 1.3f},
      {"ahead and above", 150, -100, 1, 1.3f, -1.9f},
  };
  for (const auto& k : cases) {
    c->lookingHP = false;
    c->moveEyes(0.5f, 0.5f);  // away from every expected value
    redoz->xScale = k.facing;
    auto target = at(200 + k.dx, eyeY() + k.dy);
    c->lookIt(*target);
    EXPECT_NEAR(c->xDest, k.x, 1e-4) << k.name;
    EXPECT_NEAR(c->yDest, k.y, 1e-4) << k.name;
    target->removeSelf();
  }
}

TEST_F(PersonaggiTest, MoveEyesIgnoresSmallChangesButStopsWatching) {
  c->moveEyes(1, 1);
  t.engine.runFor(300);
  EXPECT_NEAR(c->pupilX(), 1, 1e-4);
  c->watchingHotspots = true;
  c->moveEyes(1.15f, 0.9f);
  EXPECT_FLOAT_EQ(c->xDest, 1);  // within 0.2: no new target
  EXPECT_FALSE(c->watchingHotspots);
  c->moveEyes(9, -9);  // clamped into the eye bounds
  EXPECT_FLOAT_EQ(c->xDest, c->eyesMaxX);
  EXPECT_FLOAT_EQ(c->yDest, c->eyesMinY);
}

TEST_F(PersonaggiTest, HighPriorityLookFreezesTheEyes) {
  auto target = at(100, eyeY());
  c->lookItHighPriority(*target);
  EXPECT_FLOAT_EQ(c->xDest, -1);
  c->moveEyes(1.9f, 1);
  c->lookIt(*at(300, eyeY()));
  EXPECT_FLOAT_EQ(c->xDest, -1);
}

TEST_F(PersonaggiTest, LookAroundAfter500StandingFrames) {
  c->stay();
  for (int i = 0; i < 499; ++i) c->guardaAttorno();
  EXPECT_EQ(c->guardaAttornoCount, 499);
  c->playSeq("walk");
  for (int i = 0; i < 100; ++i) c->guardaAttorno();  // moving frames do not count
  EXPECT_EQ(c->guardaAttornoCount, 499);
  c->stay();
  c->guardaAttorno();
  EXPECT_EQ(c->guardaAttornoCount, 0);
  for (int i = 0; i < 500; ++i) c->guardaAttorno();
  EXPECT_EQ(c->guardaAttornoCount, 0);  // and again after another 500
}

TEST_F(PersonaggiTest, LookAheadLeavesPupilsParkedBehind) {
  c->lookIt(*at(100, eyeY()));  // behind, level: (-1, 0)
  t.engine.runFor(300);
  c->playSeq("walk");
  c->guardaAttornoCount = 7;
  c->guardaAvanti();
  EXPECT_FLOAT_EQ(c->xDest, -1);
  EXPECT_EQ(c->guardaAttornoCount, 7);
  c->moveEyes(0.5f, 0);
  t.engine.runFor(300);
  c->guardaAvanti();
  EXPECT_FLOAT_EQ(c->xDest, c->eyesMaxX);
  EXPECT_EQ(c->guardaAttornoCount, 0);
}

TEST_F(PersonaggiTest, OsservaTurnsThenLooks) {
  c->osserva(redoz);  // itself: nothing at all
  auto target = at(100, eyeY());
  c->osserva(target);
  EXPECT_TRUE(c->isTurning);
  EXPECT_FLOAT_EQ(c->xDest, 0);  // the look comes 500 ms later
  t.engine.runFor(600);
  EXPECT_FLOAT_EQ(redoz->xScale, -1);
  EXPECT_FALSE(c->isTurning);
  EXPECT_NEAR(c->xDest, 1.3f, 1e-4);  // now facing it, it lies ahead
}

TEST_F(PersonaggiTest, TurningForms) {
  EXPECT_FALSE(c->turning(0));
  EXPECT_TRUE(c->isTurning);  // left for the next input step to clear
  EXPECT_EQ(c->currSeq(), "stay");
  EXPECT_TRUE(c->turning(-1));
  EXPECT_EQ(c->currSeq(), "turn");
  t.engine.runFor(400);
  EXPECT_FLOAT_EQ(redoz->xScale, -1);
  EXPECT_EQ(c->currSeq(), "stay");
  // An NPC facing the asked way does nothing; one facing away turns and then stands.
  auto npc = t.game.personaggi.createNPC("Oste", "chrOste.png", *grp, 50, 150);
  auto* n = vg::character(npc.get());
  n->turning(1);
  EXPECT_EQ(n->currSeq(), "stay");
  n->turning(-1);
  EXPECT_EQ(n->currSeq(), "turn");
  EXPECT_FLOAT_EQ(npc->xScale, 1);
  t.engine.runFor(400);
  EXPECT_FLOAT_EQ(npc->xScale, -1);
  // A sprite without a turn sequence faces the new way at once instead of waiting for ever.
  auto bare = t.game.personaggi.createCharacter("Nessuno", "senzaDati.png", *grp, 80, 150);
  auto* b = vg::character(bare.get());
  EXPECT_TRUE(b->turning(-1));
  EXPECT_FLOAT_EQ(bare->xScale, -1);
  EXPECT_FALSE(b->isTurning);
}

TEST_F(PersonaggiTest, FacingUsesOwnXForANumber) {
  auto inner = t.engine.display.newGroup(grp.get());
  grp->x = 1000;  // absolute x far right of its own x
  auto npc = t.game.personaggi.createNPC("Oste", "chrOste.png", *inner, 50, 150);
  EXPECT_TRUE(vg::Personaggi::isFacing(*npc, *at(1100, 0)));  // absolute 1050 vs 1100
  EXPECT_FALSE(vg::Personaggi::isFacing(*npc, *at(500, 0)));
  EXPECT_TRUE(vg::Personaggi::isFacing(*npc, 100.0));  // own 50 vs 100
  EXPECT_FALSE(vg::Personaggi::isFacing(*npc, 40.0));  // exactly 10: neither test holds
  EXPECT_FALSE(vg::Personaggi::faceIt(npc, 40.0));
  EXPECT_TRUE(vg::Personaggi::faceIt(npc, 0.0));  // behind it by its own x
  t.engine.runFor(400);
  EXPECT_FLOAT_EQ(npc->xScale, -1);
}

TEST_F(PersonaggiTest, DoThenStayOfTheCurrentSequenceNeverCallsBack) {
  int calls = 0;
  c->playSeq("indica");
  c->doThenStay("indica", [&] { ++calls; });
  t.engine.runFor(1000);
  EXPECT_EQ(calls, 0);
  c->doThenStay("raccogli", [&] { ++calls; });
  t.engine.runFor(1000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(c->currSeq(), "stay");
  // A gesture the sprite lacks does not leave its caller waiting.
  c->doThenStay("nonEsiste", [&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(PersonaggiTest, PickUpGestureRunsItsStepsInOrder) {
  std::vector<std::string> seen;
  c->raccogliSu([&] { seen.push_back("cb:" + c->currSeq()); });
  seen.push_back(c->currSeq());
  t.engine.runFor(2000);
  EXPECT_EQ(seen, (std::vector<std::string>{"vaiDiSpalle", "cb:tocca"}));
  EXPECT_EQ(c->currSeq(), "stay");  // back to the front, then standing
}

TEST_F(PersonaggiTest, TalkingShowsTheMouthLayer) {
  auto mouth = c->bocca.lock();
  ASSERT_TRUE(mouth);
  EXPECT_FALSE(mouth->isVisible);
  c->parla();
  EXPECT_TRUE(mouth->isVisible);
  c->taci();
  EXPECT_FALSE(mouth->isVisible);
  // Without a mouth layer talking is the talk sequence.
  auto npc = t.game.personaggi.createNPC("Oste", "chrOste.png", *grp, 50, 150);
  auto* n = vg::character(npc.get());
  n->parla();
  EXPECT_EQ(n->currSeq(), "talk");
  n->taci();
  EXPECT_EQ(n->currSeq(), "stay");
}

TEST_F(PersonaggiTest, AnActTakesTheSequencesPlaceForTheLineDriverToo) {
  auto npc = t.game.personaggi.createNPC("Oste", "chrOste.png", *grp, 50, 150);
  auto* n = vg::character(npc.get());
  std::vector<std::string> asked;
  n->acts["talk"] = [&] {
    asked.push_back("talk");
    npc->runSequenceMethod("talk1", {});
  };
  n->parla();
  EXPECT_EQ(asked, std::vector<std::string>{"talk"});
  EXPECT_EQ(n->currSeq(), "talk1");
  n->taci();  // no act for stay: the sequence itself
  EXPECT_EQ(n->currSeq(), "stay");
}

// The characters step of the room set-up.
struct PersonaggiRoom : ::testing::Test {
  vgtest::TestGame t;
  void SetUp() override {
    t.game.navigator.setup("ep1");
    t.game.gameProgress.prepareFile("ep1");
    t.game.gameProgress.newGame();
    t.game.gameProgress.progress["currentSceneIdx"] = 16;
  }
  void open(std::function<void(vg::RoomDecl&)> fill) {
    t.game.rooms.add(vg::RoomRegistry::modulePath("1_tarnholm.citta.porto"),
                     [fill](vg::RoomDecl& r, vg::Room&) {
                       vg::CameraSettings cs;
                       cs.parallaxW = 800;
                       r.cameraSettings = cs;
                       fill(r);
                     });
    t.game.baseScene.pendingRoom = "1_tarnholm.citta.porto";
    t.engine.scenes.gotoScene(vg::kGameSceneName);
  }
};

TEST_F(PersonaggiRoom, PlacementsAndTheSquad) {
  open([](vg::RoomDecl& r) {
    vg::CharacterPlacement guard;
    guard.id = "Guardia3";  // no row in the table: placed all the same
    guard.fileName = "chrGuardia3.png";
    guard.x = 120;
    guard.y = 170;
    guard.isNPC = true;
    guard.attributes = {{"xScale", -1}, {"shadowVisible", false}};
    r.charactersDef = std::vector<vg::CharacterPlacement>{guard};
    r.squad = std::vector<std::string>{vg::kRedoz};
    r.squadY = 180;
  });
  auto room = t.game.baseSceneHelper.room();
  ASSERT_TRUE(room);
  auto guard = room->characters["Guardia3"];
  auto redoz = room->characters[vg::kRedoz];
  ASSERT_TRUE(guard && redoz);
  EXPECT_FLOAT_EQ(guard->xScale, -1);  // faces left from its attributes
  auto* g = vg::character(guard);
  ASSERT_TRUE(g && g->shadow);
  EXPECT_FALSE(g->shadow->isVisible);
  EXPECT_TRUE(g->isNPC);
  auto* c = vg::character(redoz);
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->isNPC);
  EXPECT_EQ(room->currentCharacter, redoz);
  EXPECT_EQ(&room->personaggi(), &t.game.personaggi);
  EXPECT_EQ(&room->behaviours(), &t.game.behaviours);
  EXPECT_EQ(t.game.walker.character(), redoz);
  EXPECT_TRUE(c->flag("isCurrentCharacter"));
  EXPECT_TRUE(c->flag("isSmartFollower"));
  EXPECT_TRUE(c->flag("osservaTalker"));
  EXPECT_FLOAT_EQ(redoz->y, 180);
  EXPECT_TRUE(c->shadow->isVisible);
  // The touch target takes touches on the character and does nothing.
  eng::ObjPtr target;
  for (const auto& ch : std::static_pointer_cast<eng::Group>(redoz)->children())
    if (ch->name == "touchTarget") target = ch;
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->isHitTestable);
  EXPECT_FALSE(target->isVisible);  // debug mode only
  EXPECT_EQ(target->vars["id"], vg::kRedoz);
}

TEST_F(PersonaggiRoom, ASquadIdWithoutARowIsARoomDataFault) {
  std::vector<std::string> errors;
  t.engine.errors.setHandler([&](const eng::ErrorInfo& e) {
    errors.push_back(e.message);
    return true;
  });
  open([](vg::RoomDecl& r) { r.squad = std::vector<std::string>{"Nessuno"}; });
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Nessuno"), std::string::npos);
}

}  // namespace
