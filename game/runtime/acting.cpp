/*
 * Turns one press of the action button into an item use, a pick-up, a spoken line, a hotspot's
 * action or a scene change. actionEntry decides whether the selected item takes over the press;
 * viewItem takes the view lock and hands on to useItem or plainAct, and plainAct ends in
 * performOnViewAction. Gestures and sounds finish in later frames, so their callbacks keep weak
 * pointers to the hotspot or copied values. Between calls, the state kept here is viewLock_ and
 * its timer.
 */
#include "game/runtime/acting.hpp"

#include "game/foundation/episode_table.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"

namespace vg {

Acting::Acting(Runtime& game) : game_(game) {}

void Acting::reset() {
  viewLock_ = false;
  // The handle is dropped without stopping the timer: the teardown of the last room has already
  // stopped them all.
  lockTimer_.reset();
}

void Acting::actionEntry(Room& room) {
  auto* scene = game_.baseScene.current();
  if (!scene || !scene->roomInput) return;
  auto* item = game_.inventory.getSelectedItem();
  if (!room.currentCharacter) return;
  auto* hv = objExt(room.viewingItem);
  if (item && item->def.isCurativo) {
    game_.inventory.cura(*item);
  } else if (item && (!hv || !hv->onView || hv->onView->changeSceneToIdx)) {
    // With an item selected, an exit or a target with nothing to view gives the item's own line,
    // if it has one, and viewItem is not reached. Holding a plain item therefore keeps this button
    // from taking an exit.
    if (item->def.analisi) game_.lineDriver.updateConversation(*item->def.analisi);
  } else {
    viewItem(room);
  }
}

void Acting::viewItem(Room& room) {
  // The act works on what was current when it began, whatever later frames choose.
  const eng::ObjPtr hotspot = room.viewingItem;
  auto* e = objExt(hotspot);
  if (!e || !e->onView || viewLock_ || room.decl.isWip || room.decl.isGameOver) return;
  game_.camera.zoomObjIn(2);
  room.interacted = 1;
  viewLock_ = true;
  // The default is written into the room's declaration, so a room without a timeout locks for 1000
  // ms on this act and on later ones.
  if (!room.decl.timeoutForView) room.decl.timeoutForView = kDefaultTimeoutMs;
  game_.util.stopTimer(lockTimer_);
  lockTimer_ = game_.util.makeTimer(*room.decl.timeoutForView, [this] { viewLock_ = false; });
  if (auto* c = character(room.currentCharacter)) c->stay();
  auto* item = game_.inventory.getSelectedItem();
  // An exit ignores the selected item and goes through plainAct.
  if (item && !e->onView->changeSceneToIdx)
    useItem(room, hotspot, *item);
  else
    plainAct(room, hotspot);
  // onView is tested again because the act may have run the room's own hook, which can change it.
  if (e->onView && e->onView->readOnce) e->setDoneForever();
}

void Acting::useItem(Room& room, const eng::ObjPtr& hotspot, InventoryItem& item) {
  auto* e = objExt(hotspot);
  const OnView& v = *e->onView;
  auto& inv = game_.inventory;
  if (Inventory::isRightItem(item.key, *hotspot)) {
    // By key, and only while still held: the gesture ends later, when the room's item records may
    // be gone or another act may have used the item up.
    eng::ObjWeak weakHotspot = hotspot;
    auto apply = [&inv, key = item.key, weakHotspot] {
      auto h = weakHotspot.lock();
      auto* it = inv.item(key);
      if (h && it && it->held() && inv.isInitialized()) inv.use(*it, h);
    };
    auto* c = character(room.currentCharacter);
    if (v.noGesto || !c)
      apply();
    else
      c->doThenStay(v.gesto.empty() ? "raccogliSu" : v.gesto, apply);
    // A right item leaves here, so a pending skipErrorCount is kept for the next wrong one.
    return;
  }
  if (!e->onWrongItemNoDescr) sayWrongUse(hotspot, item);
  inv.use(item, hotspot);
  if (!room.decl.skipErrorCount) {
    auto& p = game_.gameProgress.progress;
    const auto it = p.find("wrongItemsCount");
    // Saves from before the count existed have none: they start at 0.
    const int n = (it != p.end() && it->is_number() ? it->get<int>() : 0) + 1;
    p["wrongItemsCount"] = n;
    // The 50th wrong use gives n = 50 and unlocks nothing; the 51st is the first to pass the
    // limit.
    if (n > kWrongItemsLimit) room.unlockAchievement(std::to_string(kWrongItemsAchievement));
  }
  // The exemption covers a single wrong use; the next one counts again unless the room sets it
  // anew.
  room.decl.skipErrorCount = false;
}

// Picks the refusal line from the most specific source: the hotspot's entry for this item, then
// its "any" entry, then the default answer. An entry without `from` starts at the default.
void Acting::sayWrongUse(const eng::ObjPtr& hotspot, const InventoryItem& item) {
  const OnView& v = *objExt(hotspot)->onView;
  const int dflt = game_.navigator.scenes ? game_.navigator.scenes->defaultAnswer : 8000;
  auto& lines = game_.lineDriver;
  if (v.wrongItems.empty()) {
    lines.updateConversation(item.def.wrongItemDescr ? *item.def.wrongItemDescr : dflt);
    return;
  }
  auto own = v.wrongItems.find(item.key);
  const WrongItem* entry = own != v.wrongItems.end() ? &own->second : nullptr;
  if (!entry)
    if (auto any = v.wrongItems.find("any"); any != v.wrongItems.end()) entry = &any->second;
  const int from = entry && entry->from ? *entry->from : dflt;
  std::optional<long long> to;
  if (entry && entry->to) to = *entry->to;
  // Only an item without an entry of its own gets this draw. With wrongItemDescr 120 and an "any"
  // entry of 300 to 302, a draw of 1 says 120 and otherwise 300 to 302 is passed on.
  if (item.def.wrongItemDescr && own == v.wrongItems.end() && game_.engine.random.range(1, 2) == 1)
    lines.updateConversation(*item.def.wrongItemDescr);
  else
    lines.updateConversation(from, to);
}

// Needs a current character and a hotspot with its extension, since both are dereferenced
// unchecked; plainAct and viewItem see to that.
void Acting::pickUp(Room& room, const eng::ObjPtr& hotspot) {
  auto& cin = game_.cinematic;
  // Read before the cinematic starts: one that was already manual belongs to someone else, so the
  // end of the pick-up leaves it running.
  const bool wasManual = cin.manual;
  cin.startCinematicAndPause();
  auto ch = room.currentCharacter;
  auto* c = character(ch);
  auto* e = objExt(hotspot);
  // The threshold is half the character's height above its own y: at y 400 and height 200 it is
  // 300, so a hotspot at 350 gets "raccogli" and one at 250 "raccogliSu". A pickupAction overrides
  // both.
  std::string gesture =
      getAbsoluteY(*hotspot) > getAbsoluteY(*ch) - ch->height / 2 ? "raccogli" : "raccogliSu";
  if (!e->pickupAction.empty()) gesture = e->pickupAction;
  Runtime* g = &game_;
  eng::ObjWeak weak = hotspot;
  auto done = [g, weak, wasManual] {
    if (auto* he = objExt(weak.lock()); he && he->addToInventory) {
      // Called through a copy, as adding to the inventory may remove the hotspot that holds the
      // function.
      auto add = he->addToInventory;
      add(false);
    }
    if (!wasManual) g->cinematic.endCinematicAndResume();
  };
  // A gesture that is already playing would never end: the pick-up completes at once.
  if (!c || c->currSeq() == gesture)
    done();
  else
    c->doThenStay(gesture, done);
}

void Acting::plainAct(Room& room, const eng::ObjPtr& hotspot) {
  const OnView& v = *objExt(hotspot)->onView;
  // The line and the action below do not wait for the pick-up gesture to end.
  if (v.pickable && room.currentCharacter) pickUp(room, hotspot);
  if (v.descr) {
    game_.lineDriver.updateConversation(*v.descr);
  } else if (v.descrFrom) {
    std::optional<long long> to;
    if (v.descrTo) to = *v.descrTo;
    game_.lineDriver.updateConversation(*v.descrFrom, to);
  }
  performOnViewAction(room);
}

// Works on room.viewingItem, so a caller must set that first, and it does not look at the view
// lock. One branch runs: animatedAction wins over action, and action over changeSceneToIdx.
void Acting::performOnViewAction(Room& room) {
  const eng::ObjPtr hotspot = room.viewingItem;
  auto* e = objExt(hotspot);
  if (!e || !e->onView) return;
  const OnView& v = *e->onView;
  Runtime* g = &game_;
  eng::ObjWeak weak = hotspot;
  if (!v.animatedAction.empty()) {
    auto done = [this, weak] {
      auto h = weak.lock();
      auto* he = objExt(h);
      hotspotSound(h, false);
      // Looked up again when the animation ends, since the hotspot may have gone or changed
      // meanwhile.
      if (he && he->onView && he->onView->action) {
        auto fn = he->onView->action;
        fn();
      }
    };
    auto ch = room.currentCharacter;
    if (ch && ch->hasMethod(v.animatedAction))
      ch->call(v.animatedAction, eng::Json::array(), done);
    else
      done();
  } else if (v.action) {
    hotspotSound(hotspot, false);
    auto fn = v.action;
    fn();
  } else if (v.changeSceneToIdx) {
    const int idx = *v.changeSceneToIdx;
    if (e->transizioneInUscita) {
      // Input goes off first, so actionEntry refuses presses during the 500 ms before the room
      // changes.
      if (auto* scene = game_.baseScene.current()) scene->roomInput = false;
      if (auto* c = character(room.currentCharacter)) c->osservaDiSpalleRimani();
      game_.camera.zoomObjIn(3);
      game_.util.makeTimer(kExitTransitionMs, [g, idx] { g->roomChange.goToNextScene(idx); });
    } else {
      game_.roomChange.goToNextScene(idx);
    }
  }
}

void Acting::hotspotSound(const eng::ObjPtr& hotspot, bool itemUsed) {
  auto* e = objExt(hotspot);
  if (!e || !e->onView) return;
  OnView& v = *e->onView;
  // An item use without its own sound stays silent; it does not fall back to suono.
  const std::string name = itemUsed ? v.onItemUsedSuono : v.suono;
  if (name.empty()) return;
  auto& delay = itemUsed ? v.onItemUsedSuonoDelay : v.suonoDelay;
  if (!delay) delay = 0;
  Runtime* g = &game_;
  game_.util.makeTimer(*delay, [g, name] {
    if (auto* s = g->soundMng.effect(name)) s->play();
  });
}

}  // namespace vg
