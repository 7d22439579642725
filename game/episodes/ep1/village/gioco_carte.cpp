// The card game at the musicians' table: four cards in hand, one thrown away every three seconds,
// and a call that wins a treasure map with four of a suit.
#include "game/episodes/ep1/village/gioco_carte.hpp"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/core/random.hpp"
#include "engine/display/display.hpp"
#include "game/episodes/ep1/hooks.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/key_map.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/txt_mng.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace gioco_carte {

const std::string kCards = kCitta + "cartelle/";
// The layer of the four hands in `rows`. The card table is added to it, and endScene leaves it in
// place when it moves the other layers off.
constexpr int kCardsGrp = 6;
constexpr int kCall = 102494;
constexpr double kStartMs = 2000;
// The step of the countdown, and also how long the hand stays locked after a discard.
constexpr double kTickMs = 1000;
constexpr float kLift = 30;

struct Map {
  ItemKey key;
  int label;
};
// `label` is the conversation line offered for the map; prize uses it to find which one was
// chosen.
const Map kMaps[] = {{kItemMappaTesoro, 102505}, {kItemMappaFonte, 102506}, {kItemMappaCipolle, 102507}};

struct Hand {
  const char* id;
  float dx, dy;  // off screen during the game
};
// Offsets from the final position: `manoR` rests at 130 right of the centre and waits at 430.
const Hand kHands[] = {{"manoD", 0, 200}, {"manoL", -300, 0}, {"manoU", 0, -200}, {"manoR", 300, 0}};

// The room owns this through state<State>(). Slots are numbered 1 to 4 in calls but kept at index
// slot - 1. Once dealt, each card value is in exactly one of `hand`, `pile` or `discards`, 16 in
// all. `selected` stays 0 and `locked` true until start runs, and discard needs a selected slot.
struct State {
  eng::Random shuffle;
  std::shared_ptr<eng::Group> table;  // every card graphic
  std::shared_ptr<eng::Group> discardPile;
  std::map<int, std::shared_ptr<eng::Group>> cards;  // by value
  std::vector<int> pile;
  std::array<std::shared_ptr<eng::Group>, 4> slots;
  std::array<int, 4> hand{};
  std::vector<int> discards;
  std::shared_ptr<eng::Text> countdown, call;
  std::shared_ptr<Selettore> slotKeys, callKeys;
  std::array<std::pair<float, float>, 4> handGoals{};
  int selected = 0;
  bool locked = true;
  bool over = false;
  int tick = 0;
  eng::TimerId startTimer = 0, clock = 0, unlockTimer = 0;
};

// Slots 1 to 4 stand at -75, -25, 25 and 75 from the centre.
float slotX(Room& room, int slot) { return room.frame().centerX() - 125 + 50 * slot; }
float restY(Room& room) { return room.frame().centerY() + 10; }

// Both ends can come up. The cosmetic draws in deal, such as the tilt and the flip times, use the
// same generator as the cards, so adding, removing or reordering one changes which cards come
// later for the same seed.
int pick(Room& room, int lo, int hi) { return int(room.state<State>().shuffle.range(lo, hi)); }

// Drawn from the run's seed and how far the saved game has gone at the cards, never from what the
// session drew before: a game continued from its save deals as the uninterrupted one did, and
// every game still deals afresh (the seconds at the table grow with each one).
std::uint64_t shuffleSeed(Room& room) {
  const auto seconds = std::uint64_t(room.flag(kOdioMinigiochi)),
             maps = std::uint64_t(room.flag(kMappaPresa));
  // With 40 seconds and 1 map, 40000120 + 1 is added to the seed's product. The large factor keeps
  // seconds and maps from making up for each other: 41 seconds and no map gives a different sum.
  // The arithmetic is unsigned, so overflow just wraps.
  return room.game.engine.config.seed * 0x9E3779B97F4A7C15ull + seconds * 1000003ull + maps;
}

eng::TweenParams move(double ms) {
  eng::TweenParams p;
  p.time = ms;
  return p;
}

