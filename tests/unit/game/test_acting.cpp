// Acting on a hotspot: the view lock, item uses captured when the act begins, pick-ups whose
// gesture cannot start, and the count of wrong uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/adventure_room.hpp"

namespace {

using vgtest::AdventureRoom;

TEST(Acting, SecondActWithinTheLockSaysTheLineOnce) {
  AdventureRoom a;
  a.standAt("botte");
  a.room().viewItem();
  EXPECT_EQ(a.room().decl.timeoutForView, 1000);  // written back
  a.game().conversationBoard.hide();
  a.room().viewingItem = a.obj("botte");
  a.room().viewItem();
  EXPECT_FALSE(a.game().conversationBoard.isShowed);
  EXPECT_EQ(a.game().gameProgress.conversations.size(), 1u);
}

// A gesture longer than the view lock: a later act must not retarget the first item use.
TEST(Acting, ItemUseKeepsTheHotspotOfItsOwnAct) {
  AdventureRoom a([](vg::RoomDecl& r, vg::Room&) {
    using namespace vg::rows;
    vg::OnView v;
    v.itemToUse = "chiave";
    v.gesto = "gestoLungo";
    v.onItemUsed = [](const std::string&) {};
    r.objs.push_back(invisibleItem(40).at(60, 180).grp(1).id("porta").onView(v));
  });
  std::vector<std::function<void()>> pending;
  a.room().currentCharacter->methods["gestoLungo"] = [&pending](eng::MethodCall& c) -> eng::Json {
    pending.push_back(c.callback);
    return nullptr;
  };
  a.selectItem("chiave");
  a.standAt("porta");
  a.room().viewItem();
  ASSERT_EQ(pending.size(), 1u);
  a.run({"wait 1100"});
  a.selectItem("chiave");
  a.standAt("botte");
  a.room().viewItem();
  a.standAt("porta");  // whatever is current when the gesture ends
  pending[0]();
  EXPECT_EQ(a.itemUses, std::vector<std::string>{"chiave@porta"});
}

// Two acts with the same key on two doors: the gesture that ends second finds the key used up.
TEST(Acting, AGestureEndingAfterItsItemWasUsedUpUsesNothing) {
  AdventureRoom a([](vg::RoomDecl& r, vg::Room&) {
    using namespace vg::rows;
    for (auto [id, x] : {std::pair{"porta", 60.0f}, std::pair{"porta2", 280.0f}}) {
      vg::OnView v;
      v.itemToUse = "chiave";
      v.gesto = "gestoLungo";
      v.onItemUsed = [](const std::string&) {};
      r.objs.push_back(invisibleItem(40).at(x, 180).grp(1).id(id).onView(v));
    }
  });
  std::vector<std::function<void()>> pending;
  a.room().currentCharacter->methods["gestoLungo"] = [&pending](eng::MethodCall& c) -> eng::Json {
    pending.push_back(c.callback);
    return nullptr;
  };
  for (const char* door : {"porta", "porta2"}) {
    a.selectItem("chiave");
    a.standAt(door);
    a.room().viewItem();
    a.run({"wait 1100"});
  }
  ASSERT_EQ(pending.size(), 2u);
  pending[0]();
  pending[1]();
  EXPECT_EQ(a.itemUses, std::vector<std::string>{"chiave@porta"});
  EXPECT_EQ(a.game().inventory.isInInventory("chiave"), false);
}

TEST(Acting, PickUpWhoseGestureCannotStartEndsTheCinematic) {
  AdventureRoom a([](vg::RoomDecl& r, vg::Room&) {
    using namespace vg::rows;
    r.objs.push_back(invisibleItem(10).at(60, 180).grp(1).id("moneta").genericId("conchiglia").onView({}));
  });
  auto coin = a.obj("moneta");
  ASSERT_EQ(a.game().inventory.createPickableItem(coin), true);
  vg::ensureObjExt(*coin).pickupAction = "stay";  // already playing: it would never end
  a.standAt("moneta");
  a.room().viewItem();
  EXPECT_EQ(a.game().inventory.howManyInInventory("conchiglia"), 1);
  EXPECT_FALSE(coin->isVisible);
  EXPECT_FALSE(a.game().cinematic.manual);
  a.frames(2);
  EXPECT_FALSE(a.game().cinematic.isInCinematic());
  EXPECT_FALSE(a.game().joystick.paused);
}

TEST(Acting, WrongUsesCountFromZeroAndTheFiftyFirstUnlocks) {
  AdventureRoom a;
  auto& p = a.game().gameProgress.progress;
  p.erase("wrongItemsCount");  // an old save
  a.selectItem("conchiglia");  // an item without a wrong-use line of its own
  a.standAt("botte");
  a.room().viewItem();
  EXPECT_EQ(p["wrongItemsCount"], 1);
  EXPECT_EQ(a.itemUses, std::vector<std::string>{"conchiglia@botte"});
  EXPECT_EQ(a.game().lineDriver.shownLine()->id, 8000);  // the episode's default answer
  p["wrongItemsCount"] = 50;
  a.skipLine();
  a.selectItem("conchiglia");
  a.standAt("botte");
  a.room().viewItem();
  EXPECT_EQ(p["wrongItemsCount"], 51);
  const auto& ul = a.game().achievements.unlockedList;
  EXPECT_NE(std::find(ul.begin(), ul.end(), 407), ul.end());
}

TEST(Acting, ExitWithTransitionBlocksInputAndLeavesLater) {
  AdventureRoom a;
  auto* e = vg::objExt(a.obj("limitL"));
  e->onView->done = false;
  e->transizioneInUscita = true;
  a.room().viewingItem = a.obj("limitL");
  a.room().performOnViewAction();
  EXPECT_FALSE(a.game().baseScene.current()->roomInput);
  EXPECT_EQ(a.game().camera.hotSpotZoomed, 3);
}

}  // namespace
