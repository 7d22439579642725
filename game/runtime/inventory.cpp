/*
 * Tracks what the player holds and shows it in a grid with one selected slot. allItems_ has a
 * record for each configured item, order_ keeps the order of pickup, and items_ maps slots to keys
 * and is rebuilt by layout(). init() comes first; it reads the counts from the progress record,
 * and changes to the holdings are written back by saveCounts(). Keys reach select() through
 * scrollBy() and touches through onCellTouch(). Scene objects come in through the addToInventory
 * callback that createPickableItem() attaches, which ends in add().
 */
#include "game/runtime/inventory.hpp"

#include <algorithm>
#include <utility>

#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

constexpr const char* kInventoryCellImg = "lib/img/oggetti/inventario.png";
constexpr eng::Color kInventoryHighlight{0.9f, 0.7f, 0.2f, 1};
constexpr float kInventoryItemRect = 24;

bool inventoryContains(const std::vector<std::string>& list, const std::string& key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

Inventory::Inventory(Runtime& game) : game_(game) {}

// ---- per room ----

void Inventory::init(eng::Group& mainFrame) {
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  // A lock left over from an earlier room would swallow the first key press in this one.
  if (keyLockTimer_) game_.util.stopTimer(keyLockTimer_);
  keyLockTimer_.reset();
  keyLock_ = false;
  isInitialized_ = true;
  allItems_.clear();
  for (const auto& [key, def] : game_.gameSettings.inventoryItems) {
    InventoryItem it;
    it.key = key;
    it.def = def;
    allItems_.emplace(key, std::move(it));
  }
  // Needs allItems_ filled, since saved keys are matched against it. free() clears the flag, so
  // the next init() reads the progress record again.
  if (!countsLoaded_) loadCounts();

  grp_ = d.newGroup(&mainFrame);
  grp_->name = "inventory";
  cells_.clear();
  // Cells are stored row by row; layout() relies on this when it puts slot n on cells_[n - 1].
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const float x = m.centerX() - 120 + static_cast<float>(kCell * (c - 1));
      const float y = m.centerY() - 40 + static_cast<float>(kCell * (r - 1));
      cells_.push_back(game_.imgLoader.createNewImage(kInventoryCellImg, x, y, grp_.get(), true));
    }
  itemDescr_ = game_.uiKit.createResizedLabel(grp_.get(), std::string(), m.centerX(), m.centerY() - 62,
                                              "center", 12, {}, 200);
  if (itemDescr_) itemDescr_->anchorY = 1;  // long descriptions grow upwards
  // Sets the closed state at once, with no fade.
  hidden();
}

void Inventory::loadCounts() {
  countsLoaded_ = true;
  order_.clear();
  unknownSaved_.clear();
  const auto& gp = game_.gameProgress.progress;
  auto saved = gp.find("allItems");
  if (saved == gp.end() || !saved->is_object()) return;
  const auto& pinned = game_.gameSettings.inventoryItemsManualPos;
  for (auto it = saved->begin(); it != saved->end(); ++it) {
    auto found = allItems_.find(it.key());
    if (found == allItems_.end()) {
      // A save from another build: nothing to show, but the next save keeps it.
      unknownSaved_.emplace_back(it.key(), it.value());
      continue;
    }
    found->second.isIn = true;
    // A count that is not a number is read as 0, but the item stays marked as in.
    found->second.count = it.value().is_number() ? it.value().get<int>() : 0;
    // Pinned items have fixed places at the front of the grid, so they stay out of order_. The
    // others follow the iteration order of the saved object.
    if (!inventoryContains(pinned, it.key()) && !inventoryContains(order_, it.key()))
      order_.push_back(it.key());
  }
}

// Drops the display side and the selection but leaves the progress record alone, which is where
// the next init() gets the counts from.
void Inventory::free() {
  isInitialized_ = false;
  countsLoaded_ = false;
  isShowed = false;
  selectedItemIdx_ = 0;
  if (keyLockTimer_) game_.util.stopTimer(keyLockTimer_);
  keyLockTimer_.reset();
  keyLock_ = false;
  if (grp_) grp_->removeSelf();
  grp_.reset();
  cells_.clear();
  itemDescr_.reset();
  items_.clear();
  for (auto& [key, it] : allItems_) {
    it.img.reset();
    it.rect.reset();
    it.icon.reset();
    it.countLabel.reset();
    // Makes buildDisplayRecords() create the images again under the next group.
    it.loaded = false;
  }
}