// The stand-in faces wear their suit's colour, so a hand can be read without the art.
void suitColour(eng::Image& face, int value) {
  if (!face.standIn) return;
  static const eng::Color kSuits[] = {
      {0.8f, 0.25f, 0.25f, 1}, {0.25f, 0.45f, 0.85f, 1}, {0.3f, 0.7f, 0.3f, 1}, {0.85f, 0.75f, 0.25f, 1}};
  // suitOf has to give 1 to 4 here, since it indexes four colours after subtracting 1.
  face.standIn = kSuits[suitOf(value) - 1];
}

// Builds 16 hidden cards, each a group with the face first and the back second; face() and back()
// rely on that order. The pile is filled in rising order, which the opening deal needs to give one
// card of each suit.
void makeCards(Room& room) {
  auto& s = room.state<State>();
  auto& img = room.imgLoader();
  for (int v = 1; v <= 16; ++v) {
    auto card = room.display().newGroup(s.table.get());
    card->isVisible = false;
    auto face = img.createNewImage(kCards + "c" + std::to_string(v) + ".png", 0, 0, card.get());
    face->vars["face"] = true;
    suitColour(*face, v);
    img.createNewImage(kCards + "c0.png", 0, 0, card.get());
    s.cards[v] = card;
    s.pile.push_back(v);
  }
}

eng::ObjPtr face(const std::shared_ptr<eng::Group>& card) { return card->child(0); }
eng::ObjPtr back(const std::shared_ptr<eng::Group>& card) { return card->child(1); }

void selectSlot(Room& room, int slot);

// A slot is a group at the origin, with its click area and card at screen positions inside it.
// Moving the group's y therefore lifts card and area together, and a slot at rest has y 0.
void makeSlots(Room& room) {
  auto& s = room.state<State>();
  std::vector<eng::ObjPtr> list;
  for (int i = 1; i <= 4; ++i) {
    auto slot = room.display().newGroup(s.table.get());
    auto area = room.imgLoader().createNewRect(slotX(room, i), restY(room), 40, 56, slot.get());
    area->isVisible = false;
    // The area is invisible, so it has to be made hit-testable explicitly to receive clicks.
    area->isHitTestable = true;
    area->vars["noColor"] = true;
    room.uiKit().createButton(
        slot, [&room, i](const Json&) { selectSlot(room, i); }, true);
    s.slots[i - 1] = slot;
    list.push_back(slot);
  }
  s.slotKeys = room.keySelector(list, true, true);
}

// The card of pile position `pos` (from 1) goes into the slot, from above or from the right.
void deal(Room& room, int slot, int pos, bool fromAbove) {
  auto& s = room.state<State>();
  const auto& m = room.frame();
  const int value = s.pile[pos - 1];
  // Removal moves the later cards one position down. In the opening deal slot 1 takes position 1
  // to 3, values 1 to 3; slot 2 then takes position 4 to 6, which is now values 5 to 7; slots 3
  // and 4 get 9 to 11 and 13 to 15 in the same way.
  s.pile.erase(s.pile.begin() + (pos - 1));
  s.hand[slot - 1] = value;
  auto card = s.cards[value];
  s.slots[slot - 1]->insert(card);
  card->isVisible = true;
  card->x = fromAbove ? m.centerX() - 20 + 10 * slot : m.centerX() + 400;
  card->y = m.centerY() - 200;
  card->rotation = float(pick(room, 1, 5) * (pick(room, 0, 1) ? 1 : -1));
  // The flip is faked with widths: the back narrows to 0 and is hidden, then the face widens from
  // 0.
  face(card)->xScale = 0;
  back(card)->xScale = 1;
  back(card)->isVisible = true;
  room.play(kSndCarta);
  const double backMs = 50.0 * pick(room, 1, 5), faceMs = 50.0 * pick(room, 1, 5);
  auto drop = move(400);
  drop.set("y", m.centerY() + 10);
  auto slide = move(400);
  // The slots end at -5, 0, 5 and 10 degrees, a slight fan.
  slide.set("x", slotX(room, slot)).set("rotation", -10.f + 5 * slot);
  auto narrow = move(backMs);
  narrow.set("xScale", 0);
  auto widen = move(faceMs);
  widen.set("xScale", 1);
  auto skew = move(200);
  skew.set("path.x1", -10).set("path.x4", 10);
  auto grow = move(200);
  grow.set("xScale", 1.1f).set("yScale", 1.1f);
  room.sequence()
      .tween(card, drop)
      .tween(card, slide)
      .tween(back(card), narrow)
      .then([card] { back(card)->isVisible = false; })
      .tween(face(card), widen)
      .together({[&room, card, skew](Hook next) {
                   // A captured value is const inside this lambda, so it is copied before the hook
                   // is set. The sequence goes on when both of these tweens have called theirs.
                   auto p = skew;
                   p.onComplete = std::move(next);
                   room.tween(face(card), std::move(p));
                 },
                 [&room, card, grow](Hook next) {
                   auto p = grow;
                   p.onComplete = std::move(next);
                   room.tween(card, std::move(p));
                 }})
      .then([&room] { room.play(kSndCarta); });
}

