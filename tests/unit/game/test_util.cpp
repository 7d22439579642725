/*
 * Tests the game's util object and the free helper functions beside it, from timers and random
 * draws to text, angles, positions, JSON tables, memory figures and key maps. Tests that need a
 * running game build a TestGame, and the others call the functions directly. The timer test moves
 * engine time with runFor, while the frame rate test passes its own time stamps and needs no
 * engine time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/files.hpp"
#include "support/test_game.hpp"

namespace {

using vgtest::devOptions;

using vg::Json;

TEST(UtilTimers, CancellableTimersPauseResumeAndStopButPlainTimersRunOn) {
  vgtest::TestGame tg;
  auto& util = tg.game.util;
  auto& engine = tg.engine;

  int once = 0, forever = 0, plain = 0, lastCount = 0;
  // Timers made through util can be paused and stopped together. The plain one below is made on
  // the engine's timers directly and shows that those are left alone.
  util.makeTimer(500, [&] { ++once; });
  auto loop = util.makeTimer(
      100,
      [&](const eng::TimerEvent& e) {
        ++forever;
        lastCount = e.count;
      },
      -1);
  engine.timers.performWithDelay(
      100, [&](const eng::TimerEvent&) { ++plain; }, -1);

  engine.runFor(300);  // the 500 ms timer has 200 ms left
  EXPECT_EQ(once, 0);
  int foreverBefore = forever, plainBefore = plain;
  EXPECT_GE(foreverBefore, 2);

  util.pauseTimers();
  engine.runFor(1000);
  EXPECT_EQ(once, 0);
  EXPECT_EQ(forever, foreverBefore);
  EXPECT_GT(plain, plainBefore);

  util.resumeTimers();
  // 300 ms before the pause and 150 after it make 450 of the 500. The next 100 ms bring the timer
  // to its end; the 1000 ms of the pause do not count.
  engine.runFor(150);
  EXPECT_EQ(once, 0) << "kept the time it had left";
  engine.runFor(100);
  EXPECT_EQ(once, 1);
  engine.runFor(1000);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(lastCount, forever) << "the callback learns its iteration count";

  util.stopTimer(loop);
  // An empty handle is accepted and stops nothing, so a caller need not check whether it has a
  // timer.
  util.stopTimer(std::nullopt);
  int stopped = forever;
  engine.runFor(500);
  EXPECT_EQ(forever, stopped);

  util.makeTimer(50, [&] { ++once; });
  // Called before the 50 ms are over, so the new timer never fires and once stays at 1.
  util.stopAllTimers();
  plainBefore = plain;
  engine.runFor(500);
  EXPECT_EQ(once, 1);
  EXPECT_GT(plain, plainBefore) << "stopAllTimers leaves untagged timers running";
}

TEST(UtilText, SplitAndAffixes) {
  struct Case {
    std::string text, sep;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"a##b", "#", {"a", "b"}},
      {"#a#b#", "#", {"a", "b"}},
      {"  set   lang  IT ", "", {"set", "lang", "IT"}},
      {"x=1.5", "=.", {"x", "1", "5"}},
      {"###", "#", {}},
      {"", "#", {}},
  };
  // Each character of sep separates by itself and empty pieces are dropped: "x=1.5" with "=."
  // gives x, 1 and 5, and "###" gives an empty list.
  for (const auto& c : cases) EXPECT_EQ(vg::mysplit(c.text, c.sep), c.want) << c.text;

  EXPECT_TRUE(vg::startsWith("abc", ""));
  EXPECT_TRUE(vg::endsWith("abc", ""));
  EXPECT_TRUE(vg::endsWith("scene.outro", "outro"));
  // An affix longer than the text must give false, not a comparison outside the text.
  EXPECT_FALSE(vg::endsWith("ro", "outro"));
  EXPECT_FALSE(vg::startsWith("ab", "abc"));
}

TEST(UtilNumbers, TimeRoundingAndAngles) {
  auto t = vg::toTime(65.5);
  EXPECT_EQ(t.hours, 0);
  EXPECT_EQ(t.minutes, 1);
  EXPECT_DOUBLE_EQ(t.seconds, 5.5);
  auto t2 = vg::toTime(3 * 3600 + 7 * 60 + 9);
  EXPECT_EQ(t2.hours, 3);
  EXPECT_EQ(t2.minutes, 7);
  EXPECT_DOUBLE_EQ(t2.seconds, 9);

  // 0.125 has an exact binary form, so this is a true half and shows that halves go up. Without a
  // second argument two decimals are kept.
  EXPECT_DOUBLE_EQ(vg::roundToDecimalPlaces(0.125), 0.13);
  EXPECT_DOUBLE_EQ(vg::roundToDecimalPlaces(1.23456, 3), 1.235);

  struct A {
    vg::Point a, b;
    double deg;
  };
  // Angles go from 0 up to 360 with y pointing down, so the step from (0, 0) to (0, -1) is 270 and
  // not -90. (1, -1) gives -45 + 360 = 315.
  for (const auto& c : std::vector<A>{{{0, 0}, {0, -1}, 270},
                                      {{0, 0}, {1, 0}, 0},
                                      {{0, 0}, {-1, 0}, 180},
                                      {{5, 5}, {5, 6}, 90},
                                      {{0, 0}, {1, -1}, 315}})
    EXPECT_NEAR(vg::calculateAngleDifference(c.a, c.b), c.deg, 1e-9);
}

TEST(UtilGeometry, AbsolutePositionsAndCollisions) {
  auto outer = std::make_shared<eng::Group>();
  auto inner = std::make_shared<eng::Group>();
  auto a = std::make_shared<eng::Group>();
  auto b = std::make_shared<eng::Group>();
  outer->x = 100;
  outer->y = 10;
  outer->xScale = 3;  // scales are ignored
  inner->x = 20;
  inner->y = 5;
  outer->insert(inner);
  inner->insert(a);
  outer->insert(b);
  a->x = 5;
  a->y = 1;
  b->x = 15;
  b->y = 6;

  // The offsets of all parents are added: 5 + 20 + 100 = 125. With the outer scale of 3 it would
  // be 100 + 3 * 25 = 175.
  EXPECT_DOUBLE_EQ(vg::getAbsoluteX(*a), 125);
  EXPECT_DOUBLE_EQ(vg::getAbsoluteY(*a), 16);
  EXPECT_DOUBLE_EQ(vg::getDistance(*a, *b), 10);
  EXPECT_DOUBLE_EQ(vg::getDistanceY(*a, *b), 0);
  EXPECT_FALSE(vg::isCollidedX(*a, *b, 10)) << "exactly 10 apart is not within 10";
  EXPECT_TRUE(vg::isCollidedX(*a, *b, 10.5));
  // a is at 125 and b at 115, too far apart for a limit of 1 alone; the extra argument 10 makes up
  // the gap.
  EXPECT_TRUE(vg::isCollidedX(*a, *b, 1, 10));
  EXPECT_TRUE(vg::isCollidedY(*a, *b, 1));

  EXPECT_TRUE(vg::isDisplayObjValid(a));
  a->removeSelf();
  // The pointer still holds the object after removeSelf, so a test for null would not be enough.
  EXPECT_FALSE(vg::isDisplayObjValid(a));
  EXPECT_FALSE(vg::isDisplayObjValid(eng::ObjPtr()));
}

TEST(UtilRandom, DistinctNumbersAndCountsBeyondTheRange) {
  vgtest::TestGame tg;
  auto& util = tg.game.util;

  // Both ends belong to the range, so five draws from 3 to 7 must give each number once. The order
  // is random, hence the sort.
  auto all = util.random(3, 7, 5);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::int64_t>{3, 4, 5, 6, 7}));

  // More than the range holds: every number once, no endless draw.
  auto over = util.random(1, 4, 1000);
  EXPECT_EQ(over.size(), 4u);
  EXPECT_EQ(std::set<std::int64_t>(over.begin(), over.end()).size(), 4u);

  EXPECT_TRUE(util.random(5, 4, 2).empty());
  EXPECT_TRUE(util.random(1, 10, 0).empty());
  EXPECT_TRUE(util.random(1, 10, -3).empty());

  // The full range has 2^64 values, one more than 64 bits can count, so a size computed as max -
  // min + 1 would wrap to 0.
  auto wide = util.random(INT64_MIN, INT64_MAX, 3);
  EXPECT_EQ(std::set<std::int64_t>(wide.begin(), wide.end()).size(), 3u);

  std::set<int> signs;
  // If both signs are equally likely, 200 draws miss one of them with a chance of 1 in 2^199.
  for (int i = 0; i < 200; ++i) signs.insert(util.randomPN());
  EXPECT_EQ(signs, (std::set<int>{-1, 1}));

  std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
  util.shuffle(list);
  // Sorting back to 1 to 8 proves that the shuffle neither lost nor doubled an element.
  auto sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  Json jl = Json::array({1, 2, 3});
  util.shuffle(jl);
  EXPECT_EQ(jl.size(), 3u);
}

TEST(UtilProbe, FourSlowWindowsInARowCallBackOnce) {
  vgtest::TestGame tg;
  auto& util = tg.game.util;
  int calls = 0;
  double rate = 0;
  auto cb = [&](double r) {
    ++calls;
    rate = r;
  };
  double t = 0;
  // t runs on from call to call, so the probe sees one unbroken series of frames. A window is 15
  // frames, and at 19 frames per second each frame takes about 52.6 ms.
  auto frames = [&](int n, double fps) {
    for (int i = 0; i < n; ++i) {
      util.frameRateStep(t, cb);
      t += 1000.0 / fps;
    }
  };
  frames(15, 60);  // first window, fast
  frames(15 * 3, 19);
  EXPECT_EQ(calls, 0);
  frames(15, 60);  // one good window starts the count again
  frames(15 * 3, 19);
  EXPECT_EQ(calls, 0);
  frames(15, 19);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(rate, 19, 1.5);
  frames(15 * 3, 19);
  EXPECT_EQ(calls, 1) << "the counter starts again after a call";
}

TEST(UtilTables, JsonHelpers) {
  Json src = {{"a", 1}, {"b", {{"c", 2}}}};
  Json dst = {{"a", 0}, {"z", 9}};
  // a is overwritten, b is added, and z stays because the source has no such key.
  vg::copyAttributes(src, dst);
  EXPECT_EQ(dst["a"], 1);
  EXPECT_EQ(dst["z"], 9);
  EXPECT_EQ(dst["b"]["c"], 2);

  Json nested = {{"list", {1, 2, {{"k", "v"}}}}, {"n", {{"m", true}}}};
  Json copy = vg::cloneTable(nested);
  // Changes a nested object in the copy; the original must keep "v", so the clone has to copy all
  // levels.
  copy["list"][2]["k"] = "changed";
  EXPECT_EQ(nested["list"][2]["k"], "v");

  EXPECT_EQ(vg::pairsCount(src), 2u);
  EXPECT_EQ(vg::pairsCount(Json(3)), 0u);
  Json list = Json::array({{{"id", "x"}}, {{"id", "y"}}, 4});
  EXPECT_TRUE(vg::isContained(list, Json(4)));
  EXPECT_FALSE(vg::isContained(list, Json(5)));
  EXPECT_TRUE(vg::isContainedKey(list, "y", "id"));
  // The search runs past the plain number 4 at the end of the list, which has no keys, and must
  // answer false.
  EXPECT_FALSE(vg::isContainedKey(list, "z", "id"));
  vg::emptyTable(list);
  EXPECT_TRUE(list.empty());
}

TEST(UtilMemory, MemTotalFromTheMemoryTable) {
  // The figure in kB is divided by 1024 twice: 2097152 / 1048576 = 2.0. The entry may stand on a
  // later line, as the next check shows.
  EXPECT_EQ(vg::parseMemTotal("MemTotal:        2097152 kB\nMemFree: 1 kB\n"), 2.0);
  EXPECT_EQ(vg::parseMemTotal("MemFree: 1 kB\nMemTotal:\t3145728 kB"), 3.0);
  EXPECT_FALSE(vg::parseMemTotal("MemFree: 1 kB").has_value());
  // A label without a number gives no value, which a caller can tell from 0.
  EXPECT_FALSE(vg::parseMemTotal("MemTotal: kB").has_value());
}

TEST(UtilMemory, MemUsagePrintsTheHeapAndTheTextureMemory) {
  vgtest::TestGame tg;
  tg.game.util.printMemUsage();
  const auto& lines = tg.game.console.lines();
  // The two lines wanted are the last ones printed. With fewer than two, size() - 2 would wrap
  // around to a huge index.
  ASSERT_GE(lines.size(), 2u);
  const std::string& heap = lines[lines.size() - 2];
  ASSERT_EQ(heap.rfind("\nMemUsage: ", 0), 0u) << heap;
  // The prefix is 11 characters long with its line break, so the number is read from position 11.
  EXPECT_GE(std::stod(heap.substr(11)), 0);  // 0 under the sanitizers, whose allocator is their own
  EXPECT_EQ(lines.back(), "TexMem:   0.000000") << "the null renderer holds no textures";
}

TEST(UtilKeyMap, DefaultsAndSavedForm) {
  vgtest::TestGame tg;
  const auto& map = tg.game.util.dftKeyboard;
  EXPECT_EQ(map.size(), 15u);
  EXPECT_EQ(vg::keyFor(map, "ee"), "e");
  EXPECT_EQ(vg::keyFor(map, "leftShift"), "leftShift");
  EXPECT_EQ(vg::keyFor(map, "right"), "right");
  EXPECT_EQ(vg::keyFor(map, "nope"), "");
  // The reverse lookup, from key to action; keyFor goes from action to key.
  EXPECT_EQ(vg::actionFor(map, "d"), "dd");

  Json saved = vg::keyMapToJson(map);
  // "dd" is an action too and would come before "ee" in alphabetical order, so the saved form does
  // not sort its keys.
  EXPECT_EQ(saved.begin().key(), "ee");
  auto back = vg::keyMapFromJson(saved);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, map);
  EXPECT_FALSE(vg::keyMapFromJson(Json::array()).has_value());
  // The value 3 is not a string, so only that entry is dropped. An array in place of the object,
  // as above, gives no map at all.
  auto partial = vg::keyMapFromJson(Json{{"ee", "x"}, {"ff", 3}});
  ASSERT_TRUE(partial.has_value());
  EXPECT_EQ(partial->size(), 1u);
}

TEST(UtilState, PlatformFlagsAndWrapDefault) {
  vgtest::TestGame device;
  EXPECT_FALSE(device.game.util.isSimulator);
  EXPECT_TRUE(device.game.util.criptaSalvataggi);
  EXPECT_TRUE(device.game.util.isWindows) << "every platform but the phones is desktop";
  EXPECT_FALSE(device.game.util.isPaused);
  // No room is open in a game that has just been built, so callers of room() must expect null.
  EXPECT_EQ(device.game.baseSceneHelper.room(), nullptr);

  // The developer options turn isSimulator on and criptaSalvataggi off, the reverse of the game
  // above.
  vgtest::TestGame dev(devOptions());
  EXPECT_TRUE(dev.game.util.isSimulator);
  EXPECT_FALSE(dev.game.util.criptaSalvataggi);
}

}  // namespace