// ---- display records and layout ----

void Inventory::buildDisplayRecords() {
  // Without a group the items simply stay unloaded, and show() builds them later.
  if (!grp_) return;
  for (auto& [key, it] : allItems_)
    if (!it.loaded) buildDisplayRecord(it);
}

void Inventory::buildDisplayRecord(InventoryItem& it) {
  auto& d = game_.engine.display;
  it.img = d.newGroup(grp_.get());
  // Hidden until layout() gives the item a slot.
  it.img->isVisible = false;
  it.rect = game_.imgLoader.createNewRect(0, 0, kInventoryItemRect, kInventoryItemRect, it.img.get());
  it.rect->fill = eng::Paint::solid({0, 0, 0, 0});
  it.rect->stroke =
      eng::Paint::solid({kInventoryHighlight.r, kInventoryHighlight.g, kInventoryHighlight.b, 0});
  it.rect->strokeWidth = 1;
  // The rectangle is fully transparent, yet it is the part that has to receive the touches.
  it.rect->isHitTestable = true;
  it.icon = game_.imgLoader.createNewImage(it.def.fileName, 0, 0, it.img.get(), true);
  if (!it.def.animation.empty()) {
    AnimOptions o;
    o.speed = it.def.speed;
    o.size = it.def.size;
    game_.animations.byName(it.def.animation, it.icon, static_cast<float>(it.def.intensity.value_or(1)), o);
  }
  TextOpts opts;
  opts.x = 8;
  opts.y = 5;
  opts.width = 20;
  opts.fontSize = 8;
  opts.align = "center";
  it.countLabel = game_.utilText.createJustText(it.img.get(), opts);
  refreshCount(it);
  // The listener keeps the key and looks the item up at each touch, because init() clears and
  // refills allItems_ and a stored reference would dangle. The token guards against a touch that
  // comes after this object is gone.
  std::weak_ptr<char> alive = alive_;
  const std::string key = it.key;
  it.rect->touchListener = [this, alive, key](eng::TouchEvent& e) {
    if (alive.expired()) return true;
    auto* item = this->item(key);
    return item ? onCellTouch(*item, e) : true;
  };
  it.loaded = true;
}

void Inventory::refreshCount(InventoryItem& it) {
  // Only a count of 1 is left blank. A 0 is printed, which a pinned item can show because it has a
  // slot even when not held.
  if (it.countLabel) it.countLabel->setText(it.count == 1 ? std::string() : std::to_string(it.count));
}

std::vector<std::string> Inventory::gridKeys() const {
  // Pinned items that are configured come first, held or not; held items then follow in order of
  // pickup while there are slots left. With two pinned items, the first thing picked up lands in
  // slot 3.
  std::vector<std::string> keys;
  for (const auto& k : game_.gameSettings.inventoryItemsManualPos)
    if (allItems_.count(k)) keys.push_back(k);
  for (const auto& k : order_) {
    if (static_cast<int>(keys.size()) >= kSlots) break;
    auto it = allItems_.find(k);
    if (it != allItems_.end() && it->second.held()) keys.push_back(k);
  }
  return keys;
}

std::vector<std::pair<std::string, int>> Inventory::heldInGridOrder() const {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& k : gridKeys()) {
    const auto& it = allItems_.at(k);
    // Drops the pinned items that have a slot without being held.
    if (it.held()) out.emplace_back(k, it.count);
  }
  return out;
}

void Inventory::layout() {
  // Everything is first hidden, made untouchable and given idx 0, and then the items in the grid
  // are switched on again. An item that lost its slot thus cannot be seen or touched.
  items_.clear();
  for (auto& [key, it] : allItems_) {
    it.idx = 0;
    if (it.img) it.img->isVisible = false;
    if (it.rect) it.rect->isHitTestable = false;
  }
  int slot = 0;
  for (const auto& k : gridKeys()) {
    auto& it = allItems_.at(k);
    ++slot;
    it.idx = slot;
    items_[slot] = k;
    if (!it.img) continue;
    const auto& cell = cells_[static_cast<std::size_t>(slot - 1)];
    it.img->x = cell->x;
    it.img->y = cell->y;
    it.img->isVisible = true;
    it.rect->isHitTestable = true;
  }
  // Whole rows are shown, up to the one with the last item. If kCols were 5, slot 5 would give (5
  // - 1) / 5 + 1 = 1 row and slot 6 would give 2. An empty grid shows none.
  const int rowsShown = slot == 0 ? 0 : (slot - 1) / kCols + 1;
  for (std::size_t i = 0; i < cells_.size(); ++i)
    cells_[i]->isVisible = static_cast<int>(i) / kCols < rowsShown;
}