// The chosen slot's card up, the others down; ignored while the hand is locked.
void selectSlot(Room& room, int slot) {
  // Clicks, keys, start and the unlock timer all come through here, so the lock check covers them
  // together.
  auto& s = room.state<State>();
  if (s.locked) return;
  s.selected = slot;
  room.play(kSndCarta);
  s.slotKeys->select(s.slots[slot - 1]);
  // Tells the selector which slot is current, so that the keyboard goes on from a slot chosen with
  // the mouse.
  s.slotKeys->setSelButton(slot);
  for (int i = 1; i <= 4; ++i) {
    const auto& g = s.slots[i - 1];
    // A quick change of slot could otherwise leave two tweens pulling at the same y. Only the slot
    // moves here, so a card still being dealt inside it carries on.
    room.stopTweens(g);
    auto p = move(250);
    p.set("y", i == slot ? -kLift : 0);
    room.tween(g, std::move(p));
  }
}

void endGame(Room& room, bool called);
void countdown(Room& room);

// The selected card is thrown away for good and a new one comes from the right.
void discard(Room& room) {
  auto& s = room.state<State>();
  const auto& m = room.frame();
  const int slot = s.selected;
  auto card = s.cards[s.hand[slot - 1]];
  // Recorded first because the pile position below uses the new count.
  s.discards.push_back(s.hand[slot - 1]);
  room.stopTweens(card);
  // The card leaves its slot's group, whose lift would be lost. Adding the slot's y keeps it where
  // it is seen: at rest 10 below the centre with the slot at -30, it starts 20 above the centre.
  const float ax = card->x, ay = card->y + s.slots[slot - 1]->y;
  s.discardPile->insert(card);
  card->x = ax;
  card->y = ay;
  setFillColor(card.get(), Json::array({1, 1, 1}));
  // Onto a pile left of the hand, where the player can still read what went.
  auto fly = move(250);
  // Each card lies one unit right of and above the last: the first ends at -149 and 9 from the
  // centre, the twelfth at -138 and -2.
  fly.set("x", m.centerX() - 150 + float(s.discards.size()))
      .set("y", m.centerY() + 10 - float(s.discards.size()))
      .set("rotation", 360);
  room.tween(card, fly);
  deal(room, slot, pick(room, 1, int(s.pile.size())), false);
  // The hand is locked for about the first of the next three seconds, which leaves about two for a
  // choice. The same slot is then lifted again, so a player who does nothing throws away the new
  // card next.
  s.unlockTimer = room.after(kTickMs, [&room, slot] {
    auto& st = room.state<State>();
    if (st.over) return;
    st.locked = false;
    selectSlot(room, slot);
  });
}

void onTick(Room& room) {
  auto& s = room.state<State>();
  // Tick 1 shows 2, tick 2 shows 1 and tick 3 shows 0 and discards. The clock is stopped at the
  // third tick and countdown starts a new one.
  ++s.tick;
  const auto& label = s.countdown;
  if (s.tick < 3) {
    label->setText(s.tick == 1 ? "2" : "1");
    setFillColor(label.get(), Json::array({1, 0.75f, 0.6f}));
    return;
  }
  room.util().stopTimer(s.clock);
  label->setText("0");
  setFillColor(label.get(), Json::array({1, 0, 0}));
  auto pulse = move(500);
  pulse.easing = eng::Easing::ContinuousLoop;
  pulse.set("xScale", 2).set("yScale", 2).set("y", label->y - 15);
  room.tween(label, pulse);
  // From here the choice is frozen until discard's timer frees it.
  s.locked = true;
  discard(room);
  // 16 cards less 4 dealt leave 12, so an uncalled game ends after 12 discards, about 36 seconds.
  // The check comes after discard, so stopPlay also cancels the unlock timer that discard has just
  // set.
  if (s.pile.empty())
    endGame(room, false);
  else
    countdown(room);
}

