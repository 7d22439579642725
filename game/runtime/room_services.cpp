/*
 * Gives a room its shared services: title cards, tutorial holds, looping sounds, item uses, the
 * mirror, the on-screen buttons and the walk up to a hotspot. wireButtons() sets the button
 * actions, which buildSpecialItem(), setViewMethod() and a tutorial hold may later replace; a hold
 * parks them and puts them back. Callbacks stored in timers and buttons carry a weak copy of
 * alive_ and do nothing once it has expired. free() releases the hold and clears the remaining
 * state.
 */
#include "game/runtime/room_services.hpp"

#include <algorithm>

#include "game/foundation/episode_table.hpp"
#include "game/foundation/item_keys.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/props/mirror.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

constexpr const char* kRoomServicesTitleDir = "lib/img/oggetti/titoli/";
constexpr int kRoomServicesMirrorButton = 2;

bool roomServicesHas(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

RoomServices::RoomServices(Runtime& game) : game_(game) {}

// No current scene counts as closed input.
bool RoomServices::roomInput() const {
  const auto* gs = game_.baseScene.current();
  return gs && gs->roomInput;
}

// ---- title card ----

void RoomServices::fadeInAndOut(const std::shared_ptr<eng::Group>& g) {
  g->alpha = 0;
  eng::TweenParams in;
  in.time = kTitleFadeMs;
  in.set("alpha", 1);
  // Weak, so the fade does not keep the group alive; if it goes with its room, the second tween is
  // not started.
  std::weak_ptr<eng::Group> weak = g;
  in.onComplete = [gg = &game_, weak] {
    auto grp = weak.lock();
    if (!grp) return;
    eng::TweenParams out;
    out.time = kTitleFadeMs;
    // The delay is the time the card stays fully visible: fade in, hold, fade out.
    out.delay = kTitleHoldMs;
    out.set("alpha", 0);
    gg->engine.transitions.to(grp, std::move(out));
  };
  game_.engine.transitions.to(g, std::move(in));
}

void RoomServices::mostraTitolo(int titleId, std::optional<eng::Color> rgb) {
  const auto& room = game_.baseSceneHelper.room();
  // The card hangs on the room's main frame, so without one there is nothing to show.
  if (!room || !room->mainFrame) return;
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  auto g = d.newGroup(room->mainFrame.get());
  g->name = "titolo";
  // The id picks both picture and text: 12 gives "12.png" in the title folder and story text 12.
  auto img = game_.imgLoader.createNewImage(kRoomServicesTitleDir + std::to_string(titleId) + ".png",
                                            m.centerX(), m.centerY() - 20, g.get(), true);
  img->xScale = img->yScale = 0.3f;
  auto label = game_.uiKit.createResizedLabel(g.get(), "- " + game_.txtMng.getStory(titleId) + " -",
                                              m.centerX(), m.centerY() + 50, "left", 16);
  if (rgb) label->fill = eng::Paint::solid({rgb->r, rgb->g, rgb->b, 1});
  fadeInAndOut(g);
}

void RoomServices::sceneNameLabel(Room& room) {
  if (!room.mainFrame) return;
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  auto g = d.newGroup(room.mainFrame.get());
  game_.uiKit.createResizedLabel(g.get(), "Scene: " + game_.util.currentSceneName, m.centerX(),
                                 m.centerY() - 80, "left", 8);
  fadeInAndOut(g);
  // Kept on the room so that others can reach the label.
  room.hideMe = g;
}

// ---- tutorial hooks ----

void RoomServices::showTutorial(const std::string& name, bool condition, int button) {
  if (!condition) return;
  // The overlay is remembered for hideTutorial().
  if (auto layer = game_.baseSceneHelper.tutorialGroup(); layer && seams.showOverlay)
    lastOverlay_ = seams.showOverlay(name, *layer);
  // With no button given the overlay shows alone and the buttons keep working.
  if (button <= 0) return;
  auto& joy = game_.joystick;
  if (!joy.button(button)) return;
  // A hold already running gives the buttons back first, or its wrapper would be parked as the
  // button's own action and call itself when pressed.
  releaseHold();
  Hold h;
  h.button = button;
  // All buttons lose their action for the time of the hold; parked keeps them in the order of
  // joy.buttons, which releaseHold() relies on.
  for (auto& b : joy.buttons) {
    h.parked.push_back(b->cbAction);
    b->tmpAction = b->cbAction;
    b->cbAction = [] {};
  }
  joy.button(button)->blink();
  std::weak_ptr<char> alive = alive_;
  // The wanted button gets the one live action: it ends the hold, hides the overlay, then does
  // what the button did before.
  joy.button(button)->cbAction = [this, alive, button, parked = h.parked] {
    if (alive.expired()) return;
    // Buttons count from 1 and parked from 0, so button 3 finds its action at index 2.
    const auto own = parked[static_cast<std::size_t>(button - 1)];
    releaseHold();  // replaces this very action: only the copies above are used from here
    hideTutorial();
    if (own) own();
  };
  hold_ = std::move(h);
}

void RoomServices::releaseHold() {
  if (!hold_) return;
  // Moved out and reset first, so a nested call finds no hold and returns.
  Hold h = std::move(*hold_);
  hold_.reset();
  auto& joy = game_.joystick;
  if (auto* b = joy.button(h.button)) b->endBlink();
  // Stops at the shorter list, in case the number of buttons has changed since the hold began.
  for (std::size_t i = 0; i < joy.buttons.size() && i < h.parked.size(); ++i) {
    joy.buttons[i]->cbAction = h.parked[i];
    joy.buttons[i]->tmpAction = nullptr;
  }
}

void RoomServices::hideTutorial(double delay) {
  if (!lastOverlay_) return;
  // The plugged-in panel hides its own overlay; without it a plain fade does the job.
  if (seams.hideOverlay) {
    seams.hideOverlay(lastOverlay_, delay);
    return;
  }
  eng::TweenParams p;
  p.delay = delay;
  p.set("alpha", 0);
  game_.engine.transitions.to(lastOverlay_, std::move(p));
}

// ---- looping sounds ----

void RoomServices::looppa(Room& room, const std::string& name, float volume) {
  // Two lists: the game-wide one names every loop ever claimed, the room's names those this room
  // wants. stopUnclaimedLoops() compares them, so both are filled before the effect is looked up.
  auto& registry = game_.soundMng.looppati;
  if (!roomServicesHas(registry, name)) registry.push_back(name);
  if (!roomServicesHas(room.looppati, name)) room.looppati.push_back(name);
  // Claimed again while it fades out: the pending free goes too.
  if (auto it = loopFrees_.find(name); it != loopFrees_.end()) {
    game_.util.stopTimer(it->second);
    loopFrees_.erase(it);
  }
  auto* fx = game_.soundMng.effect(name);
  if (!fx) {
    game_.util.print("looppa: no sound effect " + name);
    return;
  }
  // A loop already playing keeps its position and only changes volume, so it carries over between
  // rooms without a restart.
  if (fx->isPlaying())
    fx->setVolume(volume);  // also ends a fade under way
  else
    fx->play(volume, -1);
}

void RoomServices::interrompiSuono(const std::string& name) {
  auto* fx = game_.soundMng.effect(name);
  if (!fx || !fx->isPlaying()) return;
  fx->fadeOut(kLoopFadeMs);
  // A former free for the same name is stopped, leaving one pending per sound.
  if (auto it = loopFrees_.find(name); it != loopFrees_.end()) game_.util.stopTimer(it->second);
  std::weak_ptr<char> alive = alive_;
  // Freed only after the fade has had its full time. looppa() stops this timer when the loop is
  // wanted again, or the sound would be cut off.
  loopFrees_[name] = game_.util.makeTimer(kLoopFadeMs, [this, alive, name] {
    if (alive.expired()) return;
    loopFrees_.erase(name);
    if (auto* e = game_.soundMng.effect(name)) e->forceFree();
  });
}

// Needs the room's looppa() calls to have been made, or its own loops would fade too. With rain
// and wind registered and only wind claimed, rain fades out.
void RoomServices::stopUnclaimedLoops(Room& room) {
  const auto registry = game_.soundMng.looppati;  // a copy: the calls below never add, but be safe
  for (const auto& name : registry)
    if (!roomServicesHas(room.looppati, name)) interrompiSuono(name);
}

// ---- vibration ----

void RoomServices::vibra(int count) {
  // A missing setting falls back to 0, which means off.
  if (game_.gameProgress.settingNumber("vibrazione", 0) != 1) return;
  if (vibraTimer_) game_.util.stopTimer(vibraTimer_);
  // Vibration output is off on every platform we ship: each pulse returns at once.
  vibraTimer_ = game_.util.makeTimer(
      kVibraStepMs, [] {}, std::max(1, count) * 2);
}

// ---- self-use items ----

bool RoomServices::onCura(const std::string& key) {
  if (key == kItemSos) {
    doIfFunction(seams.showHints);
  } else if (key == kItemYt) {
    doIfFunction(seams.openWalkthrough);
  } else if (key == kItemObiettivi) {
    game_.goals.show();
  } else if (const auto& table = game_.navigator.scenes;
             table && table->specialItems && game_.baseSceneHelper.room()) {
    table->specialItems(*game_.baseSceneHelper.room(), key);
  }
  // False for every key, whether something handled it or not.
  return false;
}

// ---- the mirror ----

void RoomServices::buildSpecialItem(Room& room) {
  if (game_.navigator.currentEpisode.value_or("") != "ep1") return;
  auto& joy = game_.joystick;
  const auto mirrorIdx = game_.navigator.getIdx("citta.specchio");
  // Until the player's progress reaches the mirror's scene, its button is hidden, cannot be
  // touched and has no action. The same holds when that scene has no index.
  if (!mirrorIdx || *mirrorIdx > game_.gameProgress.currentSceneIdx()) {
    if (auto* b = joy.button(kRoomServicesMirrorButton)) {
      if (b->group) b->group->isVisible = false;
      if (b->img) b->img->isVisible = false;
      if (b->touch) b->touch->isHitTestable = false;
      b->cbAction = nullptr;
    }
    return;
  }
  // A layer of its own above every layer the room has made, also those past its speed list.
  auto& cs = *room.decl.cameraSettings;
  // Example: 3 speeds but a highest layer index of 5. top is 5, the list is padded with 1 to 5
  // entries, one more makes 6, and the mirror gets layer 6.
  int top = static_cast<int>(cs.layersSpeed.size());
  for (const auto& l : game_.baseSceneHelper.layers()) top = std::max(top, l->idx);
  while (static_cast<int>(cs.layersSpeed.size()) < top) cs.layersSpeed.push_back(1);
  cs.layersSpeed.push_back(1);
  auto layer = game_.baseSceneHelper.getGrp(static_cast<int>(cs.layersSpeed.size()));
  const auto& m = game_.engine.display.metrics;
  auto mirror = makeSpecchio(game_, m.centerX(), m.centerY(), *layer);
  room.specialItem = mirror;
  Room* rp = &room;
  std::weak_ptr<eng::Image> weak = mirror;
  // Each frame the mirror takes the character's x; its y stays at the centre. The weak pointer
  // leaves ownership to the room and its layer.
  room.onFrameT.push_back([rp, weak] {
    auto mm = weak.lock();
    if (mm && rp->currentCharacter) mm->x = rp->currentCharacter->x;
  });
  if (auto* b = joy.button(kRoomServicesMirrorButton))
    b->cbAction = [weak] {
      if (auto* s = specchio(weak.lock())) s->use();
    };
  // Showing the mirror closes the history and the inventory; their buttons call hideSpecialItem()
  // in turn, so they do not overlap.
  specchio(mirror)->onShowing = [this, rp] {
    rp->specialItemUsed = true;
    game_.conversationHistory.hide();
    game_.inventory.hide();
  };
}

void RoomServices::hideSpecialItem() {
  const auto& room = game_.baseSceneHelper.room();
  if (!room) return;
  // A hidden mirror is not hidden again.
  if (auto* s = specchio(room->specialItem); s && room->specialItem->isVisible) s->hide();
}

// ---- buttons ----

void RoomServices::panelShowing() {
  // The walker and the camera stand still while the inventory or the history shows; panelHiding()
  // undoes this.
  game_.walker.pause();
  game_.camera.pause();
}

void RoomServices::panelHiding() {
  game_.walker.resume();
  game_.camera.resume();
}

void RoomServices::wireButtons(Room& room) {
  auto& joy = game_.joystick;
  std::weak_ptr<char> alive = alive_;
  // Wraps a method so that it runs only while this object lives, since the buttons and panels keep
  // the callback themselves.
  auto guarded = [this, alive](void (RoomServices::*fn)()) {
    return [this, alive, fn] {
      if (!alive.expired()) (this->*fn)();
    };
  };
  // A touch on the screen skips the current line, if it may be skipped; RoomKeys::keySpace() calls
  // this same hook.
  joy.onScreenTouched = [this, alive] {
    auto& board = game_.conversationBoard;
    if (!alive.expired() && board.skippable) board.executeCallback();
  };
  Room* rp = &room;
  if (auto* b = joy.button(1))
    b->cbAction = [this, alive, rp] {
      // Button 1 also checks the room, because its action may be called after the teardown. Button
      // 2 is not set here: it belongs to the mirror.
      if (!alive.expired() && !rp->tornDown) game_.acting.actionEntry(*rp);
    };
  if (auto* b = joy.button(3)) b->cbAction = guarded(&RoomServices::settingsButton);
  if (auto* b = joy.button(4)) b->cbAction = guarded(&RoomServices::inventoryButton);
  if (auto* b = joy.button(5)) b->cbAction = guarded(&RoomServices::historyButton);
  auto& inv = game_.inventory;
  auto& history = game_.conversationHistory;
  // Both panels share one pair of hooks.
  inv.onShowing = history.onShowing = guarded(&RoomServices::panelShowing);
  inv.onHiding = history.onHiding = guarded(&RoomServices::panelHiding);
}

void RoomServices::setViewMethod(Hook fn) {
  // Replaces the action wireButtons() gave to button 1, so it has to come after that call.
  if (auto* b = game_.joystick.button(1)) b->cbAction = std::move(fn);
}

void RoomServices::settingsButton() {
  if (!roomInput()) return;
  const auto* panel = game_.seams.settings;
  // While a binding screen is open the button must not close the panel beneath it.
  if (panel && (panel->keyboardBindingShows() || panel->controllerBindingShows())) return;
  const auto& room = game_.baseSceneHelper.room();
  if (!room) return;
  hideSpecialItem();
  // Hides the history and the inventory on its way in, or fades a showing panel out.
  game_.roomPause.open(*room);
}

void RoomServices::inventoryButton() {
  if (!roomInput()) return;
  // The other overlays go first, then the inventory toggles.
  game_.conversationHistory.hide();
  hideSpecialItem();
  game_.inventory.showHide();
}

void RoomServices::historyButton() {
  if (!roomInput()) return;
  game_.inventory.hide();
  hideSpecialItem();
  game_.conversationHistory.showHide();
}

// ---- walking up to the hotspot ----

void RoomServices::spostati(Room& room, Hook cb, float dx, bool noCinematic) {
  const float shift = dx;
  std::weak_ptr<char> alive = alive_;
  auto ch = room.currentCharacter;
  auto later = [this, alive](Hook fn) {
    // Copies fn into a timer, so the next step comes a little after the walk, and not at all once
    // this object is gone. An empty fn is allowed.
    game_.util.makeTimer(kSpostatiDelayMs, [alive, fn] {
      if (!alive.expired() && fn) fn();
    });
  };
  if (!ch || !ch->parent()) {
    // Nobody to walk: no cinematic that nothing would end; the caller's next step still comes.
    later(std::move(cb));
    return;
  }
  // With noCinematic the caller handles the cinematic itself, and neither the start nor the
  // automatic end happens here.
  const bool ownCinematic = !noCinematic;
  if (ownCinematic) room.startCinematicAndPause();
  // Read now, as viewingItem may change during the walk.
  eng::ObjPtr target = room.viewingItem;
  Room* rp = &room;
  // Without a callback nobody would end the cinematic started here: end it after the walk.
  Hook after = cb             ? std::move(cb)
               : ownCinematic ? Hook([rp] {
                   if (!rp->tornDown) rp->endCinematicAndResume();
                 })
                              : Hook();
  eng::ObjWeak wch = ch, wtarget = target;
  auto arrived = [wch, wtarget, later, after] {
    // Either may have vanished on the way; then the turn and the look are left out, but the next
    // step still comes.
    auto c = wch.lock();
    auto t = wtarget.lock();
    if (c && t) {
      Personaggi::faceIt(c, *t);
      if (auto* cc = character(c)) cc->osserva(t);
    }
    later(after);
  };
  // With a target, dx is handed over as the distance to stop from it.
  if (target) {
    game_.behaviours.moveTo(ch, target, 1, arrived, shift);
  } else {
    auto layer = ch->parentShared();
    // Without a target dx is a move along x: from x 300 with dx -40 the character goes to 260.
    game_.behaviours.moveTo(ch, layer, 1, arrived, ch->x + shift);
  }
}

void RoomServices::free() {
  // First, so the buttons get their own actions back before the rest of the state is dropped.
  releaseHold();
  lastOverlay_.reset();
  loopFrees_.clear();
  vibraTimer_.reset();
  // From here on the space key and screen touches find no hook, until wireButtons() sets it again.
  game_.joystick.onScreenTouched = nullptr;
}

}  // namespace vg
