/*
 * Runs the script of an item the player uses on himself, picked by item key. Each script takes
 * control away through a cinematic, shows its effect and gives control back at the end, so a path
 * that leaves early has to do so before the cinematic starts. The disguises run as a room sequence
 * whose steps wait for fades and spoken lines, and they swap graphics while the screen is dark.
 * Two items first check the viewed hotspot and act on that instead.
 */
#include "game/episodes/ep1/self_use.hpp"

#include "game/episodes/ep1/map_viewer.hpp"
#include "game/episodes/ep1/message_bottle.hpp"
#include "game/episodes/ep1/net_cast.hpp"
#include "game/episodes/ep1/outskirts/run_game.hpp"
#include "game/foundation/animations.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/item_keys.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

constexpr double kSongFadeMs = 1000;

// An unset volume is passed on as unset, not turned into a number such as 0, which would be a real
// volume.
std::optional<float> songVolume(const Room& room) {
  if (!room.decl.songVolume) return std::nullopt;
  return static_cast<float>(*room.decl.songVolume);
}

}  // namespace

// False when nothing is being viewed, because objExt then has no data to compare.
bool atHotspot(const Room& room, const char* id) {
  const auto* e = objExt(room.viewingItem);
  return e && e->id == id;
}

// The song's name comes from the saved variable `canzone`. If that holds no text, nothing is
// started and the music already playing goes on.
void playRoomSong(Room& room) {
  const Json song = room.gameProgress().getVar("canzone");
  if (song.is_string()) room.soundMng().playMusic(song.get<std::string>(), kSongFadeMs, songVolume(room));
}

void playVideoGame(Room& room) {
  if (atHotspot(room, "carteHs")) {
    room.performOnViewAction();
    return;
  }
  auto game = runGameOf(room);
  room.startCinematic();
  room.decl.hideFeedBack = true;
  room.soundMng().playMusic("dd", kSongFadeMs, songVolume(room));
  // One end per game: the exit, the win and a line coming up may all try to close the same game.
  auto ended = std::make_shared<bool>(false);
  // Both closures are stored in the game itself. A shared pointer captured there would make the
  // game own itself and never be freed, so they hold a weak one and lock it when they run.
  std::weak_ptr<RunGame> weak = game;
  game->autoClosure = [&room, weak, ended] {
    if (*ended || room.tornDown) return;
    *ended = true;
    if (auto g = weak.lock()) g->remove();
    // `ended` is already true here, so if this line sets off a forced closure, that one returns at
    // once. The indicator and control come back when the line is over, while the room's song
    // starts without waiting for it.
    room.updateConversation(102547, std::nullopt, [&room] {
      room.decl.hideFeedBack = false;
      room.endCinematic();
    });
    playRoomSong(room);
  };
  game->show(room.frontGroup.get());
  game->onForceClosure = [&room, weak, ended] {
    if (*ended || room.tornDown) return;
    *ended = true;
    if (auto g = weak.lock()) g->remove();
    room.decl.hideFeedBack = false;
    playRoomSong(room);
    // The cinematic may have been ended by something else by now, so it is closed only if it is
    // still on.
    if (room.isInCinematic()) room.endCinematic();
  };
}

void wearSail(Room& room) {
  if (atHotspot(room, "carrucola")) {
    room.viewItem();
    return;
  }
  if (!room.currentCharacter) return;
  room.startCinematicAndPause();
  // One step creates the sprite and a later one removes it, so the steps share this handle. It is
  // weak inside: the scene owns the sprite, and if it is gone by then the removal is skipped.
  auto ghost = std::make_shared<eng::ObjWeak>();
  room.sequence()
      .step([&room](Hook next) { room.animations().fadeOut(500, std::move(next)); })
      .then([&room, ghost] {
        if (auto p = room.currentCharacter; p && p->parent()) {
          // The player is hidden, which would hide his children too, so the ghost goes into his
          // parent at the same x and y.
          p->isVisible = false;
          *ghost = room.game.imgLoader.newSmartSprite("fantasmino.png", "redoz", p->parent(), p->x, p->y);
        }
        // Not waited for: the two seconds that follow include this half-second fade.
        room.animations().fadeIn(500);
      })
      .wait(2000)
      .step([&room](Hook next) { room.updateConversation(10813, 10814, std::move(next)); })
      .step([&room](Hook next) { room.animations().fadeOut(1000, std::move(next)); })
      .then([&room, ghost] {
        if (auto gs = ghost->lock()) gs->removeSelf();
        if (room.currentCharacter) room.currentCharacter->isVisible = true;
        room.endCinematicAndResume();
        room.animations().fadeIn(1000);
      });
}

void hideInBarrel(Room& room) {
  auto* player = character(room.currentCharacter);
  if (!player) return;
  room.startCinematicAndPause();
  // Set before the first fade and cleared in the step that takes the barrel off, so the protection
  // covers the whole time it is worn.
  player->isSafe = true;
  auto barrel = std::make_shared<eng::ObjWeak>();
  room.sequence()
      .step([&room](Hook next) { room.animations().fadeOut(500, std::move(next)); })
      .then([&room, barrel] {
        // Inside the player, so that it moves with him.
        if (auto* p = dynamic_cast<eng::Group*>(room.currentCharacter.get()))
          *barrel =
              room.game.imgLoader.createNewImage("lib/img/scenes/tarnholm/nave/barileVuoto2.png", 0, 5, p);
        room.animations().fadeIn(500);
      })
      .wait(2000)
      .step([&room](Hook next) { room.updateConversation(10788, 10789, std::move(next)); })
      .step([&room](Hook next) { room.animations().fadeOut(1000, std::move(next)); })
      .then([&room, barrel] {
        if (auto b = barrel->lock()) b->removeSelf();
        // The player is looked up again because the steps in between take seconds and the pointer
        // from the start may be stale.
        if (auto* p = character(room.currentCharacter)) p->isSafe = false;
      })
      .step([&room](Hook next) { room.animations().fadeIn(1000, std::move(next)); })
      .then([&room] { room.endCinematicAndResume(); });
}

void readProclamation(Room& room) {
  room.startCinematicAndPause();
  room.updateConversation(102445, 102451, [&room] { room.endCinematicAndResume(); });
}

// The keys are tried in order and the first match wins; a key that matches nothing does nothing.
void specialItems(Room& room, const std::string& key) {
  if (key == "videogames")
    playVideoGame(room);
  else if (key == kItemRetino)
    netCast(room);
  else if (key == "vela")
    wearSail(room);
  else if (key == "barile")
    hideInBarrel(room);
  else if (key == "proclama")
    readProclamation(room);
  else if (key == "bottigliaProclama")
    openMessageBottle(room);
  else if (isMapItem(key))
    showMap(room, key);
}

}  // namespace vg::ep1