void countdown(Room& room) {
  auto& s = room.state<State>();
  // Only the counter is reset; the label keeps its 0 until the next tick.
  s.tick = 0;
  s.clock = room.every(kTickMs, [&room] { onTick(room); });
}

// The view leaves the cards for the whole table with the four players' hands slammed on it.
void endScene(Room& room, bool called) {
  auto& s = room.state<State>();
  const auto& m = room.frame();
  auto down = move(500);
  down.set("y", m.centerY() + 200);
  room.tween(s.table, down);
  const auto& table = room.hotspot("tavolo");
  table->vars["isPaused"] = true;
  room.camera().pause();
  // Layer 4 is left out because the wooden top is on it, and layer 6 because the hands come in
  // there.
  for (int l : {1, 2, 3, 5}) {
    auto p = move(250);
    p.set("y", l == 5 ? m.centerY() + 200 : m.centerY() - 200);
    room.tween(room.getGrp(l), std::move(p));
  }
  auto unfold = move(250);
  unfold.set("yScale", 1).set("y", m.centerY());
  unfold.onComplete = [&room, called] {
    auto& st = room.state<State>();
    const float tints[] = {called ? 0.65f : 1, 0.65f, 0.8f, 0.95f};
    for (int i = 0; i < 4; ++i) {
      const auto& hand = room.hotspot(kHands[i].id);
      setFillColor(hand.get(), Json::array({tints[i], tints[i], tints[i]}));
      // When the player called, his hand takes half the time and lands first.
      auto p = move(i == 0 && called ? 125 : 250);
      p.set("x", st.handGoals[i].first).set("y", st.handGoals[i].second);
      room.tween(hand, std::move(p));
    }
    // When he did not call, his hand is raised above the others, as the last one down.
    if (!called) room.getGrp(kCardsGrp)->toFront(room.hotspot("manoD").get());
    room.play(kSndBotta);
  };
  room.tween(table, unfold);
}

// Stops the play for good: no countdown, no discard, no slot choice, no call any more.
void stopPlay(Room& room) {
  auto& s = room.state<State>();
  s.over = true;
  s.locked = true;
  room.util().stopTimer(s.startTimer);
  room.util().stopTimer(s.clock);
  room.util().stopTimer(s.unlockTimer);
  s.countdown->setText("");
  s.call->vars["disabled"] = true;
  if (s.slotKeys) s.slotKeys->tastieraDisabled = true;
  if (s.callKeys) s.callKeys->tastieraDisabled = true;
}

// Leaves by triggering the left exit's own action.
void leave(Room& room) { room.ext("limitL").performOnView(); }

// Looks in the saved record of taken items, not in the inventory. The record's key is the scene
// index, `#` and the item key, so it depends on this room's place in the scene list. A missing
// record counts as nothing won.
bool won(Room& room, const ItemKey& key) {
  const auto& taken = room.gameProgress().progress["takenItems"];
  const std::string k = std::to_string(room.sceneIndex(kSceneGiocoCarte)) + "#" + key.str();
  return taken.is_object() && taken.contains(k);
}

void prize(Room& room) {
  Json rows = Json::array();
  // Only maps not won yet are offered. With two won, one row remains and `last` picks a different
  // closing line.
  for (const auto& map : kMaps)
    if (!won(room, map.key)) rows.push_back({{"labelId", map.label}, {"isExiter", true}});
  const bool last = rows.size() == 1;
  room.showConversation(rows, [&room, last](int label) {
    for (const auto& map : kMaps)
      if (map.label == label) {
        room.inventory().givePickable(map.key.str());
        if (map.key == kItemMappaCipolle) room.setFlag(kMappaCipollePresa, 1);
      }
    // The count also goes into shuffleSeed, so a win changes the next deal.
    room.setFlag(kMappaPresa, room.flag(kMappaPresa) + 1);
    room.updateConversation(last ? 102496 : 102508, std::nullopt, [&room] { leave(room); });
  });
}

