// The woods: three goats, the goat's quiz of four questions that pays in beads, and a seagull's
// dropping on the first visit.
#include <array>
#include <string>

#include "game/episodes/ep1/outskirts/night_sky.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/woods_scenery.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/item_keys.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/util.hpp"
#include "game/game.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

constexpr int kBoscoIdx = 11;

struct BoscoQuestion {
  std::array<int, 3> entries;
  int right;
};
constexpr std::array<BoscoQuestion, 4> kBoscoQuiz = {{
    {{10192, 10179, 10193}, 10179},
    {{10194, 10195, 10180}, 10180},
    {{10181, 10196, 10197}, 10181},
    {{10182, 10198, 10199}, 10182},
}};

struct BoscoState {
  int rightAnswers = 0;
};

void boscoPlay(Room& room, const char* name, float volume = 1) {
  if (auto* fx = room.soundMng().effect(name)) fx->play(volume);
}

// The beads spill from the goat onto the grass and stay there.
void boscoSpillBeads(Room& room) {
  auto& g = room.game;
  const auto& m = g.engine.display.metrics;
  auto layer = room.getGrp(5);
  for (int i = 1; i <= 15; ++i) {
    auto bead = g.imgLoader.createNewImage("lib/img/scenes/tarnholm/spiaggia/pallina.png",
                                           m.centerX() - 170 + 8.0f * i, m.centerY() - 20, layer.get());
    if (!bead) continue;
    eng::TweenParams p;
    p.time = 200 + 100.0 * g.engine.random.range(1, 5);
    p.set("y", m.centerY() + 75 + static_cast<float>(g.engine.random.range(1, 10)));
    g.engine.transitions.to(bead, std::move(p));
  }
}

void boscoReward(Room& room) {
  if (auto* e = objExt(room.obj("capra"))) e->setDoneForever();
  boscoPlay(room, "capre2");
  boscoSpillBeads(room);
  room.util().makeTimer(1000, [&room] {
    room.gameProgress().setVar("perlePrese", 1);
    auto give = [&room] {
      auto beads = room.obj("palline");
      if (beads && room.inventory().createPickableItem(beads).value_or(false))
        if (auto* e = objExt(beads); e && e->addToInventory) e->addToInventory(false);
      room.updateConversation(10201, 10202, [&room] { room.endCinematicAndResume(); });
    };
    if (auto* redoz = character(room.currentCharacter))
      redoz->doThenStay("raccogli", give);
    else
      give();
  });
}

void boscoAsk(Room& room, std::size_t q) {
  Json rows = Json::array();
  for (int id : kBoscoQuiz[q].entries) rows.push_back({{"labelId", id}, {"isExiter", true}});
  room.showConversation(rows, [&room, q](int labelId) {
    auto& s = room.state<BoscoState>();
    if (labelId == kBoscoQuiz[q].right) ++s.rightAnswers;
    if (q + 1 < kBoscoQuiz.size()) {
      room.util().makeTimer(500, [&room, q] { boscoAsk(room, q + 1); });
      return;
    }
    if (s.rightAnswers == static_cast<int>(kBoscoQuiz.size())) {
      boscoReward(room);
      return;
    }
    room.updateConversation(10200);
    room.endCinematicAndResume();
  });
}

void boscoGoat(Room& room) {
  auto goat = room.obj("capra");
  if (!goat) return;
  auto& e = ensureObjExt(*goat);
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room] {
    if (room.gameProgress().intVar("wcAperto", 0) != 3) {
      room.updateConversation(10122, 10123);
      return;
    }
    room.state<BoscoState>().rightAnswers = 0;
    room.startCinematicAndPause();
    boscoAsk(room, 0);
  };
  e.onView = v;
  e.onWrongItemNoDescr = true;
  e.onWrongItem = [&room](const std::string& key) {
    if (key == kItemRetino) {
      if (auto& table = room.navigator().scenes; table && table->specialItems) table->specialItems(room, key);
      return;
    }
    room.updateConversation(10124);
  };
  e.loadSetDone();
}

