// Episode 1's scripts on the room table: the per-room hook, the two counters and the self-use
// items. They act through the room's operations, which the runtime provides.
#include "game/episodes/ep1/hooks.hpp"

#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/self_use.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

// These scripts are reached through function fields of the episode table. The curse gag asks
// cursedPlayer for its target, hangs particle emitters over it that follow it every frame, and
// drops a sprite on it by timer. The two counters keep their tallies in the game progress and
// unlock an achievement once a limit is passed. Timer callbacks hold the room by reference and
// check tornDown before acting on it.
constexpr const char* kCurseItem = "malocchio";
constexpr int kPestAchievement = 425;
constexpr std::size_t kPestRooms = 5;  // more than this many rooms unlock it
constexpr int kCardGameAchievement = 423;
constexpr double kCardGameSeconds = 500;

// The gag is made once per visit: the cliff calls the hook again when the curse lands.
struct CurseGagState {
  bool made = false;
};

// Name and value pairs that adjust the "fumo" effect. Without a texture the result is the four
// smoke rows; with one, eight more rows follow that change size, blending, rotation and image.
Json curseOverrides(const char* texture) {
  Json o = Json::array(
      {Json{{"name", "maxParticles"}, {"value", 5}}, Json{{"name", "startColorGreen"}, {"value", 0.25}},
       Json{{"name", "startColorRed"}, {"value", 0.75}}, Json{{"name", "startColorBlue"}, {"value", 0.6}}});
  if (!texture) return o;
  const std::pair<const char*, Json> dizzy[] = {
      {"startParticleSize", 5},     {"startParticleSizeVariance", 5}, {"finishParticleSizeVariance", 5},
      {"finishParticleSize", 20},   {"blendFuncSource", 770},         {"tangentialAccelVariance", 2},
      {"rotationEndVariance", 360}, {"textureFileName", texture},
  };
  for (const auto& [name, value] : dizzy) o.push_back(Json{{"name", name}, {"value", value}});
  return o;
}

}  // namespace

// Null when the character is missing, empty or already removed, or when the inventory holds no
// curse item.
eng::ObjPtr cursedPlayer(const Room& room) {
  auto it = room.characters.find(kRedoz);
  if (it == room.characters.end() || !it->second || it->second->isRemoved()) return nullptr;
  if (!room.inventory().howManyInInventory(kCurseItem)) return nullptr;
  return it->second;
}

void coseStrane(Room& room) {
  auto player = cursedPlayer(room);
  if (!player || !player->parent()) return;
  auto& made = room.state<CurseGagState>().made;
  if (made) return;
  // Set only once a cursed player in a group has been found, so a call made before the curse lands
  // does not use up the gag.
  made = true;
  auto& g = room.game;
  eng::Group* layer = player->parent();
  std::vector<std::weak_ptr<eng::Emitter>> emitters;
  for (const char* texture : {static_cast<const char*>(nullptr), "lib/img/oggetti/dizzy1.png",
                              "lib/img/oggetti/dizzy2.png", "lib/img/oggetti/dizzy3.png"}) {
    auto e = g.effects.createEffect(layer, "fumo", curseOverrides(texture));
    // Only the plain smoke is faded; the textured emitters keep their own alpha.
    if (!texture) e->alpha = 0.25f;
    e->x = player->x;
    e->y = player->y - 80;
    emitters.push_back(e);
  }
  // The callbacks hold the player and emitters weakly, so they do not keep them alive after
  // removal.
  eng::ObjWeak wPlayer = player;
  room.onFrameT.push_back([wPlayer, emitters] {
    auto p = wPlayer.lock();
    if (!p || p->isRemoved()) return;
    for (const auto& w : emitters) {
      auto e = w.lock();
      if (!e || e->isRemoved()) continue;
      // If the player has moved to another group, the emitter moves too; otherwise the copied x
      // and y would refer to different coordinates.
      if (e->parent() != p->parent() && p->parent()) p->parent()->insert(e);
      e->x = p->x;
      e->y = p->y - 80;
    }
  });
  g.util.makeTimer(2000, [&room, wPlayer] {
    auto p = wPlayer.lock();
    if (room.tornDown || !p || !p->parent()) return;
    auto drop = room.game.imgLoader.newSmartSprite("cacca.png", "stay", p->parent(), p->x, p->y + 20);
    std::weak_ptr<SmartSprite> wDrop = drop;
    // The callback holds the sprite weakly, so the sprite does not own itself through its own
    // callback.
    drop->runSequenceMethod("go2", [wDrop] {
      if (auto d = wDrop.lock()) d->playSeq("stay");
    });
    // The sound comes 2.5 seconds after the gag began: 2000 ms to the drop, then 500 ms more.
    room.game.util.makeTimer(500, [&room] {
      if (room.tornDown) return;
      if (auto* e = room.soundMng().effect("gabbianoCacca")) e->play(1);
    });
  });
}

void importunatoreCheck(Room& room) {
  auto& gp = room.gameProgress();
  Json pests = gp.getVar("importunatore");
  if (!pests.is_object()) pests = Json::object();
  // The scene index is the key, so a repeat in the same room adds nothing: rooms 3, 3 and 7 give a
  // size of 2.
  pests[std::to_string(gp.currentSceneIdx())] = 1;
  // The size must be read before the object is moved into the progress.
  const std::size_t n = pests.size();
  gp.setVar("importunatore", std::move(pests));
  // Five rooms are not enough; the sixth different one unlocks it.
  if (n > kPestRooms) room.unlockAchievement(std::to_string(kPestAchievement));
}

void odioMinigiochiCheck(Room& room) {
  auto& gp = room.gameProgress();
  const double n = gp.numberVar("odioMinigiochi", 0) + 1;
  gp.setVar("odioMinigiochi", n);
  // At 500 nothing happens yet; the call that brings the count to 501 unlocks it, and later calls
  // repeat the request.
  if (n > kCardGameSeconds) room.unlockAchievement(std::to_string(kCardGameAchievement));
}

void fillHooks(EpisodeTable& table) {
  table.coseStrane = coseStrane;
  table.importunatoreCheck = importunatoreCheck;
  table.odioMinigiochiCheck = odioMinigiochiCheck;
  table.specialItems = specialItems;
}

}  // namespace vg::ep1