// Only a call can win. If the pile runs out, the game is lost even with four of a suit in hand.
void outcome(Room& room, bool called) {
  auto& s = room.state<State>();
  if (!called) {
    room.sequence().say(102498, 102502).say(102508).then([&room] { leave(room); });
    return;
  }
  const int suit = suitOf(s.hand[0]);
  // All four cards are compared with the first one's suit; the opening deal has filled the hand
  // before a call is possible.
  const bool flush = std::all_of(s.hand.begin(), s.hand.end(), [suit](int v) { return suitOf(v) == suit; });
  auto seq = room.sequence().say(102501).say(102498, 102500);
  if (flush)
    seq.say(102503, 102504).then([&room] { prize(room); });
  else
    seq.say(102495).say(102502).say(102508).then([&room] { leave(room); });
}

// The play stops first, so no tick or discard can change the hand while the view changes.
void endGame(Room& room, bool called) {
  stopPlay(room);
  endScene(room, called);
  // 500 ms is the length of endScene: 250 for the table to open, then 250 for the hands.
  room.after(500, [&room, called] { outcome(room, called); });
}

void callNow(Room& room) {
  auto& s = room.state<State>();
  // Click and keyboard both lead here, and a second call must not start the ending again.
  if (s.over) return;
  endGame(room, true);
}

void keys(Room& room, const eng::KeyEvent& e) {
  auto& s = room.state<State>();
  if (s.over || e.phase != eng::KeyPhase::Down) return;
  const auto& km = room.util().dftKeyboard;
  // Keys are compared by action through the player's key map, so a remapped key works.
  auto is = [&](std::string_view action) { return keyFor(km, action) == e.keyName; };
  if (is("aa") || is("dd")) {
    // Steps with wrap-around over 1 to 4. Right adds 0 before the remainder: 2 gives 3 and 4 gives
    // 1. Left adds 2: 3 gives 2 and 1 gives 4.
    if (!s.locked) selectSlot(room, (s.selected + (is("dd") ? 0 : 2)) % 4 + 1);
    s.callKeys->unselect();
  } else if (is("ss")) {
    s.callKeys->select(s.call);
  } else if (is("ww")) {
    // The confirm key below works only while the call is highlighted, so leaving it with up, left
    // or right prevents an accidental call.
    s.callKeys->unselect();
  } else if (is("ee") && s.callKeys->getSelButtonIdx() == 1) {
    s.callKeys->activate();
  }
}

void start(Room& room) {
  auto& s = room.state<State>();
  // Made before the key handler is installed, because the handler uses it unchecked.
  s.callKeys = room.keySelector({s.call}, false, true);
  room.util().onKeyForCurrentMenu = [&room](const eng::KeyEvent& e) { keys(room, e); };
  // Must come before selectSlot, which ignores a locked hand. `selected` would stay 0 and the
  // first discard would read index -1.
  s.locked = false;
  selectSlot(room, 1);
  countdown(room);
}