void Inventory::saveCounts() {
  // Builds the whole record anew, so an item no longer held drops out of the save by not being
  // written. The contains() checks let the grid's counts win over the two later sources.
  Json counts = Json::object();
  for (const auto& [k, n] : heldInGridOrder()) counts[k] = n;
  // Held beyond the last slot: not shown, still held.
  for (const auto& k : order_) {
    auto it = allItems_.find(k);
    if (it != allItems_.end() && it->second.held() && !counts.contains(k)) counts[k] = it->second.count;
  }
  for (const auto& [k, v] : unknownSaved_)
    if (!counts.contains(k)) counts[k] = v;
  game_.gameProgress.progress["allItems"] = std::move(counts);
}

// Slots run from 1 without gaps, so the highest key is also the number of slots in use.
int Inventory::lastSlot() const { return items_.empty() ? 0 : items_.rbegin()->first; }

// ---- panel ----

void Inventory::fade(float alpha, float y, std::function<void()> done) {
  auto& tr = game_.engine.transitions;
  // Two fades would otherwise pull alpha and y in different directions when the panel is opened
  // and closed quickly.
  tr.cancel(grp_.get());
  eng::TweenParams p;
  p.time = kFadeMs;
  p.set("alpha", alpha).set("y", y);
  p.onComplete = std::move(done);
  tr.to(grp_, std::move(p));
}

void Inventory::show() {
  if (!isInitialized_ || !grp_) return;
  fade(1, 0);
  grp_->isVisible = true;
  // Records come before layout(), which can place and show only items that have an image.
  buildDisplayRecords();
  layout();
  isShowed = true;
  invetoryOpened = 1;
  if (!items_.empty())
    if (auto* fx = game_.soundMng.effect("inventarioApri")) fx->play(0.3f);
  // Slot 1 whatever the key lock says: the panel always opens on it.
  selectedItemIdx_ = 0;
  moveSelection(1);
  doIfFunction(onShowing);
}

void Inventory::hide() {
  // Read before the flag is cleared, since it decides below whether onHiding runs.
  const bool wasShown = isShowed;
  select(0);
  if (grp_) fade(0, kHiddenY);
  isShowed = false;
  // Only a real close resumes what the opening paused: the hooks resume the walker and the camera,
  // which a line or a script may hold for reasons of its own.
  if (wasShown) doIfFunction(onHiding);
}

void Inventory::hidden() {
  const bool wasShown = isShowed;
  if (grp_) {
    // A fade still running would go on changing alpha and y after they are set here. Clearing
    // isVisible also sets this apart from hide(), which only fades to transparent.
    game_.engine.transitions.cancel(grp_.get());
    grp_->isVisible = false;
    grp_->alpha = 0;
    grp_->y = kHiddenY;
  }
  isShowed = false;
  select(0);
  if (wasShown) doIfFunction(onHiding);
}

void Inventory::showHide() {
  if (isShowed)
    hide();
  else
    show();
}

// ---- selection ----

void Inventory::unhighlightAll() {
  // The highlight is the stroke's alpha alone; only items with a slot in items_ are gone through.
  for (auto& [slot, key] : items_) {
    auto& it = allItems_.at(key);
    if (it.rect) it.rect->stroke.color.a = 0;
  }
}

void Inventory::highlight(InventoryItem& it) {
  if (it.rect) it.rect->stroke.color = kInventoryHighlight;
}

void Inventory::select(int slot) {
  unhighlightAll();
  resetItemDescr();
  auto found = items_.find(slot);
  // Slot 0, a negative slot or one without an item all clear the selection, so select(0) is the
  // way to deselect.
  if (slot <= 0 || found == items_.end()) {
    selectedItemIdx_ = 0;
    return;
  }
  // Set before setItemDescr(), which reads it to find the text.
  selectedItemIdx_ = slot;
  highlight(allItems_.at(found->second));
  setItemDescr();
}

