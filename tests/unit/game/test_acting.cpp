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

TEST(Acting, PickUpWhoseGestureCannotStartEndsTheCinematic) {
  bool taken = false;
  AdventureRoom a([&taken](vg::RoomDecl& r, vg::Room&) {
    using namespace vg::rows;
    vg::OnView v;
    v.pickable = true;
    v.margin = 10;
    r.objs.push_back(invisibleItem(10).at(60, 180).grp(1).id("moneta").onView(v));
  });
  auto coin = a.obj("moneta");
  coin->methods["addToInventory"] = [&taken](eng::MethodCall&) -> eng::Json {
    taken = true;
    return nullptr;
  };
  vg::ensureObjExt(*coin).pickupAction = "stay";  // already playing: it would never end
  a.standAt("moneta");
  a.room().viewItem();
  EXPECT_TRUE(taken);
  EXPECT_FALSE(a.game().cinematic.manual);
  a.frames(2);
  EXPECT_FALSE(a.game().cinematic.isInCinematic());
  EXPECT_FALSE(a.game().joystick.paused);
}

TEST(Acting, WrongUsesCountFromZeroAndTheFiftyFirstUnlocks) {
  AdventureRoom a;
  auto& p = a.game().gameProgress.progress;
  p.erase("wrongItemsCount");  // an old save
  a.selectItem("spada");
  a.standAt("botte");
  a.room().viewItem();
  EXPECT_EQ(p["wrongItemsCount"], 1);
  EXPECT_EQ(a.itemUses, std::vector<std::string>{"spada@botte"});
  EXPECT_EQ(a.game().lineDriver.shownLine()->id, 8000);  // the episode's default answer
  p["wrongItemsCount"] = 50;
  a.skipLine();
  a.selectItem("spada");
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