// The hands are given their final places here and moved off screen once the scene is ready.
// endScene finds `tavolo` and the hands by these ids and moves layers 1, 2, 3 and 5 by number, so
// both have to stay in step with it.
std::vector<ObjDef> rows(float cx, float cy) {
  using namespace vg::rows;
  const float dim = 0.4f;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo"),
      img(kCitta + "locandaMuro.png").at(cx, cy).grp(1).id("muro"),
      img(kCitta + "locandaAngolo.png").at(cx + 150, cy).grp(1).id("angolo"),
      prop("nebbia").at(cx, cy).grp(2).id("nebbia"),
      img("lib/img/scenes/menu/camino0.png").at(cx - 120, cy - 10).grp(2).id("camino"),
      effect("fumo").at(cx - 120, cy - 50).grp(2).id("fumo"),
      effect("camino").at(cx - 120, cy).grp(2).id("fuoco"),
      effect("cenere").at(cx - 120, cy).grp(2).id("cenere"),
      img(kCitta + "ombra.png").at(cx - 120, cy).grp(2).id("ombra").alpha(0.5f).animation("paleInOut"),
      img("lib/img/oggetti/luceTonda.png")
          .at(cx - 120, cy)
          .grp(2)
          .id("luce")
          .blendMode("add")
          .color(0.8f, 0.5f, 0.2f)
          .animation("paleInOut"),
      prop("pavimento")
          .at(cx, cy + 60)
          .grp(3)
          .id("pavimento")
          .color(dim, dim, dim)
          .extra("fileName", kCitta + "pavimento.png"),
      sprite("chrMusicisti.png", "stay").at(cx + 120, cy + 20).grp(3).id("musicisti").xScale(-1),
      effect("polvere").at(cx, cy).grp(3).id("polvere"),
      prop("pavimento")
          .at(cx, cy + 40)
          .grp(4)
          .id("tavolo")
          .yScale(0.15f)
          .extra("fileName", kCitta + "legno.png"),
      img(kCitta + "tavoli.png").at(cx, cy + 90).grp(5).id("tavoli").color(dim, dim, dim),
      img(kCards + "mano.png").at(cx, cy + 80).grp(6).id("manoD"),
      img(kCards + "manoL.png").at(cx - 130, cy + 10).grp(6).id("manoL"),
      img(kCards + "manoU.png").at(cx, cy - 50).grp(6).id("manoU"),
      img(kCards + "manoR.png").at(cx + 130, cy + 10).grp(6).id("manoR"),
  };
}

}  // namespace gioco_carte

// A copy of the state for reading. Selector and countdown are checked because they do not exist
// until the scene is ready and, for the selector, the play has started.
gioco_carte::TableView gioco_carte::tableView(Room& room) {
  auto& s = room.state<State>();
  TableView v;
  v.hand = s.hand;
  v.selected = s.selected;
  v.pile = s.pile;
  v.discards = s.discards;
  v.locked = s.locked;
  v.callHighlighted = s.callKeys && s.callKeys->getSelButtonIdx() == 1;
  v.countdown = s.countdown ? s.countdown->text() : "";
  v.over = s.over;
  v.call = s.call;
  return v;
}

void fillGiocoCarte(RoomDecl& d, Room& room) {
  using namespace gioco_carte;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  d.squadY = cy + 70;
  CameraSettings cs = steadyCamera(0, 4, {0, 0.1f, 0.15f, 1, 1.5f, 0.1f});
  cs.parallaxH = 0;
  d.cameraSettings = cs;
  d.objs = rows(cx, cy);
  d.onSceneReady = [&room] {
    auto& s = room.state<State>();
    const auto& m = room.frame();
    room.looppa("fuoco", 1);
    room.looppa("locanda", 1);
    room.every(1000, [&room] { odioMinigiochiCheck(room); });
    room.setFlag(kGiocatoCarte, 1);
    room.startCinematic();
    // Before the first deal, which already draws from the generator.
    s.shuffle.seed(shuffleSeed(room));
    s.table = room.display().newGroup(room.getGrp(kCardsGrp).get());
    s.discardPile = room.display().newGroup(s.table.get());
    makeCards(room);
    makeSlots(room);
    // One card of each suit, never the fourth of a suit.
    for (int i = 1; i <= 4; ++i) deal(room, i, 3 * i - pick(room, 0, 2), true);
    s.countdown =
        room.uiKit().createResizedLabel(s.table.get(), "", m.centerX() + 150, m.centerY() - 90, "center", 30);
    setFillColor(s.countdown.get(), Json::array({1, 0.75f, 0.6f}));
    s.call = room.uiKit().createResizedLabel(s.table.get(), room.txtMng().getStory(kCall), m.centerX(),
                                             m.centerY() + 70, "center", 14,
                                             [&room](const Json&) { callNow(room); });
    for (int i = 0; i < 4; ++i) {
      const auto& hand = room.hotspot(kHands[i].id);
      // The resting place is saved before the hand is moved, since endScene brings it back there.
      s.handGoals[i] = {hand->x, hand->y};
      hand->x += kHands[i].dx;
      hand->y += kHands[i].dy;
    }
    // The opening deal takes at most 1500 ms, so the cards lie face up before the first choice.
    s.startTimer = room.after(kStartMs, [&room] { start(room); });
  };
}

}  // namespace vg::ep1
