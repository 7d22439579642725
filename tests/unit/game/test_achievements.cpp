#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/foundation/achievements.hpp"
#include "game/foundation/loadsave.hpp"
#include "support/test_game.hpp"

namespace {

// A store whose service is there and records what it is told.
struct RecordingStore : vg::AchievementStore {
  std::vector<std::string>* reported;
  explicit RecordingStore(std::vector<std::string>* r) : reported(r) {}
  bool load() override { return true; }
  void setAchievement(const std::string& id) override { reported->push_back(id); }
};

struct AchievementsFixture : ::testing::Test {
  vgtest::TestGame t;
  vg::Achievements& ach = t.game.achievements;
  std::shared_ptr<eng::Group> room;  // stands for the room's main frame
  void SetUp() override {
    t.game.util.purchasedEpisodes = {1};
    room = t.engine.display.newGroup(&t.engine.display.stage());
    ach.toastParent = [this] { return room.get(); };
  }
  std::size_t toasts() const { return room->numChildren(); }
  eng::Json savedList() {
    auto j = t.game.loadsave.load(vg::kAchievementsFile);
    return j ? *j : eng::Json();
  }
};

TEST_F(AchievementsFixture, UnlockingTwiceGivesOneToastAndOneSave) {
  ach.init();
  EXPECT_EQ(ach.all.size(), 25u);
  EXPECT_EQ(ach.all.front(), 401);
  EXPECT_EQ(ach.all.back(), 425);
  ach.unlock(407);
  auto firstWrite = std::filesystem::last_write_time(t.data.path / vg::kAchievementsFile);
  ach.unlock(407);
  EXPECT_EQ(toasts(), 1u);
  EXPECT_EQ(ach.unlockedList, (std::vector<int>{407}));
  EXPECT_EQ(std::filesystem::last_write_time(t.data.path / vg::kAchievementsFile), firstWrite);
  EXPECT_EQ(savedList(), eng::Json::array({407}));
  // Outside developer mode the file is wrapped.
  auto raw = eng::readWholeFile(t.data.path / vg::kAchievementsFile);
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->front(), '#');
}

TEST_F(AchievementsFixture, ToastsStackWhileRisingThenRiseAndFallBack) {
  ach.init();
  const auto& m = t.engine.display.metrics;
  ach.unlock(404);
  t.engine.runFor(100);  // still rising
  ach.unlock(405);
  ASSERT_EQ(toasts(), 2u);
  auto first = room->child(0), second = room->child(1);
  EXPECT_NEAR(second->y, first->y - 35, 0.01);
  EXPECT_EQ(second->alpha, 0);

  t.engine.runFor(1000);  // both risen
  EXPECT_NEAR(first->y, m.bottom() - 25, 0.01);
  EXPECT_NEAR(first->alpha, 1, 1e-6);
  EXPECT_TRUE(ach.lastUnlocked.expired());
  ach.unlock(406);  // nothing rising: at the bottom edge again
  EXPECT_NEAR(room->child(2)->y, m.bottom(), 0.01);

  t.engine.runFor(6000);  // stayed 4 s, then went down and out; it stays in the frame
  EXPECT_NEAR(first->y, m.bottom(), 0.01);
  EXPECT_NEAR(first->alpha, 0, 1e-6);
  EXPECT_EQ(toasts(), 3u);
}

TEST_F(AchievementsFixture, AToastStillRisingIsForgottenWithItsRoom) {
  ach.init();
  ach.unlock(404);
  room->removeSelf();
  auto next = t.engine.display.newGroup(&t.engine.display.stage());
  room = next;
  ach.unlock(405);
  ASSERT_EQ(next->numChildren(), 1u);
  EXPECT_NEAR(next->child(0)->y, t.engine.display.metrics.bottom(), 0.01);
  t.engine.runFor(1000);  // the dead toast's tweens are dropped, nothing else happens
  // Without a room there is no toast, but the unlock is kept.
  ach.toastParent = nullptr;
  ach.unlock(408);
  EXPECT_EQ(ach.unlockedList.back(), 408);
}

TEST_F(AchievementsFixture, IsCompletedCountsOnlyTheAchievementsOfTheList) {
  t.game.loadsave.save(eng::Json::array({999, 998, 401, "x", 401}), vg::kAchievementsFile);
  ach.init();
  EXPECT_EQ(ach.unlockedList, (std::vector<int>{999, 998, 401}));
  EXPECT_FALSE(ach.isCompleted());
  for (int id = 402; id <= 424; ++id) ach.unlock(id);
  // 26 unlocked ids, as many as the list has plus one: still one of the list missing.
  EXPECT_FALSE(ach.isCompleted());
  ach.unlock(425);
  EXPECT_TRUE(ach.isCompleted());
}

TEST_F(AchievementsFixture, ADamagedFileIsKeptAsideBeforeTheNextUnlock) {
  for (const std::string text : {"#not base64!", "{\"401\": true}", "[401, 402"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(t.engine.documents.write(vg::kAchievementsFile, text));
    ach.init();
    EXPECT_TRUE(ach.unlockedList.empty());
    EXPECT_EQ(t.engine.documents.read(std::string(vg::kAchievementsFile) + ".bad"), text);
    ach.unlock(401);
    EXPECT_EQ(savedList(), eng::Json::array({401}));
    EXPECT_EQ(t.engine.documents.read(std::string(vg::kAchievementsFile) + ".bad"), text);
  }
}

TEST_F(AchievementsFixture, ALongListLoadsInLinearTimeAndKeepsEachIdOnce) {
  eng::Json ids = eng::Json::array();
  for (int i = 0; i < 200000; ++i) ids.push_back(i);
  ids.push_back(7);
  ids.push_back(1e300);         // out of range: skipped, not cast
  ids.push_back(4294967697LL);  // would wrap to 401
  t.game.loadsave.save(ids, vg::kAchievementsFile, vg::Folder::documents, true);
  const auto start = std::chrono::steady_clock::now();
  ach.init();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(ach.unlockedList.size(), 200000u);
  EXPECT_LT(secs, 3.0);
  ach.unlock(401);
  EXPECT_EQ(ach.unlockedList.size(), 200000u) << "401 was in the list";
}

TEST_F(AchievementsFixture, TheStoreHearsEverySavedIdAtEachStartAndEachNewUnlock) {
  t.game.loadsave.save(eng::Json::array({402, 401}), vg::kAchievementsFile, vg::Folder::documents, true);
  std::vector<std::string> reported;
  ach.store = std::make_unique<RecordingStore>(&reported);
  ach.init();
  EXPECT_EQ(reported, (std::vector<std::string>{"402", "401"}));
  ach.unlock(410);
  EXPECT_EQ(reported.back(), "410");

  // The service is a desktop one: on a phone nothing is reported.
  reported.clear();
  t.game.util.isWindows = false;
  ach.init();
  ach.unlock(411);
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(ach.storeEnabled());
}

}  // namespace
