// The woods: three goats, the goat's quiz of four questions that pays in beads, and a seagull's
// dropping on the first visit.
#include <array>
#include <string>

#include "engine/core/random.hpp"
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/night_sky.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/woods_scenery.hpp"
#include "game/episodes/ep1/self_use.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace bosco {

// `entries` are the line ids offered, in the order shown. `right` must be one of them, since the
// answer is compared by id and not by position.
struct BoscoQuestion {
  std::array<int, 3> entries;
  int right;
};
// The right answer stands second, third, first and first.
constexpr std::array<BoscoQuestion, 4> kBoscoQuiz = {{
    {{10192, 10179, 10193}, 10179},
    {{10194, 10195, 10180}, 10180},
    {{10181, 10196, 10197}, 10181},
    {{10182, 10198, 10199}, 10182},
}};

// Counts the right answers of the current try, carried from one question's callback to the next.
struct BoscoState {
  int rightAnswers = 0;
};

// The beads spill from the goat onto the grass and stay there.
void spillBeads(Room& room) {
  const auto& m = room.frame();
  auto layer = room.getGrp(5);
  // The beads start 8 apart, from 162 to 50 left of the centre, around the goat at 110 left.
  // Random times of 300 to 700 ms and uneven landing heights keep them from falling as one row.
  for (int i = 1; i <= 15; ++i) {
    auto bead = room.imgLoader().createNewImage("lib/img/scenes/tarnholm/spiaggia/pallina.png",
                                                m.centerX() - 170 + 8.0f * i, m.centerY() - 20, layer.get());
    if (!bead) continue;
    eng::TweenParams p;
    p.time = 200 + 100.0 * room.random().range(1, 5);
    p.set("y", m.centerY() + 75 + static_cast<float>(room.random().range(1, 10)));
    room.tween(bead, std::move(p));
  }
}

// Reached from the last answer with the cinematic still running, so the sequence has to end it.
// The goat is marked done before the animation begins, and the beads enter the inventory once the
// picking-up gesture is over.
void reward(Room& room) {
  room.ext("capra").setDoneForever();
  room.play(kSndCapre2);
  spillBeads(room);
  room.sequence()
      .wait(1000)
      .step([&room](Hook next) {
        room.setFlag(kPerlePrese, 1);
        room.player().doThenStay("raccogli", next);
      })
      .then([&room] { room.give(room.hotspot("palline")); })
      .say(10201, 10202)
      .then([&room] { room.endCinematicAndResume(); });
}

void ask(Room& room, std::size_t q) {
  Json rows = Json::array();
  for (int id : kBoscoQuiz[q].entries) rows.push_back({{"labelId", id}, {"isExiter", true}});
  room.showConversation(rows, [&room, q](int labelId) {
    auto& s = room.state<BoscoState>();
    if (labelId == kBoscoQuiz[q].right) ++s.rightAnswers;
    if (q + 1 < kBoscoQuiz.size()) {
      room.after(500, [&room, q] { ask(room, q + 1); });
      return;
    }
    if (s.rightAnswers == static_cast<int>(kBoscoQuiz.size())) {
      reward(room);
      return;
    }
    room.updateConversation(10200);
    room.endCinematicAndResume();
  });
}

void makeGoat(Room& room) {
  auto& e = room.ext("capra");
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room] {
    // The quiz opens at the value 3 exactly; with another value the goat has just two lines to
    // say.
    if (room.flag(kWcAperto) != 3) {
      room.updateConversation(10122, 10123);
      return;
    }
    // Without this reset a failed try would spoil the next: 3 right answers kept from before plus
    // 4 new ones make 7, which is not the 4 that `ask` wants.
    room.state<BoscoState>().rightAnswers = 0;
    room.startCinematicAndPause();
    ask(room, 0);
  };
  e.onView = v;
  e.onWrongItemNoDescr = true;
  // The net goes to the shared cast, which plays its close-up; other items get one line.
  e.onWrongItem = [&room](const std::string& key) {
    if (key == kItemRetino) {
      specialItems(room, kItemRetino);
      return;
    }
    room.updateConversation(10124);
  };
  // Comes last, once the goat's handlers are in place.
  e.loadSetDone();
}

// The dropping of the first visit lands on Redoz, then fades.
void dropping(Room& room) {
  // The cinematic was started on entrance and both paths must end it: at once when there is no
  // character, otherwise when the fade is over, 5 seconds later (1 of delay and 4 of fading).
  const auto& drop = room.hotspot("cacca");
  auto ch = room.currentCharacter;
  if (!ch) {
    room.endCinematicAndResume();
    return;
  }
  drop->x = ch->x + 3;
  drop->alpha = 1;
  drop->call("go");
  if (auto* layer = drop->parent()) layer->toFront(drop.get());
  room.play(kSndGabbianoCacca);
  eng::TweenParams fade;
  fade.time = 4000;
  fade.delay = 1000;
  fade.set("alpha", 0);
  fade.onComplete = [&room] { room.endCinematicAndResume(); };
  room.tween(drop, std::move(fade));
}

}  // namespace bosco

void fillBosco(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace bosco;
  const auto& m = room.frame();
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
  // Appended and not assigned, so that rows already put there by `fillWoodsRoom` stay.
  d.objs.insert(d.objs.end(), own.begin(), own.end());
  d.onSceneReady = [&room] {
    room.every(5000, [&room] { room.play(kSndCapre, 0.25f); });
    room.exit(Edge::Right).clear();
    room.exit(Edge::Left).to(kSceneScogliera);
    room.exit("relitto").to(kSceneRelitto).fading();
    // Never scenery: the goat's beads go straight into the inventory.
    room.hotspot("palline")->isVisible = false;
    makeGoat(room);
    room.makeItLimit(room.hotspot("massi"), false, true);
    startSkyCycle(room, 0.5f);
  };
  d.onAfterCharacterEntrance = [&room] {
    if (!room.firstTime) return;
    room.startCinematicAndPause();
    room.updateConversation(10049, 10055);
  };
  d.conversationCallback = [&room](int lineId, const std::string&) {
    if (lineId == 10054) dropping(room);
  };
}

}  // namespace vg::ep1
