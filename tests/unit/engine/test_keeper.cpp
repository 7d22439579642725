#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/keeper.hpp"

namespace {

struct Entry : eng::Kept {
  double due = 0;
};

struct KeeperTest : ::testing::Test {
  eng::Clock clock{true, 100};
  eng::Keeper<Entry> keeper{clock};
  eng::KeptId add(std::string tag = {}) {
    auto e = std::make_shared<Entry>();
    e->tag = std::move(tag);
    return keeper.add(std::move(e));
  }
};

TEST_F(KeeperTest, CancelledEntriesStayInStorageUntilTheLastHoldEnds) {
  add("a");
  Entry* first = &keeper[0];
  add("a");
  const eng::KeptId c = add("c");
  {
    eng::Keeper<Entry>::Hold outer(keeper);
    {
      eng::Keeper<Entry>::Hold inner(keeper);
      keeper.cancel(keeper.byTag("a"));
    }
    // Still held by the outer walk: the pointer must stay good.
    EXPECT_EQ(keeper.size(), 3u);
    EXPECT_TRUE(first->dead);
    EXPECT_EQ(keeper.live(), 1u);
  }
  EXPECT_EQ(keeper.size(), 1u);
  EXPECT_EQ(keeper[0].id, c);
  // Ids are never handed out again after the storage is freed.
  EXPECT_GT(add(), c);
}

TEST_F(KeeperTest, ResumeShiftsFromTheFirstPauseOnly) {
  const eng::KeptId id = add();
  std::vector<double> pausedFor;
  auto shift = [&](Entry& e, double now) { pausedFor.push_back(now - e.pausedAt); };
  keeper.resume(keeper.byId(id), shift);  // not paused: nothing to shift
  keeper.pause(keeper.all());
  clock.advance();
  keeper.pause(keeper.byId(id));  // already paused: keeps the first time
  clock.advance();
  keeper.resume(keeper.byId(id), shift);
  keeper.resume(keeper.byId(id), shift);
  EXPECT_EQ(pausedFor, (std::vector<double>{20}));
  EXPECT_FALSE(keeper.find(id)->paused);
}

}  // namespace