InventoryItem* Inventory::getSelectedItem() {
  return const_cast<InventoryItem*>(std::as_const(*this).getSelectedItem());
}

const InventoryItem* Inventory::getSelectedItem() const {
  // A closed panel has no selected item, whatever selectedItemIdx_ holds.
  if (!isShowed) return nullptr;
  auto found = items_.find(selectedItemIdx_);
  return found == items_.end() ? nullptr : &allItems_.at(found->second);
}

void Inventory::resetItemDescr() {
  if (itemDescr_) itemDescr_->setText("");
}

void Inventory::setItemDescr() {
  auto found = items_.find(selectedItemIdx_);
  if (found == items_.end() || !itemDescr_) return;
  const auto& it = allItems_.at(found->second);
  itemDescr_->setText(it.def.descr ? game_.txtMng.getStory(it.def.descr) : std::string());
}

void Inventory::scrollBy(int step) {
  // While the lock holds, further steps are dropped and not queued, so a held key moves at most
  // once per kKeyLockMs.
  if (keyLock_ || items_.empty()) return;
  keyLock_ = true;
  std::weak_ptr<char> alive = alive_;
  keyLockTimer_ = game_.util.makeTimer(kKeyLockMs, [this, alive] {
    if (alive.expired()) return;
    keyLock_ = false;
    // The timer has fired, so init() and free() must not try to stop it.
    keyLockTimer_.reset();
  });
  moveSelection(step);
}

void Inventory::moveSelection(int step) {
  if (items_.empty()) return;
  const int last = lastSlot();
  // A step of a whole row stops at the first or last slot, while a single step wraps round. Taking
  // kCols as 5 with 8 slots filled: down from 7 would be 12 and goes to 8, up from 3 would be -2
  // and goes to 1, right from 8 goes to 1 and left from 1 goes to 8.
  if (step == -kCols && selectedItemIdx_ + step < 1) step = 1 - selectedItemIdx_;
  if (step == kCols && selectedItemIdx_ + step > last) step = last - selectedItemIdx_;
  int next = selectedItemIdx_ + step;
  if (next < 1) next = last;
  if (next > last) next = 1;
  select(next);
}

bool Inventory::onCellTouch(InventoryItem& it, const eng::TouchEvent& e) {
  auto& ev = game_.engine.events;
  if (!it.rect) return true;
  if (e.phase == eng::TouchPhase::Began) {
    ev.setFocus(it.rect, e.id);
    setObjFlag(*it.rect, "isFocused", true);
  } else if (e.phase == eng::TouchPhase::Moved) {
    // Sliding off the cell gives up the press, and sliding back does not restore it: only a touch
    // that began here and never left can select.
    if (objFlag(*it.rect, "isFocused") && !it.rect->contentBounds().contains(e.x, e.y)) {
      ev.setFocus(nullptr, e.id);
      setObjFlag(*it.rect, "isFocused", false);
    }
  } else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
    const bool focused = objFlag(*it.rect, "isFocused");
    ev.setFocus(nullptr, e.id);
    setObjFlag(*it.rect, "isFocused", false);
    // A tap on the selected item deselects it. A cancelled touch changes nothing, nor does an item
    // without a slot.
    if (focused && e.phase == eng::TouchPhase::Ended && it.idx > 0)
      select(it.idx == selectedItemIdx_ ? 0 : it.idx);
  }
  return true;
}

// ---- holdings ----

InventoryItem* Inventory::item(const std::string& key) {
  auto it = allItems_.find(key);
  return it == allItems_.end() ? nullptr : &it->second;
}

std::optional<bool> Inventory::isInInventory(const std::string& key) const {
  auto it = allItems_.find(key);
  // An unknown key gives no value, which is different from false for a known item that is not in.
  if (it == allItems_.end()) return std::nullopt;
  return it->second.isIn;
}

std::optional<int> Inventory::howManyInInventory(const std::string& key) const {
  auto it = allItems_.find(key);
  // Here an unknown key and an item not held give the same empty result.
  if (it == allItems_.end() || !it->second.held()) return std::nullopt;
  return it->second.count;
}

