// `inventory`: the items the player carries. The counts kept in the progress record, the panel with
// its 9 x 4 grid and the selection, using an item on a hotspot or on itself, and the room objects
// that can be picked up once. One module for the run; its panel and item records live with a room.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "game/foundation/table_rows.hpp"

namespace vg {

class Runtime;
class Room;

// The runtime record of one item key.
struct InventoryItem {
  std::string key;
  InventoryItemDef def;
  int count = 0;
  // Held now; false once it left; nothing while it was never held in this room's records.
  std::optional<bool> isIn;
  int idx = 0;  // the slot it occupies while laid out, 0 when not laid out
  bool isShaking = false;
  // The display record, built when first needed.
  bool loaded = false;
  std::shared_ptr<eng::Group> img;
  std::shared_ptr<eng::RectShape> rect;
  std::shared_ptr<eng::Image> icon;
  std::shared_ptr<eng::Text> countLabel;
  bool held() const { return isIn.value_or(false); }
};

class Inventory {
 public:
  explicit Inventory(Runtime& game);
  Inventory(const Inventory&) = delete;
  Inventory& operator=(const Inventory&) = delete;

  static constexpr int kCols = 9, kRows = 4, kSlots = kCols * kRows, kCell = 30;
  static constexpr double kFadeMs = 400, kKeyLockMs = 250, kShakeMs = 500;
  static constexpr float kHiddenY = -100, kPickMargin = 10;

  // Per room.
  void init(eng::Group& mainFrame);
  void free();
  bool isInitialized() const { return isInitialized_; }

  // The panel.
  void show();
  void hide();
  void hidden();
  void showHide();
  bool isShowed = false;
  int invetoryOpened = 0;  // 1 once the panel was opened in this run; never cleared

  // The selection (only while the panel shows).
  void scrollLeft() { scrollBy(-1); }
  void scrollRight() { scrollBy(1); }
  void scrollUp() { scrollBy(-kCols); }
  void scrollDown() { scrollBy(kCols); }
  // Selects that laid-out slot (the touch does this); 0 selects nothing.
  void select(int slot);
  int selectedItemIdx() const { return selectedItemIdx_; }
  InventoryItem* getSelectedItem();
  const InventoryItem* getSelectedItem() const;
  void resetItemDescr();
  void setItemDescr();

  // Holdings.
  // The item of a pickable object; false (and a console line) when its key names no item.
  bool add(const eng::ObjPtr& obj);
  void discardByName(const std::string& key);
  // True held, false held and left, nothing when never held in this room or no such item.
  std::optional<bool> isInInventory(const std::string& key) const;
  std::optional<int> howManyInInventory(const std::string& key) const;
  InventoryItem* item(const std::string& key);
  // Held keys with their counts in slot order (the three pinned ones first, held or not).
  std::vector<std::pair<std::string, int>> heldInGridOrder() const;

  // Using items. True when key is accepted by the hotspot (itemToUse or itemsToUse).
  static bool isRightItem(const std::string& key, const eng::DisplayObject& hotspot);
  // Uses the item on the hotspot (right or wrong, as the hotspot says); true when it was right.
  bool use(InventoryItem& item, const eng::ObjPtr& hotspot);
  // A self-use item applied to itself.
  void cura(InventoryItem& item);
  void discard(InventoryItem& item);
  void shake(InventoryItem& item);

  // Pickable objects.
  std::optional<bool> createPickableItem(const eng::ObjPtr& obj, bool yEnabled = false);
  bool canCreatePickableItem(const eng::DisplayObject& obj) const;
  // Gives the item of key as a script does: a bare pickable record of the open room, made a
  // pickable item and added. Nothing when this room recorded it as taken; true when added.
  bool givePickable(const std::string& key, bool silent = false);
  void cleanTakenItem(const eng::DisplayObject& obj);

  // Hooks the room services set.
  std::function<bool(const std::string& key)> onCura;  // a true result consumes one unit
  std::function<void()> onShowing, onHiding;

  const std::shared_ptr<eng::Group>& grp() const { return grp_; }
  const std::map<std::string, InventoryItem>& allItems() const { return allItems_; }

 private:
  void loadCounts();
  void buildDisplayRecords();
  void buildDisplayRecord(InventoryItem& it);
  void refreshCount(InventoryItem& it);
  std::vector<std::string> gridKeys() const;
  void layout();
  void saveCounts();
  void internalUse();
  void scrollBy(int step);
  void moveSelection(int step);
  void unhighlightAll();
  void highlight(InventoryItem& it);
  void fade(float alpha, float y, std::function<void()> done = {});
  bool onCellTouch(InventoryItem& it, const eng::TouchEvent& e);
  std::string sceneKey(const eng::DisplayObject& obj) const;
  int lastSlot() const;

  Runtime& game_;
  bool isInitialized_ = false;
  bool countsLoaded_ = false;
  std::map<std::string, InventoryItem> allItems_;
  // The non-pinned held keys in the order they came into the inventory.
  std::vector<std::string> order_;
  // Saved keys that name no item of this build: not shown, but written back with the counts.
  std::vector<std::pair<std::string, eng::Json>> unknownSaved_;
  std::map<int, std::string> items_;  // slot -> key of the laid-out item
  int selectedItemIdx_ = 0;
  bool keyLock_ = false;
  std::optional<eng::TimerId> keyLockTimer_;
  std::shared_ptr<eng::Group> grp_;
  std::vector<std::shared_ptr<eng::Image>> cells_;
  std::shared_ptr<eng::Text> itemDescr_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace vg