// The dropping of the first visit lands on Redoz, then fades.
void boscoDropping(Room& room) {
  auto drop = room.obj("cacca");
  auto ch = room.currentCharacter;
  if (!drop || !ch) {
    room.endCinematicAndResume();
    return;
  }
  drop->x = ch->x + 3;
  drop->alpha = 1;
  drop->call("go");
  if (auto* layer = drop->parent()) layer->toFront(drop.get());
  boscoPlay(room, "gabbianoCacca");
  eng::TweenParams fade;
  fade.time = 4000;
  fade.delay = 1000;
  fade.set("alpha", 0);
  fade.onComplete = [&room] {
    if (!room.tornDown) room.endCinematicAndResume();
  };
  room.game.engine.transitions.to(drop, std::move(fade));
}

}  // namespace

void fillBosco(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  const float feet = cy + 80;
  const std::string spiaggia = "lib/img/scenes/tarnholm/spiaggia/";
  d.canzone = "bosco";
  d.songVolume = 0.1;
  fillWoodsRoom(d, room, {0, 0.5f, 0.7f, 0.8f, 0.9f, 1, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  const std::vector<ObjDef> own = {
      img(spiaggia + "relitto.png").at(cx + 150, cy + 30).grp(3).color(0.5f, 0.5f, 0.5f),
      invisibleItem(150).at(cx + 150, feet).grp(3).id("relitto"),
      img(spiaggia + "erba0.png").at(cx, feet + 10).grp(4).animation("swirl").intensity(0.0005f),
      prop("albero").at(cx - 260, cy + 20).grp(4).seq("2").color(0.5f, 0.5f, 0.5f),
      prop("albero").at(cx + 300, cy + 20).grp(4).seq("2").color(0.5f, 0.5f, 0.5f),
      prop("albero").at(cx - 340, cy + 30).grp(5).seq("1").xScale(-1),
      prop("albero").at(cx + 360, cy + 30).grp(5).seq("1").xScale(-1),
      sprite("capra1.png", "stay").at(cx - 110, feet - 20).grp(5).id("capra").color(0.75f, 0.75f, 0.75f),
      sprite("capra2.png", "stay").at(cx - 180, feet - 25).grp(5).color(0.75f, 0.75f, 0.75f),
      sprite("capra3.png", "stay").at(cx - 40, feet - 25).grp(5).color(0.75f, 0.75f, 0.75f).xScale(-1),
      sprite("cacca.png", "stay").at(cx, feet - 40).grp(6).id("cacca").alpha(0),
      img(spiaggia + "massi.png").at(cx + 340, feet - 10).grp(7),
      invisibleItem(80).at(cx + 340, feet).grp(6).id("massi"),
      img("lib/img/oggetti/inventario/ep1/palline.png").at(cx - 110, feet - 5).grp(6).id("palline"),
  };
  d.objs.insert(d.objs.end(), own.begin(), own.end());
  d.onSceneReady = [&room] {
    auto& bsh = room.baseSceneHelper();
    room.util().makeTimer(
        5000, [&room] { boscoPlay(room, "capre", 0.25f); }, -1);
    if (auto* e = objExt(room.obj("limitR")); e && e->onView) {
      e->onView->changeSceneToIdx.reset();
      e->onView->done = true;
    }
    bsh.setChangeSceneToIdx(room.obj("limitL"), kBoscoIdx + 1);
    bsh.setChangeSceneToIdx(room.obj("relitto"), kBoscoIdx - 1);
    if (auto* e = objExt(room.obj("relitto"))) e->transizioneInUscita = true;
    // Never scenery: the goat's beads go straight into the inventory.
    if (auto beads = room.obj("palline")) beads->isVisible = false;
    boscoGoat(room);
    room.makeItLimit(room.obj("massi"), false, true);
    startSkyCycle(room, 0.5f);
  };
  d.onAfterCharacterEntrance = [&room] {
    if (!room.firstTime) return;
    room.startCinematicAndPause();
    room.updateConversation(10049, 10055);
  };
  d.conversationCallback = [&room](int lineId, const std::string&) {
    if (lineId == 10054) boscoDropping(room);
  };
}

}  // namespace vg::ep1
