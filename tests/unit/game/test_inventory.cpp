// The inventory: holdings and their counts in the progress record, the grid and its selection by
// keys and taps, using an item right or wrong, and objects picked up once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/adventure_game.hpp"

namespace {

using vg::InventoryItem;

// Tests call open() themselves, so that one of them can write to the progress record before the
// room and its inventory read it.
struct InventoryTest : ::testing::Test, vgtest::AdventureGame {
  void give(const std::string& key) { EXPECT_TRUE(vgtest::giveItem(t.game, key)) << key; }
  std::string selectedKey() {
    auto* s = inv().getSelectedItem();
    return s ? s->key : "";
  }
  const eng::Json& savedCounts() { return t.game.gameProgress.progress["allItems"]; }
  int visibleCells() {
    int n = 0;
    for (const auto& c : inv().grp()->children())
      if (auto* im = c->as<eng::Image>(); im && im->path == "lib/img/oggetti/inventario.png" && im->isVisible)
        ++n;
    return n;
  }
  // The first ten episode items that are not pinned.
  std::vector<std::string> episodeKeys(std::size_t n) {
    // Keys come in table order. The result is shorter than n when the table runs out, so a test
    // that indexes it checks its size first.
    std::vector<std::string> keys;
    for (const auto& [key, def] : t.game.gameSettings.inventoryItems) {
      if (key == "sos" || key == "obiettivi" || key == "yt") continue;
      if (keys.size() == n) break;
      keys.push_back(key);
    }
    return keys;
  }
};

TEST_F(InventoryTest, NewGameOpensOnThePinnedItemsInTheFirstRow) {
  open();
  inv().show();
  EXPECT_TRUE(inv().isShowed);
  EXPECT_EQ(inv().invetoryOpened, 1);
  EXPECT_EQ(selectedKey(), "sos");
  const std::vector<std::string> pinned = {"sos", "obiettivi", "yt"};
  // Slots count from 1, since idx 0 marks an item that has no place in the grid.
  for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(inv().item(pinned[slot - 1])->idx, slot);
  EXPECT_EQ(visibleCells(), vg::Inventory::kCols);
  inv().hide();
  EXPECT_EQ(inv().getSelectedItem(), nullptr);  // no selection while hidden
}

TEST_F(InventoryTest, ObjectsSharingAGenericIdGiveOneItemThatARightUseTakesOut) {
  open();
  takeBothShells();
  auto* shell = inv().item(vgtest::kAdventureItem);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(inv().howManyInInventory(vgtest::kAdventureItem), 2);
  EXPECT_EQ(shell->countLabel->text(), "2");
  EXPECT_EQ(shell->idx, 4);  // the next free slot
  EXPECT_EQ(savedCounts()[vgtest::kAdventureItem], 2);
  EXPECT_TRUE(log->has("taken conchiglia1") && log->has("taken conchiglia2"));
  // The record's key joins the scene index and the object's own id, not the item key the shells
  // share, so that the two are remembered separately.
  const std::string taken = std::to_string(t.game.gameProgress.currentSceneIdx()) + "#conchiglia1";
  EXPECT_EQ(t.game.gameProgress.progress["takenItems"][taken], true);
  for (const char* id : {"conchiglia1", "conchiglia2"}) {
    EXPECT_FALSE(obj(id)->isVisible) << id;
    EXPECT_TRUE(vg::objExt(obj(id))->onView->picked) << id;
  }

  inv().show();
  inv().select(shell->idx);
  EXPECT_TRUE(inv().use(*shell, obj("barile")));
  EXPECT_TRUE(log->has("used conchiglia"));
  EXPECT_EQ(inv().isInInventory(vgtest::kAdventureItem), false);  // gone whatever its count
  EXPECT_FALSE(savedCounts().contains(vgtest::kAdventureItem));
  EXPECT_EQ(vg::objExt(obj("barile"))->status, 1);  // saved as done for later visits
  EXPECT_FALSE(inv().isShowed);
}

TEST_F(InventoryTest, AWrongItemStaysAndTheHotspotHearsOfIt) {
  open();
  takeBothShells();
  inv().show();
  inv().select(inv().item(vgtest::kAdventureItem)->idx);
  // A wrong use returns false and clears the selection but leaves the count of 2 untouched, unlike
  // a right use, which removes the whole stack.
  EXPECT_FALSE(inv().use(*inv().item(vgtest::kAdventureItem), obj("cassa")));
  EXPECT_TRUE(log->has("wrong conchiglia"));
  EXPECT_EQ(inv().howManyInInventory(vgtest::kAdventureItem), 2);
  EXPECT_EQ(inv().getSelectedItem(), nullptr);
}

TEST_F(InventoryTest, IsInInventoryTellsHeldLeftAndNeverSeenApart) {
  open();
  // The answer has three states: empty for an item not held so far, true for one held now, false
  // for one that has left. The checks compare with an exact value because an optional holding
  // false still counts as true in a plain condition.
  EXPECT_EQ(inv().isInInventory(vgtest::kAdventureItem), std::nullopt);
  EXPECT_EQ(inv().isInInventory("noSuchItem"), std::nullopt);
  takeBothShells();
  EXPECT_EQ(inv().isInInventory(vgtest::kAdventureItem), true);
  inv().discardByName(vgtest::kAdventureItem);
  EXPECT_EQ(inv().isInInventory(vgtest::kAdventureItem), false);
  EXPECT_EQ(inv().howManyInInventory(vgtest::kAdventureItem), std::nullopt);
}

TEST_F(InventoryTest, AnObjectGivingAnUnknownItemAddsNothing) {
  open();
  auto o = t.engine.display.newGroup(room()->mainFrame.get());
  auto& ext = vg::ensureObjExt(*o);
  ext.objDef = std::make_shared<vg::ObjDef>();
  ext.objDef->id = "nothingWeKnow";
  // An object can be made pickable under an id the item table lacks. The miss comes to light when
  // its addToInventory runs, and must leave the object visible in the room and not picked.
  ASSERT_TRUE(inv().createPickableItem(o));
  // This is a copy, since auto drops the reference that savedCounts() returns. With a reference
  // the last comparison would set the record against itself.
  const auto before = savedCounts();
  ext.addToInventory(false);
  EXPECT_TRUE(t.game.console.saw("no item \"nothingWeKnow\""));
  EXPECT_TRUE(o->isVisible);
  EXPECT_FALSE(ext.onView->picked);
  EXPECT_EQ(savedCounts(), before);
  EXPECT_TRUE(inv().canCreatePickableItem(*o));  // not marked taken
}

TEST_F(InventoryTest, ASavedKeyThisBuildDoesNotKnowIsKeptThroughTheNextSave) {
  // The key is planted before open() so that the inventory meets it while loading. It stays out of
  // the grid, yet rewriting the counts must not drop it, or the player would lose those items.
  t.game.gameProgress.progress["allItems"]["fromAnotherBuild"] = 3;
  open();
  for (const auto& [key, n] : inv().heldInGridOrder()) EXPECT_NE(key, "fromAnotherBuild");
  takeBothShells();  // rewrites the counts
  EXPECT_EQ(savedCounts()["fromAnotherBuild"], 3);
  EXPECT_EQ(savedCounts()[vgtest::kAdventureItem], 2);
  EXPECT_EQ(savedCounts()["sos"], 1);
}

TEST_F(InventoryTest, KeysMoveTheSelectionWithinTheLaidOutSlots) {
  open();
  for (const auto& k : episodeKeys(10)) give(k);
  inv().show();
  EXPECT_EQ(visibleCells(), 2 * vg::Inventory::kCols);
  // Ten items and the three pinned ones fill slots 1 to 13 in rows of 9. Down from 5 would be 14
  // and is held at 13; up from 13 gives 4, and up from 4 would fall below 1 and is held there.
  struct Step {
    const char* what;
    void (vg::Inventory::*op)();
    int from, to;
  } steps[] = {
      {"down from 5 stops at the last slot", &vg::Inventory::scrollDown, 5, 13},
      {"down from the last stays", &vg::Inventory::scrollDown, 13, 13},
      {"up from 13", &vg::Inventory::scrollUp, 13, 4},
      {"up from 4 stops at 1", &vg::Inventory::scrollUp, 4, 1},
      {"left from 1 wraps to the last", &vg::Inventory::scrollLeft, 1, 13},
      {"right from the last wraps to 1", &vg::Inventory::scrollRight, 13, 1},
  };
  for (const auto& s : steps) {
    // A move locks the keys for 250 ms, so without this wait the next row's move would be ignored.
    runMs(300);  // past the key lock
    inv().select(s.from);
    (inv().*s.op)();
    EXPECT_EQ(inv().selectedItemIdx(), s.to) << s.what;
  }
  inv().scrollRight();  // within 250 ms of the last move: locked
  EXPECT_EQ(inv().selectedItemIdx(), 1);
}

// The key that opened the panel may still be held: the opening takes the key lock too.
TEST_F(InventoryTest, OpeningSelectsSlotOneAndLocksTheKeysForAMoment) {
  open();
  inv().show();
  ASSERT_EQ(inv().selectedItemIdx(), 1);
  inv().scrollRight();
  EXPECT_EQ(inv().selectedItemIdx(), 1);
  runMs(300);
  inv().scrollRight();
  EXPECT_EQ(inv().selectedItemIdx(), 2);
}

TEST_F(InventoryTest, OnlyThirtyThreeItemsBesidesThePinnedOnesAreLaidOut) {
  open();
  const auto keys = episodeKeys(35);
  ASSERT_EQ(keys.size(), 35u);
  for (const auto& k : keys) give(k);
  inv().show();
  // The grid has 36 slots: 3 pinned and 33 others. keys[32] is the 33rd and takes slot 36; the
  // next one gets idx 0 and is hidden, but counts are saved even for items without a slot.
  EXPECT_EQ(inv().item(keys[32])->idx, vg::Inventory::kSlots);
  EXPECT_EQ(inv().item(keys[33])->idx, 0);
  EXPECT_FALSE(inv().item(keys[33])->img->isVisible);
  EXPECT_EQ(savedCounts()[keys[34]], 1);  // still held
}

TEST_F(InventoryTest, TappingAnItemSelectsItAndTappingItAgainDeselects) {
  open();
  inv().show();
  // The rect's absolute position is read after this wait, because it still changes while the panel
  // slides in.
  runMs(500);  // the panel has come down
  const auto& rect = *inv().item("obiettivi")->rect;
  tap(rect.absX(), rect.absY());
  EXPECT_EQ(selectedKey(), "obiettivi");
  tap(rect.absX(), rect.absY());
  EXPECT_EQ(inv().selectedItemIdx(), 0);
}

TEST_F(InventoryTest, AnObjectTakenEarlierStaysTakenUntilCleaned) {
  open();
  takeBothShells();
  t.engine.scenes.removeScene(vg::kGameSceneName);
  open();
  auto shell = obj("conchiglia1");
  auto* ext = vg::objExt(shell);
  EXPECT_FALSE(shell->isVisible);
  EXPECT_TRUE(ext->keepInvisible);
  EXPECT_TRUE(ext->onView->done && ext->onView->picked);
  // An object already taken gets no pick-up handler, so it cannot be added twice.
  EXPECT_FALSE(ext->addToInventory);
  EXPECT_EQ(inv().howManyInInventory(vgtest::kAdventureItem), 2);  // counts come back from the save
  inv().cleanTakenItem(*shell);
  EXPECT_EQ(inv().createPickableItem(shell), true);
  EXPECT_TRUE(ext->addToInventory);
  EXPECT_EQ(ext->onView->margin, vg::Inventory::kPickMargin);
}

TEST_F(InventoryTest, OnlyAPanelThatShowedResumesTheWalkerOnHiding) {
  open();
  t.game.walker.pause();  // held by someone else
  // Neither call may end the pause, as this panel did not set it.
  inv().hide();
  inv().hidden();
  EXPECT_TRUE(t.game.walker.paused);
  t.game.walker.resume();
  inv().show();
  EXPECT_TRUE(t.game.walker.paused);
  EXPECT_TRUE(t.game.camera.isPaused);
  inv().hidden();
  EXPECT_FALSE(t.game.walker.paused);
  EXPECT_FALSE(t.game.camera.isPaused);
}

}  // namespace

namespace {

TEST_F(InventoryTest, AScriptGivesAnItemOncePerRoom) {
  open();
  ASSERT_TRUE(inv().givePickable("cipolle"));
  EXPECT_EQ(inv().howManyInInventory("cipolle"), 1);
  // A scripted gift is recorded in the same form as a picked object: the scene index, a # and the
  // key.
  EXPECT_TRUE(t.game.gameProgress.progress["takenItems"].contains("16#cipolle"));
  EXPECT_EQ(savedCounts()["cipolle"], 1);
  // Recorded as taken here: a second gift from this room adds nothing.
  EXPECT_FALSE(inv().givePickable("cipolle"));
  EXPECT_EQ(inv().howManyInInventory("cipolle"), 1);
  // A key the build does not know gives nothing and records nothing.
  EXPECT_FALSE(inv().givePickable("nothingWeKnow"));
  EXPECT_FALSE(t.game.gameProgress.progress["takenItems"].contains("16#nothingWeKnow"));
}

}  // namespace