bool Inventory::add(const eng::ObjPtr& obj) {
  auto* ext = objExt(obj);
  if (!ext || !ext->onView) return false;
  auto& v = *ext->onView;
  // genericId lets several scene objects count towards one item: objects "key1" and "key2" with
  // genericId "key" raise the count of "key" to 2.
  const std::string key = !v.genericId.empty() ? v.genericId : v.id;
  auto* it = item(key);
  if (!it) {
    game_.util.print("inventory: no item \"" + key + "\" to add");
    return false;
  }
  it->isIn = true;
  const auto& pinned = game_.gameSettings.inventoryItemsManualPos;
  if (!inventoryContains(pinned, key) && !inventoryContains(order_, key)) order_.push_back(key);
  obj->isVisible = false;
  v.done = true;
  v.picked = true;
  // The label has to exist before refreshCount(), which skips an item without one.
  buildDisplayRecords();
  ++it->count;
  refreshCount(*it);
  layout();
  saveCounts();
  if (v.onItemPicked) {
    // Called through a copy, so the function stays alive if the call replaces the record that
    // holds it.
    auto fn = v.onItemPicked;
    fn();
  }
  return true;
}

void Inventory::internalUse() {
  // Deselecting comes before layout(), because select() finds the highlights to clear through the
  // old slot map.
  select(0);
  layout();
  saveCounts();
  hide();
}

void Inventory::discard(InventoryItem& it) {
  if (!allItems_.count(it.key)) return;
  it.isIn = false;
  // The key has to leave order_ before internalUse(), which lays out the grid and saves from it.
  order_.erase(std::remove(order_.begin(), order_.end(), it.key), order_.end());
  internalUse();
}

void Inventory::discardByName(const std::string& key) {
  buildDisplayRecords();
  auto* it = item(key);
  if (!it) return;
  discard(*it);
  if (it->count > 0) {
    --it->count;
    refreshCount(*it);
  }
}

void Inventory::shake(InventoryItem& it) {
  // A second tween started during the first would take a half-grown icon as its starting size.
  if (it.isShaking || !it.icon) return;
  it.isShaking = true;
  eng::TweenParams p;
  p.time = kShakeMs;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("xScale", 1.2f).set("yScale", 1.2f);
  std::weak_ptr<char> alive = alive_;
  // The item is found again by key when the tween ends, as its record may have been replaced by
  // then.
  const std::string key = it.key;
  p.onComplete = [this, alive, key] {
    if (alive.expired()) return;
    if (auto* i = item(key)) i->isShaking = false;
  };
  game_.engine.transitions.to(it.icon, std::move(p));
}

bool Inventory::isRightItem(const std::string& key, const eng::DisplayObject& hotspot) {
  const auto* ext = objExt(&hotspot);
  if (!ext || !ext->onView) return false;
  const auto& v = *ext->onView;
  // Either the single item or the list may match. An empty itemToUse matches nothing, not even an
  // empty key.
  return (!v.itemToUse.empty() && v.itemToUse == key) || inventoryContains(v.itemsToUse, key);
}

bool Inventory::use(InventoryItem& it, const eng::ObjPtr& hotspot) {
  auto* ext = objExt(hotspot);
  if (!ext) return false;
  // A wrong item is kept: only the selection goes, and onWrongItem, if set, gets the key. Passing
  // this test also proves that onView is set, which the copy below needs.
  if (!isRightItem(it.key, *hotspot)) {
    select(0);
    if (ext->onWrongItem) {
      auto fn = ext->onWrongItem;
      fn(it.key);
    } else if (it.rect) {
      it.rect->stroke.color.a = 0;
    }
    return false;
  }
  const OnView v = *ext->onView;  // the callback may replace the record
  if (v.onItemUsed) v.onItemUsed(it.key);
  // With keepItem set, the holdings stay as they are and the panel stays open, since it is
  // discard() that closes it.
  if (!v.keepItem) {
    discard(it);
    if (it.count > 0) --it.count;
    refreshCount(it);
  }
  if (it.rect) it.rect->stroke.color.a = 0;
  // Looked up again because onItemUsed may have changed the hotspot's data.
  if (auto* e = objExt(hotspot)) {
    doIfFunction(e->setItDone);
    doIfFunction(e->refresh);
  }
  game_.acting.hotspotSound(hotspot, true);
  return true;
}

