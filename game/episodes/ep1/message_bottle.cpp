/*
 * Using the bottle opens a loop of choice and shake that ends by leaving or by breaking the
 * bottle. openMessageBottle builds a hidden close-up and pauses the room; chooseAtBottle asks, and
 * onBottleChoice either ends, asks again after a shake, or calls breakBottle. The number of shakes
 * is kept in the game progress, so it carries over between uses. Every path must reach endBottle,
 * which resumes the room and removes the close-up, or the room would stay paused.
 */
#include "game/episodes/ep1/message_bottle.hpp"

#include "game/episodes/ep1/self_use.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

// Each id is both the text of an answer and the value that comes back when it is chosen.
constexpr int kShake = 102435, kLeave = 102436;

// No time is set, so the swing runs at the engine's default duration.
eng::TweenParams rocking(const char* prop, float to) {
  eng::TweenParams p;
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set(prop, to);
  return p;
}

// The overlay of one use: the bottle in close-up, shaken by two hands.
std::shared_ptr<eng::Group> buildOverlay(Room& room) {
  auto& g = room.game;
  auto& d = g.engine.display;
  const float cx = d.metrics.centerX(), cy = d.metrics.centerY();
  auto grp = d.newGroup(room.frontGroup.get());
  // Starts invisible; onBottleChoice raises it for each shake and hides it again, so one overlay
  // serves all tries.
  grp->alpha = 0;
  const std::string dir = "lib/img/scenes/tarnholm/spiaggia/";
  g.imgLoader.createNewImage("lib/img/oggetti/buio.png", cx, cy, grp.get());
  auto bottle = g.imgLoader.createNewImage(dir + "retinone3.png", cx, cy, grp.get());
  auto hand1 = g.imgLoader.createNewImage(dir + "retinoneMano.png", cx - 50, cy + 20, grp.get());
  auto hand2 = g.imgLoader.createNewImage(dir + "retinoneMano.png", cx + 50, cy + 50, grp.get());
  // The second hand is the first one's image, mirrored.
  hand2->xScale = -1;
  hand2->rotation = -45;
  auto& tr = g.engine.transitions;
  tr.to(bottle, rocking("rotation", 5));
  // It starts at -45 degrees and sways to -50 while rising 5 units, a small movement around its
  // resting pose.
  auto h2 = rocking("rotation", -50);
  h2.set("y", hand2->y - 5);
  tr.to(hand2, std::move(h2));
  tr.to(hand1, rocking("rotation", -1));
  return grp;
}

// The proclamation and the onion ring as items picked up in this room, unless taken here before.
void giveBottleContents(Room& room) {
  auto& inv = room.inventory();
  for (const char* key : {"proclama", "anelloCipolla"}) {
    // An empty group stands in for a visible object, because the inventory's pick-up path works on
    // a display object. It is removed as soon as the item is handled.
    auto o = room.game.engine.display.newGroup(room.mainFrame.get());
    auto& ext = ensureObjExt(*o);
    ext.id = key;
    OnView v;
    v.id = key;
    ext.onView = v;
    // Nothing here sets addToInventory, so it is tested only after createPickableItem has run.
    if (inv.createPickableItem(o) && ext.addToInventory) ext.addToInventory(true);
    o->removeSelf();
  }
}

void endBottle(Room& room, const std::weak_ptr<eng::Group>& overlay) {
  room.endCinematicAndResume();
  if (auto o = overlay.lock()) o->removeSelf();
}

void breakBottle(Room& room, const std::weak_ptr<eng::Group>& overlay) {
  auto& g = room.game;
  if (auto* e = g.soundMng.effect("fotoRotte")) e->play(1);
  // Stays empty when no character is in a group; the later step that plays "st1" is then skipped.
  std::weak_ptr<SmartSprite> broken;
  if (auto p = room.currentCharacter; p && p->parent())
    broken = g.imgLoader.newSmartSprite("bottigliaProclamo.png", "break", p->parent(), p->x, p->y + 7);
  room.inventory().discardByName("bottigliaProclama");
  giveBottleContents(room);
  room.sequence()
      .wait(1500)
      .step([&room](Hook next) { room.updateConversation(102443, 102444, std::move(next)); })
      .step([&room](Hook next) {
        // Both branches must call next, or the sequence would stop here and never reach endBottle.
        if (auto* c = character(room.currentCharacter))
          c->doThenStay("raccogli", std::move(next));
        else
          next();
      })
      .then([broken] {
        if (auto b = broken.lock()) b->playSeq("st1");
      })
      .step([&room](Hook next) { room.updateConversation(102445, std::nullopt, std::move(next)); })
      .then([&room, overlay] { endBottle(room, overlay); });
}

// Declared ahead because it and onBottleChoice call each other.
void chooseAtBottle(Room& room, const std::weak_ptr<eng::Group>& overlay);

void onBottleChoice(Room& room, const std::weak_ptr<eng::Group>& overlay, int choice) {
  auto& gp = room.gameProgress();
  // Any answer other than shaking counts as leaving.
  if (choice != kShake) {
    room.updateConversation(102426, std::nullopt, [&room, overlay] { endBottle(room, overlay); });
    return;
  }
  // The count before this shake picks the line to speak: 0 gives text 102437, 1 gives 102438. Once
  // it reaches kBottleTriesBeforeBreak the bottle breaks, so raising that limit needs more
  // consecutive texts.
  const int n = gp.intVar("bottigliaProclamaFrasi", 0);
  gp.setVar("bottigliaProclamaFrasi", n + 1);
  if (auto o = overlay.lock()) o->alpha = 1;
  room.sequence().wait(1500).then([&room, overlay, n] {
    if (auto o = overlay.lock()) o->alpha = 0;
    if (n < kBottleTriesBeforeBreak)
      room.updateConversation(102437 + n, std::nullopt, [&room, overlay] { chooseAtBottle(room, overlay); });
    else
      breakBottle(room, overlay);
  });
}

void chooseAtBottle(Room& room, const std::weak_ptr<eng::Group>& overlay) {
  const Json rows = Json::array(
      {Json{{"labelId", kShake}, {"isExiter", true}}, Json{{"labelId", kLeave}, {"isExiter", true}}});
  room.showConversation(rows, [&room, overlay](int choice) {
    room.sequence().wait(500).then([&room, overlay, choice] { onBottleChoice(room, overlay, choice); });
  });
}

}  // namespace

void openMessageBottle(Room& room) {
  // At this hotspot the item triggers the room's own view action, and no overlay is built.
  if (atHotspot(room, "bottigliaVino")) {
    room.performOnViewAction();
    return;
  }
  // Checked before the pause, since without a front group there would be nowhere to put the
  // overlay.
  if (!room.frontGroup) return;
  // Only a weak pointer is kept, so the front group is what holds the overlay from here on.
  std::weak_ptr<eng::Group> overlay = buildOverlay(room);
  room.startCinematicAndPause();
  chooseAtBottle(room, overlay);
}

}  // namespace vg::ep1