void Inventory::cura(InventoryItem& it) {
  const std::string key = it.key;
  // onCura decides whether the item is used up. If it returns true, a count of 2 becomes 1 and the
  // item stays, while a count of 1 becomes 0 and it leaves the grid. If it returns false or is not
  // set, nothing is taken, but the panel closes all the same.
  if (onCura && onCura(key)) {
    --it.count;
    refreshCount(it);
    if (it.count <= 0) {
      it.isIn = false;
      order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
    }
  }
  internalUse();
  if (auto* i = item(key); i && i->rect) i->rect->stroke.color.a = 0;
}

// ---- pickable objects ----

std::string Inventory::sceneKey(const eng::DisplayObject& obj) const {
  const auto* ext = objExt(&obj);
  // The definition's id goes before the object's own. In scene 16 an object "coin" gives
  // "16#coin", so the same id in another scene is a separate pickup. The current scene is used, so
  // the key is right only while the object's scene is the current one.
  const std::string id = ext && ext->objDef ? ext->objDef->id : ext ? ext->id : std::string();
  return std::to_string(game_.gameProgress.currentSceneIdx()) + "#" + id;
}

std::optional<bool> Inventory::createPickableItem(const eng::ObjPtr& obj, bool yEnabled) {
  if (!obj) return std::nullopt;
  auto& ext = ensureObjExt(*obj);
  const std::string key = sceneKey(*obj);
  if (!ext.onView) ext.onView = OnView{};
  auto& v = *ext.onView;
  v.pickable = true;
  v.margin = kPickMargin;
  if (ext.objDef) {
    v.id = ext.objDef->id;
    v.genericId = ext.objDef->genericId;
  }
  ext.yEnabled = yEnabled;
  auto& taken = game_.gameProgress.progress["takenItems"];
  if (!taken.is_object()) taken = Json::object();
  // Already taken: the object is hidden and marked as picked, its callback is removed, and the
  // empty result tells the caller that there is nothing to pick up.
  if (taken.contains(key)) {
    obj->isVisible = false;
    v.done = true;
    v.picked = true;
    ext.keepInvisible = true;
    ext.addToInventory = nullptr;
    return std::nullopt;
  }
  // The callback is stored in the object's own data, so a strong pointer would make the object
  // keep itself alive. The key is captured too, which ties the pickup to the scene where it was
  // created.
  eng::ObjWeak weak = obj;
  std::weak_ptr<char> alive = alive_;
  ext.addToInventory = [this, alive, weak, key](bool silent) {
    auto o = weak.lock();
    if (alive.expired() || !o) return;
    // Marked as taken only once add() succeeds, so an object without a configured item is not
    // recorded as gone.
    if (!add(o)) return;
    game_.gameProgress.progress["takenItems"][key] = true;
    auto* e = objExt(o);
    if (!silent && e && e->onItemTaken) {
      auto fn = e->onItemTaken;
      fn();
    }
  };
  return true;
}

bool Inventory::givePickable(const std::string& key, bool silent) {
  const auto& room = game_.baseSceneHelper.room();
  if (!room || !room->mainFrame) return false;
  // An empty group plays the part of a scene object, so a given item goes through the same steps
  // as one picked up in the room.
  auto o = game_.engine.display.newGroup(room->mainFrame.get());
  auto& ext = ensureObjExt(*o);
  // Has to be set before createPickableItem(), which builds the scene key from it. As that key is
  // then recorded as taken, giving the same item again in the same scene returns false.
  ext.id = key;
  OnView v;
  v.id = key;
  ext.onView = v;
  if (!createPickableItem(o) || !ext.addToInventory) return false;
  auto add = ext.addToInventory;
  add(silent);
  return isInInventory(key).value_or(false);
}

bool Inventory::canCreatePickableItem(const eng::DisplayObject& obj) const {
  const auto& gp = game_.gameProgress.progress;
  auto taken = gp.find("takenItems");
  // A missing or malformed takenItems counts as nothing taken.
  return taken == gp.end() || !taken->is_object() || !taken->contains(sceneKey(obj));
}

void Inventory::cleanTakenItem(const eng::DisplayObject& obj) {
  auto& gp = game_.gameProgress.progress;
  auto taken = gp.find("takenItems");
  // Forgets the pickup so that createPickableItem() accepts the object again; what the player
  // holds does not change.
  if (taken != gp.end() && taken->is_object()) taken->erase(sceneKey(obj));
}

}  // namespace vg
